#include "entities/EntityBase.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/EntityData.h"
#include "world/EntityView.h"

REGISTER_CLASS(EntityBase, engine::DataObject)

EntityBase::EntityBase() = default;
EntityBase::~EntityBase() = default;

EntityData* EntityBase::GetEntityData() const {
    if (EntityData* shown = entityDataOverride.Get()) return shown;
    return _mEntityData.Get();
}

EntityData* EntityBase::EntityDataActual() const {
    return _mEntityData.Get();
}
