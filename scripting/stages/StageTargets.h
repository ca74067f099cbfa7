#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "world/walkers/Unit.h"

class TutorialStage;
namespace engine {
class Animator;
}

// What the world-showing stages share: the objects they act on and the way they hear of a walker stopping.
class StageTargets {
public:
    // The view object of each target entity that has one, then each interface target that still exists, in list
    // order.
    static std::vector<engine::Object*> Objects(TutorialStage& stage);
    // The first animator on the object or below it that is enabled on an active object; none without one.
    static engine::Animator* FirstActiveAnimator(const engine::Object& object);

    // Hears the unit's next stop for the stage. The walk may outlast the stage (a stage that does not wait, a
    // tutorial stopped meanwhile, a stage destroyed with its script): the handler holds the stage weakly, leaves
    // the unit at its stop in every case, and calls the stage only while the stage still exists.
    template <class Stage>
    static void ListenForStop(Unit& unit, Stage& stage, void (Stage::*handler)(Unit*, uint32_t), uint32_t run) {
        auto token = std::make_shared<Callback<void(Unit*)>::Token>();
        engine::Ref<Stage> listener(&stage);
        engine::Ref<Unit> watched(&unit);
        *token = unit.OnStop.Subscribe([listener, watched, token, handler, run](Unit* stopped) {
            if (Unit* walker = watched.Get()) walker->OnStop.Unsubscribe(*token);
            if (Stage* alive = listener.Get()) (alive->*handler)(stopped, run);
        });
    }
};
