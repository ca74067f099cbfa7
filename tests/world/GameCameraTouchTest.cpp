/*
 * Drives GameCamera with simulated presses, moves and fingers, and checks which events come out
 * and in what order. Camera events and the swipes and taps that markers receive land in one list,
 * heard, so a single comparison checks both content and sequence. A test with several parts clears
 * the list in between. The target of one tap is remembered for the next, so repeated taps at one
 * point may reach different objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "tests/support/Dialog.h"
#include "world/input/OnTapListener.h"
#include "world/input/TapPasser.h"

namespace {

using worldtest::Marker;
using Strings = std::vector<std::string>;
using Restrictions = GameCamera::Restrictions;

// Taps and drags on markers in the pick grid, with every camera event written down in order.
class GameCameraTouchTest : public worldtest::WorldFixture {
protected:
    GameCameraTouchTest() {
        Town();
        GameCamera::PreClick.Subscribe([this] { heard.push_back("preclick"); });
        // A null target is a click on bare ground and is logged as none; the flag is false when
        // restrictions block the click, which adds the word blocked.
        GameCamera::OnClick.Subscribe([this](engine::Transform* target, bool enabled) {
            heard.push_back(std::string("click ") + (target ? target->Owner().Name() : "none") +
                            (enabled ? "" : " blocked"));
        });
        camera->onEmptySpaceClick = [this] { heard.push_back("empty"); };
    }
    ~GameCameraTouchTest() override { testsupport::CloseDialog(); }

    // MakeMarker alone gives an object that the grid does not know; ObjectAdd is what makes it
    // pickable there.
    Marker* Placed(const std::string& name, engine::Vector3 position, engine::Vector3 size = {1, 0, 1}) {
        Marker* marker = MakeMarker(name, position, size);
        grid->ObjectAdd(marker, 0);
        return marker;
    }
    // The last thing each of `count` taps at the point reached.
    Strings LastOfTaps(engine::Vector2 at, int count) {
        Strings last;
        for (int i = 0; i < count; ++i) {
            heard.clear();
            TapAt(at);
            last.push_back(heard.empty() ? "nothing" : heard.back());
        }
        return last;
    }
    // A press at `from`, moves through `path` a frame each, and the release at the last point.
    void Drag(engine::Vector2 from, const std::vector<engine::Vector2>& path) {
        // The press gets a frame of its own, so that the camera sees it before the pointer moves.
        engine::Input::PressAt(from);
        Frames(1);
        for (engine::Vector2 p : path) {
            engine::Input::MoveTo(p);
            Frames(1);
        }
        engine::Input::ReleaseAt(path.empty() ? from : path.back());
        Frames(3);
    }
};

// OnClick is raised twice, at the press and at the release, while PreClick belongs to the press
// alone. On bare ground the empty-space hook comes before OnClick both times.
TEST_F(GameCameraTouchTest, ATapRaisesPreClickSwipesAtThePressAndTapsAtTheRelease) {
    Placed("farm", {10.5f, 0, 10.5f});
    TapAt(ScreenOf({10.5f, 0, 10.5f}));
    EXPECT_EQ(heard, (Strings{"preclick", "click farm", "swipe farm", "click farm", "tap farm"}));

    heard.clear();
    TapAt(ScreenOf({30.5f, 0, 30.5f}));
    EXPECT_EQ(heard, (Strings{"preclick", "empty", "click none", "empty", "click none"}));
}

TEST_F(GameCameraTouchTest, OnA1280PixelScreenSixtyFourPixelsIsNoDragAndSixtyFiveIs) {
    engine::Screen::SetSize(1280, 720);
    Placed("farm", {10.5f, 0, 10.5f});
    const engine::Vector2 at = ScreenOf({10.5f, 0, 10.5f});
    int swipes = 0;
    GameCamera::OnSwipe.Subscribe([&swipes] { ++swipes; });
    Drag(at, {{at.x + 64, at.y}});
    EXPECT_EQ(heard.back(), "tap farm");
    EXPECT_EQ(swipes, 0);

    heard.clear();
    Drag(at, {{at.x + 65, at.y}});
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "tap farm"), 0);
    EXPECT_EQ(swipes, 1);
}

TEST_F(GameCameraTouchTest, ADragSwipesEachObjectItEntersEveryMovingFrameAndNeverTaps) {
    Placed("a", {10.5f, 0, 10.5f});
    Placed("b", {14.5f, 0, 14.5f});
    Placed("c", {18.5f, 0, 18.5f});
    int swipes = 0;
    GameCamera::OnSwipe.Subscribe([&swipes] { ++swipes; });
    const engine::Vector2 a = ScreenOf({10.5f, 0, 10.5f});
    const engine::Vector2 b = ScreenOf({14.5f, 0, 14.5f});
    const engine::Vector2 c = ScreenOf({18.5f, 0, 18.5f});
    // 0.5625 is 720 / 1280, so the 65 pixels of a 1280 pixel screen become about 36.6.
    // SqrMagnitude is a squared length, hence the squared factors. Were a and b closer, the first
    // move might not count as a drag.
    ASSERT_GT((b - a).SqrMagnitude(), 65.0f * 65.0f * 0.5625f * 0.5625f);
    // The second b enters no new object, so nothing more is heard, yet OnSwipe counts that frame
    // too: three path points give 3.
    Drag(a, {b, b, c});
    EXPECT_EQ(heard, (Strings{"preclick", "click a", "swipe a", "click b", "swipe b", "click c", "swipe c"}));
    EXPECT_EQ(swipes, 3);
}

TEST_F(GameCameraTouchTest, BlockedClicksStillRaiseOnClickButOnlyAllowedObjectsHearTheTap) {
    Marker* farm = Placed("farm", {10.5f, 0, 10.5f});
    GameCamera::currentRestrictions = Restrictions::Clicks;
    TapAt(ScreenOf({10.5f, 0, 10.5f}));
    EXPECT_EQ(heard, (Strings{"click farm blocked", "click farm blocked"})) << "no PreClick either";
    heard.clear();
    TapAt(ScreenOf({30.5f, 0, 30.5f}));
    EXPECT_EQ(heard, (Strings{"click none blocked", "click none blocked"}));

    heard.clear();
    // The list holds the marker's object, not the marker. Being listed lets swipe and tap through,
    // but the click is still reported as blocked.
    GameCamera::AllowedUI = {engine::Ref<engine::Object>(&farm->Owner())};
    TapAt(ScreenOf({10.5f, 0, 10.5f}));
    EXPECT_EQ(heard, (Strings{"click farm blocked", "swipe farm", "click farm blocked", "tap farm"}));
}

TEST_F(GameCameraTouchTest, AClickFilterMayCancelOrRedirectTheTap) {
    Placed("farm", {10.5f, 0, 10.5f});
    Marker* other = MakeMarker("other", {});
    // A filter gets the target by reference. OnClick still reports the object that was hit, so
    // farm is heard although nothing is swiped or tapped.
    auto token = GameCamera::ClickTransfer.Subscribe([](engine::Transform*& target, bool) { target = nullptr; });
    TapAt(ScreenOf({10.5f, 0, 10.5f}));
    EXPECT_EQ(heard, (Strings{"preclick", "click farm", "click farm"}));

    GameCamera::ClickTransfer.Unsubscribe(token);
    GameCamera::ClickTransfer.Subscribe([other](engine::Transform*& target, bool) {
        if (target) target = &other->GetTransform();
    });
    std::vector<std::string> order;
    // Runs at the press and at the release, hence two entries. Its target is not null because the
    // tap hits farm.
    GameCamera::ClickTransfer.Subscribe(
        [&order](engine::Transform*& target, bool) { order.push_back(target->Owner().Name()); });
    heard.clear();
    TapAt(ScreenOf({10.5f, 0, 10.5f}));
    EXPECT_EQ(heard, (Strings{"preclick", "click farm", "swipe other", "click farm", "tap other"}));
    EXPECT_EQ(order, (Strings{"other", "other"})) << "each filter sees the one before it";
}

TEST_F(GameCameraTouchTest, RepeatedTapsWalkDownTheCellAndWrapToTheTop) {
    Placed("upper", {10.5f, 0, 10.5f});
    Placed("lower", {10.5f, 0, 10.5f});
    const Strings taps = LastOfTaps(ScreenOf({10.5f, 0, 10.5f}), 3);
    EXPECT_EQ(taps, (Strings{"tap upper", "tap lower", "tap upper"}));
}

TEST_F(GameCameraTouchTest, ACollidersObjectWinsOverTheGridExceptOnASecondTap) {
    Placed("ground", {10.5f, 0, 10.5f});
    Marker* walker = MakeMarker("walker", {10.5f, 0, 10.5f});
    // The walker is not in the grid and can be hit through its collider alone. The second tap
    // skips it as the last target and falls to the ground marker; by the third the ground is the
    // last target, so the walker is taken again.
    walker->Owner().SetLayer(8);
    auto* box = walker->Owner().AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 1});
    const Strings taps = LastOfTaps(ScreenOf({10.5f, 0, 10.5f}), 3);
    EXPECT_EQ(taps, (Strings{"tap walker", "tap ground", "tap walker"}));
}

TEST_F(GameCameraTouchTest, AWalkThatNeverLeavesTheLastTargetStopsAfter101Lookups) {
    Marker* stuck = MakeMarker("stuck", {10.5f, 0, 10.5f});
    // 102 entries of one object, so the cell does not run out before the walk is given up. The
    // first tap has no last target to get past; the second walks, logs the error once and still
    // taps the object.
    for (int i = 0; i < 102; ++i)
        grid->ObjectAdd(stuck, {10.5f, 0, 10.5f}, 0);
    const engine::Vector2 at = ScreenOf({10.5f, 0, 10.5f});
    TapAt(at);
    EXPECT_TRUE(Errors().empty());
    TapAt(at);
    EXPECT_EQ(Errors(), (Strings{"Infinite loop detected..."}));
    EXPECT_EQ(heard.back(), "tap stuck");
}

TEST_F(GameCameraTouchTest, AFingerChangeOrAWindowOpeningEndsThePressWithoutATap) {
    Placed("farm", {10.5f, 0, 10.5f});
    const engine::Vector2 at = ScreenOf({10.5f, 0, 10.5f});
    engine::Input::TouchDown(3, at);
    Frames(1);
    engine::Input::TouchUp(3, at);
    // Finger 4 takes over before another frame has run. The press of finger 3 ends without its
    // second click, and finger 4 starts no press of its own: there is one preclick.
    engine::Input::TouchDown(4, at);
    Frames(3);
    engine::Input::TouchUp(4, at);
    Frames(2);
    EXPECT_EQ(heard, (Strings{"preclick", "click farm", "swipe farm"}));

    heard.clear();
    engine::Object::Create("GUI")->AddComponent<GUIManager>();
    engine::Input::PressAt(at);
    Frames(1);
    testsupport::AddDialog();
    UIDialog::Show("title", "text", {});
    Frames(2);
    engine::Input::ReleaseAt(at);
    Frames(2);
    EXPECT_EQ(heard, (Strings{"preclick", "click farm", "swipe farm"}));
}

TEST_F(GameCameraTouchTest, WithoutAnEventSystemNoPressReachesTheMap) {
    Placed("farm", {10.5f, 0, 10.5f});
    // Current is asked again after each destruction, since another event system may have taken the
    // place; the loop ends when none is left.
    for (engine::EventSystem* events = engine::EventSystem::Current(); events; events = engine::EventSystem::Current())
        runtime.DestroyNow(events->Owner());
    TapAt(ScreenOf({10.5f, 0, 10.5f}));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(GameCamera::IsPointerOverUIObject());
}

TEST_F(GameCameraTouchTest, TapRelaysPassTheTapOnOrSayWhyNot) {
    engine::Object* button = engine::Object::Create("button");
    auto* listener = button->AddComponent<OnTapListener>();
    int taps = 0;
    listener->onTap.Subscribe([&taps] { ++taps; });
    auto* passer = button->AddComponent<TapPasser>();
    passer->OnTap();
    EXPECT_EQ(taps, 0) << "no target, nothing";
    passer->Target = listener;
    passer->OnTap();
    EXPECT_EQ(taps, 1);

    passer->Target = camera;  // takes no taps
    // Click is called directly with lastTarget set by hand, so no input or picking takes part. The
    // listener counts the tap, while the passer logs one error.
    camera->lastTarget = button;
    camera->Click(true);
    EXPECT_EQ(taps, 2) << "the listener beside it still hears the tap";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("takes no taps"), std::string::npos);
}

}  // namespace
