/*
 * Checks a quest's record: its packed id, its JSON form, its clone, its readiness, its owner and
 * the exchange of tasks for rewards. Example and Read supply most of the form tests with a filled
 * quest and a quest parsed from text. The form leaves out fields at their defaults, and reading
 * fills them in again, so several tests go through both directions. A premade quest writes a
 * shorter form, since its tasks and rewards stay with the authored data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskFixture.h"
#include "foundation/Clocks.h"
#include "scripting/tasks/PremadeQuest.h"
#include "scripting/tasks/_QuestHelper.h"

namespace {

class QuestInfoTest : public TaskFixture {
protected:
    // No id is set, so it stays -1 and the written form has no "id" key.
    static QuestInfo Example() {
        QuestInfo quest;
        quest.OwnerID = 3;
        quest.State = QuestState::Active;
        quest.Tasks->emplace_back(12, 4.0);
        quest.Rewards->emplace_back(1, 150.0, QuestRewardVisibility::Normal);
        return quest;
    }
    static QuestInfo Read(const std::string& text) {
        QuestInfo quest;
        quest.Deserialize(JsonObject::FromJson(text));
        return quest;
    }
};

// The upper sixteen bits hold the owner plus one and the lower sixteen the quest's id: owner 3 and
// id 2 give 4 * 65536 + 2. Owner -1 thus leaves the upper half zero. An id of -1 does not survive
// the trip: with owner -1 the whole number is -1, which reads back as owner -2 and id 65535.
TEST_F(QuestInfoTest, TheComplexIdPacksTheOwnerAboveTheQuest) {
    struct Case {
        int16_t id;
        int32_t owner;
        int32_t complex;
        int32_t ownerBack;
        uint16_t idBack;
    };
    for (const Case& c : {Case{0, 0, 65536, 0, 0}, Case{5, 0, 65541, 0, 5}, Case{7, -1, 7, -1, 7},
                          Case{-1, -1, -1, -2, 0xFFFF}, Case{2, 3, 4 * 65536 + 2, 3, 2}}) {
        QuestInfo quest;
        quest.ID = c.id;
        quest.OwnerID = c.owner;
        EXPECT_EQ(quest.ComplexID(), c.complex) << c.id << " of " << c.owner;
        EXPECT_EQ(QuestInfo::MakeComplexID(c.id, c.owner), c.complex);
        EXPECT_EQ(QuestInfo::GetOwnerID(c.complex), c.ownerBack);
        EXPECT_EQ(QuestInfo::GetQuestID(c.complex), c.idBack);
    }
}

TEST_F(QuestInfoTest, TheFormIsWrittenKeyByKeyInItsOrder) {
    EXPECT_EQ(Example().Serialize()->ToJson(),
              R"({"ow":3,"st":"Active","task":[{"n":12,"c":4}],"rew":[{"n":1,"c":150,"v":"Normal"}]})");
    QuestInfo full = Example();
    full.ID = 5;
    // The time is written because it lies in the future.
    full.time(Clocks::time + 60);
    EXPECT_EQ(full.Serialize()->ToJson(), R"({"id":5,"ow":3,"st":"Active","tm":)" + std::to_string(Clocks::time + 60) +
                                              R"(,"task":[{"n":12,"c":4}],"rew":[{"n":1,"c":150,"v":"Normal"}]})");
    // Id, owner, state and time are left out at their defaults, but both lists are written even
    // when empty.
    EXPECT_EQ(QuestInfo().Serialize()->ToJson(), R"({"task":[],"rew":[]})");
}

TEST_F(QuestInfoTest, ReadingBackKeepsWhatWasWrittenAndDefaultsTheRest) {
    // A generated quest has no id, and a time that is not in the future is not written.
    QuestInfo generated = Example();
    generated.time(Clocks::time);
    QuestInfo back = Read(generated.Serialize()->ToJson());
    EXPECT_EQ(back.ID, -1);
    EXPECT_EQ(back.time(), -1);
    EXPECT_EQ(back.OwnerID, 3);
    EXPECT_EQ(back.State, QuestState::Active);
    EXPECT_EQ(back.Rewards->at(0).Visibility, QuestRewardVisibility::Normal);
    EXPECT_EQ(back.Serialize()->ToJson(), Example().Serialize()->ToJson());

    // Names or numbers; a name that is no member gives the default.
    const QuestInfo numbers = Read(R"({"st": 3, "task": [{"n": 5}], "rew": [{"n": 0, "c": 2, "v": 2}]})");
    EXPECT_EQ(numbers.State, QuestState::Complete);
    EXPECT_EQ(numbers.Tasks->at(0).Count(), 0.0);
    EXPECT_EQ(numbers.Rewards->at(0).Visibility, QuestRewardVisibility::Hidden);
    // The defaults differ: an unknown state becomes Active, an unknown visibility None.
    const QuestInfo odd = Read(R"({"st": "Lost", "rew": [{"n": 0, "c": 2, "v": "Shown"}]})");
    EXPECT_EQ(odd.State, QuestState::Active);
    EXPECT_EQ(odd.OwnerID, -1);
    EXPECT_EQ(odd.Rewards->at(0).Visibility, QuestRewardVisibility::None);
}

TEST_F(QuestInfoTest, AFormWithoutTasksKeepsTheTasksThereAre) {
    QuestInfo quest = Example();
    // An absent "task" key leaves the list alone, while a "rew" key with an empty list clears the
    // rewards.
    quest.Deserialize(JsonObject::FromJson(R"({"ow": 4, "rew": []})"));
    EXPECT_EQ(Text(*quest.Tasks), "NULL (12) 4");
    EXPECT_TRUE(quest.Rewards->empty());
    EXPECT_EQ(quest.OwnerID, 4);
}

TEST_F(QuestInfoTest, ACloneSharesTheListsAndTheTextListsBoth) {
    const QuestInfo quest = Example();
    const std::shared_ptr<QuestInfo> clone = quest.Clone();
    // Both quests point to the same list objects, so a task added through one shows in the other,
    // while plain fields such as OwnerID are copied.
    EXPECT_EQ(clone->Tasks, quest.Tasks);
    EXPECT_EQ(clone->Rewards, quest.Rewards);
    EXPECT_EQ(clone->OwnerID, 3);
    QuestInfo named;
    named.Tasks->emplace_back(kApple, 2.0);
    named.Rewards->emplace_back(kCoin, 5.0, QuestRewardVisibility::Mystery);
    EXPECT_EQ(named.ToString(), "Tasks: \nseed_apple x2\nReward: \ncoin x5, Mystery\n");
}

TEST_F(QuestInfoTest, ReadyWhenThePlayerHoldsEveryTaskOrOnceComplete) {
    // Three apples fall short of the four asked for and a fourth makes the quest ready. One is
    // then taken away, so the last Ready can come only from the Complete state.
    own->Items->AddItem(kApple, 3.0);
    QuestInfo quest;
    quest.Tasks->emplace_back(kApple, 4.0);
    EXPECT_FALSE(quest.Ready());
    own->Items->AddItem(kApple, 1.0);
    EXPECT_TRUE(quest.Ready());
    own->Items->RemoveItem(kApple, 1.0);
    quest.State = QuestState::Complete;
    EXPECT_TRUE(quest.IsComplete());
    EXPECT_TRUE(quest.Ready());
    EXPECT_TRUE(QuestInfo().Ready()) << "nothing to hand over";
}

TEST_F(QuestInfoTest, TheOwnerIsTheTemplateOfThatId) {
    QuestInfo quest;
    quest.OwnerID = 2;
    ASSERT_NE(quest.Owner(), nullptr);
    EXPECT_EQ(quest.Owner()->engine::DataObject::Name(), "lootbox_free_contents");
    // No template has this id, so the lookup gives null.
    quest.OwnerID = 40;
    EXPECT_EQ(quest.Owner(), nullptr);
    // Setting the owner stores only its id, 1 for the first template; null stores -1.
    quest.Owner(TaskDatabase::instance()->First());
    EXPECT_EQ(quest.OwnerID, 1);
    quest.Owner(nullptr);
    EXPECT_EQ(quest.OwnerID, -1);
}

TEST_F(QuestInfoTest, APremadeQuestsOwnFormNamesItAndItsStateOnly) {
    TaskData* order = (*TaskDatabase::instance())[3];
    ASSERT_NE(order, nullptr);
    PremadeQuest& first = order->PremadeQuests[0];
    const std::string authored = Text(*first.Tasks);
    ASSERT_EQ(authored, "seed_apple 3");
    // A copy by value, so changing its state leaves the authored quest in the database alone,
    // though both still share the task list.
    PremadeQuest premade = *first.Clone();
    EXPECT_EQ(premade.Tasks, first.Tasks);
    premade.State = QuestState::Complete;
    EXPECT_EQ(premade.Serialize()->ToJson(), R"({"id":0,"ow":3,"st":"Complete"})");

    PremadeQuest read = premade;
    // Changed first, so that Complete below can come only from the form.
    read.State = QuestState::None;
    read.Deserialize(JsonObject::FromJson(premade.Serialize()->ToJson()));
    EXPECT_EQ(read.ID, 0);
    EXPECT_EQ(read.OwnerID, 3);
    EXPECT_EQ(read.State, QuestState::Complete);
    EXPECT_EQ(Text(*read.Tasks), authored) << "the tasks stay as authored";
    // Absent keys reset id, owner and state to their defaults; they do not keep the values read
    // before.
    read.Deserialize(JsonObject::FromJson("{}"));
    EXPECT_EQ(read.ID, -1);
    EXPECT_EQ(read.OwnerID, -1);
    EXPECT_EQ(read.State, QuestState::Active);
    PremadeQuest orphan;
    // Unlike the plain form, this one writes the id even when it is -1 and the state even when it
    // is None; an owner of -1 is still left out.
    EXPECT_EQ(orphan.Serialize()->ToJson(), R"({"id":-1,"st":"None"})");
}

TEST_F(QuestInfoTest, TheHelperTradesTheTasksForTheRewards) {
    own->Items->AddItem(kApple, 5.0);
    QuestInfo quest;
    quest.Tasks->emplace_back(kApple, 4.0);
    quest.Rewards->emplace_back(kCoin, 30.0, QuestRewardVisibility::Normal);
    const std::vector<Item*> tasks = _QuestHelper::ToItems(*quest.Tasks);
    ASSERT_EQ(tasks.size(), 1u);
    // The items are pointers to the quest's own entries, not copies, so they are good only as long
    // as those entries are.
    EXPECT_EQ(tasks[0], &quest.Tasks->front());
    int paid = 0, rejected = 0;
    // The first callback counts a successful exchange and the last a rejected one. Of five apples
    // four are handed over, which leaves 1, and the 30 coins are added.
    _QuestHelper::TryExchangeItems(
        quest, [&] { ++paid; }, nullptr, nullptr, PlayerItems::ProcessMethod::Reject, [&] { ++rejected; });
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(Count(kApple), 1.0);
    EXPECT_EQ(Count(kCoin), 30.0);
}

}  // namespace
