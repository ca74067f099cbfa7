/*
 * Follows a construction site from the drag on the map, through confirmation and build time under
 * a tent, to the building that replaces it. The tests work from the outside: they adjust the shop
 * pack, create a site, confirm or cancel the drag, let time and frames pass, tap, and then compare
 * the town, the owned goods and the `events` list. Pack changes and subscriptions come before the
 * step that uses them, because confirmation can pay, build and remove the site within one call.
 * Refused payments, storage, missing packs and rebuilt views take side paths, which have their own
 * tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "BuilderFixture.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "world/EntityView.h"
#include "world/views/EntityFarmView.h"

namespace {

using Strings = std::vector<std::string>;

// Adds nothing to the fixture; it gives the tests their suite name, and the clock, town and
// helpers come from the base class.
class EntityBuilderTest : public BuilderFixture {};

TEST_F(EntityBuilderTest, ADraggedSiteHoldsItsTwoActionsShowsTheBuildingAndWritesNoRecord) {
    // Both coordinates lie off the grid, and on different sides of a half: x 3.2 has to go down to
    // 3 and z 7.7 up to 8, so plain truncation would fail the position check.
    PointAt({3.2f, 0, 7.7f});
    int placed = 0;
    // Subscribed before the site exists, because the count is read straight after CreateDraggable
    // returns and the event is raised inside that call.
    EntityBuilder::OnGlobalPlaced.Subscribe([&placed](EntityBuilder*) { ++placed; });
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    ASSERT_NE(site, nullptr);

    EXPECT_EQ(placed, 1);
    EXPECT_FALSE(site->IsSet());
    // Until confirmation the site carries the default entry instead of the building's data, and
    // IsSet follows the same step; the confirmed test below sees Workshop() here.
    EXPECT_EQ(site->GetEntityData(), EntityBuilder::DatabaseEntry());
    EXPECT_EQ(site->ViewObjectPosition(), engine::Vector3(3, 0, 8)) << "snapped for 2 x 2 cells";
    EXPECT_EQ(site->GetData<ComponentMapObjectData>()->MapSize(), engine::Vector3(2, 2, 2));
    ASSERT_NE(site->MapObject(), nullptr);
    EXPECT_EQ(Map::instance()->CurrenltyDragged(), site->MapObject());
    EXPECT_EQ(Map::instance()->ConfirmedObject(), site->MapObject()) << "under the confirmation";
    engine::Object* view = site->ViewGameObject();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Child(0), nullptr);
    EXPECT_EQ(view->Child(0)->Name(), "workshop") << "the workshop's own look";
    EXPECT_EQ(view->Child(0)->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(site->tentView, nullptr);

    // A null result is what keeps an unconfirmed site out of the saved town, so a save taken in
    // the middle of a drag holds no "bld" entry to load later.
    EXPECT_EQ(site->Serialize(), nullptr);
    EXPECT_EQ(SavedTown().find("\"bld\""), std::string::npos);
}

TEST_F(EntityBuilderTest, TheDragHooksRefuseConfirmationAndDecideCancellingUntilASiteIsConfirmed) {
    // This first site stays unconfirmed on purpose, so that two sites ask for the same static
    // hooks and a double subscription would show as a count of 2.
    EntityBuilder::CreateDraggable(Workshop(), true);
    // The second drag takes the map's confirmation over.
    EntityBuilder* second = EntityBuilder::CreateDraggable(Workshop(), true);
    EXPECT_EQ(Map::BeforeDragCancel.Count(), 1u) << "one of each however many sites are dragged";
    EXPECT_EQ(Map::BeforeDragEnd.Count(), 1u);

    bool showConfirm = true;
    // The hook receives the flag by reference and clears it, so the map's own confirmation stays
    // away while a site is dragged.
    Extensions::Execute(Map::BeforeDragEnd, showConfirm);
    EXPECT_FALSE(showConfirm);

    // A row sets the three conditions and the answer before the hook, then gives the answer
    // expected after it. Together the rows fix the precedence: a restriction or a refused drop
    // wins over an open window, and without these the incoming answer passes through.
    struct Case {
        bool uiRestricted;
        bool windowOpen;
        bool failedToAccept;
        bool allowedBefore;
        bool allowedAfter;
    };
    // The starting answer is chosen to make the hook's work visible. In the first and third rows
    // it is true with a window open, so the false can come only from the restriction or the
    // refused drop; in the second it is false, so the true can come only from the window.
    const Case cases[] = {
        {true, true, false, true, false},   // the interface restriction always refuses
        {false, true, false, false, true},  // an open window allows
        {false, true, true, true, false},   // a refused drop never cancels
        {false, false, false, true, true},  // otherwise the answer stays
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        GameCamera::currentRestrictions =
            c.uiRestricted ? GameCamera::Restrictions::UI : GameCamera::Restrictions::None;
        if (c.windowOpen) {
            UIDialog::Show("title", "text", {});
        } else {
            // A dialog left open by an earlier row would still count as a window and turn the last
            // row's false into true.
            testsupport::CloseDialog();
        }
        bool allowed = c.allowedBefore;
        Extensions::Execute(Map::BeforeDragCancel, allowed, c.failedToAccept);
        EXPECT_EQ(allowed, c.allowedAfter) << c.uiRestricted << c.windowOpen << c.failedToAccept << c.allowedBefore;
    }
    // The farm-view check that follows needs both the dialog and the restriction out of the way,
    // so that the mode alone can explain the answer.
    testsupport::CloseDialog();
    GameCamera::currentRestrictions = GameCamera::Restrictions::None;

    // Another farm-view mode counts as a window over the map.
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Market);
    bool allowed = false;
    Extensions::Execute(Map::BeforeDragCancel, allowed, false);
    EXPECT_TRUE(allowed);
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);

    CancelDrag(second);
    EXPECT_TRUE(Map::BeforeDragCancel.IsAbsent()) << "declining any site removes them";
    EXPECT_TRUE(Map::BeforeDragEnd.IsAbsent());
    // With no subscriber left, the flag must come back as it went in; true is used because the
    // hook would have cleared it.
    showConfirm = true;
    Extensions::Execute(Map::BeforeDragEnd, showConfirm);
    EXPECT_TRUE(showConfirm);

    // The pack costs 250 coins. Without them the confirmation would turn into a decline, which
    // also removes the hooks, and the last check would prove nothing about confirming.
    Give(kCoin, 250);
    EntityBuilder* next = EntityBuilder::CreateDraggable(Workshop(), true);
    EXPECT_EQ(Map::BeforeDragEnd.Count(), 1u);
    ConfirmDrag(next);
    EXPECT_TRUE(Map::BeforeDragEnd.IsAbsent()) << "and so does confirming";
}

TEST_F(EntityBuilderTest, AConfirmedSiteBuildsForItsTimeUnderTheTentAndIsThenComplete) {
    std::vector<bool> confirms;
    // Exactly the price, so the zero below shows that the pack was charged in full.
    Give(kCoin, 250);
    WorkshopPack().time = 60;
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    // Must come before ConfirmDrag, which raises the event before it returns.
    site->OnConfirm.Subscribe([&confirms](bool confirmed) { confirms.push_back(confirmed); });
    ConfirmDrag(site);

    EXPECT_EQ(Owned(kCoin), 0) << "the pack's price";
    EXPECT_EQ(confirms, std::vector<bool>{true});
    EXPECT_TRUE(site->IsSet());
    EXPECT_EQ(site->GetEntityData(), Workshop());
    EXPECT_EQ(site->CurrentEntityState(), EntityState::PRODUCE);
    EXPECT_FALSE(site->IsComplete());
    ASSERT_NE(site->tentView, nullptr);
    TentGenerator* tent = site->tentView.Get();
    ASSERT_NE(tent->Trans3D(), nullptr);
    // The height is taken before frames run; the tent moves down, so the start minus the later
    // height is positive.
    const float dropping = tent->Trans3D()->LocalPosition().y;
    Frames(17);
    EXPECT_NEAR(dropping - tent->Trans3D()->LocalPosition().y, 0.49f, 0.01f) << "the tent dropped in";
    EXPECT_FALSE(RibbonShown(*tent));
    EXPECT_EQ(tent->Size(), engine::Vector3(2, 2, 2));

    // Stopping at 59 seconds and then adding 1 tests both sides of the 60 second end: still
    // PRODUCE before it, IDLE with the ribbon after it.
    Pass(59);
    EXPECT_EQ(site->CurrentEntityState(), EntityState::PRODUCE);
    Tap(site);
    EXPECT_FALSE(tent->isAnimated) << "a tap before the end does nothing";
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);

    Pass(1);
    EXPECT_EQ(site->CurrentEntityState(), EntityState::IDLE);
    EXPECT_TRUE(site->IsComplete());
    EXPECT_TRUE(RibbonShown(*tent));
    // Reaching the end of the build time adds no entry; the next one comes when the site is
    // unpacked.
    EXPECT_EQ(events, (Strings{"confirm"}));
}

TEST_F(EntityBuilderTest, TheStoredCancelActionDeclinesAndRemovesTheSite) {
    std::vector<bool> confirms;
    WorkshopPack().time = 60;
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    // Cancelling destroys both objects. A Ref then compares equal to null, while a raw pointer
    // would dangle, so the checks after CancelDrag go through these two.
    engine::Ref<engine::Object> view = site->ViewGameObject();
    engine::Ref<EntityBuilder> ref = site;
    site->OnConfirm.Subscribe([&confirms](bool confirmed) { confirms.push_back(confirmed); });
    CancelDrag(site);

    EXPECT_EQ(confirms, std::vector<bool>{false});
    EXPECT_EQ(events, (Strings{"decline"})) << "a pack with a build time is not reported unbuilt";
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(view, nullptr);
    EXPECT_TRUE(Sites().empty());
}

TEST_F(EntityBuilderTest, ACompleteSiteUnpacksThroughTheTentIntoTheBuildingWithTheSitesPlaceFlipAndRewards) {
    // Changed before the site is completed and unpacked, since the rewards are granted when the
    // building is made.
    WorkshopPack().Rewards = {Item(kBooster, 3)};
    PointAt({5, 0, -4});
    EntityBuilder* site = Completed();
    // Flipped after completion but before the tap, so the new building has to take the flip from
    // the site's state at the moment of the change.
    site->GetData<ComponentMapObjectData>()->SetFlipped(true, true);
    std::vector<bool> built;
    site->OnBuilt.Subscribe([&built](bool made) { built.push_back(made); });
    EXPECT_EQ(Bubbles::ShownGroup(site->BubbleNode()), nullptr) << "no finishing price, no bubble";

    // With no finishing price there is nothing to ask, so this tap starts the opening directly
    // instead of showing a dialog.
    Tap(site);
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    TentGenerator* tent = site->tentView.Get();
    ASSERT_NE(tent, nullptr);
    EXPECT_TRUE(tent->isAnimated);
    EXPECT_EQ(events, (Strings{"confirm", "unpack"}));
    // The site, and its tentView with it, goes away during the opening, so the tent's object is
    // held separately to wait for its end.
    engine::Ref<engine::Object> tentObject = &tent->Owner();
    // The frames have to run before the town is checked. The tap itself reports "unpack", while
    // the building, its rewards and OnBuilt(true) come during the opening animation.
    EXPECT_TRUE(FramesUntilGone(tentObject)) << "the tent leaves the scene";
    EXPECT_TRUE(Sites().empty());
    ASSERT_EQ(Workshops().size(), 1u);
    EntityBase* workshop = Workshops().front();
    EXPECT_EQ(workshop->ViewObjectPosition(), engine::Vector3(5, 0, -4));
    EXPECT_TRUE(workshop->GetData<ComponentMapObjectData>()->IsFlipped());
    EXPECT_NE(workshop->ViewObject, nullptr);
    EXPECT_EQ(Owned(kBooster), 3);
    EXPECT_EQ(built, std::vector<bool>{true});
    EXPECT_EQ(events, (Strings{"confirm", "unpack", "built workshop"}));
}

TEST_F(EntityBuilderTest, AFinishingPriceShowsTheBubbleAndPayingForItUnpacks) {
    // Only the time is changed here; the pack keeps its finishing price, 20 coins and 2 planks,
    // which the later gifts match exactly.
    WorkshopPack().time = 60;
    Give(kCoin, 250);
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    ConfirmDrag(site);
    // The bubble belongs to the finished state, so it must be absent while the time still runs.
    EXPECT_EQ(Bubbles::Get(site->BubbleNode(), "wip"), nullptr);
    Pass(60);
    const BubbleGroup* wip = Bubbles::Get(site->BubbleNode(), "wip");
    ASSERT_NE(wip, nullptr);
    ASSERT_EQ(wip->bubbles.size(), 1u);
    const auto* icon = dynamic_cast<IconBubble*>(wip->bubbles[0].Get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetSprite(), Bubbles::GetSprite(Icons::wip));

    Tap(site);
    const testsupport::ShownDialog* dialog = testsupport::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Finish the building");
    // The elements come in a fixed order: the price list, the video offer for a missing good, then
    // the completing button. The casts below depend on that order.
    ASSERT_EQ(dialog->elements.size(), 3u);
    const auto* list = dynamic_cast<const UIDialog::ItemListBuy*>(dialog->elements[0].get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Items, WorkshopPack().FinalizePrice);
    EXPECT_EQ(list->Message, "The building is ready. Pay the finishing price to open it.");
    const auto* video = dynamic_cast<const UIDialog::VideoButton*>(dialog->elements[1].get());
    ASSERT_NE(video, nullptr);
    // Both goods are short at this point, as the 250 coins went on the pack. The offer picks the
    // plank and gives one piece, not the two that are missing.
    EXPECT_EQ(video->RecievedItem.id(), kPlank) << "the short good, never the short coins";
    EXPECT_EQ(video->RecievedItem.Count(), 1);
    EXPECT_EQ(video->ActionID.Value, "build");
    const auto* complete = dynamic_cast<const UIDialogButton::Data*>(dialog->elements[2].get());
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->Text, "Complete");
    EXPECT_FALSE(site->tentView->isAnimated) << "nothing opens before the price is paid";
    // The goods arrive while the dialog is already open, so pressing the button has to look at the
    // current stock and not at what was owned when the dialog was built.
    Give(kCoin, 20);
    Give(kPlank, 2);
    // Counted from the end because the completing button comes last, after the video's button.
    testsupport::PressDialogButton(testsupport::OpenDialog()->buttons.size() - 1);

    EXPECT_EQ(Owned(kCoin), 0);
    EXPECT_EQ(Owned(kPlank), 0);
    ASSERT_TRUE(site->tentView->isAnimated);
    EXPECT_EQ(Bubbles::Get(site->BubbleNode(), "wip"), nullptr);
    EXPECT_TRUE(FramesUntilGone(&site->tentView->Owner()));
    EXPECT_EQ(Workshops().size(), 1u);
}

TEST_F(EntityBuilderTest, DecliningThePaymentOfAPackWithoutBuildTimeReportsItUnbuiltAndRemovesTheSite) {
    // Zero time is what separates this from a cancelled timed site: here the decline is followed
    // by OnBuilt(false) and a "not built" entry, which a pack with a build time does not give.
    WorkshopPack().time = 0;
    std::vector<bool> confirms, built;
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    site->OnConfirm.Subscribe([&confirms](bool confirmed) { confirms.push_back(confirmed); });
    site->OnBuilt.Subscribe([&built](bool made) { built.push_back(made); });
    ConfirmDrag(site) /* no coins: the payment is declined */;

    EXPECT_EQ(confirms, std::vector<bool>{false});
    EXPECT_EQ(built, std::vector<bool>{false});
    // The entry carries the site's own name, not the workshop's, because no workshop was made.
    EXPECT_EQ(events, (Strings{"decline", "not built construction_site"}));
    EXPECT_TRUE(Sites().empty());
    EXPECT_TRUE(Workshops().empty());
}

TEST_F(EntityBuilderTest, ABuildingTakenFromStorageIsBuiltAtOnceAndLeavesTheStorage) {
    Own().entitiesInStorage.emplace_back(Workshop());
    // Enough to pay the pack, so an unchanged balance shows that payment was skipped and not that
    // it failed.
    Give(kCoin, 250);
    // False marks a site that is not bought, so confirming uses up the stored entry instead of
    // coins.
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), false);
    ConfirmDrag(site);

    EXPECT_EQ(Own().storageCount(), 0);
    EXPECT_EQ(Owned(kCoin), 250) << "nothing is paid";
    EXPECT_TRUE(Sites().empty());
    EXPECT_EQ(Workshops().size(), 1u);
    // There is no "unpack" entry, and no frames or time pass: the building replaces the site
    // within ConfirmDrag, without a tent to tap.
    EXPECT_EQ(events, (Strings{"confirm", "built workshop"}));
}

TEST_F(EntityBuilderTest, AStaticSiteIsCompleteAtOnceAndABuildingWithoutAPackGetsTheOneGemPack) {
    EntityBuilder* site = EntityBuilder::CreateStatic(Workshop(), {3.2f, 0, 7.7f}, true);
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->IsSet());
    EXPECT_TRUE(site->IsComplete());
    // No timer job is started, which is why the site counts as complete with no time passed.
    EXPECT_FALSE(site->jobs->GotJob());
    EXPECT_EQ(site->ViewObjectPosition(), engine::Vector3(3, 0, 8));
    EXPECT_NE(site->tentView, nullptr);
    EXPECT_EQ(site->Pack, &WorkshopPack());

    // Opened after the first site, so the list holds just the warning for the building without a
    // pack.
    engine::LogCapture log;
    EntityBuilder* bare = EntityBuilder::CreateStatic(Named("townsman"), {1.2f, 0, 1.2f}, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(log.Warnings(), Strings{"Building entity that does not have a Shop Pack!"});
    // Created with false as the last argument, this site keeps its 1.2 coordinates, while the
    // first, created with true, was moved to whole cells.
    EXPECT_EQ(bare->ViewObjectPosition(), engine::Vector3(1.2f, 0, 1.2f));
    ASSERT_NE(bare->Pack, nullptr);
    EXPECT_EQ(bare->Pack->time, 1);
    EXPECT_EQ(bare->Pack->Item.id(), kGem);
    EXPECT_EQ(bare->Pack->Item.Count(), 1);
    EXPECT_TRUE(bare->IsComplete());
}

TEST_F(EntityBuilderTest, TheReminderNamesTheBuildingWhileItsTimeRunsAndNothingAfter) {
    EntityBuilder* site = Confirmed(90);
    Pass(30);
    auto messages = site->PushMessage();
    ASSERT_TRUE(messages.has_value());
    ASSERT_EQ(messages->size(), 1u);
    const PushNotifications::Message& message = messages->front();
    EXPECT_EQ(message.key, "build");
    // The message counts what is left, not the whole time: 90 seconds minus the 30 passed gives
    // 60.
    EXPECT_EQ(message.seconds, 60);
    EXPECT_EQ(message.tag, "NOTIF_BUILD");
    EXPECT_EQ(message.args, Strings{"Workshop"});

    // 30 + 60 reaches the full 90 seconds, and a finished site has nothing to announce.
    Pass(60);
    EXPECT_FALSE(site->PushMessage().has_value());
    engine::LogCapture log;
    EntityBuilder* second = EntityBuilder::CreateDraggable(Workshop(), true);
    EXPECT_FALSE(second->PushMessage().has_value());
    EXPECT_EQ(log.Errors(), Strings{"Object construction_site does not have a shop pack, yet was created!"})
        << "one workshop per town: the second has no pack";
}

TEST_F(EntityBuilderTest, ConfirmingTwiceWarnsAndAnUnassignedSiteGoesWithItsError) {
    EntityBuilder* site = Confirmed(60);
    engine::LogCapture log;
    // Confirmed(60) has already started the timer, so this call must warn and leave the single job
    // alone; a second job would run beside the first.
    site->BuildTimerStart(60, true, true);
    EXPECT_EQ(log.Warnings(), Strings{"Trying to set build timer even though it's already set."});
    EXPECT_EQ(site->jobs->GetJobs()->size(), 1u);

    // -1 means unassigned. The error path runs even though a timer is already set, and it destroys
    // the site, so afterwards only the Ref may be looked at.
    site->EntityID = -1;
    engine::Ref<EntityBuilder> ref = site;
    site->BuildTimerStart(60, true, true);
    EXPECT_EQ(log.Errors(), Strings{"Can't start constuction. Entity is not assigned!"});
    EXPECT_EQ(ref, nullptr);
}

}  // namespace

namespace {

TEST_F(EntityBuilderTest, AMissingPackIsLookedUpAgainAsTheBuildingIsMadeAndAMissingBuildingIsReported) {
    {
        // The block limits the capture to one case, so each expected list starts empty. The
        // townsman gives two errors: one when the site is created without a pack, one when the
        // second lookup, as the building is made, finds nothing either.
        engine::LogCapture log;
        ConfirmDrag(EntityBuilder::CreateDraggable(Named("townsman"), true));
        EXPECT_EQ(log.Errors(), (Strings{"Object construction_site does not have a shop pack, yet was created!",
                                         "ShopPack for townsman is Null. No other pack found"}));
    }
    {
        // The building made first counts: the pack needs room for a second one.
        WorkshopPack().maxSelfCount = 2;
        engine::LogCapture log;
        EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
        // Cleared after creation, which had found the pack. The lookup at building time finds it
        // again, hence "Fixed." and a finished workshop instead of a lasting error.
        site->Pack = nullptr;
        ConfirmDrag(site);
        EXPECT_EQ(log.Errors(), Strings{"ShopPack for workshop is Null. Fixed."});
        EXPECT_EQ(Workshops().size(), 1u);
        // Removed so that the closing check for an empty list speaks about the last case alone.
        Workshops().front()->Destroy(false, true);
    }

    engine::LogCapture log;
    EntityBuilder* site = EntityBuilder::CreateStatic(Workshop(), {}, false);
    engine::Ref<EntityBuilder> ref = site;
    // No entity has this ID, so BuiltEntity finds nothing to make; it logs the error and still
    // removes the site rather than leaving it complete forever.
    site->EntityID = 99;
    site->BuiltEntity(false, true);
    EXPECT_EQ(log.Errors(), Strings{"Entity with ID 99 does not exists. Can't build it"});
    EXPECT_EQ(ref, nullptr);
    EXPECT_TRUE(Workshops().empty());
}

}  // namespace

namespace {

TEST_F(EntityBuilderTest, WithOnlyCoinsShortTheDialogOffersNoVideo) {
    WorkshopPack().time = 60;
    Give(kCoin, 250);
    EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
    ConfirmDrag(site);
    Pass(60);
    // The planks are covered before the tap and the coins are at 0 after the pack's price, so
    // coins are the one missing good. Since they are not offered for a video, the dialog has two
    // elements instead of three.
    Give(kPlank, 2);
    Tap(site);
    const testsupport::ShownDialog* dialog = testsupport::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->elements.size(), 2u);
    EXPECT_TRUE(dynamic_cast<const UIDialog::ItemListBuy*>(dialog->elements[0].get()));
    EXPECT_TRUE(dynamic_cast<const UIDialogButton::Data*>(dialog->elements[1].get()));
}

}  // namespace

namespace {

TEST_F(EntityBuilderTest, ATentBuiltAgainLeavesOneTapHandlerAndOnlyTheLiveTentListening) {
    EntityBuilder* site = Completed();
    // Each round destroys the tent and makes a new one, which subscribes again. If the old tent or
    // the site's handler stayed subscribed, the counts below would grow with the rounds.
    for (int i = 0; i < 2; ++i) {
        site->ViewObjectDestroy();
        site->ViewObjectCreate();
    }
    EXPECT_EQ(site->GetData<ComponentMapObjectData>()->OnSelectFirst.Count(), 1u);
    EXPECT_EQ(site->OnFinalClick.Count(), 2u) << "the site's own unpack event and the live tent";
    EXPECT_EQ(site->OnConfirm.Count(), 1u);
    ASSERT_NE(site->tentView, nullptr);
    // A tent made for a site that is already complete has to show the ribbon straight away, as no
    // timer end will come to trigger it.
    EXPECT_TRUE(RibbonShown(*site->tentView));

    Tap(site);
    // A single "unpack" confirms in practice what the counts say: one tap runs one handler.
    EXPECT_EQ(events, (Strings{"confirm", "unpack"}));
    EXPECT_TRUE(site->tentView->isAnimated);
}

}  // namespace

namespace {

TEST_F(EntityBuilderTest, ASitePaidWithoutBuildTimeMakesTheBuildingAtOnceWithItsRewards) {
    WorkshopPack().Rewards = {Item(kBooster, 2)};
    // The returned site is not kept, because with no build time it is replaced before Confirmed
    // returns; the rewards must therefore be set above.
    Confirmed(0);
    EXPECT_TRUE(Sites().empty());
    EXPECT_EQ(Workshops().size(), 1u);
    EXPECT_EQ(Owned(kCoin), 0);
    EXPECT_EQ(Owned(kBooster), 2);
    EXPECT_EQ(events, (Strings{"confirm", "built workshop"}));
}

}  // namespace
