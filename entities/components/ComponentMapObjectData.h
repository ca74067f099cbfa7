#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/RequireComponent.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentDataBase.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "foundation/Callback.h"
#include "foundation/OrderedMap.h"
#include "world/MapObject.h"

class ComponentMapObject;

// One blocker's say on whether the object may be tapped.
struct ClickableInfo {
    bool IsClickable = true;
    uint8_t Priority = 0;
    bool operator==(const ClickableInfo&) const = default;
};

// The map-object data of one entity: its footprint and flip, its clickability as the blockers set it, and the
// entity's end of every tap and swipe. Handlers, blockers, flip and size stay here while views come and go and
// are handed to each new view's MapObject, which input talks to.
class ComponentMapObjectData : public ComponentDataBase<ComponentMapObject, ComponentMapObjectSettings> {
public:
    using Blockers = OrderedMap<const void*, ClickableInfo>;

    ComponentMapObjectData();
    ~ComponentMapObjectData() override;

    engine::Ref<MapObject> mapObject;
    bool FocusOnTap = true;
    MapObject::Type ObjectType = MapObject::Type::Normal;
    MapObject::AreaType AreaMethod = MapObject::AreaType::Normal;
    bool UseSafety = false;
    bool Storeable = false;
    bool Sellable = false;
    std::optional<engine::Vector3> CustomMapSize;
    // The tap and swipe handlers, called with whether the entity is the current player's. A first-stage
    // handler that answers true takes the tap; every one is asked all the same.
    Callback<bool(bool isCurrent)> OnSelectFirst;
    Callback<void(bool isCurrent)> OnSelectSecond;
    Callback<bool(bool isCurrent)> OnSwipedFirst;
    Callback<void(bool isCurrent)> OnSwipedSecond;
    MapObject::NodeTest isNodeAvailable;
    bool IsClickable = true;
    bool IsDynamic = false;
    bool isFlipped = false;
    // Taps and swipes are served on another player's entity too.
    bool AllowOtherPlayerClicks = false;
    std::unique_ptr<Blockers> clickableMap;
    bool isDraggable = true;
    // The flip of the level placement; a flip equal to it is not saved.
    bool isFlippedDefault = false;

    // The footprint, x and z exchanged when flipped. Setting the settings' size drops the custom one.
    engine::Vector3 MapSize() const;
    void MapSize(engine::Vector3 size);

    void IsClickableSet(const void* blocker, bool clickable, uint8_t priority);
    void IsClickableReset(const void* blocker);
    void IsClickableUpdate();

    bool IsFlipped() const { return isFlipped; }
    void IsFlipped(bool flipped);
    void SetFlipped(bool flipped, bool applyToMap);
    void IsFlippedUpdate();
    bool IsDraggable() const { return isDraggable; }
    void IsDraggable(bool draggable);
    void IsDraggableUpdate();
    const MapObject::NodeTest& IsNodeAvailable() const { return isNodeAvailable; }
    void IsNodeAvailable(MapObject::NodeTest test);

    bool GotEntrance() const;
    static engine::Vector3 EntrancePosition(engine::Vector3 position, engine::Vector3 offset, bool flipped);
    engine::Vector3 EntrancePosition() const;
    engine::Vector3 PreEntrancePosition() const;

    // A tap and a swipe on the entity.
    void OnObjectSelect();
    void OnObjectSwipe();

    void Pump();
    void StartSquash(engine::Object* target);
    void StopSquash(engine::Object* target);
    void StartSquash() { StartSquash(nullptr); }
    void StopSquash() { StopSquash(nullptr); }

    void OnViewEnable(EntityView* view) override;
    void OnViewDisable() override;
    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;

    static void Describe(engine::ClassBuilder<ComponentMapObjectData>& c) {
        c.Annotate(engine::RequireComponent{typeid(MapObject)});
    }

protected:
    void OnInit() override;

private:
    MapObject* ViewMapObject() const;
    // The owner rule and both stages, shared by taps and swipes.
    void RunStages(const Callback<bool(bool)>& first, const Callback<void(bool)>& second);
};
