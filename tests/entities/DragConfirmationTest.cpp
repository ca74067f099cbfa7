/*
 * Takes the drag of a workshop site to its end by confirming, cancelling, flipping or tapping the
 * ground. The constructor notes into `events` whenever the map asks about ending a drag, and the
 * same list receives "confirm" and "decline", so tests can check the order of the steps as well as
 * their number. A typical test creates a draggable site, acts through its bubbles or a camera
 * click, and then looks at the map's mode and selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuilderFixture.h"
#include "engine/core/Transform.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/IconBubble.h"

namespace {

using Strings = std::vector<std::string>;
using Mode = Map::MapControlMode;

// A workshop site dragged into place and decided through the bubbles over it, as the player taps them.
class DragConfirmationTest : public BuilderFixture {
protected:
    DragConfirmationTest() {
        map = Map::instance();
        // The flag comes by reference, so a subscriber could change it. This one just reads it,
        // and the drag ends as it would without the test.
        Map::BeforeDragEnd.Subscribe([this](bool& showConfirm) {
            events.push_back(std::string("asked to end ") + (showConfirm ? "with" : "without") + " a confirmation");
        });
    }
    // Clears the camera's empty-space handler, so that one set during a test does not stay behind
    // after it.
    ~DragConfirmationTest() override { GameCamera::Instance()->onEmptySpaceClick = nullptr; }

    static const BubbleGroup* Confirmation(EntityBuilder* site) { return Bubbles::Get(site->BubbleNode(), "Confirm"); }
    // A tap on empty ground, as the camera dispatches one.
    static void TapGround() {
        GameCamera* camera = GameCamera::Instance();
        // Without a last target the click counts as one on empty ground, so this has to be cleared
        // before Click runs.
        camera->lastTarget = nullptr;
        camera->Click(true);
    }

    Map* map = nullptr;
};

TEST_F(DragConfirmationTest, ADraggedSiteShowsTheFlipButtonBesideThePairAndTheFlipButtonFlipsAndSnapsIt) {
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    const BubbleGroup* group = Confirmation(site);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->bubbles.size(), 2u);
    // The order within the group matters here: the flip bubble is at 0 and the pair with confirm
    // and cancel at 1.
    auto* flip = dynamic_cast<IconBubble*>(group->bubbles[0].Get());
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->GetSprite(), Bubbles::GetSprite(Icons::flip));
    ASSERT_EQ(Pair(site), group->bubbles[1].Get());
    EXPECT_NE(Pair(site)->confirmButton.Get(), nullptr);
    EXPECT_NE(Pair(site)->cancelButton.Get(), nullptr);

    ::MapObject* object = site->MapObject();
    // An off-grid place makes the snap visible: x goes from 3.3 to 3 and z from 7.6 to 8.
    object->GetTransform().SetPosition({3.3f, 0, 7.6f});
    flip->OnTap();
    EXPECT_TRUE(site->GetData<ComponentMapObjectData>()->IsFlipped()) << "the entity keeps the flip";
    EXPECT_TRUE(object->IsFlipped());
    EXPECT_EQ(object->GetTransform().Position(), engine::Vector3(3, 0, 8)) << "snapped again for 2 x 2 cells";
    EXPECT_EQ(map->CurrenltyDragged(), object) << "still dragged";
    // The same group object is still there, so flipping does not rebuild the bubbles.
    EXPECT_EQ(Confirmation(site), group);
}

TEST_F(DragConfirmationTest, ConfirmingAsksTheEndHookThenBuildsThePaidSiteOnceWithTheMapAtRest) {
    Give(kCoin, 250);
    // The site gets a build time, and no frame is run after the confirm, so the checks below find
    // it still in PRODUCE with its one job.
    WorkshopPack().time = 60;
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    ConfirmDrag(site);
    EXPECT_EQ(events, (Strings{"asked to end with a confirmation", "confirm"}));
    EXPECT_EQ(map->currentMode(), Mode::Normal);
    EXPECT_EQ(map->currentMapObject.Get(), nullptr);
    EXPECT_EQ(Confirmation(site), nullptr) << "the confirmation is gone";
    EXPECT_EQ(Owned(kCoin), 0) << "paid";
    EXPECT_TRUE(site->IsSet());
    EXPECT_EQ(site->CurrentEntityState(), EntityState::PRODUCE) << "building";
    EXPECT_EQ(site->jobs->GetJobs()->size(), 1u);
}

TEST_F(DragConfirmationTest, TheConfirmActionFindsTheMapAtRestAlreadyWhenThePaymentFails) {
    std::vector<std::string> seen;
    // The state is sampled inside the action. Looking at the map after ConfirmDrag has returned
    // could not show which came first.
    EntityBuilder::OnGlobalConfirm.Subscribe([&](EntityBuilder*, bool) {
        seen.push_back(std::string(map->currentMode() == Mode::Normal ? "normal" : "not normal") +
                       (map->currentMapObject.Get() ? " selected" : " nothing selected"));
    });
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    ConfirmDrag(site) /* no coins and no bank: the payment is declined */;
    EXPECT_EQ(seen, Strings{"normal nothing selected"});
    // A declined payment has passed the end hook first, unlike a cancel, which notes a lone
    // "decline".
    EXPECT_EQ(events, (Strings{"asked to end with a confirmation", "decline"}));
}

TEST_F(DragConfirmationTest, CancellingDeclinesOnceUnlessTheInterfaceIsRestrictedWhenTheDragGoesOn) {
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    // Under this restriction both ways of cancelling, the button and the ground tap, have to leave
    // the drag and its bubbles alone.
    GameCamera::currentRestrictions = GameCamera::Restrictions::UI;
    CancelDrag(site);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(map->CurrenltyDragged(), site->MapObject()) << "the drag goes on";
    EXPECT_NE(Pair(site), nullptr) << "with its confirmation";
    TapGround();
    EXPECT_TRUE(events.empty()) << "a tap on the ground asks the same";
    EXPECT_EQ(map->CurrenltyDragged(), site->MapObject());

    GameCamera::currentRestrictions = GameCamera::Restrictions::None;
    // Taken before the cancel, because the reference turns null when the site is destroyed and a
    // raw pointer would not show it.
    engine::Ref<EntityBuilder> ref = site;
    CancelDrag(site);
    EXPECT_EQ(events, Strings{"decline"});
    EXPECT_EQ(map->currentMode(), Mode::Normal);
    EXPECT_EQ(map->currentMapObject.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(ref, nullptr) << "the site went";
    EXPECT_TRUE(Sites().empty());
}

TEST_F(DragConfirmationTest, ATapOnTheGroundCancelsTheSitesDragAndOnlyEndsADragWithoutActions) {
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    TapGround();
    EXPECT_EQ(events, Strings{"decline"});
    EXPECT_EQ(map->currentMode(), Mode::Normal);

    events.clear();
    EntityBase* fountain = EntityBase::Create(Named("fountain"), {6.5f, 0, 6.5f});
    // Creating an entity does not build its view at once, so frames are run before the map object
    // is read.
    Frames(2);
    ::MapObject* object = fountain->GetData<ComponentMapObjectData>()->mapObject.Get();
    ASSERT_NE(object, nullptr);
    // The long press starts a drag that has no confirm or cancel action. The ground tap then ends
    // it with nothing noted, where the site's drag above gave a "decline".
    EXPECT_TRUE(ExtensionsCallbacks::Execute(::MapObject::onMapObjectLongPress, object));
    EXPECT_EQ(map->CurrenltyDragged(), object);
    TapGround();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(map->currentMode(), Mode::Normal);
    EXPECT_EQ(map->currentMapObject.Get(), nullptr);
    (void)site;
}

}  // namespace
