#pragma once

#include <memory>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/iComponentData.h"
#include "entities/components/iComponentSettings.h"

class EntityData;
class EntityView;

// A thing that lives in a town, made from a definition: pure model, with one data object of every component kind
// (in kind order) and at most one view. This holds what the component framework needs of it; creation, state,
// saving and the view come with the entity itself.
class EntityBase : public engine::DataObject {
public:
    // The definition the entity was made from, and one shown in its place.
    engine::Ref<EntityData> _mEntityData;
    engine::Ref<EntityData> entityDataOverride;
    // One per component kind, in kind order; the entity owns them.
    std::vector<std::unique_ptr<iComponentData>> componentData;
    engine::Ref<EntityView> ViewObject;

    EntityBase();
    ~EntityBase() override;

    // The shown definition: the override when set, else the actual one.
    EntityData* GetEntityData() const;
    EntityData* EntityDataActual() const;

    const std::vector<std::unique_ptr<iComponentData>>& GetData() const { return componentData; }
    // The first data object that is a T.
    template <class T>
    T* GetData() const {
        for (const auto& data : componentData) {
            if (auto* typed = dynamic_cast<T*>(data.get())) return typed;
        }
        return nullptr;
    }
    // The settings of the first data object whose settings are a T.
    template <class T>
    T* GetSettings() const {
        for (const auto& data : componentData) {
            if (auto* typed = data ? dynamic_cast<T*>(data->GetSettings()) : nullptr) return typed;
        }
        return nullptr;
    }
};
