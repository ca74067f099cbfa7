/*
 * Tracks a player's quests in a story list and a special list, each with its running and completed
 * quests. QuestBegin enters a quest as running, then either runs a stepless script to completion
 * within the call or plays a copy of a script with steps, which completes later through its stop
 * event. Both routes end in RecordComplete followed by OnQuestComplete, so listeners already find
 * the quest complete. The queries read both lists, except IsPlaying, which looks at the playing
 * copies in activeQuests.
 */
#include "scripting/CBQuestManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "scripting/quests/QuestActionsOrder.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/stages/TutorialActionUIOpen.h"

REGISTER_CLASS(CBQuestManager, PlayerStored)

namespace {

// The null check comes first because a null quest would otherwise match an empty reference in the
// list.
bool Holds(const std::vector<engine::Ref<QuestData>>& quests, const QuestData* quest) {
    return quest && std::any_of(quests.begin(), quests.end(), [quest](const auto& q) { return q.Get() == quest; });
}

}  // namespace

void CBQuestManager::Describe(engine::ClassBuilder<CBQuestManager>& c) {
    DescribeNames(c);
    c.Field("QuestsStory", &CBQuestManager::QuestsStory).Field("QuestsSpecial", &CBQuestManager::QuestsSpecial);
}

bool CBQuestManager::QuestList::Contains(const QuestData* quest) const {
    return Holds(quests, quest);
}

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

// An empty list passes before the player is looked up, so it is true even with no current player;
// any other list then fails.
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

// Matches by the copy's OwnerQuest, so a quest run by RunOrder or one without a script is not
// playing here, though it may be in a running list.
bool CBQuestManager::IsPlaying(const QuestData* quest) const {
    return quest && std::any_of(activeQuests.begin(), activeQuests.end(),
                                [quest](const auto& copy) { return copy && copy->OwnerQuest.Get() == quest; });
}

bool CBQuestManager::QuestBegin(QuestData* quest) {
    if (!quest) return false;
    QuestList* list = QuestsStory.Contains(quest) ? &QuestsStory : &QuestsSpecial;
    if (!list) {
        engine::Log::Error("Couldn't find QuestList for " + quest->Name(), this);
        return false;
    }
    if (list->GetActive(quest)) return false;
    // Entered before any event is raised, so a listener that begins the same quest again gets
    // false instead of a second run.
    list->running.emplace_back(quest);
    if (QuestActionsOrder* order = quest->order.Get()) {
        if (order->Acts.empty()) {
            RunOrder(*list, *quest, *order);
        } else {
            PlayCopy(*list, *quest, *order);
        }
        return true;
    }
    // A quest without a script has no order to carry.
    Extensions::Execute(OnQuestBegin, nullptr, true);
    return true;
}

void CBQuestManager::RunOrder(QuestList& list, QuestData& quest, QuestActionsOrder& order) {
    // The copy lives only while its window steps run, so the next run of the quest begins afresh.
    engine::Object* copy = engine::Object::Instantiate(order.Owner());
    copy->SetActive(true);
    auto* running = copy->GetComponent<QuestActionsOrder>();
    Extensions::Execute(OnQuestBegin, running, true);
    for (TutorialActionUIOpen* step : copy->GetComponentsInChildren<TutorialActionUIOpen>(true))
        step->OpenWindow();
    // Recorded before the event and with the copy still alive, since listeners receive a pointer
    // to it; that pointer must not be kept, as the copy is destroyed right after.
    RecordComplete(list, quest);
    Extensions::Execute(OnQuestComplete, running);
    engine::DestroyNow(copy);
}

void CBQuestManager::PlayCopy(QuestList& list, QuestData& quest, QuestActionsOrder& order) {
    QuestActionsOrder* copy = order.Instantiate();
    if (!copy) return;
    // An owner the script already carries is kept; only an empty one is filled in.
    if (!copy->OwnerQuest) copy->OwnerQuest = &quest;
    // Active before it begins, so that its objectives have bound themselves to the quest.
    copy->Owner().SetParent(&Owner(), false);
    copy->Owner().SetActive(true);
    activeQuests.emplace_back(copy);
    engine::Ref<CBQuestManager> self(this);
    engine::Ref<QuestActionsOrder> running(copy);
    engine::Ref<QuestData> played(&quest);
    QuestList* owner = &list;
    // The list pointer points into the manager, so it is used only after the reference to the
    // manager proves alive. Subscribing before Begin also catches a copy that stops during Begin.
    copy->OnStopEvent.Subscribe([self, running, played, owner] {
        if (self && running && played) self->CopyStopped(*owner, *played, *running);
    });
    Extensions::Execute(OnQuestBegin, copy, true);
    copy->Begin();
}

void CBQuestManager::CopyStopped(QuestList& list, QuestData& quest, QuestActionsOrder& copy) {
    // Also drops references whose copy is already gone. This precedes the event, so listeners no
    // longer find this copy among the active ones.
    std::erase_if(activeQuests, [&copy](const engine::Ref<QuestActionsOrder>& c) { return !c || c.Get() == &copy; });
    RecordComplete(list, quest);
    Extensions::Execute(OnQuestComplete, &copy);
    engine::Destroy(&copy.Owner());
}

void CBQuestManager::RecordComplete(QuestList& list, QuestData& quest) {
    std::erase_if(list.running, [&quest](const engine::Ref<QuestData>& q) { return q.Get() == &quest; });
    // A replayed quest is already in completed, so finishing it twice still leaves one entry.
    if (!list.IsComplete(&quest)) list.completed.emplace_back(&quest);
}

// Marks the state as loaded only after the base has taken the data; the running and completed
// lists are not filled here.
void CBQuestManager::Deserialize(const JsonObjectPtr& data) {
    KeepsJson<PlayerStored>::Deserialize(data);
    loaded_ = true;
}
