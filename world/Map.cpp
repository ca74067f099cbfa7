#include "world/Map.h"

#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsCallbacks.h"
#include "world/MapObject.h"

REGISTER_CLASS(Map, engine::Behaviour)

namespace {

float SnapAxis(float position, float size) {
    const auto cells = static_cast<int64_t>(std::ceil(size));
    if (cells % 2 != 0) return std::floor(position) + 0.5f;
    return std::nearbyint(position);
}

}  // namespace

Map::~Map() = default;

void Map::Awake() {
    instance_ = this;
    // Until the map has modes of its own, every mode lets a tap reach the entity.
    selectToken_ = MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return true; });
}

void Map::OnDestroy() {
    MapObject::onMapObjectSelect.Unsubscribe(selectToken_);
    if (instance_.Get() == this) instance_ = nullptr;
}

engine::Vector3 Map::SnapToNavGrid(engine::Vector3 position, engine::Vector3 size) {
    return {SnapAxis(position.x, size.x), 0.0f, SnapAxis(position.z, size.z)};
}

engine::Vector3 Map::SnapToNavGrid(MapObject* object) {
    if (!object) return {};
    engine::Transform& transform = object->GetTransform();
    const engine::Vector3 snapped = SnapToNavGrid(transform.Position(), object->MapSize());
    transform.SetPosition(snapped);
    return snapped;
}

void Map::ApplyNavArea(const engine::Bounds& /*box*/, MapObject* object, bool /*overrideArea*/, bool /*forceClear*/) {
    if (object) ExtensionsCallbacks::Execute(OnApplyNavArea, object);
}

void Map::StartDrag(MapObject* object, std::function<void()> onConfirm, std::function<void()> onCancel) {
    dragged_ = object;
    dragConfirm_ = std::move(onConfirm);
    dragCancel_ = std::move(onCancel);
}

void Map::SwitchDrag(MapObject* /*object*/) {
    ++switchDragCount_;
}

MapObject* Map::DraggedObject() const {
    return dynamic_cast<MapObject*>(dragged_.Get());
}
