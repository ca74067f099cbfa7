/*
 * Saves, loads and describes a task quest, and tells whether it can be handed in. Deserialize
 * reads the plain values and leaves the two lists to DeserializeLists, which swaps in new lists
 * instead of editing the ones a clone may share. The owner is stored as an id and looked up in the
 * task database at each request.
 */
#include "scripting/tasks/QuestInfo.h"

#include "foundation/AnyValue.h"
#include "foundation/Clocks.h"
#include "foundation/Extensions.h"
#include "foundation/ISerializeableHelpers.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "scripting/tasks/TaskData.h"
#include "scripting/tasks/TaskDatabase.h"

// Owner 4 and id 7 give 5 * 65536 + 7 = 327687, from which GetOwnerID and GetQuestID take 4 and 7
// again.
int32_t QuestInfo::MakeComplexID(int16_t id, int32_t owner) {
    // Unsigned, so that the shift of a high owner is defined; the id's sign fills the high half.
    const uint32_t high = static_cast<uint32_t>(owner + 1) << 16;
    const auto low = static_cast<uint32_t>(static_cast<int32_t>(id));
    return static_cast<int32_t>(high | low);
}

TaskData* QuestInfo::Owner() const {
    TaskDatabase* database = TaskDatabase::instance();
    return database && OwnerID >= 0 ? (*database)[OwnerID] : nullptr;
}

void QuestInfo::Owner(const TaskData* owner) {
    OwnerID = owner ? owner->id : -1;
}

bool QuestInfo::Ready() const {
    if (State == QuestState::Complete) return true;
    // A quest that asks for nothing is ready even without a player; one with tasks is not.
    if (Tasks->empty()) return true;
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    if (!items) return false;
    for (const QuestTask& task : *Tasks)
        if (!items->CanRemoveItem(&task)) return false;
    return true;
}

JsonObjectPtr QuestInfo::Serialize() {
    auto json = std::make_shared<JsonObject>();
    if (ID >= 0) json->Set("id", AnyValue(ID));
    if (OwnerID >= 0) json->Set("ow", AnyValue(OwnerID));
    if (State != QuestState::None) json->Set("st", AnyValue(State));
    // A time already reached is not written, so it loads as -1.
    if (_time > Clocks::time) json->Set("tm", AnyValue(_time));
    json->Set("task", AnyValue(ISerializeableHelpers::Serialize(*Tasks)));
    json->Set("rew", AnyValue(ISerializeableHelpers::Serialize(*Rewards)));
    return json;
}

void QuestInfo::Deserialize(const JsonObjectPtr& data) {
    ID = JSONHelper::Get<int16_t>(data, "id", -1);
    OwnerID = JSONHelper::Get<int32_t>(data, "ow", -1);
    State = JSONHelper::Get<QuestState>(data, "st", QuestState::Active);
    _time = JSONHelper::Get<int64_t>(data, "tm", -1);
    DeserializeLists(data);
}

namespace {

template <class Record>
void ReadList(const JsonObjectPtr& data, const char* key, std::shared_ptr<std::vector<Record>>& list) {
    // A missing key keeps the present list, while a key whose value is no array replaces it with
    // an empty one.
    if (!data || !data->ContainsKey(key)) return;
    auto read = std::make_shared<std::vector<Record>>();
    if (const JsonArrayPtr array = JSONHelper::Get<JsonArrayPtr>(data, key, nullptr)) {
        read->reserve(array->Count());
        for (const AnyValue& element : *array)
            read->emplace_back(Extensions::Cast<JsonObjectPtr>(element, nullptr));
    }
    list = std::move(read);
}

}  // namespace

void QuestInfo::DeserializeLists(const JsonObjectPtr& data) {
    ReadList(data, "task", Tasks);
    ReadList(data, "rew", Rewards);
}

std::string QuestInfo::ToString() const {
    std::string text = "Tasks: \n";
    for (const QuestTask& task : *Tasks)
        text += task.ToString() + "\n";
    text += "Reward: \n";
    for (const QuestReward& reward : *Rewards)
        text += reward.ToString() + "\n";
    return text;
}
