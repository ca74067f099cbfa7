/*
 * Drives the tutorial window that dialog stages share: its line, next button, placement and the
 * tail towards the speaker. Show replaces the current line, and the continuation kept in OnNext
 * runs when that line is replaced, advanced by the button or closed. Each of these paths takes
 * OnNext out before calling it, so it runs once and may itself show another line. A close
 * requested through TryClose waits two frames, and a line shown meanwhile cancels it.
 */
#include "scripting/tutorial/UITutorialInterface.h"

#include <array>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Trackable.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransformUtility.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"

REGISTER_CLASS(UITutorialInterface, WindowBase)

namespace {

using Position = UITutorialInterface::TutorialPosition;

constexpr std::string_view kNextOperation = "OnNextClick";

// Per position: the panel's anchor, whether the panel is mirrored, and whether it hangs from the top edge.
struct Layout {
    engine::Vector2 anchor;
    bool mirrored;
    bool top;
};
// Indexed by the numeric value of TutorialPosition, so the rows must keep the enum's order.
// OverHead shown in the window looks the same as BottomRight.
constexpr std::array<Layout, 7> kLayouts{{
    {{0, 1}, false, true},   // TopLeft
    {{1, 1}, true, true},    // TopRight
    {{0, 0}, false, false},  // BottomLeft
    {{1, 0}, true, false},   // BottomRight
    {{1, 0}, true, false},   // OverHead
    {{0, 1}, false, true},   // Top
    {{0, 0}, false, false},  // Bottom
}};

}  // namespace

// The index found is returned as the enum's value, so the names must follow the enum's order:
// "Top" gives 5. Matching is exact, case included, and an unknown name gives nothing.
std::optional<int64_t> ReadEnumName(std::type_identity<UITutorialInterface::TutorialPosition>, std::string_view name) {
    static constexpr std::array<std::string_view, 7> kNames{"TopLeft",  "TopRight", "BottomLeft", "BottomRight",
                                                            "OverHead", "Top",      "Bottom"};
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<int64_t>(i);
    }
    return std::nullopt;
}

void UITutorialInterface::Describe(engine::ClassBuilder<UITutorialInterface>& c) {
    c.Field("nextButton", &UITutorialInterface::nextButton)
        .Field("nextButtonImage", &UITutorialInterface::nextButtonImage)
        .Field("text", &UITutorialInterface::text)
        .Field("mainPanel", &UITutorialInterface::mainPanel)
        .Field("staticTailObjectRight", &UITutorialInterface::staticTailObjectRight)
        .Field("moveableTailObject", &UITutorialInterface::moveableTailObject)
        .Field("DialogBubblePrefab", &UITutorialInterface::dialogBubblePrefab)
        .Field("position", &UITutorialInterface::position);
    c.Operation(std::string(kNextOperation), &UITutorialInterface::OnNextClick);
}

// ---- hooks ----

void UITutorialInterface::Awake() {
    instance = this;
    DialogBubblePrefab = dialogBubblePrefab;
    settings = WindowSettings::Popup;
    engine::Button* button = nextButton.Get();
    if (!button) return;
    // Content may bind the button to the next step itself; a second handler would ask for a close after the
    // next line had already taken the window over.
    for (const engine::EventBinding& binding : button->OnClick().Bindings()) {
        if (binding.Target() == this && binding.Operation() == kNextOperation) return;
    }
    engine::Ref<UITutorialInterface> self(this);
    button->OnClick().AddListener([self] {
        if (UITutorialInterface* window = self.Get()) window->OnNextClick();
    });
}

void UITutorialInterface::OnDestroy() {
    SubscribeMapClick(false);
    // A window that is no longer the registered one must leave instance and the shared
    // CloseRoutine to its successor.
    if (instance.Get() == this) {
        instance = nullptr;
        CloseRoutine.Reset();
    }
}

void UITutorialInterface::OnOpen() {
    CancelTimedClose();
    Extensions::Execute(onTutorialOpen, this);
}

// Returns false in each case, since the close itself comes later from TimedClose. A second request
// while that routine runs does not restart the wait.
bool UITutorialInterface::TryClose() {
    if (IsOpened() && Owner().ActiveSelf() && !CloseRoutine.IsRunning()) StartTimedClose();
    return false;
}

void UITutorialInterface::OnClose() {
    // The tap subscription goes before the continuation runs: that may show a new line with a
    // subscription of its own, which unsubscribing afterwards would remove.
    SubscribeMapClick(false);
    if (Action next = std::exchange(OnNext, nullptr)) next();
    Extensions::Execute(onTutorialClose, this);
}

// ---- handlers ----

void UITutorialInterface::OnNextClick() {
    engine::Ref<UITutorialInterface> self(this);
    Close(false);
    if (!self) return;
    // If Close has already led to OnClose, OnNext is empty here and nothing runs twice; otherwise
    // the continuation runs now.
    if (Action next = std::exchange(OnNext, nullptr)) next();
}

void UITutorialInterface::OnMapClick(engine::Transform* /*target*/, bool /*clicksEnabled*/) {
    Close(false);
}

void UITutorialInterface::SubscribeMapClick(bool on) {
    if (mapClickOn_) GameCamera::OnClick.Unsubscribe(mapClick_);
    mapClick_ = {};
    mapClickOn_ = false;
    if (!on) return;
    engine::Ref<UITutorialInterface> self(this);
    mapClick_ = GameCamera::OnClick.Subscribe([self](engine::Transform* target, bool clicksEnabled) {
        if (UITutorialInterface* window = self.Get()) window->OnMapClick(target, clicksEnabled);
    });
    mapClickOn_ = true;
}

// ---- statics ----

void UITutorialInterface::Show(const std::string& line, Action onNext, TutorialPosition where, bool forceButton,
                               engine::Trackable* speaker, bool closeOnAnyClick) {
    UITutorialInterface* found = GUIManager::GetWindow<UITutorialInterface>();
    engine::Ref<UITutorialInterface> window(found ? found : instance.Get());
    if (!window) {
        engine::Log::Error("The tutorial window is missing: \"" + line + "\" is not shown");
        return;
    }
    // The replaced line's continuation runs first, so a stage waiting on it completes; a line that
    // continuation shows is replaced in turn.
    while (Action previous = std::exchange(window->OnNext, nullptr)) {
        previous();
        if (!window) return;
    }
    // Assigned only after the loop has emptied OnNext, or the loop would run the new line's own
    // continuation.
    window->OnNext = std::move(onNext);
    const bool hasCallback = static_cast<bool>(window->OnNext);
    if (engine::Text* label = window->text.Get()) label->SetText(line);
    if (engine::Button* button = window->nextButton.Get()) button->Owner().SetActive(hasCallback);

    // A forced line without a continuation has no button, so a map tap closes it. With a
    // continuation the button serves, and taps count only under closeOnAnyClick.
    window->SubscribeMapClick((forceButton && !hasCallback) || closeOnAnyClick);
    // A close still counting its two frames was meant for the old line and would take the new one
    // down.
    window->CancelTimedClose();
    if (!window->IsOpened()) window->Open();
    if (!window) return;
    window->SetPosition(where);

    // Until the next frame justShown makes a weak Hide leave this line alone, so an OverHead stage
    // that begins in the same frame does not remove it.
    if (window->Owner().ActiveSelf()) {
        window->justShown = true;
        Extensions::StartCoroutine(*window, ClearJustShown(window), window->justShownRoutine_);
    }

    // The tail.
    Extensions::StopCoroutine(*window, window->tailCall_);
    engine::Object* fixed = window->staticTailObjectRight.Get();
    engine::RectTransform* moving = window->moveableTailObject.Get();
    if (auto* entity = dynamic_cast<EntityBase*>(speaker)) {
        if (!entity->ViewObject.Get()) entity->ViewObjectCreate();
        if (fixed) fixed->SetActive(false);
        if (moving) moving->Owner().SetActive(false);
        engine::Ref<EntityBase> target(entity);
        engine::Ref<UITutorialInterface> self = window;
        // Both tails stay hidden until this call runs AdjustTail, which picks one. The references
        // are weak because the window or the speaker may be gone by then.
        window->tailCall_ = Extensions::CallTimeout(
            engine::Ref<engine::Behaviour>(window.Get()),
            [self, target] {
                if (UITutorialInterface* w = self.Get()) w->AdjustTail(target.Get());
            },
            0.0f);
        return;
    }
    if (moving) moving->Owner().SetActive(false);
    // Only a speaker that is neither an entity nor an engine::Object gets the fixed tail; null and
    // a plain object get none.
    const bool plainObject = dynamic_cast<engine::Object*>(speaker) != nullptr;
    if (fixed) fixed->SetActive(speaker != nullptr && !plainObject);
}

void UITutorialInterface::Hide(bool weak) {
    UITutorialInterface* window = instance.Get();
    if (!window || !IsOpen()) return;
    if (weak && window->justShown) return;
    window->Close(false);
}

bool UITutorialInterface::IsOpen() {
    const UITutorialInterface* window = instance.Get();
    return window && window->Owner().ActiveSelf() && !window->isClosing;
}

engine::Button* UITutorialInterface::NextButton() {
    UITutorialInterface* window = instance.Get();
    return window ? window->nextButton.Get() : nullptr;
}

// ---- layout and tail ----

void UITutorialInterface::SetPosition(TutorialPosition where) {
    if (where == position) return;
    const auto index = static_cast<size_t>(where);
    if (index >= kLayouts.size()) return;
    const Layout& layout = kLayouts[index];
    engine::RectTransform* panel = mainPanel.Get();
    const engine::Vector3 scale{layout.mirrored ? -1.0f : 1.0f, 1.0f, 1.0f};
    // The label takes the same sign as the panel: under a panel scaled by -1 its own -1 gives 1,
    // so the text is not mirrored.
    if (engine::Text* label = text.Get()) label->GetTransform().SetLocalScale(scale);
    if (panel) {
        panel->SetAnchors(layout.anchor, layout.anchor);
        panel->GetTransform().SetLocalScale(scale);
        if (engine::RectTransform* image = nextButtonImage.Get()) image->GetTransform().SetLocalScale(panel->GetTransform().LocalScale());
        const float height = panel->GetRect().height;
        const float pivot = panel->Pivot().y;
        // Puts the panel's edge on its anchor. With height 200 and pivot 0.5, a top layout gives y
        // -100 and a bottom one 100.
        panel->SetAnchoredPosition({0.0f, layout.top ? (pivot - 1.0f) * height : pivot * height});
    }
    position = where;
}

void UITutorialInterface::AdjustTail(EntityBase* speaker) {
    engine::RectTransform* moving = moveableTailObject.Get();
    engine::Object* fixed = staticTailObjectRight.Get();
    engine::Transform* view = speaker ? speaker->ViewObjectTransform() : nullptr;
    engine::RectTransform* parent = moving ? moving->ParentRect() : nullptr;
    const engine::Camera* world = GameCamera::CameraActive();
    if (!view || !parent || !world) return;
    const auto* map = speaker->GetSettings<ComponentMapObjectSettings>();
    const engine::Vector3 size = map ? map->Size : engine::Vector3{};
    // The tail aims half the size along x and minus half along z from the view: a size of 4 by 2
    // shifts the point by (2, 0, -1). Without settings the size is zero and the view's own
    // position is used.
    const engine::Vector3 point = view->Position() + engine::Vector3{size.x * 0.5f, 0.0f, size.z * -0.5f};
    const engine::Vector3 screen = world->WorldToScreenPoint(point);
    engine::Vector2 local;
    const bool onPlane = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *parent, {screen.x, screen.y}, GUIManager::Camera(), local);
    // The moving tail serves only within the parent's width: at width 300, x 120 uses it, while x
    // -5 or 320 falls back to the fixed tail.
    if (!onPlane || local.x < 0.0f || local.x > parent->GetRect().width) {
        if (fixed) fixed->SetActive(true);
        moving->Owner().SetActive(false);
        return;
    }
    if (fixed) fixed->SetActive(false);
    moving->Owner().SetActive(true);
    const engine::Vector3 was = moving->GetTransform().LocalPosition();
    moving->SetLocalPosition({local.x, was.y, 0.0f});
}

// ---- timed close ----

void UITutorialInterface::StartTimedClose() {
    CloseRoutine = StartRoutine(TimedClose(engine::Ref<UITutorialInterface>(this)));
}

void UITutorialInterface::CancelTimedClose() {
    if (CloseRoutine.IsRunning()) StopRoutine(CloseRoutine);
    CloseRoutine.Reset();
}

engine::Routine UITutorialInterface::TimedClose(engine::Ref<UITutorialInterface> window) {
    co_await engine::Wait::NextFrame();
    co_await engine::Wait::NextFrame();
    if (!window) co_return;
    // Taken out before Close, so that OnClose finds no continuation and it runs last, after the
    // window has been told to close.
    Action next = std::exchange(window->OnNext, nullptr);
    window->Close(true);
    // Must come before the continuation: a line shown there calls CancelTimedClose, which would
    // otherwise find this very routine running and stop it.
    CloseRoutine.Reset();
    if (next) next();
}

engine::Routine UITutorialInterface::ClearJustShown(engine::Ref<UITutorialInterface> window) {
    co_await engine::Wait::NextFrame();
    if (window) window->justShown = false;
}
