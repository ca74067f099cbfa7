#include "app/MarkersDemo.h"

#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/Bubbles.h"
#include "gui/GUIManager.h"
#include "gui/markers/BubbleDialog.h"
#include "gui/markers/ItemProgressBubble.h"
#include "player/Item.h"

REGISTER_CLASS(MarkersDemo, engine::Behaviour)

void MarkersDemo::Describe(engine::ClassBuilder<MarkersDemo>& c) {
    c.Field("buildings", &MarkersDemo::buildings)
        .Field("walker", &MarkersDemo::walker)
        .Field("counterPrefab", &MarkersDemo::counterPrefab)
        .Field("reach", &MarkersDemo::reach)
        .Field("period", &MarkersDemo::period);
    c.Operation("ToggleInterface", &MarkersDemo::ToggleInterface);
}

void MarkersDemo::Start() {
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
    if (engine::Object* moving = walker.Get()) {
        startX_ = moving->GetTransform().Position().x;
        BubbleDialog::Show(Bubbles::GetBubbleNode(moving), nullptr, "Tap the house to collect!", false, true, nullptr);
    }
}

void MarkersDemo::Update() {
    engine::Object* moving = walker.Get();
    if (!moving || period <= 0.0f) return;
    walked_ += Owner().GetRuntime().Time().Delta();
    engine::Vector3 position = moving->GetTransform().Position();
    position.x = startX_ + reach * std::sin(walked_ * 2.0f * std::numbers::pi_v<float> / period);
    moving->GetTransform().SetPosition(position);
}

void MarkersDemo::ToggleInterface() {
    hidden_ = !hidden_;
    GUIManager::SetUIHidden(hidden_, this);
}
