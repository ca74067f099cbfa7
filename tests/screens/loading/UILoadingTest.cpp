#include "screens/loading/UILoading.h"

#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/entities/FarmFixture.h"

namespace {

// The interface cover of the main scene: hidden from the start, shown on request, hidden again by the end event of
// its one-second hide clip.
class UILoadingTest : public FarmFixture {
protected:
    UILoadingTest() : FarmFixture(Town::Main) {}
};

TEST_F(UILoadingTest, TheCoverStartsHiddenShowsOnRequestAndHidesAtTheEndOfItsClip) {
    UILoading* cover = UILoading::instance();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(&cover->Owner(), runtime->Find("GUI/Loading Cover"));
    EXPECT_FALSE(cover->Owner().ActiveSelf());
    ASSERT_NE(cover->GetComponent<engine::ClipPlayer>(), nullptr);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        UILoading::Show();
        EXPECT_TRUE(cover->Owner().ActiveSelf());
        Frames(45, 0.02f);
        EXPECT_TRUE(cover->Owner().ActiveSelf()) << "0.9 s into the clip";
        Frames(10, 0.02f);
        EXPECT_FALSE(cover->Owner().ActiveSelf()) << "the clip's end event hid it";
    }
}

TEST_F(UILoadingTest, WithoutACoverShowDoesNothing) {
    engine::DestroyNow(&UILoading::instance()->Owner());
    EXPECT_EQ(UILoading::instance(), nullptr);
    UILoading::Show();
}

}  // namespace
