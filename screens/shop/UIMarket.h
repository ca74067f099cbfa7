#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/UnlockableValue.h"
#include "gui/windows/WindowBase.h"

class EntityBase;
class EntityMarket;
class ModeSwitcher;
class UIWatchAdButton;

// The market's window. A tap on the market hands over a finished harvest's reward, or opens this window with what a
// harvest of every farm would bring now and the button that lets the player choose the farms (the farm views'
// market mode). Opened from an interface button instead, it tells the seed bonus. Nothing is kept between
// openings: every opening computes its texts anew.
class UIMarket : public WindowBase {
public:
    // The looks of `modeSwitcher`.
    enum Look : int32_t { Description = 0, Ready = 2 };

    // ---- authored ----
    // When the town has a market at all; told to the player who taps before it stands.
    UnlockableValue marketUnlockConditions;
    engine::Ref<ModeSwitcher> modeSwitcher;
    engine::Ref<engine::Button> sendButton;
    // Hidden in the ready look.
    engine::Ref<UIWatchAdButton> watchButton;
    // The harvest estimate.
    engine::Ref<engine::Text> rewardText;
    // Emptied in the ready look.
    engine::Ref<engine::Text> timeText;
    // The seed bonus per seed and in total.
    engine::Ref<engine::Text> singleBonus;
    engine::Ref<engine::Text> totalBonus;

    using WindowBase::Open;
    // The entity is not looked at: the town's one market is. False when no window opened (no market yet, or its
    // pending reward was handed over instead).
    bool Open(EntityBase* entity) override;
    // The parameterless open of interface buttons: the seed-bonus look.
    void _OpenEngineGUI() override;
    // The ready look for that market.
    void ShowStart(EntityMarket& market);
    void ShowDescription();
    // Both close the window and let the player pick the farms for the harvest.
    void TrySend();
    void Send();
    // The end of the watch button: closes, and sends only when it went well.
    void Activate(bool isOk);

    static void Describe(engine::ClassBuilder<UIMarket>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
