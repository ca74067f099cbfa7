/*
 * Exercises the groups of bubbles that hang over an object: the node they share, their places on
 * it, the stack they form and the ways they are hidden. A test makes bubbles with the factories of
 * Bubbles, hands them to ShowCustom under a name and often reads the outcome through Names, which
 * lists the groups in order and marks the inactive ones. Pass steps the runtime where a delay, an
 * animation or a movement needs time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/BubblesKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "foundation/Extensions.h"
#include "gui/Bubbles.h"
#include "gui/GUIManager.h"
#include "gui/IconBubble.h"
#include "gui/markers/BalloonBubble.h"
#include "gui/markers/BubbleNode.h"
#include "gui/markers/ConfirmBubble.h"
#include "world/MapObject.h"
#include "world/input/IClickable.h"

namespace {

class BubblesTest : public ::testing::Test {
protected:
    BubblesTest() {
        bubbles = testsupport::MakeSceneBubbles();
        // Away from the origin, so a node that ignored its carrier's position would fail the check
        // on x.
        carrier->GetTransform().SetPosition({3, 0, 4});
    }
    // Some tests leave the interface hidden, and that would otherwise carry over into the next
    // test.
    ~BubblesTest() override { GUIManager::ResetGUIVisibility(); }

    // Lists the groups under the root's bubble node, the top one first. GetBubbleNode makes the
    // node when there is none, so calling this can add a child to root.
    static std::vector<std::string> Names(engine::Object* root) {
        std::vector<std::string> names;
        for (engine::Object* child : Bubbles::GetBubbleNode(root)->Children())
            names.push_back(child->Name() + (child->ActiveSelf() ? "" : " (hidden)"));
        return names;
    }
    // Steps in slices of 0.05 seconds. The small margin keeps rounding in the sum from adding a
    // step, so 0.9 seconds make 18 steps.
    void Pass(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            runtime.Step(0.05f);
    }
    // Compares x and y only; z goes unchecked.
    static void ExpectNear(engine::Vector3 actual, float x, float y) {
        EXPECT_NEAR(actual.x, x, 1e-3f);
        EXPECT_NEAR(actual.y, y, 1e-3f);
    }

    // Members are built in this order: the scope needs the loader, and the carrier's initializer
    // creates an object, which comes after the runtime is there.
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{content};
    engine::Runtime runtime;
    Bubbles* bubbles = nullptr;
    engine::Object* carrier = engine::Object::Create("carrier");
};

TEST_F(BubblesTest, TheSceneHoldsEveryTemplateAndAPictureForEveryIcon) {
    // The bound is written out by hand, so an icon with a value above 20 is not covered until it
    // is raised.
    for (int kind = 0; kind <= 20; ++kind)
        EXPECT_NE(Bubbles::GetSprite(static_cast<Icons>(kind)), nullptr) << kind;
    EXPECT_NE(Bubbles::BClock(), nullptr);
    EXPECT_NE(Bubbles::BText(0.1f), nullptr);
    EXPECT_NE(Bubbles::BCoin(), nullptr);
    EXPECT_NE(Bubbles::BGood(), nullptr);
    EXPECT_NE(Bubbles::BZzz(1, 2), nullptr);
    EXPECT_NE(Bubbles::BIcon(Icons::ok), nullptr);
    EXPECT_NE(Bubbles::BDrop(Icons::coinIcon), nullptr);
    EXPECT_NE(Bubbles::BProgress(Icons::noone, 0.5f), nullptr);
    EXPECT_NE(Bubbles::BButton(Icons::flip), nullptr);
    EXPECT_NE(Bubbles::BCustom(Icons::area), nullptr);
    EXPECT_NE(Bubbles::BSmile(), nullptr);
    EXPECT_NE(Bubbles::GetShine(), nullptr);
}

TEST_F(BubblesTest, TheNodeSitsOverTheCarrierOrAtTheLocalOffsetOfACarrierWithoutScale) {
    engine::Object* node = Bubbles::GetBubbleNode(carrier);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name(), "bubble node");
    EXPECT_EQ(node->Parent(), carrier);
    // The carrier stands at height 0, so the node hangs 2.65 above it.
    ExpectNear(node->GetTransform().Position(), 3, 2.65f);
    EXPECT_NE(node->GetComponent<BubbleNode>(), nullptr);
    EXPECT_EQ(Bubbles::GetBubbleNode(carrier), node);
    // Asking with the node itself gives it back instead of nesting a second node inside it.
    EXPECT_EQ(Bubbles::GetBubbleNode(node), node);
    EXPECT_EQ(Bubbles::GetBubbleNode(nullptr), nullptr);

    engine::Object* flat = engine::Object::Create("flat");
    // A scale of zero has no inverse with which to turn a world position into a local one, so here
    // the offset is expected as the local position itself.
    flat->GetTransform().SetLocalScale({0, 0, 0});
    engine::Object* flatNode = Bubbles::GetBubbleNode(flat, {0, 1.5f, 0});
    EXPECT_NEAR(flatNode->GetTransform().LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_NEAR(flatNode->GetTransform().LocalScale().x, 1.0f, 1e-5f);

    // A node authored in the carrier's template gets its behaviour on first use.
    engine::Object* authored = engine::Object::Create("authored");
    engine::Object* own = engine::Object::Create("bubble node", authored);
    // The node is recognised by its name under the carrier, so no second one is made beside it.
    EXPECT_EQ(Bubbles::GetBubbleNode(authored), own);
    EXPECT_NE(own->GetComponent<BubbleNode>(), nullptr);
}

TEST_F(BubblesTest, SlotsLieOnAnArcAndTheFlipButtonOfTheConfirmGroupSitsLeftOfAFreeSlot) {
    // A lone bubble takes the middle of the arc, which is the group's origin.
    BubbleGroup* one = Bubbles::ShowCustom(carrier, "one", {Bubbles::BIcon(Icons::ok)});
    ExpectNear(one->bubbles[0]->GetTransform().LocalPosition(), 0, 0);

    IconBubble* left = Bubbles::BIcon(Icons::ok);
    BubbleGroup* three =
        Bubbles::ShowCustom(carrier, "three", {left, Bubbles::BIcon(Icons::ok), Bubbles::BIcon(Icons::ok)});
    ASSERT_EQ(three->bubbles.size(), 3u);
    // The slots are 20 degrees apart on a circle of radius 2 whose top is the group's origin: x is
    // 2 * sin 20 = 0.684 and y is 2 * (cos 20 - 1) = -0.121.
    ExpectNear(three->bubbles[0]->GetTransform().LocalPosition(), -0.684f, -0.121f);
    ExpectNear(three->bubbles[1]->GetTransform().LocalPosition(), 0, 0);
    ExpectNear(three->bubbles[2]->GetTransform().LocalPosition(), 0.684f, -0.121f);
    EXPECT_EQ(three->bubbles[0]->OwnerGroup.Get(), three);
    // The body leans out with its slot and the picture inside stays upright.
    EXPECT_NEAR(left->GetTransform().LocalEulerAngles().z, 20.0f, 1e-3f);
    // The picture is turned back by as much as the body leans.
    EXPECT_NEAR(left->icon->GetTransform().Rotation().EulerAngles().z, 0.0f, 1e-3f);

    int flips = 0;
    BubbleGroup* confirm = Bubbles::ShowConfirm(carrier, nullptr, nullptr, [&flips] { ++flips; });
    ASSERT_EQ(confirm->bubbles.size(), 2u);
    // The free slot stays in the list as null, so code that walks the bubbles of a group has to
    // allow for empty entries.
    EXPECT_EQ(confirm->bubbles[1].Get(), nullptr);
    auto* flip = dynamic_cast<IconBubble*>(confirm->bubbles[0].Get());
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->GetSprite(), Bubbles::GetSprite(Icons::flip));
    // Two slots lie 10 degrees to either side of the middle, here on a radius of 5: 5 * sin 10 =
    // 0.868 and 5 * (cos 10 - 1) = -0.076. The empty slot still takes its place, or the button
    // would sit in the middle.
    ExpectNear(flip->GetTransform().LocalPosition(), -0.868f, -0.076f);
    ExpectNear(confirm->GetTransform().LocalPosition(), 0, 1.15f);
    flip->OnTap();
    EXPECT_EQ(flips, 1);
    // While the group is shown, asking again gives the same one, even with no callbacks at all.
    EXPECT_EQ(Bubbles::ShowConfirm(carrier, nullptr, nullptr, nullptr), confirm);
    Bubbles::HideConfirm(carrier);
    EXPECT_EQ(Bubbles::Get(carrier, "Confirm"), nullptr);
}

TEST_F(BubblesTest, GroupsStackNewestFirstAndHidingOneShowsTheOneBelowIt) {
    Bubbles::ShowCustom(carrier, "A", {Bubbles::BIcon(Icons::ok)});
    BubbleGroup* b = Bubbles::ShowCustom(carrier, "B", {Bubbles::BIcon(Icons::ok)});
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"B", "A (hidden)"}));
    // A delay of zero removes the group within the call, so no step is needed before the check.
    Bubbles::Hide(b, 0);
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"A"}));

    // A group that is not on top takes the one below it along into view.
    Bubbles::ShowCustom(carrier, "B", {Bubbles::BIcon(Icons::ok)});
    Bubbles::ShowCustom(carrier, "C", {Bubbles::BIcon(Icons::ok)});
    Bubbles::Hide(carrier, "B", 0);
    // Two groups are in view at once now: C was on top already, and A was uncovered when B left
    // from between them.
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"C", "A"}));

    // Two groups of one name: the newer is found.
    BubbleGroup* newer = Bubbles::ShowCustom(carrier, "C", {Bubbles::BIcon(Icons::ok)});
    EXPECT_EQ(Bubbles::Get(carrier, "C"), newer);
    // Without a name the top group goes, here the newer C, and the older one of that name comes
    // back into view.
    Bubbles::Hide(carrier);
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"C", "A"}));
}

TEST_F(BubblesTest, AnEmptyGroupIsNeverHiddenByNameButGoesWithTheTopOrEverything) {
    Bubbles::ShowCustom(carrier, "A", {Bubbles::BIcon(Icons::ok)});
    // Both slots are null, so the group has no bubble to show, yet it takes the top place and
    // hides A.
    Bubbles::ShowCustom(carrier, "empty", {nullptr, nullptr});
    Bubbles::Hide(carrier, "empty", 0);
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"empty", "A (hidden)"}));
    Bubbles::Hide(carrier);
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"A"}));
    Bubbles::ShowCustom(carrier, "empty", {nullptr});
    // Without the delay the node is cleared within the call, the empty group included.
    Bubbles::HideAll(carrier, false);
    EXPECT_TRUE(Names(carrier).empty());
}

TEST_F(BubblesTest, ADelayedHideWaitsItsTimeUnlessTheInterfaceHidesFirst) {
    Bubbles::ShowCustom(carrier, "A", {Bubbles::BIcon(Icons::ok)});
    // The hide is only scheduled here: after 0.9 seconds B is still on top, and after 1.1 it is
    // gone.
    Bubbles::Hide(Bubbles::ShowCustom(carrier, "B", {Bubbles::BIcon(Icons::ok)}), 1.0f);
    Pass(0.9f);
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"B", "A (hidden)"}));
    Pass(0.2f);
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"A"}));

    Bubbles::Hide(Bubbles::ShowCustom(carrier, "B", {Bubbles::BIcon(Icons::ok)}), 1.0f);
    engine::Object* node = Bubbles::GetBubbleNode(carrier);
    // Hiding the interface switches the node off and carries out B's pending hide at once, without
    // waiting for its second.
    GUIManager::SetUIHidden(true, bubbles);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"A"}));
    GUIManager::SetUIHidden(false, bubbles);
    EXPECT_TRUE(node->ActiveSelf());
    // Longer than the one second asked for, so a timer left over from the hide already done would
    // show by taking A away too.
    Pass(1.5f);
    EXPECT_EQ(Names(carrier), (std::vector<std::string>{"A"}));

    // A node made while the interface is hidden starts hidden.
    GUIManager::SetUIHidden(true, bubbles);
    EXPECT_FALSE(Bubbles::GetBubbleNode(engine::Object::Create("late"))->ActiveSelf());
}

TEST_F(BubblesTest, HideAllWithDelayWaitsAFrameWithoutAnimatorsAndASecondAfterSendingThemOff) {
    Bubbles::ShowCustom(carrier, "plain", {Bubbles::BIcon(Icons::ok)});
    // This group has no animator to wait for, so it stays for the rest of the current frame and
    // goes with the next step.
    Bubbles::HideAll(carrier, true);
    EXPECT_EQ(Names(carrier).size(), 1u);
    runtime.Step(0.01f);
    EXPECT_TRUE(Names(carrier).empty());

    // The drop's template carries an animator, which makes the delayed HideAll wait for its way
    // out.
    IconBubble* drop = Bubbles::BDrop(Icons::coinIcon);
    Bubbles::ShowCustom(carrier, "drops", {drop});
    auto* animator = drop->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    runtime.Step(0.01f);
    EXPECT_TRUE(animator->CurrentState(0).IsName("start"));
    // Long enough for the animator to pass from its first state into the one it rests in, from
    // which it is then sent off.
    Pass(1.05f);
    EXPECT_TRUE(animator->CurrentState(0).IsName("on"));
    Bubbles::HideAll(carrier, true);
    runtime.Step(0.01f);
    EXPECT_TRUE(animator->CurrentState(0).IsName("off"));
    // The steps add up to 0.91 seconds since the call, short of the full second; the next 0.2 go
    // past it.
    Pass(0.9f);
    EXPECT_EQ(Names(carrier).size(), 1u);
    Pass(0.2f);
    EXPECT_TRUE(Names(carrier).empty());
}

// Counts the taps that reach it. Being a behaviour as well, it can be attached to an object and
// disabled.
class TapCounter : public engine::Behaviour, public IClickable {
public:
    void OnTap() override { ++taps; }
    int taps = 0;
};

TEST_F(BubblesTest, ABubbleWithoutActionPassesItsTapToTheMapObjectItHangsOver) {
    engine::Object* building = engine::Object::Create("building");
    building->AddComponent<MapObject>();
    auto* counter = building->AddComponent<TapCounter>();
    auto* off = building->AddComponent<TapCounter>();
    off->SetEnabled(false);
    auto* elsewhere = engine::Object::Create("elsewhere")->AddComponent<TapCounter>();
    // The bubble hangs over a child of the building, so its tap has to climb to the map object
    // above. The disabled counter and the one on another object must stay at zero.
    engine::Object* view = engine::Object::Create("view", building);

    IconBubble* bubble = Bubbles::BIcon(Icons::ok);
    Bubbles::ShowCustom(view, "tap", {bubble});
    bubble->OnTap();
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(off->taps, 0);
    EXPECT_EQ(elsewhere->taps, 0);

    int own = 0;
    // With an action of its own the bubble keeps the tap to itself, so the building's count stays
    // at 1.
    bubble->Set(Bubbles::GetSprite(Icons::ok), [&own] { ++own; });
    bubble->OnTap();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(BubblesTest, AMirroredCarrierDoesNotMirrorItsBubbles) {
    carrier->GetTransform().SetLocalScale({-2, 1, 1});
    // The node under a mirrored carrier, as the billboard leaves it: mirrored in the world.
    Bubbles::GetBubbleNode(carrier)->GetTransform().SetLocalScale({1, 1, 1});
    BubbleGroup* group = Bubbles::ShowCustom(carrier, "g", {Bubbles::BIcon(Icons::ok)});
    // After this step the group has undone the mirroring: the node's world scale in x is -2, the
    // group's own is -1, and the product is +2.
    runtime.Step(0.01f);
    EXPECT_GT(group->GetTransform().LossyScale().x, 0.0f);
    EXPECT_NEAR(group->GetTransform().LocalScale().x, -1.0f, 1e-5f);
}

TEST_F(BubblesTest, AProgressFollowsTheCallersCallbackUntilTheBubbleIsGone) {
    Callback<void(float)> progress;
    // The factory adds a handler to the callback passed in, so the caller moves the bubble by
    // executing it.
    ProgressBubble* bubble = Bubbles::BProgress(Icons::noone, progress);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->curPorgress(), 0.0f);
    Extensions::Execute(progress, 0.4f);
    EXPECT_FLOAT_EQ(bubble->curPorgress(), 0.4f);
    engine::DestroyNow(&bubble->Owner());
    Extensions::Execute(progress, 0.8f);  // the handler left behind touches nothing
    // Destroying the bubble does not take its handler out of the callback, so the count stays at
    // 1.
    EXPECT_EQ(progress.Count(), 1u);
}

TEST_F(BubblesTest, TheBonusTextRoundsHalvesToEven) {
    // The halves are 12.5, which goes down to 12, and 13.5, which goes up to 14; rounding halves
    // up would give 13 for the first. The plus sign is put in front whatever the number's sign,
    // which gives "+-10%".
    const std::vector<std::pair<float, std::string>> cases = {
        {0.15f, "+15%"}, {0.125f, "+12%"}, {0.135f, "+14%"}, {-0.1f, "+-10%"}};
    for (const auto& [bonus, text] : cases) {
        TextBubble* bubble = Bubbles::BText(bonus);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->textMesh->GetText(), text) << bonus;
    }
}

TEST_F(BubblesTest, ConfirmAndCancelAreTheTwoIconBubblesOfTheShownGroup) {
    EXPECT_EQ(Bubbles::GetConfirmBubble(carrier), nullptr);
    Bubbles::ShowCustom(carrier, "pair", {Bubbles::BIcon(Icons::ok), Bubbles::BIcon(Icons::cancel)});
    EXPECT_EQ(Bubbles::GetBubbles<IconBubble>(carrier, true).size(), 2u);
    Bubbles::ShowCustom(carrier, "one", {Bubbles::BIcon(Icons::ok)});
    // The shown group has one icon bubble where a pair is needed, and the hidden pair below it
    // does not count.
    EXPECT_EQ(Bubbles::GetConfirmBubble(carrier), nullptr);
    // Passing false takes in the hidden group as well: 2 + 1 = 3 bubbles.
    EXPECT_EQ(Bubbles::GetBubbles<IconBubble>(carrier, false).size(), 3u);
}

TEST_F(BubblesTest, TheBalloonRisesThreeUnitsASecondUntilItsClipLetsGoOfIt) {
    auto* balloon = Bubbles::MakeBubble<BalloonBubble>(bubbles->AnimalBubble.Get());
    ASSERT_NE(balloon, nullptr);
    // Kept apart from the component, which is gone at the end while its object remains.
    engine::Object* object = &balloon->Owner();
    Pass(1.0f);
    // One step of 0.05 seconds moves it 0.15 units, so the tolerance of 0.2 forgives a step more
    // or less.
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 3.0f, 0.2f);
    const auto picture = balloon->image->GetSprite();
    EXPECT_NE(picture, nullptr) << "one of its three pictures";
    Pass(2.2f);
    EXPECT_EQ(object->GetComponent<BalloonBubble>(), nullptr);
    const float stopped = object->GetTransform().LocalPosition().y;
    Pass(0.5f);
    EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().y, stopped) << "the object stays where it stopped";
}

TEST_F(BubblesTest, TheCoinShineIsMadeOnceAndConfirmBubblesRunTheirOwnActions) {
    CoinsBubble* coin = Bubbles::BCoin();
    // The coin is tilted so that the upright shine proves it does not take over its parent's
    // rotation.
    coin->GetTransform().SetEulerAngles({0, 0, 30});
    coin->ShowShine();
    engine::Object* shine = coin->_shine.Get();
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->Parent(), &coin->Owner());
    EXPECT_NEAR(shine->GetTransform().EulerAngles().z, 0.0f, 1e-3f);
    // The shine is switched off but not destroyed, so the second call has to find it and switch it
    // on again.
    shine->SetActive(false);
    coin->ShowShine();
    EXPECT_EQ(coin->_shine.Get(), shine);
    EXPECT_TRUE(shine->ActiveSelf());

    auto* confirm = engine::Object::Create("confirm")->AddComponent<ConfirmBubble>();
    std::vector<std::string> said;
    confirm->Set([&said] { said.push_back("yes"); }, [&said] { said.push_back("no"); });
    // Called in the reverse of the order in which the actions were set, so a mix-up of the two
    // would show in the list.
    confirm->Cancel();
    confirm->Confirm();
    EXPECT_EQ(said, (std::vector<std::string>{"no", "yes"}));
}

}  // namespace
