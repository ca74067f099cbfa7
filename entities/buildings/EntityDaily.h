#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "entities/IEntityHidden.h"
#include "foundation/Callback.h"
#include "foundation/UnlockableValue.h"
#include "player/Item.h"
#include "player/ItemDynamic.h"

class ComponentAnimatorData;
class ComponentMapObjectData;

// The building that hands out one reward per game day. Its definition authors two reward lists, one for a new
// player and the default one; each day the reward at the current position waits until it is collected, and a
// new day moves on past a collected reward. The cycle starts again at the top of the default list when the list
// is used up or more days have passed since its first collection than it is long. While a reward waits the
// building shows its icon in a bubble, and when the own town is shown it selects itself so that its window
// opens. Tutorials can hide it; a hidden building is BROKEN and has no view.
class EntityDaily : public EntityBase, public IEntityHidden {
public:
    // When the building offers its rewards; open unless authored otherwise.
    UnlockableValue Requirements;
    // Authored: the building starts hidden.
    bool isForcedHidden = false;
    std::vector<ItemDynamic> bonusListIntro;
    std::vector<ItemDynamic> bonusListDefault;
    bool useIntroList = true;
    // Local calendar ticks of midnight on the day of the cycle's first collection.
    std::optional<int64_t> firstCollectDate;

    static void Describe(engine::ClassBuilder<EntityDaily>& c);

    // The list in use, each count evaluated with "L" = the player's level and "F" = the number of friends.
    std::vector<Item> BonusList() const;
    int32_t BonusPosition() const { return bonusPosition_; }
    void BonusPosition(int32_t position) { bonusPosition_ = position; }
    bool IsCollected() const { return isCollected_; }
    // Collecting adds today's reward; clearing makes the building ready again. The same value does nothing.
    void IsCollected(bool collected);
    void DoCollect() { IsCollected(true); }
    bool IsForcedHidden() const override;
    void IsForcedHidden(bool hidden) override;

    void ShowReady();
    void ShowCollected();
    // The change of game day: the next reward waits when today's was collected, and an expired or used-up
    // cycle starts again on the default list.
    void SkipToNextDay();

    // Raised after every collection.
    Callback<void()> OnCollected;

    void Init() override;
    bool Write(MiniJson::Writer& out) override;
    void Deserialize(const JsonObjectPtr& data) override;
    engine::Object* ViewObjectInstantiate(EntityData* definition) override;
    void OnViewEnable() override;
    void OnViewDisable() override;

    // Seconds after the view appears before the building selects itself.
    static constexpr float kSelectDelay = 2.0f;
    // The blocker priority of the building's own say on its clickability.
    static constexpr uint8_t kClickPriority = 10;

private:
    const std::vector<ItemDynamic>& ListInUse() const { return useIntroList ? bonusListIntro : bonusListDefault; }
    bool HasReward() const;
    // Today's reward; none at a position past the list in use.
    std::optional<Item> TodaysReward() const;
    void GrantReward();
    void SelectLater();

    int32_t bonusPosition_ = 0;
    bool isCollected_ = false;
    ComponentAnimatorData* anim_ = nullptr;
    ComponentMapObjectData* map_ = nullptr;
    Callback<void()>::Token unlockedToken_;
    // The save time for which a running town last moved on a day; one day change per turn of the day however
    // often the building is written before the save completes.
    std::optional<int64_t> skippedFor_;
};
