/*
 * Runs the life of a window from the granted open to the hidden object, and picks the background
 * for the windows open together. Open and Close keep the shared Opened list in step with what
 * shows, and each change of that list is followed by RefreshWindowBackground, which reads it.
 * Closing has two stages: Close takes the window off the list, and AnimatorFinish hides the object
 * later, with isClosing linking the two.
 */
#include "gui/windows/WindowBase.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/GUIManager.h"
#include "gui/windows/WindowBackground.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(WindowBase, engine::Behaviour)

namespace {
using Mode = ExtensionsCallbacks::FuncMode;
}  // namespace

void WindowBase::Describe(engine::ClassBuilder<WindowBase>& c) {
    c.Field("settings", &WindowBase::settings)
        .Field("remainingUIParts", &WindowBase::remainingUIParts)
        .Field("CloseSound", &WindowBase::CloseSound)
        .Field("OpenSound", &WindowBase::OpenSound)
        .Annotate(SoundAttribute{"CloseSound"})
        .Annotate(SoundAttribute{"OpenSound"});
    c.Operation("_OpenEngineGUI", &WindowBase::_OpenEngineGUI)
        .Operation("AnimatorFinish", &WindowBase::AnimatorFinish)
        .Operation("CloseAll", &WindowBase::CloseAll)
        .Operation("CloseNow", &WindowBase::CloseNow)
        .Operation("CallShowAnimation", &WindowBase::CallShowAnimation);
}

void WindowBase::Initialize() {
    animator = GetComponent<engine::ClipPlayer>();
}

bool WindowBase::IsOpened() const {
    return std::find(Opened.begin(), Opened.end(), this) != Opened.end();
}

// Opens nothing. Both vetoes are asked even when the first refuses, whereas Open stops at the
// first refusal; with both flags false the answer is true.
bool WindowBase::CanBeOpened(bool checkTryOpen, bool checkCanOpen) {
    if (checkTryOpen && !TryOpen()) return false;
    if (!checkCanOpen) return true;
    const bool own = ExtensionsCallbacks::Execute(CanOpen, Mode::All, true);
    const bool global = ExtensionsCallbacks::Execute(CanOpenGlobal, this, Mode::All, true);
    return own && global;
}

bool WindowBase::Open() {
    if (IsOpened()) return false;
    if (!TryOpen()) return false;
    if (!ExtensionsCallbacks::Execute(CanOpen, Mode::All, true)) return false;
    if (!ExtensionsCallbacks::Execute(CanOpenGlobal, this, Mode::All, true)) return false;
    // The others are closed before this window joins Opened, so it is not on the list while that
    // happens.
    if (!_WindowssHelper::IsNoCloseallOnOpen(settings)) GUIManager::CloseAllWindows(false);
    // A window may be reopened while its "Hide" clip still runs; with the flag left set, a late
    // AnimatorFinish would hide it again.
    isClosing = false;
    Owner().SetActive(true);
    if (engine::ClipPlayer* clips = animator.Get()) clips->Play(SHOW_TRIGGER);
    AddOpened(this);
    RefreshWindowBackground();
    if (_WindowssHelper::IsHideMainUI(settings)) GUIManager::SetUIHidden(true, this, &remainingUIParts);
    if (!OpenSound.empty()) SoundManager::Play(OpenSound);
    ListenForOtherOpens(IsCloseByAnyOpen());
    OnOpen();
    CallOpened(this);
    return true;
}

bool WindowBase::Open(EntityBase* /*entity*/) {
    return Open();
}

void WindowBase::_OpenEngineGUI() {
    Open();
}

void WindowBase::Close(bool forced) {
    if (!IsOpened()) {
        if (Owner().ActiveSelf()) Owner().SetActive(false);
        return;
    }
    if (!forced && !TryClose()) return;
    isClosing = true;
    // With a clip player the object stays visible until the clip's end event. Without one
    // AnimatorFinish runs here, so OnAnimatorFinish then comes before OnClose.
    if (engine::ClipPlayer* clips = animator.Get())
        clips->Play(HIDE_TRIGGER);
    else
        AnimatorFinish();
    AddClosed(this);
    RefreshWindowBackground();
    if (_WindowssHelper::IsHideMainUI(settings)) GUIManager::SetUIHidden(false, this, nullptr);
    if (!CloseSound.empty()) SoundManager::Play(CloseSound);
    ListenForOtherOpens(false);
    OnClose();
    CallClosed(this);
    OnAfterClose();
}

void WindowBase::CloseNow() {
    Close(false);
    // Does nothing when TryClose refused or when Close has already finished the window, because
    // isClosing is false in both cases.
    AnimatorFinish();
}

void WindowBase::AnimatorFinish() {
    if (!isClosing) return;
    isClosing = false;
    OnAnimatorFinish();
    if (Owner().ActiveSelf()) Owner().SetActive(false);
}

void WindowBase::CallShowAnimation() {
    if (engine::ClipPlayer* clips = animator.Get()) clips->Play(SHOW_TRIGGER);
}

void WindowBase::GUIManager_OnAnyOpen(WindowBase* other) {
    // The window subscribes before its own open is announced, so it must ignore itself or it would
    // close at once.
    if (!other || other == this) return;
    if (HasAny(other->settings, WindowSettings::Secondary)) return;
    ListenForOtherOpens(false);
    Close(false);
}

// Drops the old subscription first, so a window holds at most one however often this is called.
void WindowBase::ListenForOtherOpens(bool listen) {
    if (anyOpenToken_.IsSet()) {
        OnOpened.Unsubscribe(anyOpenToken_);
        anyOpenToken_ = {};
    }
    if (!listen) return;
    // The event is shared between windows, so the listener holds a reference it can test instead
    // of a bare this.
    engine::Ref<WindowBase> self(this);
    anyOpenToken_ = OnOpened.Subscribe([self](WindowBase* other) {
        if (WindowBase* window = self.Get()) window->GUIManager_OnAnyOpen(other);
    });
}

void WindowBase::RefreshWindowBackground() {
    using Mode = WindowBackground::Mode;
    Mode mode = Mode::Transparent;
    WindowBase* target = nullptr;
    for (const engine::Ref<WindowBase>& ref : Opened) {
        WindowBase* window = ref.Get();
        if (!window || HasAny(window->settings, WindowSettings::Secondary)) continue;
        const bool hideDark = _WindowssHelper::IsHideDarkBack(window->settings);
        const bool vignette = _WindowssHelper::IsVignetteBack(window->settings);
        // A window that wants neither dimming nor vignette is passed over entirely, so the layer
        // is not moved under it either.
        if (hideDark && !vignette) continue;
        // The kept window lowest in draw order; on equal places the earlier stays.
        if (!target || target->Owner().SiblingIndex() > window->Owner().SiblingIndex()) target = window;
        // For example, settings 0 ask for SolidClickable (5) and HideDarkBack|UseVignetteBack (36)
        // for Vignette (2) alone; open together they give 7. UseTransparentBack (8) by itself
        // gives Clickable (4).
        if (!hideDark)
            mode =
                mode | (_WindowssHelper::IsTransparentBack(window->settings) ? Mode::Clickable : Mode::SolidClickable);
        if (vignette) mode = mode | Mode::Vignette;
    }
    if (!target)
        WindowBackground::Hide();
    else
        WindowBackground::Show(target, mode);
}
