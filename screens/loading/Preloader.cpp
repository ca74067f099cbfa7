/*
 * Runs the loading cover as two routines steered by the flag finalizeLoad. The player's
 * before-load callback clears the flag and the after-load callback sets it; LoadingAnimation polls
 * it once a frame and, when it is set, fades the cover and destroys it. The scene load begun in
 * Start only feeds the bar, so the fade waits for the profile and not for the scene. WatchLoading
 * waits for the animation to end and then leaves the same state as a finished load. A profile load
 * that begins while a finished cover is still fading restarts both routines.
 */
#include "screens/loading/Preloader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/controls/Slider.h"
#include "player/Player.h"
#include "visuals/Easing.h"

REGISTER_CLASS(Preloader, engine::Behaviour)

void Preloader::Describe(engine::ClassBuilder<Preloader>& c) {
    c.Field("RoomName", &Preloader::RoomName)
        .Field("LoadingText", &Preloader::LoadingText)
        .Field("Progressbar", &Preloader::Progressbar)
        .Field("LoadingIcon", &Preloader::LoadingIcon)
        .Field("Background", &Preloader::Background)
        .Field("AlphaCanvas", &Preloader::AlphaCanvas)
        .Field("deltaTime", &Preloader::deltaTime)
        .Field("LoadingMessages", &Preloader::LoadingMessages)
        .Field("DefaultLoadMessage", &Preloader::DefaultLoadMessage)
        .Field("AssetsToUnLoad", &Preloader::AssetsToUnLoad);
}

void Preloader::Awake() {
    engine::Screen::SetSleepTimeout(engine::Screen::Sleep::NeverSleep);
    // The callbacks hold a Ref instead of the bare pointer and check it on each call, so a call
    // that comes after the cover is gone does nothing.
    engine::Ref<Preloader> self(this);
    beforeLoadToken_ = Player::OnBeforeLoad.Subscribe([self](Player* player, bool firstLoad) {
        if (Preloader* preloader = self.Get()) preloader->OnBeforeLoad(player, firstLoad);
    });
    afterLoadedToken_ = Player::OnAfterLoaded.Subscribe([self](Player* player, bool firstLoad) {
        if (Preloader* preloader = self.Get()) preloader->OnAfterLoaded(player, firstLoad);
    });
    // Only a root outlives a scene load, so the cover's whole tree is kept with it.
    engine::Object* root = &Owner();
    while (root->Parent())
        root = root->Parent();
    root->SetKeepAcrossScenes(true);
    StartRoutines();
}

void Preloader::Start() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    // Without a scene manager the loader stays null: MoveBar then aims at a full bar, and the
    // cover still goes once the profile has loaded.
    if (!scenes) {
        engine::Log::Error("Preloader: no scene manager to load " + RoomName + " with", this);
        return;
    }
    loader = scenes->LoadAsync(RoomName, engine::SceneManager::Mode::Single);
    loader->SetPriority(kScenePriority);
}

void Preloader::OnDestroy() {
    Player::OnBeforeLoad.Unsubscribe(beforeLoadToken_);
    Player::OnAfterLoaded.Unsubscribe(afterLoadedToken_);
    beforeLoadToken_ = {};
    afterLoadedToken_ = {};
    engine::ResourceLoader& resources = engine::ResourceLoader::Current();
    // Assets are released by path, so this has to come before the list is cleared. Empty entries
    // are skipped.
    for (const auto& asset : AssetsToUnLoad)
        if (asset) resources.Release(asset->Path());
    AssetsToUnLoad.clear();
}

void Preloader::OnBeforeLoad(Player*, bool) {
    // Cleared before the routines restart, or the new animation would skip its waiting loop and
    // begin to fade at once.
    finalizeLoad = false;
    Owner().SetActive(true);
    if (Slider* bar = Progressbar.Get()) {
        // A zero-length run ends the bar's running animation, which would otherwise write over the reset on its
        // next frame.
        bar->SetAnimated(0.0f, 0.0f);
        bar->SetValue(0.0f);
    }
    // Until a profile has loaded once, the routines started in Awake are still waiting on the flag
    // and simply go on. Later they may be in the middle of the fade, so they are started again,
    // which also sets the alpha back to 1.
    if (!isFirstLoad) {
        StopRoutines();
        StartRoutines();
    }
}

void Preloader::OnAfterLoaded(Player*, bool) {
    // The pulse starts from its resting scale if the animation is run again; LoadingAnimation
    // itself does not reset the time.
    time = 0.0f;
    finalizeLoad = true;
    isFirstLoad = false;
}

void Preloader::StartRoutines() {
    // The animation comes first because the watcher waits on the handle stored here.
    loadRoutine = StartRoutine(LoadingAnimation());
    watchRoutine = StartRoutine(WatchLoading());
}

void Preloader::StopRoutines() {
    // The watcher first, so that the animation's end does not read as the load's.
    StopRoutine(watchRoutine);
    watchRoutine.Reset();
    StopRoutine(loadRoutine);
    loadRoutine.Reset();
}

engine::Routine Preloader::LoadingAnimation() {
    const engine::FrameTime& clock = Owner().GetRuntime().Time();
    // A time already past makes the first pass of the loop show a tip without waiting.
    double nextTip = clock.RealTimeSinceStartup() - 1.0;
    if (engine::CanvasGroup* group = AlphaCanvas.Get()) group->SetAlpha(1.0f);
    // A copy, since ShowNextTip removes what it shows; a restarted animation has the full list
    // again.
    std::vector<StringLocale> remaining = LoadingMessages;
    while (!finalizeLoad) {
        const double now = clock.RealTimeSinceStartup();
        if (now >= nextTip) {
            ShowNextTip(remaining);
            nextTip = now + deltaTime;
        }
        time += clock.Delta();
        if (engine::RectTransform* icon = LoadingIcon.Get()) {
            // The scale swings between 0.96 and 1.04, one full swing taking 2π, about 6.3 seconds.
            const float scale = 1.0f + kPulse * std::sin(time);
            icon->GetTransform().SetLocalScale({scale, scale, scale});
        }
        MoveBar();
        co_await engine::Wait::NextFrame();
    }
    for (;;) {
        engine::CanvasGroup* group = AlphaCanvas.Get();
        // Alpha falls by the frame's seconds: at 0.02 per frame a full cover takes about 50
        // frames. Without a canvas group the alpha counts as 0 and the loop ends at once.
        const float alpha = group ? std::max(group->Alpha() - clock.Delta(), 0.0f) : 0.0f;
        if (group) group->SetAlpha(alpha);
        if (alpha <= 0.0f) break;
        co_await engine::Wait::NextFrame();
    }
    if (engine::RectTransform* background = Background.Get()) background->Owner().SetActive(false);
    loadRoutine.Reset();
    watchRoutine.Reset();
    engine::Destroy(&Owner());
}

engine::Routine Preloader::WatchLoading() {
    co_await engine::Wait::For(loadRoutine);
    time = 0.0f;
    finalizeLoad = true;
    isFirstLoad = false;
    watchRoutine.Reset();
}

void Preloader::ShowNextTip(std::vector<StringLocale>& remaining) {
    StringLocale tip = DefaultLoadMessage;
    if (!remaining.empty()) {
        // The result is used as an index unchecked, so the draw relies on the upper bound being
        // excluded: three tips left give 0, 1 or 2.
        const int at = engine::Random::Range(0, static_cast<int>(remaining.size()));
        tip = std::move(remaining[static_cast<size_t>(at)]);
        remaining.erase(remaining.begin() + at);
    }
    if (engine::Text* label = LoadingText.Get()) label->SetText(tip.Text().value_or(std::string()));
}

void Preloader::MoveBar() {
    Slider* bar = Progressbar.Get();
    float target = 1.0f;
    // No loader counts as a finished load. On the frame the load is done its last progress is
    // still used; from the next frame on the target is 1.
    if (loader) {
        target = loader->Progress();
        if (loader->Done()) loader.reset();
    }
    if (bar) bar->SetAnimated(target, kBarSeconds, Easing::easeInOutSine);
}
