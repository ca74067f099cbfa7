#pragma once

#include <string>

#include "engine/anim/Spawnable.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "world/clicker/ClickerObject.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine
class Unit;

// A walking animal: it strolls in its box with its sound on, leaves by itself after a while or when the boiler
// starts, and may carry the marker that shows a group the player has not tapped yet.
class ClickerObjectAnimal : public ClickerObject, public engine::Spawnable {
public:
    static constexpr const char* ShineTemplate = "shine";
    // From the exit's animation to the squash-out.
    static constexpr float ExitAnimationTime = 1.0f;

    std::string AnimationName = "Click";
    // Empty plays none.
    std::string ClickerSound = "fly";
    std::string ClickerCollect = "collect";
    // Seconds until it leaves by itself; 0 or less: it stays.
    float LiveTime = 20.0f;
    // The first Unit among its children when not authored.
    engine::Ref<Unit> animal;
    engine::Ref<engine::Animator> mechanim;
    engine::Ref<engine::Object> shine_parent;
    // The marker shown now.
    engine::Ref<engine::Object> shine;

    ClickerObjectAnimal() = default;
    ClickerObjectAnimal(const ClickerObjectAnimal& other);

    void OnInit() override;
    // The sound and the marker go also when the collection is refused.
    bool Collect() override;
    void OnCollected() override;
    // Leaves without a reward; nothing without a figure.
    void Hide();
    // The marker goes back with the animal, also when an area is cleared.
    void OnDespawned(engine::SpawnPool& pool) override;

    static void Describe(engine::ClassBuilder<ClickerObjectAnimal>& c);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnBoilerStart(bool started);
    void StopFigure();
    void ShowShine();
    void HideShine();
    engine::Routine HideLater(float seconds);

    engine::SoundHandle sound_;
    engine::RoutineHandle hideRoutine_;
    Callback<void(bool)>::Token boilerToken_;
    bool subscribed_ = false;
    // Collected or hidden: it is on its way out and neither pays nor hides again.
    bool leaving_ = false;
};
