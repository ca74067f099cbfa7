#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

class ComponentJobQueueData;
class EntityBase;
class EntityJob;
class EntityProduction;
class EntityView;
class TableItem;
namespace engine {
class Asset;
class Object;
class Sprite;
}  // namespace engine

// The goods waiting over a production building: a fixed row of icons on the building's view that mirrors the job
// queue's finished drops, optionally the growing job as a sequence of growth frames, and a small waiting animation
// on one waiting icon at a time. It only reads the queue and follows its events; a tap on an icon is a tap on the
// building, whose collect hands the goods over.
class ItemTableController : public engine::Behaviour {
public:
    enum class AnimationType : int32_t { None = 0, Shaking = 1, Jumping = 2, Pulsing = 3 };

    // One production while the icons are handed out: the units still to place.
    struct TableElement {
        std::shared_ptr<EntityProduction> Item;
        double Count = 0.0;
    };

    // The view on the same object and its entity's queue, both taken at start.
    engine::Ref<EntityView> View;
    ComponentJobQueueData* Data = nullptr;
    bool isSubscribed = false;
    // The icon slots in the order they are filled.
    std::vector<engine::Ref<TableItem>> icons;
    // Read and written through IsClickable and DisableAutoScale.
    bool isClickable = false;
    bool disableAutoScale = false;
    // One icon per unit of a drop rather than one per drop.
    bool SplitDrop = false;
    bool UseGrowthAnimation = false;
    // First = just started, last = almost done.
    std::vector<std::shared_ptr<engine::Sprite>> GrowthFrames;
    // When set, every drop shows this rather than its item's icon.
    std::shared_ptr<engine::Sprite> CustomProductionSprite;
    AnimationType Animation = AnimationType::None;
    engine::RoutineHandle AnimRoutine;
    // The slot animated last.
    int32_t DropIndex = 0;
    // The object of the icon being animated, with its pose from before.
    engine::Ref<engine::Object> trans;
    engine::Vector3 scale;
    engine::Vector3 position;

    ItemTableController() = default;
    // A template copy keeps the authored fields; the run-time ones start fresh.
    ItemTableController(const ItemTableController& other);

    bool IsClickable() const { return isClickable; }
    void IsClickable(bool value);
    bool DisableAutoScale() const { return disableAutoScale; }
    void DisableAutoScale(bool value);
    // Collects the active TableItem children as the slots, makes this table their owner and writes both flags.
    void FindIcons();

    void UpdateTable(ComponentJobQueueData* queue);
    void BeginGrowth(ComponentJobQueueData* queue, EntityJob* job);
    void UpdateGrowth(ComponentJobQueueData* queue, EntityJob* job);
    void EndGrowth(ComponentJobQueueData* queue, EntityJob* job);
    void ApplyDrop(TableItem* icon, const std::shared_ptr<EntityProduction>& drop);
    void ApplyJob(TableItem* icon, const std::shared_ptr<EntityProduction>& job);
    // Hides every slot and removes the table.
    void Destroy();

    void AnimStart();
    void AnimStop();
    bool GetDrop();
    void ResetDrop();

    // The growth frame for a job with `timer` seconds left of `length`, out of `frames`; none without frames.
    static std::optional<int32_t> GrowthFrameIndex(int64_t timer, int32_t length, size_t frames);

    static void Describe(engine::ClassBuilder<ItemTableController>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    using ShowProduction = void (ItemTableController::*)(TableItem*, const std::shared_ptr<EntityProduction>&);

    // The queue while its entity lives; none once it is gone.
    ComponentJobQueueData* LiveData() const;
    void Subscribe();
    void Unsubscribe();
    void UpdateIcons(const std::vector<std::shared_ptr<EntityProduction>>& productions, ShowProduction show);
    double Portion(const EntityProduction& production) const;
    bool QueueHasDrops() const;

    engine::Routine AnimShake();
    engine::Routine AnimJump();
    engine::Routine AnimPulse();
    // The loop every waiting animation shares: waits, picks a slot and poses it for progress 0 to 1.
    template <class Pose>
    engine::Routine Animate(float speed, Pose pose);

    std::vector<std::shared_ptr<const engine::Asset>> growthFrameAssets_;
    std::shared_ptr<const engine::Asset> customSpriteAsset_;
    engine::Ref<EntityBase> entity_;
    Callback<void(ComponentJobQueueData*)>::Token dropToken_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token beginToken_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token updateToken_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token finishToken_;
};

std::optional<int64_t> ReadEnumName(std::type_identity<ItemTableController::AnimationType>, std::string_view name);
