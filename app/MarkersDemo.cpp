/*
 * Shows several kinds of bubbles over buildings and cycles a pointer through phases while a walker
 * sways from side to side. Start puts up the bubbles, the first pointer and the walker's dialog;
 * Update then drives both the phases and the sway from one running clock, walked_. Buildings are
 * picked by their position in the list, so its order decides which bubble and pointer each one
 * gets.
 */
#include "app/MarkersDemo.h"

#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/Bubbles.h"
#include "gui/GUIManager.h"
#include "gui/markers/BubbleDialog.h"
#include "gui/markers/FloatingGUI.h"
#include "gui/markers/ItemProgressBubble.h"
#include "player/Item.h"

REGISTER_CLASS(MarkersDemo, engine::Behaviour)

void MarkersDemo::Describe(engine::ClassBuilder<MarkersDemo>& c) {
    c.Field("buildings", &MarkersDemo::buildings)
        .Field("walker", &MarkersDemo::walker)
        .Field("button", &MarkersDemo::button)
        .Field("counterPrefab", &MarkersDemo::counterPrefab)
        .Field("reach", &MarkersDemo::reach)
        .Field("period", &MarkersDemo::period)
        .Field("pointerSeconds", &MarkersDemo::pointerSeconds);
    c.Operation("ToggleInterface", &MarkersDemo::ToggleInterface);
}

void MarkersDemo::Start() {
    // An index past the end gives null just as an empty entry does, so a scene with fewer
    // buildings simply skips those bubbles.
    auto at = [this](size_t index) { return index < buildings.size() ? buildings[index].Get() : nullptr; };
    if (engine::Object* one = at(0)) Bubbles::ShowIcon(one, Icons::basket_collect);
    if (engine::Object* three = at(1))
        Bubbles::ShowCustom(
            three, "three",
            {Bubbles::BDrop(Icons::coinIcon), Bubbles::BDrop(Icons::goodsIcon), Bubbles::BIcon(Icons::wip)});
    if (engine::Object* confirm = at(2)) Bubbles::ShowConfirm(confirm, nullptr, nullptr, nullptr);
    if (engine::Object* kinds = at(3)) {
        ItemProgressBubble* counter = Bubbles::MakeBubble<ItemProgressBubble>(counterPrefab.Get());
        if (counter) counter->Init(Item(0, 5), nullptr);
        Bubbles::ShowCustom(kinds, "kinds", {Bubbles::BText(0.15f), Bubbles::BProgress(Icons::noone, 0.6f), counter});
    }
    ShowPointer(0);
    if (engine::Object* moving = walker.Get()) {
        // The centre of the sway, which must be read before Update first moves the walker.
        startX_ = moving->GetTransform().Position().x;
        BubbleDialog::Show(Bubbles::GetBubbleNode(moving), nullptr, "Tap the house to collect!", false, true, nullptr);
    }
}

void MarkersDemo::ShowPointer(int phase) {
    auto at = [this](size_t index) { return index < buildings.size() ? buildings[index].Get() : nullptr; };
    engine::Object* target = button.Get();
    // One owner shows one pointer at a time: each phase replaces the last.
    switch (phase) {
        case 0:
            // The hand goes from the workshop to the button, so without both ends this phase makes
            // no pointer call.
            if (engine::Object* workshop = at(1); workshop && target) {
                FloatingGUI::HandBegin(this, &workshop->GetTransform());
                FloatingGUI::HandAppend(this, &target->GetTransform());
            }
            break;
        case 1:
            if (engine::Object* collect = at(0)) FloatingGUI::ArrowShow(this, &collect->GetTransform(), {0, 1.2f, 0});
            break;
        case 2:
            if (engine::Object* market = at(3))
                FloatingGUI::FrameShow(this, &market->GetTransform(), {}, {10, 10, 10, 10});
            break;
        default:
            if (target) FloatingGUI::FrameShow(this, &target->GetTransform(), {}, {8, 8, 8, 8});
            break;
    }
}

void MarkersDemo::Update() {
    walked_ += Owner().GetRuntime().Time().Delta();
    if (pointerSeconds > 0.0f) {
        // With pointerSeconds 4, a clock of 9 seconds gives step 2 before the wrap by kPhases.
        const int phase = static_cast<int>(walked_ / pointerSeconds) % kPhases;
        // The pointer is rebuilt only when the phase changes, not on every frame.
        if (phase != phase_) ShowPointer(phase_ = phase);
    }
    engine::Object* moving = walker.Get();
    // Checked after the pointer, which therefore keeps cycling without a walker or with a period
    // of zero.
    if (!moving || period <= 0.0f) return;
    engine::Vector3 position = moving->GetTransform().Position();
    // Computed from the fixed centre rather than added to the last position, so no drift builds
    // up. With reach 2 and period 8, the walker is 2 right of the centre at 2 seconds and 2 left
    // at 6.
    position.x = startX_ + reach * std::sin(walked_ * 2.0f * std::numbers::pi_v<float> / period);
    moving->GetTransform().SetPosition(position);
}

void MarkersDemo::ToggleInterface() {
    // Each call asks for the opposite of this object's own last request, whatever the interface
    // shows at the moment.
    hidden_ = !hidden_;
    GUIManager::SetUIHidden(hidden_, this);
}
