#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "scripting/tasks/QuestInfo.h"

// A task quest authored in full inside its template, offered from a level on and after other quests. Its own
// saved form names it and its state only: the tasks and rewards stay as authored.
class PremadeQuest : public QuestInfo {
public:
    uint8_t Level = 1;
    // Premade quest ids of the same template that must be complete first.
    std::vector<int32_t> PreviousQuests;
    // Quest definitions whose quests must be running or complete first.
    std::vector<int32_t> RequiredQuests;

    // A member-wise copy that shares the two lists.
    std::shared_ptr<PremadeQuest> Clone() const { return std::make_shared<PremadeQuest>(*this); }

    // "id" always, "ow" when owned, "st" always.
    JsonObjectPtr Serialize() override;
    // "id" and "ow" as 16-bit (default -1), "st" (default Active).
    void Deserialize(const JsonObjectPtr& data) override;
    // "Quest #<id>: <name> x <count>, ..."
    std::string ToString() const;

    static void Describe(engine::ClassBuilder<PremadeQuest>& c) {
        c.Field("ID", &PremadeQuest::ID)
            .Field("OwnerID", &PremadeQuest::OwnerID)
            .Field("IsSkipable", &PremadeQuest::IsSkipable)
            .Field("State", &PremadeQuest::State)
            .Field("Tasks", &PremadeQuest::Tasks)
            .Field("Rewards", &PremadeQuest::Rewards)
            .Field("Level", &PremadeQuest::Level)
            .Field("PreviousQuests", &PremadeQuest::PreviousQuests)
            .Field("RequiredQuests", &PremadeQuest::RequiredQuests);
    }
};
