#include "world/MapObject.h"

#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentMapObjectData.h"

REGISTER_CLASS(MapObject, engine::Behaviour)

void MapObject::Describe(engine::ClassBuilder<MapObject>& c) {
    c.Field("Draggable", &MapObject::Draggable);
}

void MapObject::SetFlipped(bool flipped, bool applyToMap) {
    isFlipped_ = flipped;
    flipAppliedToMap_ = applyToMap;
}

void MapObject::OnTap() {
    if (data) data->OnObjectSelect();
}

void MapObject::OnSwipe() {
    if (data) data->OnObjectSwipe();
}

void MapObject::StartSquash(engine::Object* target) {
    squashing_ = target ? target : &Owner();
}

void MapObject::StopSquash(engine::Object* /*target*/) {
    squashing_ = nullptr;
}

void MapObject::StartDrag(std::function<void()> onConfirm, std::function<void()> onCancel) {
    dragged_ = true;
    dragConfirm_ = std::move(onConfirm);
    dragCancel_ = std::move(onCancel);
}
