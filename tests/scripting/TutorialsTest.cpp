/*
 * Runs the play count registry on a player loaded from a stored profile, and the stage that waits
 * for another tutorial's count. A test writes counts as JSON into the profile, loads the player,
 * then begins and stops tutorials; the registry counts the plays, announces begins and ends, and
 * refuses saves while a strong tutorial runs. The registry's events and its list of active
 * tutorials are static, so all players share them, and tests that loop over several cases have to
 * clean up between rounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../player/PlayerFixture.h"
#include "TutorialKinds.h"
#include "engine/core/Object.h"
#include "foundation/Extensions.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/TutorialConditionPlayCount.h"
#include "scripting/tutorial/Tutorials.h"
#include "tests/support/TutorialRun.h"

namespace {

using Names = std::vector<std::string>;
using AutoStart = Tutorial::AutoStartType;
using Rule = TutorialConditionPlayCount::ConditionType;

// The own player loaded from a stored profile whose tutorials part holds `counts`, with the registry's
// announcements written down.
class TutorialsTest : public PlayerFixture {
protected:
    // Subscribed before a test loads its player, so a begin caused by the load itself would be
    // written down too.
    void SetUp() override {
        Tutorials::OnBegin.Subscribe([this](Tutorial* t, int32_t n) { Note("begin", t, n); });
        Tutorials::OnEnd.Subscribe([this](Tutorial* t, int32_t n) { Note("end", t, n); });
    }
    // Writes the count that came with the event, not the one read later, so the lines show whether
    // a play was counted before it was announced.
    void Note(const char* what, Tutorial* tutorial, int32_t count) {
        lines.push_back(std::string(what) + " " + (tutorial ? tutorial->SavegameKey : "none") + " " +
                        std::to_string(count));
    }
    // Takes raw JSON, so a test can store values that do not convert. It overwrites own; a test
    // that loads more than once destroys the earlier player first.
    Player* LoadWith(const std::string& counts) {
        SaveMap profile = Profile();
        profile.Set("tut", counts);
        StoreProfile(0, profile);
        own = MakeLoadedPlayer();
        EXPECT_TRUE(own->Loaded());
        return own;
    }
    // Needs LoadWith first, as own is null until then.
    Tutorials& Registry() { return *own->GetComponent<Tutorials>(); }
    // A new stage of kind K before the tutorial's others, linked as enabling the tutorial links them.
    template <class K>
    static K* AddFirstStage(Tutorial* tutorial, const std::string& name) {
        engine::Object& object = tutorial->Owner();
        // Switching the object off and on runs the enabling step again, which links the listed
        // stages to the tutorial. Without it the inserted stage would have no owner. Do this
        // before Begin, because the insertion shifts the index of the stages behind it.
        object.SetActive(false);
        auto* stage = engine::Object::Create(name, &object)->AddComponent<K>();
        tutorial->Stages.insert(tutorial->Stages.begin(), stage);
        object.SetActive(true);
        return stage;
    }
    // Whether an unforced save went through, and what it wrote for the tutorials.
    bool Saves() { return own->Save(); }
    // Reads the stored slot, not the registry, so it shows what the last accepted save wrote.
    std::string Saved() { return ReadSlot(0).Get("tut"); }

    Player* own = nullptr;
    Names lines;
};

TEST_F(TutorialsTest, WritesOnlyKeyedPositiveCountsAndReadsWhatDoesNotConvertAsNone) {
    LoadWith("{}");
    Tutorials& registry = Registry();
    // A zero count and an empty key are both left out, so only "two" is written.
    registry.playCount = {{"zero", 0}, {"", 3}, {"two", 2}};
    EXPECT_EQ(registry.Serialize()->ToJson(), "{\"two\":2}");

    // 2.5 is cut to 2 and the string "7" is read as 7; a word or an object becomes 0. Those zero
    // entries stay in the map but are not written back.
    registry.Deserialize(JsonObject::FromJson(R"({"x":3,"y":"7","words":"many","nested":{"a":1},"half":2.5})"));
    EXPECT_EQ(registry.playCount,
              (std::map<std::string, int32_t>{{"half", 2}, {"nested", 0}, {"words", 0}, {"x", 3}, {"y", 7}}));
    EXPECT_EQ(registry.Serialize()->ToJson(), "{\"half\":2,\"x\":3,\"y\":7}");
    // A null part clears the counts instead of keeping the earlier ones.
    registry.Deserialize(nullptr);
    EXPECT_TRUE(registry.playCount.empty());
}

// The four steps of one play with a stored count of 2: strong plays are counted at once and refuse saving, weak
// ones are counted only when they end.
TEST_F(TutorialsTest, OnePlayCountsAtTheBeginWhileStrongAndAtTheStopWhileWeak) {
    LoadWith("{\"intro\":2}");
    Tutorial* intro = testsupport::MakePausedTutorial("intro");
    intro->Begin();
    EXPECT_EQ(Tutorials::PlayCount(intro), 3);
    EXPECT_EQ(lines, Names{"begin intro 3"});
    EXPECT_FALSE(Saves());

    // Turning weak takes the counted play back, 3 to 2, so the save that is now allowed does not
    // contain an unfinished play.
    intro->SetIsWeak(true);
    EXPECT_EQ(Tutorials::PlayCount(intro), 2);
    ASSERT_TRUE(Saves());
    EXPECT_EQ(Saved(), "{\"intro\":2}") << "a save during a weak play leaves the play out";

    intro->SetIsWeak(false);
    EXPECT_EQ(Tutorials::PlayCount(intro), 3);
    EXPECT_FALSE(Saves());

    // The play was counted when the tutorial turned strong again, so the stop adds nothing and the
    // count stays 3. The lines also show that the changes between weak and strong were not
    // announced.
    intro->Stop();
    EXPECT_FALSE(Tutorials::IsPlaying(intro));
    EXPECT_EQ(lines, (Names{"begin intro 3", "end intro 3"}));
    ASSERT_TRUE(Saves());
    EXPECT_EQ(Saved(), "{\"intro\":3}");
}

TEST_F(TutorialsTest, ATutorialStoppedWhileWeakEndsWithItsPlayCounted) {
    LoadWith("{}");
    Tutorial* intro = testsupport::MakePausedTutorial("intro");
    intro->Begin();
    intro->SetIsWeak(true);
    EXPECT_EQ(Tutorials::PlayCount(intro), 0);
    // The begin counted 0 to 1 and turning weak took it back to 0. The stop counts the play before
    // announcing it, so the end line carries 1.
    intro->Stop();
    EXPECT_EQ(lines, (Names{"begin intro 1", "end intro 1"}));
    EXPECT_EQ(Tutorials::PlayCount(intro), 1);
}

TEST_F(TutorialsTest, AnyStrongTutorialRefusesSavingAndADestroyedOneNoLonger) {
    LoadWith("{}");
    Tutorial* first = testsupport::MakePausedTutorial("first");
    Tutorial* second = testsupport::MakePausedTutorial("second");
    first->Begin();
    second->Begin();
    struct Case {
        bool firstWeak, secondWeak, saves;
    };
    // One strong tutorial is enough to refuse; only the row with both weak saves.
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        first->SetIsWeak(c.firstWeak);
        second->SetIsWeak(c.secondWeak);
        EXPECT_EQ(Saves(), c.saves) << c.firstWeak << c.secondWeak;
    }
    // Gone without a stop: still listed, but nothing of it can be cut in half by a save.
    first->SetIsWeak(false);
    // The second tutorial is still weak from the last row, so only the first could refuse the
    // save. Its entry stays in the list as null, and the save check has to step over it.
    engine::DestroyNow(&first->Owner());
    ASSERT_EQ(Tutorials::Active.size(), 2u);
    EXPECT_EQ(Tutorials::Active[0], nullptr);
    EXPECT_TRUE(Saves());
    EXPECT_EQ(own->GetSaveBlockerList(), "");
}

// Only the own profile's first load of a run leaves running tutorials alone. The others stop them all, last
// begun first, with their ends but without the registry's OnEnd: the loaded counts replace the ones they had.
TEST_F(TutorialsTest, EveryLoadButTheOwnFirstStopsTheRunningTutorialsSilently) {
    LoadWith("{}");
    Player* other = Player::Create();
    struct Case {
        Player* player;
        bool firstLoad;
        bool stops;
    };
    for (const Case& c :
         {Case{own, true, false}, Case{own, false, true}, Case{other, true, true}, Case{other, false, true}}) {
        Tutorial* a = testsupport::MakePausedTutorial("a");
        Tutorial* b = testsupport::MakePausedTutorial("b");
        a->Begin();
        b->Begin();
        Names ended;
        // This event comes from the tutorials themselves and fires even when the registry stays
        // silent, so it shows both that they ended and in which order.
        auto token = Tutorial::OnGlobalTutorialEnd.Subscribe([&](const std::string& key) { ended.push_back(key); });
        // Drops the two begin lines, leaving only what the load announces.
        lines.clear();
        // Raises the event a load would raise, which lets each pairing of player and first load be
        // tried without loading a profile.
        Extensions::Execute(Player::OnBeforeLoad, c.player, c.firstLoad);
        EXPECT_EQ(a->IsPlaying(), !c.stops);
        EXPECT_EQ(b->IsPlaying(), !c.stops);
        EXPECT_EQ(ended, c.stops ? (Names{"b", "a"}) : Names{});
        EXPECT_TRUE(lines.empty());
        EXPECT_TRUE(Tutorials::executeEvents);
        Tutorial::OnGlobalTutorialEnd.Unsubscribe(token);
        engine::DestroyNow(&a->Owner());
        engine::DestroyNow(&b->Owner());
        // In the row that stops nothing, both tutorials were destroyed while running and would
        // leave null entries for the next row.
        Tutorials::Active.clear();
    }
}

TEST_F(TutorialsTest, AReloadOfTheOwnProfileStopsTheTutorialAndTheSavedCountsReplaceTheRunningOnes) {
    LoadWith("{\"intro\":4}");
    Tutorial* intro = testsupport::MakePausedTutorial("intro");
    intro->Begin();
    // The stored 4 plus the play just begun. The reload below drops that play and brings back 4.
    ASSERT_EQ(Tutorials::PlayCount(intro), 5);
    own->Load(std::nullopt, true);
    Frames(5);
    ASSERT_TRUE(own->Loaded());
    EXPECT_FALSE(intro->IsPlaying());
    // No end line: the stop caused by the reload is not announced by the registry.
    EXPECT_EQ(lines, Names{"begin intro 5"});
    EXPECT_EQ(Tutorials::PlayCount(intro), 4);
}

TEST_F(TutorialsTest, AOnceTutorialStartsAfterALoadOnlyWhileItsSavedCountIsZero) {
    for (const auto& [counts, starts] : std::vector<std::pair<std::string, bool>>{
             {"{\"once\":1}", false}, {"{\"once\":0}", true}, {"{}", true}, {"{\"once\":\"x\"}", true}}) {
        // Made before the load, so that it already exists when the loaded count decides whether it
        // starts.
        Tutorial* once = testsupport::MakePausedTutorial("once", AutoStart::Once);
        LoadWith(counts);
        EXPECT_EQ(once->IsPlaying(), starts) << counts;
        // Both outcomes read 1: a stored 1 with no start, or a stored 0, missing or unreadable
        // count plus the new play.
        EXPECT_EQ(Tutorials::PlayCount(once), 1) << counts << ": the saved play, or the one just begun";
        // LoadWith makes a new own player each round, so the old one, the tutorial and the shared
        // state go first.
        engine::DestroyNow(&own->Owner());
        engine::DestroyNow(&once->Owner());
        ResetShared();
    }
}

TEST_F(TutorialsTest, AStageIsUpdatedOncePerFrameWhileTwoRegistryPartsAreEnabled) {
    LoadWith("{}");
    Player* other = Player::Create();
    ASSERT_TRUE(other->GetComponent<Tutorials>()->IsActiveAndEnabled());
    ASSERT_TRUE(Registry().IsActiveAndEnabled());
    Tutorial* tutorial = testsupport::MakePausedTutorial("updating");
    auto* stage = AddFirstStage<FixtureUpdating>(tutorial, "Updating");
    // The default of 3 would complete the stage on the last of the three frames; 100 keeps it
    // running throughout.
    stage->updates = 100;
    tutorial->Begin();
    int raised = 0;
    Tutorials::OnUpdate.Subscribe([&] { ++raised; });
    Frames(3);
    // Two enabled registries still raise the event once per frame; one raise from each would make
    // 6.
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(stage->updated, 3);
}

// The play count stage judges a running target only by the count its end announces.
class PlayCountConditionTest : public TutorialsTest {
protected:
    // A tutorial whose first stage waits on the target's count and whose second never ends.
    Tutorial* Waiting(Tutorial* target, Rule rule, int16_t count) {
        // Replaces condition, so Waits answers only for the host built last. The fields are set
        // after the stage is linked but before Begin, where a target that is not running is
        // judged.
        Tutorial* host = testsupport::MakePausedTutorial("host");
        condition = AddFirstStage<TutorialConditionPlayCount>(host, "Wait");
        condition->Target = target;
        condition->Type = rule;
        condition->Count = count;
        return host;
    }
    bool Waits(Tutorial* host) { return host->currentStage() == condition; }

    TutorialConditionPlayCount* condition = nullptr;
};

TEST_F(PlayCountConditionTest, TheRulesCompareTheCount) {
    LoadWith("{}");
    // Never begun: CheckCondition is asked directly, with Count fixed at 2 for each rule.
    Waiting(nullptr, Rule::NotPlayed, 2);
    EXPECT_EQ(condition->KindName(), "Conditions/TutorialPlayCount");
    EXPECT_EQ(condition->name(), "TutorialPlayCount");
    EXPECT_EQ(condition->GetCost(), 1);
    struct Case {
        Rule rule;
        Names holdsFor;  // of the counts 0 to 3
    };
    // NotPlayed and Played ignore Count: Played already holds for 1 although Count is 2. MoreThan
    // and LessThan are strict, so 2 itself satisfies neither.
    for (const Case& c :
         {Case{Rule::NotPlayed, {"0"}}, Case{Rule::Played, {"1", "2", "3"}}, Case{Rule::ExactValue, {"2"}},
          Case{Rule::MoreThan, {"3"}}, Case{Rule::LessThan, {"0", "1"}}}) {
        condition->Type = c.rule;
        Names holds;
        for (int32_t n = 0; n <= 3; ++n)
            if (condition->CheckCondition(n)) holds.push_back(std::to_string(n));
        EXPECT_EQ(holds, c.holdsFor) << static_cast<int>(c.rule);
    }
}

TEST_F(PlayCountConditionTest, ATargetThatIsNotRunningIsJudgedAtTheBeginWithoutATargetAsZero) {
    LoadWith("{\"target\":1}");
    Tutorial* target = testsupport::MakePausedTutorial("target");
    Tutorial* host = Waiting(target, Rule::Played, 0);
    host->Begin();
    // The loaded count of 1 satisfies Played, so the host passes this stage inside its own Begin.
    EXPECT_FALSE(Waits(host));
    host->Stop();
    // Without a target the count is taken as 0, which NotPlayed accepts at once.
    Tutorial* orphan = Waiting(nullptr, Rule::NotPlayed, 0);
    orphan->Begin();
    EXPECT_FALSE(Waits(orphan));
}

TEST_F(PlayCountConditionTest, MoreThanOneWaitsUntilATargetPlayedOnceEndsWithTwo) {
    LoadWith("{\"target\":1}");
    Tutorial* target = testsupport::MakePausedTutorial("target");
    Tutorial* host = Waiting(target, Rule::MoreThan, 1);
    host->Begin();
    // The stored count is 1, and 1 is not more than 1.
    EXPECT_TRUE(Waits(host));
    target->Begin();
    // The begin has already raised the count to 2, which would satisfy the rule, but the stage
    // waits for the end to announce it.
    EXPECT_TRUE(Waits(host)) << "a running target's count is not judged";
    target->Stop();
    EXPECT_FALSE(Waits(host));
    EXPECT_TRUE(host->IsPlaying());
}

TEST_F(PlayCountConditionTest, ARunningTargetIsWaitedForEvenWhenTheRuleAlreadyHolds) {
    LoadWith("{}");
    Tutorial* target = testsupport::MakePausedTutorial("target");
    Tutorial* other = testsupport::MakePausedTutorial("other");
    // Beginning the target makes its count 1, so Played already holds when the host starts; the
    // stage waits nevertheless, because the target is running.
    target->Begin();
    Tutorial* host = Waiting(target, Rule::Played, 0);
    host->Begin();
    EXPECT_TRUE(Waits(host));
    other->Begin();
    other->Stop();
    EXPECT_TRUE(Waits(host)) << "another tutorial's end is not the target's";
    target->Stop();
    EXPECT_FALSE(Waits(host));
}

TEST_F(PlayCountConditionTest, AStageGoneWhileItWaitsIsNoLongerAsked) {
    LoadWith("{}");
    Tutorial* target = testsupport::MakePausedTutorial("target");
    target->Begin();
    Tutorial* host = Waiting(target, Rule::Played, 0);
    host->Begin();
    // One listener from SetUp and one from the waiting stage.
    ASSERT_EQ(Tutorials::OnEnd.Count(), 2u);
    engine::DestroyNow(&host->Owner());
    EXPECT_EQ(Tutorials::OnEnd.Count(), 1u) << "only the test's own listener is left";
    // If the destroyed stage were still subscribed, this end would call into it. The host has no
    // end line, as it was destroyed without a stop.
    target->Stop();
    EXPECT_EQ(lines, (Names{"begin target 1", "begin host 1", "end target 1"}));
}

}  // namespace
