/*
 * Checks how a Player gathers stored parts from its child objects and makes holders for missing
 * ones, and how the current and active players, level, day, id and news behave on top of that.
 * Most tests build a player with the fixture's MakePlayer; those that need an unusual tree build
 * it inactive and then switch it on, since waking is what starts the gathering. The order of parts
 * is compared through their short names. Player's events and its current and active player are
 * static, so the tests share them through the fixture, and a test that needs two players makes its
 * own one first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/reflect/SceneLoader.h"
#include "entities/EntitiesController.h"
#include "foundation/ScriptInfo.h"
#include "player/PlayerExperience.h"
#include "player/PlayerItems.h"
#include "player/PlayerValue.h"
#include "screens/hud/UIExpSlider.h"
#include "scripting/CBQuestManager.h"
#include "scripting/Tasks.h"
#include "scripting/tutorial/Tutorials.h"
#include "world/ClickerSavedata.h"

// Registered as an optional kind, so gathering makes no holder for it: the probe is on a player
// only where a test puts it or forces it through AddComponent.
REGISTER_CLASS(ProbePart, PlayerStoredOptional)

// A stored part of another module: not one of the game's known kinds.
class ForeignPart : public KeepsJson<PlayerStored> {};
ENGINE_REFLECT_REGISTER(ForeignPart, PlayerStored, "ForeignPart", "engine")

namespace {

using Names = std::vector<std::string>;

// The registry is global, so the probe registered above would turn up among the game's kinds; it
// is filtered here to keep the expected lists to the real ones. ForeignPart is not filtered on
// purpose of the check: if Serializers() ever returned it, the comparison would fail.
Names KindNames(const std::vector<const engine::ClassInfo*>& kinds) {
    Names names;
    for (const engine::ClassInfo* kind : kinds)
        if (kind->Name() != "ProbePart") names.push_back(kind->Name());
    return names;
}

class PlayerPartsTest : public PlayerFixture {};

TEST_F(PlayerPartsTest, KnownKindsGoByClassPathAndTheForcedOnesLeaveOutTheOptional) {
    // The order follows the class path and not the bare name: Tasks stands between PlayerItems and
    // PlayerValue, where a sort by name would put it after SocialManager.
    EXPECT_EQ(KindNames(Player::Serializers()),
              (Names{"CBQuestManager", "ClickerSavedata", "EntitiesController", "PlayerData", "PlayerItems", "Tasks",
                     "PlayerValue", "SocialManager", "Tutorials"}));
    // Tasks is the one kind left out here. A player still ends up with a Tasks holder, but it
    // comes after the forced ones, as the next test shows.
    EXPECT_EQ(KindNames(Player::SerializersForced()),
              (Names{"CBQuestManager", "ClickerSavedata", "EntitiesController", "PlayerData", "PlayerItems",
                     "PlayerValue", "SocialManager", "Tutorials"}));
}

TEST_F(PlayerPartsTest, ATemplateLackingMostKindsGetsTheMadeHoldersAfterItsOwnInForcedOrder) {
    // Only three holders are authored, in an order that differs from the forced one, so authored
    // and made parts can be told apart in the result.
    Player* player =
        MakePlayer({{"Tutorials", "Tutorials"}, {"Entities", "EntitiesController"}, {"Items", "PlayerItems"}});
    // Authored parts keep their order: tut, en, it. The forced list would be qm, cms, en, cdt, it,
    // ltv, sm, tut; without the three already present it leaves qm, cms, cdt, ltv, sm, and cq for
    // Tasks closes the list.
    EXPECT_EQ(ShortNames(*player), (Names{"tut", "en", "it", "qm", "cms", "cdt", "ltv", "sm", "cq"}));
    Names children;
    for (engine::Object* child : player->Owner().Children())
        children.push_back(child->Name());
    // Made holders are named by the part's own holder name and not by its class, so PlayerValue
    // sits on "Life Time Value" and CBQuestManager on "Quests".
    EXPECT_EQ(children, (Names{"Tutorials", "Entities", "Items", "Quests", "Clickers", "Custom Data", "Life Time Value",
                               "SocialManager", "Tasks"}));
    for (const auto& part : player->Components)
        EXPECT_EQ(part->Player.Get(), player);
    // The player's direct references must point at the very instances that were gathered, whether
    // those were authored or made during the wake.
    EXPECT_EQ(player->Entities.Get(), player->GetComponent<EntitiesController>());
    EXPECT_EQ(player->Items.Get(), player->GetComponent<PlayerItems>());
    EXPECT_EQ(player->Quests.Get(), player->GetComponent<CBQuestManager>());
    EXPECT_EQ(player->Tasks.Get(), player->GetComponent<Tasks>());
    EXPECT_EQ(player->LifeTimeValue.Get(), player->GetComponent<PlayerValue>());
    EXPECT_EQ(player->Clickers.Get(), player->GetComponent<ClickerSavedata>());
}

TEST_F(PlayerPartsTest, AChildGivesOnlyItsFirstPartAndGrandchildrenGiveNone) {
    engine::Object* object = engine::Object::Create("Player", group);
    // The object stays inactive while the tree is built. Otherwise the player would wake as soon
    // as it is added and gather before the children exist.
    object->SetActive(false);
    Player* player = object->AddComponent<Player>();
    engine::Object* both = engine::Object::Create("Probe", object);
    auto* first = dynamic_cast<ProbePart*>(AddPart(*both, "ProbePart"));
    AddPart(*both, "Tutorials");
    // "Nest" carries no part itself, so the probe below it can only be reached by a walk that goes
    // deeper than the direct children.
    engine::Object* deep = engine::Object::Create("Deep", engine::Object::Create("Nest", object));
    auto* grandchild = dynamic_cast<ProbePart*>(AddPart(*deep, "ProbePart"));
    object->SetActive(true);

    const Names names = ShortNames(*player);
    EXPECT_EQ(names.front(), "probe");
    // A count of one shows that the probe on "Deep" was not gathered as well.
    EXPECT_EQ(std::count(names.begin(), names.end(), "probe"), 1);
    EXPECT_EQ(player->GetComponent<ProbePart>(), first);
    // Gathering is what sets a part's Player, so a part that was passed over keeps a null
    // reference.
    EXPECT_EQ(grandchild->Player.Get(), nullptr);
    // The Tutorials part sitting second on the probe's child is not gathered; a holder of its own was made.
    EXPECT_EQ(&player->GetComponent<Tutorials>()->Owner(), player->Owner().Find("Tutorials"));
}

TEST_F(PlayerPartsTest, AForcedPartUnderAnotherNameIsGatheredAndAHolderByItsNameIsMadeToo) {
    // Gathering takes a part from a child of whatever name, but the check for a missing holder
    // goes by the name "Items". Since "Stuff" does not match, a second PlayerItems is made, and
    // the player has two parts with the short name "it".
    Player* player = MakePlayer({{"Stuff", "PlayerItems"}});
    const Names names = ShortNames(*player);
    EXPECT_EQ(names.front(), "it");
    EXPECT_EQ(std::count(names.begin(), names.end(), "it"), 2);
    EXPECT_NE(player->Owner().Find("Items"), nullptr);
}

TEST_F(PlayerPartsTest, ForeignPartsAreDroppedWithTheirHoldersBeforeGathering) {
    engine::Object* object = engine::Object::Create("Player", group);
    object->SetActive(false);
    Player* player = object->AddComponent<Player>();
    // Held through a Ref, which compares equal to null once its object is destroyed. The raw
    // pointer to the part below must not be used after the wake.
    engine::Ref<engine::Object> foreignHolder = engine::Object::Create("ForeignPart", object);
    auto* foreign = foreignHolder->AddComponent<ForeignPart>();
    auto* tutorials = AddPart(*engine::Object::Create("Tutorials", object), "Tutorials");
    // Listed twice: the walk goes on at the same place after each removal.
    player->Components = {foreign, foreign, tutorials};
    object->SetActive(true);
    EXPECT_EQ(foreignHolder, nullptr);
    // With the foreign entries gone, the listed Tutorials part still comes first and the made
    // holders follow in forced order, with cq last.
    EXPECT_EQ(ShortNames(*player), (Names{"tut", "qm", "cms", "en", "cdt", "it", "ltv", "sm", "cq"}));
}

TEST_F(PlayerPartsTest, RemoveComponentDestroysTheHolderAtOnceAndForgetsIt) {
    Player* player = MakePlayer(AllHolders());
    const engine::ClassInfo* clickers = engine::ClassRegistry::Global().ClassOf<ClickerSavedata>();
    // The holder named by the class is the one removed; the authored "Clickers" holder is not named so.
    engine::Ref<engine::Object> byClass = engine::Object::Create("ClickerSavedata", &player->Owner());
    // Two lookups are at work: the part leaves the player's list by its kind, while the object to
    // destroy is found by the class name. That is why the kind is no longer found although the
    // authored holder still stands.
    player->RemoveComponent(clickers);
    EXPECT_EQ(player->GetComponent(clickers), nullptr);
    EXPECT_EQ(player->Owner().Find("ClickerSavedata"), nullptr);
    EXPECT_EQ(byClass, nullptr);
    EXPECT_NE(player->Owner().Find("Clickers"), nullptr);
}

TEST_F(PlayerPartsTest, AddComponentRefusesAbstractKindsAndFindsWithoutMakingUnlessForced) {
    Player* player = MakePlayer(AllHolders());
    auto& registry = engine::ClassRegistry::Global();
    // The force flag does not help a null or abstract kind: both give null.
    EXPECT_EQ(player->AddComponent(nullptr, true), nullptr);
    EXPECT_EQ(player->AddComponent(registry.ClassOf<PlayerStored>(), true), nullptr);
    // Without the flag the call is a mere lookup, so a kind that is absent must leave no empty
    // holder behind.
    EXPECT_EQ(player->AddComponent(registry.ClassOf<ProbePart>(), false), nullptr);
    EXPECT_EQ(player->Owner().Find("Probe"), nullptr);
    PlayerStored* probe = player->AddComponent(registry.ClassOf<ProbePart>(), true);
    ASSERT_NE(probe, nullptr);
    // The new holder goes to the end of the children and its part to the end of Components, so the
    // order of the existing parts does not shift.
    EXPECT_EQ(player->Owner().Children().back()->Name(), "Probe");
    EXPECT_EQ(player->Components.back().Get(), probe);
    // Forcing a kind that is already present returns the existing part and adds no second entry.
    EXPECT_EQ(player->AddComponent(registry.ClassOf<ProbePart>(), true), probe);
    EXPECT_EQ(std::count(player->Components.begin(), player->Components.end(), probe), 1);
    // Exact kind for the kind form, derived kinds for the template form.
    EXPECT_EQ(player->GetComponent(registry.ClassOf<PlayerStoredOptional>()), nullptr);
    EXPECT_NE(player->GetComponent<PlayerStoredOptional>(), nullptr);
}

TEST_F(PlayerPartsTest, SetEnabledTurnsEveryPartOffAndOn) {
    Player* player = MakePlayer(AllHolders());
    player->SetEnabled(false);
    for (const auto& part : player->Components)
        EXPECT_FALSE(part->Enabled()) << part->GetNameShort();
    player->SetEnabled(true);
    for (const auto& part : player->Components)
        EXPECT_TRUE(part->Enabled()) << part->GetNameShort();
}

TEST_F(PlayerPartsTest, TheFirstPlayerIsCurrentAndActiveAndOthersNeverBecomeCurrent) {
    Player* own = MakePlayer(AllHolders());
    EXPECT_EQ(Player::Current(), own);
    EXPECT_EQ(Player::Active(), own);
    // Player::Create puts new players under this same parent, as the check on the other player's
    // parent shows.
    EXPECT_EQ(Player::Group(), group);
    Player* other = Player::Create();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Player::Current(), own);
    EXPECT_FALSE(other->IsCurrent());
    EXPECT_EQ(other->Owner().Parent(), group);
    // A player made by Create wakes at once but starts no load of its own.
    EXPECT_EQ(other->LoadingPhase, Player::LoadPhase::NotLoaded);
    // Waking the own player has already run the first step of its load. No frame has passed since,
    // so it still stands in that phase.
    EXPECT_EQ(own->LoadingPhase, Player::LoadPhase::BeforeLoad);
}

TEST_F(PlayerPartsTest, CreateWithoutATemplateMakesAFreshPlayerThatGathersEveryForcedPart) {
    MakePlayer(AllHolders());
    Player* made = Player::Create();
    // With nothing authored, the short names match SerializersForced() one to one, from qm for
    // CBQuestManager to tut for Tutorials, followed by cq.
    EXPECT_EQ(ShortNames(*made), (Names{"qm", "cms", "en", "cdt", "it", "ltv", "sm", "tut", "cq"}));
    EXPECT_TRUE(made->Owner().ActiveInHierarchy());
}

TEST_F(PlayerPartsTest, CreateCopiesTheTemplateWithItsAuthoredOrder) {
    Player* own = MakePlayer(AllHolders());
    engine::Object* prefab = engine::Object::Create("PlayerPrefab");
    // Kept inactive so that the template's player does not wake, gather or load; it only serves as
    // a source for copies.
    prefab->SetActive(false);
    // A plain field set to a recognisable value shows that the copy carries the player's own data
    // as well as its children.
    prefab->AddComponent<Player>()->fbLevel = 9;
    for (const auto& [name, kind] : Holders{{"Items", "PlayerItems"}, {"Tutorials", "Tutorials"}})
        AddPart(*engine::Object::Create(name, prefab), kind);
    own->PlayerPrefab = prefab;
    Player* made = Player::Create();
    EXPECT_NE(&made->Owner(), prefab);
    EXPECT_EQ(made->fbLevel, 9);
    // The authored it, tut come first even though the forced order has tut near its end; the rest
    // is filled in behind them.
    EXPECT_EQ(ShortNames(*made), (Names{"it", "tut", "qm", "cms", "en", "cdt", "ltv", "sm", "cq"}));
    EXPECT_FALSE(prefab->ActiveSelf());
    EXPECT_EQ(Player::Current(), own);
}

TEST_F(PlayerPartsTest, ATemplatesPlayerMadeFirstDoesNotKeepTheOwnPlayerFromBeingCurrent) {
    engine::Object* prefab = engine::Object::Create("PlayerPrefab");
    prefab->SetActive(false);
    // This player exists before the own one but sits on an inactive object. Being constructed
    // first must not be enough to take the current place.
    Player* templatePlayer = prefab->AddComponent<Player>();
    Player* own = MakePlayer(AllHolders());
    EXPECT_EQ(Player::Current(), own);
    EXPECT_NE(Player::Current(), templatePlayer);
    EXPECT_EQ(own->LoadingPhase, Player::LoadPhase::BeforeLoad);
}

TEST_F(PlayerPartsTest, SettingActiveAnnouncesOnlyAChange) {
    Player* own = MakePlayer(AllHolders());
    Player* other = Player::Create();
    std::vector<Player*> announced;
    // The own player is already active from its wake, so the first call is silent. The switch to
    // other announces, its repeat does not, and the switch back does: two announcements for four
    // calls.
    Player::OnActiveChanged.Subscribe([&](Player* p) { announced.push_back(p); });
    Player::SetActive(own);
    Player::SetActive(other);
    Player::SetActive(other);
    Player::SetActive(own);
    EXPECT_EQ(announced, (std::vector<Player*>{other, own}));
}

TEST_F(PlayerPartsTest, LevelRisesAnnounceAfterStoring) {
    Player* player = MakePlayer(AllHolders());
    std::vector<int> seen;
    // The handler reads the level back from the player, so seeing 7 proves that the new value was
    // stored before the event was raised.
    Player::OnLevelUp.Subscribe([&](Player* p) { seen.push_back(p->level()); });
    // Written straight to the field, past the setter, so that the starting level raises no event.
    player->_level = 5;
    player->level(7);
    player->level(7);
    // A fall from 7 to 3 is stored but not announced, and neither is setting the same level again.
    player->level(3);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_EQ(player->level(), 3);
}

TEST_F(PlayerPartsTest, DayTestsTurnAtFiveInTheMorning) {
    Player* player = MakePlayer(AllHolders());
    struct Case {
        int64_t last;
        int64_t now;
        bool turned;
    };
    // What counts is whether five o'clock lies between the two times, not how long they are apart:
    // 04:59 to 05:01 is two minutes and turns the day, while 05:00 to 04:59 the next morning is
    // almost a full day and does not.
    const Case cases[] = {
        {Local(2026, 3, 10, 4, 59), Local(2026, 3, 10, 5, 1), true},
        {Local(2026, 3, 10, 5, 0), Local(2026, 3, 11, 4, 59), false},
        {Local(2026, 3, 10, 23, 0), Local(2026, 3, 11, 5, 0), true},
        {Local(2026, 3, 10, 4, 0), Local(2026, 3, 10, 4, 59), false},
        {Local(2026, 3, 10, 12, 0), Local(2026, 3, 9, 12, 0), false},  // a clock put back
    };
    for (const Case& c : cases) {
        SetLocalNow(c.now);
        // Both stamps get the same time so that the three day tests judge the same span and must
        // agree.
        player->LastSaveUpdated = c.last;
        player->LastSave = c.last;
        EXPECT_EQ(player->IsTimeReachedNow(5), c.turned) << c.last;
        EXPECT_EQ(player->IsDateChangedNow(), c.turned) << c.last;
        EXPECT_EQ(player->IsTimeReachedOffline(5), c.turned) << c.last;
    }
}

TEST_F(PlayerPartsTest, DayTestsCountAFailedComputationAsATurnedDay) {
    Player* player = MakePlayer(AllHolders());
    engine::LogCapture log;
    // One stamp lies below the calendar's first tick and the other just past its last, which
    // covers both ends of the range check. The failure is logged and answered with true instead of
    // being thrown to the caller.
    player->LastSaveUpdated = -5;
    player->LastSave = engine::BinaryDate::kMaxTicks + 1;
    EXPECT_TRUE(player->IsTimeReachedNow(5));
    EXPECT_TRUE(player->IsTimeReachedOffline(5));
    EXPECT_EQ(log.Errors(), (Names{"IsTimeReachedNow Error! the date lies outside the calendar",
                                   "IsTimeReachedOffline Error! the date lies outside the calendar"}));
}

TEST_F(PlayerPartsTest, UserIdIsTheDeviceThenTheSocialLoginAndAFriendsIdForAFriend) {
    Player* own = MakePlayer(AllHolders());
    const std::string device = NativeTools::IMEI();
    EXPECT_FALSE(device.empty());
    EXPECT_EQ(own->UserId(), device);
    EXPECT_EQ(own->IMEI(), device);
    // Once the social data carries an id, it replaces the device id as the own player's UserId.
    SocialManager::player = std::make_shared<SocialManager::SocialData>();
    SocialManager::player->FaceBookID = "social-77";
    EXPECT_EQ(own->UserId(), "social-77");
    Player* friendPlayer = Player::Create();
    friendPlayer->userID = "friend-5";
    // The social login is still set here, so this also shows that it stands for the own player
    // only; another player answers with its stored userID.
    EXPECT_EQ(friendPlayer->UserId(), "friend-5");
}

TEST_F(PlayerPartsTest, TheNewsListCountsRepeatsAndAnnouncesEvenAnEmptyReport) {
    Player* player = MakePlayer(AllHolders());
    int updates = 0;
    Player::NewBuildingListUpdate.Subscribe([&] { ++updates; });
    EXPECT_EQ(player->NewsInList({}), 0);
    // This test loads no definitions itself; the level-up must raise the list update all the same.
    Extensions::Execute(PlayerExperience::LevelUpEvent, 4);
    EXPECT_EQ(updates, 1);
    player->NewBuildingList = {3, 8};
    // Each asked id is looked up on its own: 3 counts twice and 8 once, 5 is not in the list,
    // which gives 3.
    EXPECT_EQ(player->NewsInList({3, 3, 5, 8}), 3);
    EXPECT_TRUE(player->IsNewBuilding(8));
    // Id 9 is not in the list and is ignored. The call raises one update for the whole batch, so
    // the total goes from 1 to 2; the direct assignment above raised none.
    player->RemoveFromNews({8, 9});
    EXPECT_EQ(player->NewBuildingList, (std::vector<int32_t>{3}));
    EXPECT_EQ(updates, 2);
}

TEST_F(PlayerPartsTest, ALevelUpNotesTheDefinitionsThatGrowOrOpenOnlyOnce) {
    ContentLoader loader;
    // The level-up handler needs the building definitions to find what a level opens, so they are
    // loaded before the player is made.
    loader.LoadFolder("databases");
    Player* player = MakePlayer(AllHolders());
    int updates = 0;
    Player::NewBuildingListUpdate.Subscribe([&] { ++updates; });
    // In the sample town the workshop (2) opens at level 3 and the fountain (1) may be built twice from level 5.
    Extensions::Execute(PlayerExperience::LevelUpEvent, 3);
    Extensions::Execute(PlayerExperience::LevelUpEvent, 5);
    Extensions::Execute(PlayerExperience::LevelUpEvent, 3);
    // Level 3 adds 2 and level 5 adds 1. The second report of level 3 finds 2 already noted and
    // adds nothing, yet it still raises an update, hence three updates for two entries.
    EXPECT_EQ(player->NewBuildingList, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(updates, 3);
}

TEST_F(PlayerPartsTest, WaitForLvlUpRunsOnceFromTheBarsAnimationEnd) {
    Player* player = MakePlayer(AllHolders());
    int animations = 0;
    Player::OnLevelUpAnimation.Subscribe([&](Player* p) {
        EXPECT_EQ(p, player);
        ++animations;
    });
    // The subscription is for one use: the first animation end passes on to OnLevelUpAnimation and
    // removes the handler, so the second call finds nobody and the count drops to zero.
    player->SubscribeWaitForLvlUp();
    Extensions::Execute(UIExpSlider::OnAnimationEnd);
    Extensions::Execute(UIExpSlider::OnAnimationEnd);
    EXPECT_EQ(animations, 1);
    EXPECT_EQ(UIExpSlider::OnAnimationEnd.Count(), 0u);
}

TEST_F(PlayerPartsTest, TheShippedSceneHoldsTheOwnPlayerInAuthoredOrderAndItsTemplate) {
    engine::SceneLoader loader;
    ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
    Player* own = Player::Current();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Owner().Name(), "Player");
    // The expected order is the scene file's authored one. A holder moved, renamed or dropped
    // there shows up here or in the child count below.
    EXPECT_EQ(ShortNames(*own), (Names{"tut", "en", "it", "qm", "cms", "cdt", "ltv", "sm", "cq"}));
    EXPECT_EQ(own->Owner().ChildCount(), 9u) << "the authored holders are all there is";
    ASSERT_TRUE(own->PlayerPrefab);
    Player* made = Player::Create();
    // The copy must gather the same parts in the same order, which holds only while the scene's
    // template lists its holders as the own player does.
    EXPECT_EQ(ShortNames(*made), ShortNames(*own));
    EXPECT_EQ(made->Owner().Parent(), own->Owner().Parent());
}

}  // namespace
