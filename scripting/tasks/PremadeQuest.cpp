/*
 * Writes and reads the short saved form of a premade quest and formats its text. Neither direction
 * touches Tasks or Rewards, so loading a save leaves the lists shared with clones alone.
 */
#include "scripting/tasks/PremadeQuest.h"

#include "foundation/AnyValue.h"
#include "foundation/InvariantNumber.h"
#include "foundation/JSONHelper.h"

JsonObjectPtr PremadeQuest::Serialize() {
    auto json = std::make_shared<JsonObject>();
    json->Set("id", AnyValue(ID));
    if (OwnerID >= 0) json->Set("ow", AnyValue(OwnerID));
    json->Set("st", AnyValue(State));
    return json;
}

void PremadeQuest::Deserialize(const JsonObjectPtr& data) {
    ID = JSONHelper::Get<int16_t>(data, "id", -1);
    OwnerID = JSONHelper::Get<int16_t>(data, "ow", -1);
    State = JSONHelper::Get<QuestState>(data, "st", QuestState::Active);
}

// A quest 3 with two tasks reads "Quest #3: Wood x 5, Stone x 2".
std::string PremadeQuest::ToString() const {
    std::string text = "Quest #" + InvariantNumber::Format(ID) + ": ";
    for (size_t i = 0; i < Tasks->size(); ++i) {
        if (i > 0) text += ", ";
        text += (*Tasks)[i].Name() + " x " + InvariantNumber::Format((*Tasks)[i].Count());
    }
    return text;
}
