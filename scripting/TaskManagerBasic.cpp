#include "scripting/TaskManagerBasic.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "scripting/QuestInfo.h"
#include "scripting/TaskData.h"

REGISTER_CLASS(TaskManagerBasic, PlayerStoredOptional)

int64_t TaskManagerBasic::CombinedId(const QuestInfo& quest) {
    const TaskData* generator = quest.Generator.Get();
    const int64_t generatorId = generator ? generator->id : -1;
    return generatorId * (int64_t{1} << 32) + quest.Premade;
}

std::shared_ptr<QuestInfo> TaskManagerBasic::AddQuest(TaskData* generator, std::span<const Expression::Arg> args) {
    if (!generator) {
        engine::Log::Error("TaskData is null! Can't genereate a quest.", this);
        return nullptr;
    }
    std::shared_ptr<QuestInfo> quest;
    for (int32_t index = 0; !quest && static_cast<size_t>(index) < generator->Premades.size(); ++index) {
        std::shared_ptr<QuestInfo> premade = generator->MakePremade(index);
        if (!usedPremades.contains(CombinedId(*premade))) quest = std::move(premade);
    }
    if (!quest) quest = generator->Generate(args);
    activeQuests.push_back(quest);
    return quest;
}

bool TaskManagerBasic::QuestComplete(QuestInfo* quest, bool silent) {
    if (!quest) return false;
    if (quest->IsPremade()) usedPremades.insert(CombinedId(*quest));
    quest->State = QuestInfo::QuestState::Complete;
    // The running list may hold the only owner; the quest must outlive the event.
    std::shared_ptr<QuestInfo> keep;
    std::erase_if(activeQuests, [&](const std::shared_ptr<QuestInfo>& q) {
        if (q.get() != quest) return false;
        keep = q;
        return true;
    });
    if (!silent) Extensions::Execute(OnQuestComplete, quest);
    return true;
}
