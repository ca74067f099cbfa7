#include "engine/sdl/SdlRunBackend.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/display/FramePacing.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/sdl/SdlMixerBackend.h"
#include "engine/time/FrameTime.h"

namespace engine {

namespace {
// A frame longer than this (a stall, a dragged window) counts as this long, so the game does not leap ahead.
constexpr float kMaxDelta = 0.1f;
constexpr int kDefaultFrameRate = 60;
constexpr Color32 kBlack{0, 0, 0, 255};
}  // namespace

SdlRunBackend::SdlRunBackend(Settings settings) : settings_(std::move(settings)) {}

SdlRunBackend::~SdlRunBackend() {
    Close();
}

bool SdlRunBackend::Open(Runtime& runtime) {
    std::string reason = "a headless run";
    bool display = !settings_.offscreenOnly && SdlWindow::DisplayAvailable(&reason);
    videoStarted_ = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (display) {
        if (!window_.Open(settings_.window)) {
            why_ = "the window did not open";
            return false;
        }
        input_.SetFrame(window_.Width(), window_.Height(), window_.WindowWidth(), window_.WindowHeight());
        window_.SetCursorVisible(Input::CursorVisible());
        // Sound is tried only where there is a window: a server with a display has no business making noise.
        AudioSystem::Main().SetBackend(SdlMixerBackend::Open());
        previousDesktop_ = Desktop::Use(&desktop_);
        desktopInstalled_ = true;
    } else if ((settings_.offscreenWithoutDisplay || settings_.offscreenOnly) && !settings_.screenshot.empty()) {
        offscreen_ = std::make_unique<SdlOffscreen>(settings_.window.width, settings_.window.height);
        if (!offscreen_->Valid()) {
            offscreen_.reset();
            why_ = "no display (" + reason + ") and no software renderer";
            return false;
        }
        Screen::SetSize(settings_.window.width, settings_.window.height);
        if (!settings_.offscreenOnly) Log::Info("no display (" + reason + "); drawing offscreen for the screenshot");
    } else {
        why_ = "no display (" + reason + ")";
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    FrameStages::Install(runtime, &drawer_, &list_, [this](DrawList& list) { Present(list); });
    runtime_ = &runtime;
    open_ = true;
    drawn_ = false;
    last_ = next_ = std::chrono::steady_clock::now();
    return true;
}

void SdlRunBackend::Present(DrawList& list) {
    drawn_ = true;
    if (offscreen_) {
        offscreen_->Drawer().Clear(kBlack);
        offscreen_->Drawer().Draw(list);
        offscreen_->Drawer().EndFrame();
        return;
    }
    window_.SetVSync(FramePacing::VSync());
    window_.BeginFrame();
    window_.Drawer().Clear(kBlack);
    window_.Drawer().Draw(list);
    window_.Present();
}

void SdlRunBackend::Pace() {
    // Offscreen frames are for a picture, not a person: they run as fast as they can. A window without a target
    // rate keeps to a phone's 60 frames a second rather than spinning a core where the driver has no vertical sync.
    int fps = FrameTime::Current().TargetFrameRate();
    if (fps <= 0) fps = kDefaultFrameRate;
    auto now = std::chrono::steady_clock::now();
    if (offscreen_) {
        next_ = now;
        return;
    }
    next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (next_ > now) {
        std::this_thread::sleep_until(next_);
    } else {
        next_ = now;  // behind: start counting again from here rather than rushing to catch up
    }
}

bool SdlRunBackend::NextFrame(float& delta) {
    if (!open_) return false;
    if (!offscreen_) {
        input_.SetFrame(window_.Width(), window_.Height(), window_.WindowWidth(), window_.WindowHeight());
        if (input_.Poll() || window_.Lost()) return false;
        for (bool focused : input_.TakeFocusChanges())
            if (runtime_) runtime_->Focus(focused);
        window_.SetCursorVisible(Input::CursorVisible());
        ApplyScreenSleep();
    }
    Pace();
    auto now = std::chrono::steady_clock::now();
    delta = offscreen_ ? 1.0f / 60.0f : std::clamp(std::chrono::duration<float>(now - last_).count(), 0.0f, kMaxDelta);
    last_ = now;
    return true;
}

void SdlRunBackend::ApplyScreenSleep() {
    const bool never = Screen::SleepTimeout() == Screen::Sleep::NeverSleep;
    if (screenSaverHeld_ == never) return;
    screenSaverHeld_ = never;
    if (never) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlRunBackend::WindowDesktop::OpenLink(const std::string& link) {
    // SDL hands the link to the desktop's opener as one argument of its own; no shell ever reads it.
    if (!openLinks_) return false;
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Error(std::string("The desktop could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRunBackend::Close() {
    if (!open_) return true;
    open_ = false;
    bool written = true;
    if (!settings_.screenshot.empty()) {
        if (!drawn_) {
            Log::Error("no frame was drawn, so no screenshot was written to " + settings_.screenshot);
            written = false;
        } else {
            Image shot = offscreen_ ? offscreen_->Capture() : window_.Screenshot();
            written = shot.SavePng(settings_.screenshot);
            if (written) Log::Info("screenshot written to " + settings_.screenshot);
        }
    }
    AudioSystem::Main().SetBackend(nullptr);
    if (desktopInstalled_) Desktop::Use(previousDesktop_);
    desktopInstalled_ = false;
    offscreen_.reset();
    window_.Close();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return written;
}

}  // namespace engine
