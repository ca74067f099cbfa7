/*
 * Extends the item's saved form and text with the reward's visibility. Both directions let the
 * item do its part first and then handle "v" in the same object.
 */
#include "scripting/tasks/QuestReward.h"

#include "foundation/AnyValue.h"
#include "foundation/JSONHelper.h"

JsonObjectPtr QuestReward::Serialize() {
    JsonObjectPtr json = ::Item::Serialize();
    json->Set("v", AnyValue(Visibility));
    return json;
}

void QuestReward::Deserialize(const JsonObjectPtr& data) {
    ::Item::Deserialize(data);
    Visibility = JSONHelper::Get<QuestRewardVisibility>(data, "v", QuestRewardVisibility::None);
}

std::string QuestReward::ToString() const {
    return ::Item::ToString() + ", " + EnumInfo::Of<QuestRewardVisibility>().Format(static_cast<int64_t>(Visibility));
}
