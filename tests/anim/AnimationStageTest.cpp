#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Wait.h"

using namespace engine;

namespace {

std::vector<std::string> order;

class StageProbe : public Tween {
protected:
    void OnUpdate(float, bool) override { order.push_back("animation"); }
};

class FrameProbe : public Behaviour {
public:
    RoutineHandle Begin() { return StartRoutine(Body()); }

protected:
    void Update() override { order.push_back("update"); }
    void LateUpdate() override { order.push_back("late update"); }

private:
    Routine Body() {
        for (;;) {
            co_await Wait::NextFrame();
            order.push_back("routine");
            co_await Wait::EndOfFrame();
            order.push_back("end of frame");
        }
    }
};

// The animation stage runs after the routines due this frame and before the after-frame callbacks, so LateUpdate
// and end-of-frame routines see (and may change) this frame's poses before drawing.
TEST(AnimationStageTest, RunsAfterTheRoutinesAndBeforeTheAfterFrameCallbacks) {
    order.clear();
    Runtime runtime;
    Object* o = Object::Create("Probe");
    o->AddComponent<FrameProbe>()->Begin();
    o->AddComponent<StageProbe>()->SetStyle(Tween::Style::Loop);
    runtime.Step(0.1f);
    order.clear();
    runtime.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "routine", "animation", "late update", "end of frame"}));
    EXPECT_EQ(runtime.Animation().Count(), 1u);
    o->SetActive(false);
    EXPECT_EQ(runtime.Animation().Count(), 0u);
}

}  // namespace
