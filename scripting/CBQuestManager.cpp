#include "scripting/CBQuestManager.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "player/Player.h"
#include "scripting/QuestDatabase.h"

REGISTER_CLASS(CBQuestManager, PlayerStored)

namespace {

bool Holds(const std::vector<engine::Ref<QuestData>>& quests, const QuestData* quest) {
    return quest && std::any_of(quests.begin(), quests.end(), [quest](const auto& q) { return q.Get() == quest; });
}

}  // namespace

bool CBQuestManager::QuestList::IsComplete(const QuestData* quest) const {
    return Holds(completed, quest);
}

const QuestData* CBQuestManager::QuestList::GetActive(const QuestData* quest) const {
    return Holds(running, quest) ? quest : nullptr;
}

bool CBQuestManager::IsComplete(const QuestData* quest) const {
    if (!quest) return false;
    for (const QuestList* list : AllQuests()) {
        if (list->IsComplete(quest)) return true;
    }
    return false;
}

bool CBQuestManager::IsComplete(int32_t questId) const {
    const QuestDatabase* quests = QuestDatabase::Instance();
    return quests && IsComplete((*quests)[questId]);
}

bool CBQuestManager::CompletedByCurrent(const std::vector<int32_t>& questIds) {
    if (questIds.empty()) return true;
    const ::Player* player = ::Player::Current();
    const CBQuestManager* quests = player ? player->Quests.Get() : nullptr;
    return quests &&
           std::all_of(questIds.begin(), questIds.end(), [quests](int32_t quest) { return quests->IsComplete(quest); });
}

bool CBQuestManager::IsPlayingOrComplete(const QuestData* quest) const {
    if (!quest) return false;
    for (const QuestList* list : AllQuests()) {
        if (list->GetActive(quest) || list->IsComplete(quest)) return true;
    }
    return false;
}

void CBQuestManager::Deserialize(const JsonObjectPtr& data) {
    KeepsJson<PlayerStored>::Deserialize(data);
    loaded_ = true;
}
