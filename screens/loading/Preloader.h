#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/SceneManager.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "gui/StringLocale.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

class Player;
class Slider;

// The loading screen of the boot scene. It keeps the screen awake, loads the main scene in the background in
// place of the boot scene, stays over it while the profile loads (a tip every `deltaTime` seconds, a pulsing icon
// and the scene's progress on the bar), then fades out in about a second and destroys itself.
class Preloader : public engine::Behaviour {
public:
    // The scene loaded in place of the boot scene.
    std::string RoomName;
    engine::Ref<engine::Text> LoadingText;
    engine::Ref<Slider> Progressbar;
    engine::Ref<engine::RectTransform> LoadingIcon;
    engine::Ref<engine::RectTransform> Background;
    engine::Ref<engine::CanvasGroup> AlphaCanvas;
    // Seconds of real time a tip stays.
    float deltaTime = 8.0f;
    std::vector<StringLocale> LoadingMessages;
    // Shown once every tip has been shown.
    StringLocale DefaultLoadMessage;
    // Let go of when the cover goes: what only the loading screen needed.
    std::vector<std::shared_ptr<const engine::Asset>> AssetsToUnLoad;

    // The background load of RoomName while it runs.
    std::shared_ptr<engine::SceneManager::Operation> loader;
    // Seconds of the icon's pulse.
    float time = 0.0f;
    engine::RoutineHandle loadRoutine;
    engine::RoutineHandle watchRoutine;
    // The profile has loaded: the cover fades.
    bool finalizeLoad = false;
    bool isFirstLoad = true;

    // The load priority of the main scene.
    static constexpr int kScenePriority = 10;
    // Seconds the bar takes toward the load's progress, asked anew every frame.
    static constexpr float kBarSeconds = 1.0f;
    // How far the icon's scale swings around 1.
    static constexpr float kPulse = 0.04f;

    static void Describe(engine::ClassBuilder<Preloader>& c);

    void OnBeforeLoad(Player* player, bool firstLoad);
    void OnAfterLoaded(Player* player, bool firstLoad);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartRoutines();
    void StopRoutines();
    engine::Routine LoadingAnimation();
    engine::Routine WatchLoading();
    // The next tip: a random one of those not shown yet, else the default.
    void ShowNextTip(std::vector<StringLocale>& remaining);
    void MoveBar();

    Callback<void(Player*, bool)>::Token beforeLoadToken_;
    Callback<void(Player*, bool)>::Token afterLoadedToken_;
};
