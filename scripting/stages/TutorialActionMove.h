#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

class Unit;
namespace engine {
class Object;
}

// Walks the targets' townspeople to a point, or lets them stroll about an area around it, and waits until every
// walker it sent has stopped. Where they end up stays after the stage.
class TutorialActionMove : public TutorialAction {
public:
    engine::Vector3 Target;
    // Zero: walk to Target; otherwise stroll about this area around it.
    engine::Vector2 AreaSize;
    bool FirstTargetOnly = true;
    bool WaitForComplete = true;

    // The walkers sent this run that have not stopped yet.
    std::vector<engine::Ref<Unit>> waitList;

    TutorialActionMove() = default;
    // A copy takes what is authored; it has sent nobody.
    TutorialActionMove(const TutorialActionMove& other);

    static void Describe(engine::ClassBuilder<TutorialActionMove>& c);

protected:
    void Begin() override;
    void End() override { ++run_; }

private:
    // Whether a walker was found on or below the object and sent.
    bool StartUnit(engine::Object* object);
    void CheckComplete();
    void OnUnitStop(Unit* unit, uint32_t run);

    // Counts the stage's runs, so that a walker sent by an earlier run, stopping late, touches this one not.
    uint32_t run_ = 0;
};
