/*
 * Tracks the enabled markers and answers whether a window around the latest one targets a given
 * entity. OnEnable adds the marker to the shared Visible list and announces it after a short
 * delay; OnDisable removes it, cancels a pending announcement and runs OnHide at once. Both
 * GotTarget overloads go through Current and GetTargets, which depend on the windows
 * FillTargetWindows has collected beforehand.
 */
#include "screens/hud/UISpeedUpButton.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/iComponentData.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ExtensionsRoutines.h"
#include "gui/windows/ITargetedWindow.h"
#include "gui/windows/WindowBase.h"

REGISTER_CLASS(UISpeedUpButton, engine::Behaviour)

namespace {

constexpr float kShowDelay = 0.1f;

}  // namespace

std::vector<engine::Ref<UISpeedUpButton>>& UISpeedUpButton::Visible() {
    // Built on the first call, so it is ready whenever it is first asked for. The reserve is a
    // starting capacity, not a limit.
    static std::vector<engine::Ref<UISpeedUpButton>> visible = [] {
        std::vector<engine::Ref<UISpeedUpButton>> list;
        list.reserve(4);
        return list;
    }();
    return visible;
}

UISpeedUpButton* UISpeedUpButton::Current() {
    const auto& visible = Visible();
    return visible.empty() ? nullptr : visible.back().Get();
}

void UISpeedUpButton::FillTargetWindows() {
    // Outermost first, so the walk from the last meets the nearest window first.
    std::vector<WindowBase*> found;
    Owner().GetComponentsInParent(found, true);
    // Filling again replaces the list instead of doubling it.
    TargetWindows.clear();
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        TargetWindows.emplace_back(*it);
}

UISpeedUpButton::Targets UISpeedUpButton::GetTargets() const {
    // The test comes before the decrement, so the unsigned index runs from the last entry to 0 and
    // an empty list ends at once. A window that is gone, closed, untargeted or without targets
    // passes the search on outward. The returned span owns nothing, so use it at once rather than
    // storing it.
    for (size_t i = TargetWindows.size(); i-- > 0;) {
        WindowBase* window = TargetWindows[i].Get();
        if (!window || !window->IsOpened()) continue;
        const auto* targeted = dynamic_cast<const ITargetedWindow*>(window);
        if (!targeted) continue;
        Targets targets = targeted->GetTargets();
        if (!targets.empty()) return targets;
    }
    return nullList;
}

namespace {

bool AmongTargets(const EntityBase* entity, UISpeedUpButton::Targets targets) {
    return entity && std::any_of(targets.begin(), targets.end(),
                                 [entity](const engine::Ref<EntityBase>& target) { return target.Get() == entity; });
}

}  // namespace

bool UISpeedUpButton::GotTarget(std::span<EntityBase* const> entities) {
    const UISpeedUpButton* current = Current();
    if (!current) return false;
    const Targets targets = current->GetTargets();
    for (size_t i = entities.size(); i-- > 0;)
        if (AmongTargets(entities[i], targets)) return true;
    return false;
}

bool UISpeedUpButton::GotTarget(std::span<iComponentData* const> data) {
    const UISpeedUpButton* current = Current();
    if (!current) return false;
    const Targets targets = current->GetTargets();
    for (size_t i = data.size(); i-- > 0;)
        if (data[i] && AmongTargets(data[i]->Entity(), targets)) return true;
    return false;
}

void UISpeedUpButton::OnEnable() {
    Visible().emplace_back(this);
    // Only those listening now hear of this show: a handler that comes later did not ask about it.
    auto listeners = OnShow.Snapshot();
    if (!listeners) return;
    // The snapshot moves into the lambda, which keeps it alive until the delay is over.
    show_ = ExtensionsRoutines::CallTimeout(
        engine::Ref<engine::Behaviour>(this),
        [listeners = std::move(listeners)] {
            for (const auto& handler : *listeners)
                if (handler.function) handler.function();
        },
        kShowDelay);
}

void UISpeedUpButton::OnDisable() {
    auto& visible = Visible();
    // Empty references are swept out along with this marker, since Current looks only at the last
    // entry and would return null for an empty one.
    visible.erase(
        std::remove_if(visible.begin(), visible.end(),
                       [this](const engine::Ref<UISpeedUpButton>& entry) { return !entry || entry.Get() == this; }),
        visible.end());
    // A marker disabled within the 0.1 second delay never announces its show, yet OnHide still
    // runs, so listeners may hear a hide with no show before it.
    ExtensionsRoutines::StopCoroutine(*this, show_);
    ExtensionsCallbacks::Execute(OnHide);
}
