#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/Callback.h"
#include "foundation/TypeSerialized.h"
#include "gui/windows/WindowBase.h"
#include "screens/cards/UILootboxCardFlipable.h"

class ItemData;

// Celebrates seed progress: one card fills its bar by the seeds just won and levels up, once per level reached,
// with a burst and a tick per frame. Gains wait in a queue, one message per seed; a gain that reaches no new
// level is dropped unseen. A message waits until no window stands in its way (or only one it may cover) and the
// finger is lifted; a tap shows the next one or closes.
class UICardUpgradeMessage : public WindowBase, public engine::IPointerClickHandler {
public:
    // One waiting message.
    struct ShowInfo {
        engine::Ref<ItemData> Item;
        // Before the gain, from 0.
        int32_t Level = 0;
        // Seeds toward the next level before the gain.
        double CurrentExp = 0.0;
        // Grows while the entry waits.
        double AddExp = 0.0;
        double ToLevel = 0.0;
        // A seed found just now shows without a level-up.
        bool ForceShow = false;

        // A level of -1 (a locked seed) shows from level 0 with no progress, whatever it reaches.
        ShowInfo(ItemData* item, int32_t level, double currentExp, double addExp);
        bool NeedToShow() const { return ForceShow || ToLevel <= CurrentExp + AddExp; }
    };

    static constexpr float kShowDelay = 0.5f;
    static constexpr const char* kCardFlipped = "CardFlipped";
    static constexpr const char* kLevelUp = "LevelUp";

    engine::Ref<UILootboxCardFlipable> card;
    std::string tickSound;
    std::string showSound;
    engine::Ref<engine::Animator> levelUpEffects;
    // The windows this one may open over.
    std::vector<TypeSerialized> allowedOverWindows;
    std::vector<ShowInfo> queue;
    engine::RoutineHandle mouseReleaseWait;
    bool isWaitingForWindows = false;

    // The registered window, or none.
    static UICardUpgradeMessage* instance() { return GetElement<UICardUpgradeMessage>(); }

    using WindowBase::Open;
    // Queues the gain of a seed (merged into its waiting entry) and starts trying to show.
    void Open(ItemData* item, int32_t level, double currentExp, double addExp);
    void TryShow();
    void WaitMouseRelease();
    // The first waiting message that needs showing; false when none was left.
    bool Show();
    void Show(const ShowInfo& info);
    engine::Routine AnimateLevel(engine::Ref<ItemData> item, int32_t level, double exp, double add, double toLevel);
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnSeedUnlocked(ItemData* seed);

    static void Describe(engine::ClassBuilder<UICardUpgradeMessage>& c);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    engine::Routine ReleaseWait();
    bool AnyAllowedWindowOpened() const;
    // Queues the opening of a newly found seed with the player's count of it now.
    void QueueUnlocked(engine::Ref<ItemData> seed, bool ignoreDrag, bool ignorePopups);

    Callback<void(ItemData*)>::Token unlockedToken_;
};
