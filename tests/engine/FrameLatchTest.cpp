#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameLatch.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

using FrameLatchTest = EngineTest;

// Several copies of one behaviour sharing a piece of work that must run once a frame.
class SharedWork : public Behaviour {
public:
    static inline FrameLatch latch;
    static inline int runs = 0;
    void Update() override {
        if (latch.Take()) ++runs;
    }
};

TEST_F(FrameLatchTest, OnlyTheFirstOfSeveralCallersInAFrameIsLetThrough) {
    SharedWork::latch = {};
    SharedWork::runs = 0;
    for (int i = 0; i < 3; ++i)
        Object::Create("copy")->AddComponent<SharedWork>();
    for (int frame = 0; frame < 4; ++frame)
        runtime.Step(0.1f);
    EXPECT_EQ(SharedWork::runs, 4);
}

TEST_F(FrameLatchTest, ANewFrameOrAnotherRuntimeOpensItAgain) {
    FrameLatch latch;
    EXPECT_TRUE(latch.Take()) << "before the first frame too";
    EXPECT_FALSE(latch.Take());
    runtime.Step(0.1f);
    EXPECT_TRUE(latch.Take());
    EXPECT_FALSE(latch.Take());
    {
        // A second world whose clock stands at the same frame number is still another frame.
        Runtime other;
        other.Step(0.1f);
        ASSERT_EQ(FrameTime::Current().FrameCount(), 1);
        EXPECT_TRUE(latch.Take());
        EXPECT_FALSE(latch.Take());
    }
}

}  // namespace
