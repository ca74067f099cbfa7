/*
 * Hands out task quests and retires them. AddQuest prefers a premade whose key is not in
 * usedPremades and otherwise generates one; QuestComplete enters that key, so the two must build
 * it alike.
 */
#include "scripting/TaskManagerBasic.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "scripting/tasks/QuestInfo.h"
#include "scripting/tasks/TaskData.h"

REGISTER_CLASS(TaskManagerBasic, PlayerStoredOptional)

int64_t TaskManagerBasic::CombinedId(const QuestInfo& quest) {
    return quest.ComplexID();
}

std::shared_ptr<QuestInfo> TaskManagerBasic::AddQuest(TaskData* generator, std::span<const Expression::Arg> args) {
    if (!generator) {
        engine::Log::Error("TaskData is null! Can't genereate a quest.", this);
        return nullptr;
    }
    std::shared_ptr<QuestInfo> quest;
    for (const PremadeQuest& premade : generator->PremadeQuests) {
        // This key must equal the one CombinedId gives at completion, or a completed premade would
        // be handed out again.
        if (usedPremades.contains(QuestInfo::MakeComplexID(premade.ID, generator->id))) continue;
        quest = premade.Clone();
        quest->OwnerID = generator->id;
        quest->State = QuestState::Active;
        break;
    }
    if (!quest) {
        // Generate takes a pointer to a list, so the span is copied into one that lives for this
        // call.
        const Expression::ArgList custom(args.begin(), args.end());
        quest = generator->Generate(&custom);
    }
    activeQuests.push_back(quest);
    return quest;
}

bool TaskManagerBasic::QuestComplete(QuestInfo* quest, bool silent) {
    if (!quest) return false;
    // A negative ID is not entered in usedPremades.
    if (quest->ID >= 0) usedPremades.insert(CombinedId(*quest));
    quest->State = QuestState::Complete;
    // The running list may hold the only owner; the quest must outlive the event.
    std::shared_ptr<QuestInfo> keep;
    std::erase_if(activeQuests, [&](const std::shared_ptr<QuestInfo>& q) {
        if (q.get() != quest) return false;
        keep = q;
        return true;
    });
    // Marking and removal are done by now, so a listener may call AddQuest without disturbing the
    // erase.
    if (!silent) Extensions::Execute(OnQuestComplete, quest);
    return true;
}
