/*
 * Takes a construction site from confirmation to the finished building and watches its tent on the
 * way: the drop with dust, the ribbon on completion, and the unpacking after a tap. Frames and
 * Pass move the time forward, and the recorded events show the order in which the steps happen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuilderFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"

namespace {

using Strings = std::vector<std::string>;

// The tent over a real construction site of the placements town, on frames of 0.02 s.
class ConstructionTentTest : public BuilderFixture {
protected:
    // Entries may be null and are skipped; one active dust object is enough for true.
    static bool DustShown(const TentGenerator& tent) {
        return std::any_of(tent.DustEffects.begin(), tent.DustEffects.end(),
                           [](const auto& dust) { return dust && dust->Owner().ActiveSelf(); });
    }
};

TEST_F(ConstructionTentTest, AConfirmedSiteDropsItsTentInADustThatSettlesAndADeclinedOneDropsNone) {
    EntityBuilder* declined = EntityBuilder::CreateDraggable(Workshop(), true);
    // The Ref compares equal to null once the object is destroyed, so it can be checked after the
    // drag is cancelled.
    engine::Ref<engine::Object> dragged = declined->ViewGameObject();
    CancelDrag(declined);
    EXPECT_EQ(dragged, nullptr);

    EntityBuilder* site = Confirmed(60);
    TentGenerator* tent = site->tentView.Get();
    ASSERT_NE(tent, nullptr);
    engine::Transform& holder = *tent->Trans3D();
    const float start = holder.LocalPosition().y;
    EXPECT_FALSE(DustShown(*tent));
    // At 0.02 s a frame this is 0.34 s, enough for the tent to land and raise the dust; the 100
    // frames after it add 2 s for the dust to settle.
    Frames(17);
    const float landed = holder.LocalPosition().y;
    EXPECT_NEAR(start - landed, 0.49f, 0.01f) << "it fell about half a cell onto the ground";
    EXPECT_TRUE(DustShown(*tent));
    Frames(100);
    EXPECT_EQ(holder.LocalPosition().y, landed);
    EXPECT_FALSE(DustShown(*tent));
    EXPECT_FALSE(tent->isAnimated);
}

TEST_F(ConstructionTentTest, CompletionFadesInTheRibbonAndATapOpensAfterTheHopIntoTheBuildingOnceAndLeavesNothing) {
    PointAt({5, 0, -4});
    EntityBuilder* site = Confirmed(60);
    // The test above finds the tent at rest after 117 frames, so the drop is over before the
    // building time passes.
    Frames(120);
    engine::ScriptedRandom script;
    engine::RandomScope scripted{script};
    // The number must be queued before Pass, during which the tent draws its first move; otherwise
    // the move would be left to chance.
    script.QueueInt(2);  // the first resting move is a hop
    Pass(60);
    TentGenerator* tent = site->tentView.Get();
    ASSERT_NE(tent, nullptr);
    ASSERT_NE(tent->RibbonParts, nullptr);
    EXPECT_TRUE(RibbonShown(*tent));
    EXPECT_LT(tent->RibbonParts->front()->GetColor().a, 0.1f);
    EXPECT_FALSE(tent->waitAnimationFinished) << "the hop began";
    Frames(10);
    EXPECT_FALSE(tent->waitAnimationFinished);

    Tap(site);
    EXPECT_TRUE(tent->isAnimated);
    // The tent and its parts are destroyed further down, so they are held as Refs and the list is
    // copied now. The raw tent pointer must not be used after the loop.
    engine::Ref<engine::Object> tentObject = &tent->Owner();
    const std::vector<engine::Ref<engine::Object>> parts = tent->Parts;
    // The tap came in the middle of the hop, so it is accepted but the building has to wait until
    // this flag turns true.
    while (!tent->waitAnimationFinished) {
        EXPECT_EQ(events, (Strings{"confirm", "unpack"})) << "nothing builds during the hop";
        Frames(1);
    }
    EXPECT_TRUE(FramesUntilGone(tentObject)) << "the tent goes once the dust settled";
    Frames(1);
    EXPECT_EQ(events, (Strings{"confirm", "unpack", "built workshop"}));
    for (const auto& part : parts)
        EXPECT_EQ(part, nullptr) << "the debris is gone";
    ASSERT_EQ(Workshops().size(), 1u);
    // The building stands where the site was pointed at the start, untouched by the tent's
    // movements.
    EXPECT_EQ(Workshops().front()->ViewObjectPosition(), engine::Vector3(5, 0, -4));
    EXPECT_TRUE(Sites().empty());
}

}  // namespace
