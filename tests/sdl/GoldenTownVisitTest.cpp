#include <gtest/gtest.h>

#include "scripting/stages/TutorialActionPlayCutscene.h"
#include "scripting/tutorial/Tutorial.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"

namespace {

// The town's scripted scene halfway through its cutscene: the orchard farm has slid out towards the back of the
// town and the daily house is in the air, grown on its pulse.
class GoldenTownVisitTest : public MainSceneShot {
protected:
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(GoldenTownVisitTest, TheOrchardAndTheDailyHouseInTheVisitCutscene) {
    Settle(10);
    Tutorial* visit = nullptr;
    for (const engine::Ref<Tutorial>& tutorial : Tutorial::Existing())
        if (tutorial && tutorial->SavegameKey == "town_visit") visit = tutorial.Get();
    ASSERT_NE(visit, nullptr);
    auto* cutscene = visit->Owner().Find("Cutscene")->GetComponent<TutorialActionPlayCutscene>();
    visit->Begin();
    for (int i = 0; i < 3000 && !cutscene->IsPlaying(); ++i)
        Frame();
    ASSERT_TRUE(cutscene->IsPlaying());
    // 2.25 s in: the house at the top of its second hop, the orchard most of the way out.
    Settle(112);
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_town_visit.png", "golden_town_visit");
}

}  // namespace
