/*
 * Puts quests straight into the story list's running or completed state and raises the manager's
 * events, without playing any script. Both events carry a null order, so listeners must accept
 * one.
 */
#include "scripting/QuestTestHelper.h"

#include <algorithm>

#include "foundation/Extensions.h"
#include "scripting/CBQuestManager.h"

namespace {

using QuestRefs = std::vector<engine::Ref<QuestData>>;

void Insert(QuestRefs& list, QuestData* quest) {
    if (std::none_of(list.begin(), list.end(), [quest](const auto& q) { return q.Get() == quest; }))
        list.emplace_back(quest);
}

}  // namespace

// With a null quest the lists stay untouched but the event is still raised.
void QuestTestHelper::Begin(CBQuestManager& quests, QuestData* quest, bool isNew) {
    if (quest) Insert(quests.QuestsStory.running, quest);
    Extensions::Execute(CBQuestManager::OnQuestBegin, nullptr, isNew);
}

void QuestTestHelper::Complete(CBQuestManager& quests, QuestData* quest) {
    if (quest) {
        QuestRefs& running = quests.QuestsStory.running;
        // Moved from running to completed before the event, so listeners see the final state.
        std::erase_if(running, [quest](const auto& q) { return q.Get() == quest; });
        Insert(quests.QuestsStory.completed, quest);
    }
    Extensions::Execute(CBQuestManager::OnQuestComplete, nullptr);
}
