/*
 * Shows a progress record in one of two ways. Plain and storage bars are drawn once by Init, while
 * a timer bar subscribes to the shared clock and is redrawn by Tick until its target time. The
 * subscription ends when the time is reached, when the part is disabled or when another record is
 * shown, and only Init starts a new one.
 */
#include "gui/windows/UIDialogProgressbar.h"

#include <algorithm>
#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/InvariantNumber.h"
#include "player/GamePricing.h"

REGISTER_CLASS(UIDialogProgressbar, UIDialogPart)

void UIDialogProgressbar::Describe(engine::ClassBuilder<UIDialogProgressbar>& c) {
    c.Field("Icon", &UIDialogProgressbar::Icon)
        .Field("CurrentPart", &UIDialogProgressbar::CurrentPart)
        .Field("EmptyPart", &UIDialogProgressbar::EmptyPart)
        .Field("FillText", &UIDialogProgressbar::FillText)
        .Field("AdditionPart", &UIDialogProgressbar::AdditionPart)
        .Field("AdditionText", &UIDialogProgressbar::AdditionText)
        .Field("SpeedUpButton", &UIDialogProgressbar::SpeedUpButton)
        .Field("SpeedUpPrice", &UIDialogProgressbar::SpeedUpPrice);
}

bool UIDialogProgressbar::Serves(const UIDialogData& record) const {
    return dynamic_cast<const UIDialog::Progressbar*>(&record);
}

void UIDialogProgressbar::StopTicking() {
    // Does nothing when no token is held, so it can be called at any moment and more than once.
    if (tick_.IsSet()) Clocks::OnTick.Unsubscribe(tick_);
    tick_ = {};
}

void UIDialogProgressbar::OnDisable() {
    StopTicking();
    UIDialogPart::OnDisable();
}

void UIDialogProgressbar::Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action&) {
    auto bar = std::dynamic_pointer_cast<const UIDialog::Progressbar>(record);
    if (!bar) return;
    if (engine::UIImage* icon = Icon.Get()) {
        icon->Owner().SetActive(bar->Icon != nullptr);
        icon->SetSprite(bar->Icon);
    }
    // Ends the countdown of a previous record before currentTimer changes, so at most one
    // subscription exists.
    StopTicking();
    // Null for any record that is not a timer, which selects the plain branch below.
    currentTimer = std::dynamic_pointer_cast<const UIDialog::TimerProgressbar>(bar);
    if (engine::Button* button = SpeedUpButton.Get()) {
        button->OnClick().RemoveAllListeners();
        // Hidden for every record first; only a timer with a speed-up action shows it again.
        button->Owner().SetActive(false);
    }
    if (currentTimer) {
        engine::Ref<UIDialogProgressbar> self(this);
        tick_ = Clocks::OnTick.Subscribe([self] {
            if (UIDialogProgressbar* part = self.Get()) part->Tick();
        });
        if (engine::Button* button = SpeedUpButton.Get()) {
            button->Owner().SetActive(static_cast<bool>(currentTimer->OnSpeedup));
            engine::Ref<UIDialog> owner(&dialog);
            // Holds its own copy of the action and a checked reference to the dialog, which the
            // action itself may have brought to an end.
            button->OnClick().AddListener([owner, speedup = currentTimer->OnSpeedup] {
                if (speedup) speedup();
                if (UIDialog* d = owner.Get()) d->Close(false);
            });
        }
        // Draws the countdown now rather than at the next clock tick. A target already in the past
        // finishes here, so OnTimerReached can run before Init returns.
        Tick();
        return;
    }
    // The widths are shares of the row: 30 of 120 gives 30 and 90, so the fill takes a quarter of
    // what the two parts divide.
    if (CurrentPart) CurrentPart->SetFlexibleWidth(static_cast<float>(bar->Current));
    if (EmptyPart) EmptyPart->SetFlexibleWidth(static_cast<float>(bar->Max - bar->Current));
    if (FillText) FillText->SetText(std::to_string(bar->Current) + "/" + std::to_string(bar->Max));
    const auto* storage = dynamic_cast<const UIDialog::StorageProgressbar*>(bar.get());
    if (engine::LayoutElement* addition = AdditionPart.Get()) {
        addition->Owner().SetActive(storage != nullptr);
        if (storage) addition->SetFlexibleWidth(static_cast<float>(storage->Addition));
    }
    if (storage && AdditionText) AdditionText->SetText("+" + std::to_string(storage->Addition));
}

void UIDialogProgressbar::Tick() {
    // This copy keeps the record alive after currentTimer is cleared below, when its callback is
    // still to be called.
    const std::shared_ptr<const UIDialog::TimerProgressbar> timer = currentTimer;
    if (!timer) {
        StopTicking();
        return;
    }
    // A passed target counts as 0 seconds, and a very distant one is capped so that the cast to 32
    // bits cannot overflow.
    const int64_t left = std::clamp<int64_t>(timer->TargetTime - Clocks::time, 0, INT32_MAX);
    const auto secondsLeft = static_cast<int32_t>(left);
    // With Max 300 and 60 seconds left the widths are 240 and 60, so the bar fills as time runs
    // out.
    if (CurrentPart) CurrentPart->SetFlexibleWidth(static_cast<float>(timer->Max - secondsLeft));
    if (EmptyPart) EmptyPart->SetFlexibleWidth(static_cast<float>(secondsLeft));
    if (FillText) FillText->SetText(Clocks::SecToTime(static_cast<float>(secondsLeft)));
    // The price follows the seconds left and is worked out anew on each tick, but only while the
    // button is shown.
    if (SpeedUpButton && SpeedUpButton->Owner().ActiveSelf() && SpeedUpPrice)
        SpeedUpPrice->SetText(InvariantNumber::Format(GamePricing::SpeedUpPrice(secondsLeft)));
    if (Clocks::time >= timer->TargetTime) {
        // Timer and subscription are cleared before the callback, so it runs once, and a callback
        // that shows a new record in this part does not have its countdown stopped here.
        currentTimer = nullptr;
        StopTicking();
        if (timer->OnTimerReached) timer->OnTimerReached();
    }
}
