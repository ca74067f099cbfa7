#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Expression.h"
#include "player/KeepsJson.h"
#include "player/PlayerItems.h"
#include "player/PlayerStoredOptional.h"

class QuestInfo;
class TaskData;

// The task quests of a player. A profile may lack them, so they are not forced onto it. Until the task
// quests have their own record it keeps its saved JSON as it was read: the quests it adds and completes live for
// the run only, and it requests no items. Only its kinds (Tasks) are stored parts.
class TaskManagerBasic : public KeepsJson<PlayerStoredOptional>, public PlayerItems::IItemRequester {
public:
    // The running quests, oldest first.
    std::vector<std::shared_ptr<QuestInfo>> activeQuests;
    // The premade quests handed out and completed, by complex id.
    std::set<int64_t> usedPremades;
    // A quest completed without the silent flag.
    Callback<void(QuestInfo*)> OnQuestComplete;

    double GetItemRequested(int32_t /*id*/) override { return 0.0; }

    // The generator's first premade quest not used yet, else a generated one; it joins the running quests.
    // None, with an error line, without a generator.
    virtual std::shared_ptr<QuestInfo> AddQuest(TaskData* generator, std::span<const Expression::Arg> args);
    // A premade quest is marked used, the quest is complete and leaves the running ones, and OnQuestComplete is
    // raised unless silent. False for none.
    virtual bool QuestComplete(QuestInfo* quest, bool silent);

    // The key of a premade quest in usedPremades.
    static int64_t CombinedId(const QuestInfo& quest);

    static void Describe(engine::ClassBuilder<TaskManagerBasic>& c) { c.Abstract(); }
};
