#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

class BezierPath;
class Unit;
namespace engine {
class Object;
}

// Walks the targets' townspeople along an authored curve and waits until every walker it sent has stopped.
class TutorialActionMovePath : public TutorialAction {
public:
    engine::Ref<BezierPath> Path;
    bool FirstTargetOnly = true;
    bool WaitForComplete = true;

    // The walkers sent this run that have not stopped yet.
    std::vector<engine::Ref<Unit>> waitList;

    TutorialActionMovePath() = default;
    // A copy takes what is authored; it has sent nobody.
    TutorialActionMovePath(const TutorialActionMovePath& other);

    static void Describe(engine::ClassBuilder<TutorialActionMovePath>& c);

protected:
    void Begin() override;
    void End() override { ++run_; }

private:
    bool StartUnit(engine::Object* object);
    void OnUnitStop(Unit* unit, uint32_t run);

    uint32_t run_ = 0;
};
