#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/DemoScene.h"
#include "visuals/BatchReplacer.h"
#include "visuals/BatchShower.h"

using namespace engine;

namespace {

const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_sorting.png";
using Kind = BatchReplacer::StepKind;

// The draw-order demo drawn by the software renderer at half the phone's size: its flowers pop in half a second
// after the start and its flower bed turns over after a second.
class SortingDemoTest : public testsupport::DemoScene {
protected:
    SortingDemoTest() {
        Load("sorting", 1);
        ExpectNoErrors();
    }
    Object* Find(const std::string& path) const {
        Object* o = runtime.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    int Order(const std::string& path) const { return Find(path)->GetComponent<SpriteRenderer>()->SortingOrder(); }
    int GroupOrder(const std::string& path) const { return Find(path)->GetComponent<SortingGroup>()->SortingOrder(); }
};

TEST_F(SortingDemoTest, TheBuildingsPartsDrawByDepthWhateverTheirOrderInTheFile) {
    for (const char* part : {"Door", "Window left", "Window right", "Roof"})
        EXPECT_GT(Order(std::string("Building/") + part), Order("Building/Wall")) << part;
    EXPECT_LT(Order("Building/Chimney"), Order("Building/Roof"));
    Frames(60);
    EXPECT_GT(GroupOrder("Decorations/Bush front"), GroupOrder("Decorations/Lamp"));
    EXPECT_GT(GroupOrder("Decorations/Lamp"), GroupOrder("Decorations/Bush back"));
    EXPECT_NE(Find("Decorations")->GetComponent<SortingGroup>(), nullptr);
}

TEST_F(SortingDemoTest, TheBedsStepsAreBuiltFromTheFileAndAPoppedOutFlowerHidesAfterItsPop) {
    const auto* replacer = Find("Bed/Gardener")->GetComponent<BatchReplacer>();
    std::vector<Kind> kinds;
    for (const BatchReplacer::Step& step : replacer->Steps)
        kinds.push_back(step.Kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Replace, Kind::Replace, Kind::Replace, Kind::Replace, Kind::Disable,
                                        Kind::Disable, Kind::Enable, Kind::Enable}));
    EXPECT_EQ(replacer->Steps[0].TargetB.Get(), Find("Bed/New/Yellow 1"));
    EXPECT_EQ(replacer->Steps[4].TargetA.Get(), Find("Bed/Old/Red 5"));

    // The swap starts at one second; the fifth red flower pops out over half a second from then.
    Frames(60);
    EXPECT_TRUE(Find("Bed/Old/Red 5")->ActiveSelf());
    Frames(36);
    EXPECT_FALSE(Find("Bed/Old/Red 5")->ActiveSelf());
    EXPECT_FALSE(Find("Bed/Old/Red 1")->ActiveSelf());
    EXPECT_TRUE(Find("Bed/New/Yellow 1")->ActiveSelf());
}

TEST_F(SortingDemoTest, AfterTheShowsTheDemoMatchesTheCommittedPicture) {
    const auto* shower = Find("Flowers")->GetComponent<BatchShower>();
    for (const Ref<Object>& flower : shower->Targets)
        EXPECT_FALSE(flower->ActiveSelf());
    // Both shows and their pops are over by two and a half seconds.
    Frames(150);
    for (const Ref<Object>& flower : shower->Targets)
        EXPECT_TRUE(flower->ActiveSelf());
    EXPECT_TRUE(Find("Bed/New/Sprout 2")->ActiveSelf());
    ExpectNoErrors();
    ExpectMatchesGolden(Shoot(), kGolden, "golden_sorting");
}

}  // namespace
