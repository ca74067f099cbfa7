/*
 * Times a production against the game clock. The end is kept as an absolute second and compared
 * with Clocks::time on each call, so no counter has to be updated.
 */
#include "entities/components/EntityJob.h"

#include <algorithm>

#include "foundation/Clocks.h"
#include "foundation/JSONHelper.h"
#include "player/ItemCraftData.h"

// Length is fixed at this moment: made at second 1000 with the end at 1090, it stays 90, while
// Timer() gives 30 at second 1060.
EntityJob::EntityJob(int64_t endingTime_)
    : endingTime(endingTime_), Length(static_cast<int32_t>(endingTime_ - Clocks::time)) {}

EntityJob::EntityJob(const ItemCraftData& recipe, int64_t endingTime_) : EntityJob(endingTime_) {
    ID(recipe.Item.id());
    Count = recipe.Item.Count();
}

EntityJob::EntityJob(int32_t itemId, double count, int64_t endingTime_) : EntityJob(endingTime_) {
    ID(itemId);
    Count = count;
}

EntityJob::EntityJob(const JsonObjectPtr& data) {
    Deserialize(data);
}

int64_t EntityJob::Timer() const {
    return std::max<int64_t>(0, endingTime - Clocks::time);
}

bool EntityJob::CheckJobDone() const {
    // The ending second itself counts as done, the same second at which Timer() reaches 0.
    return Clocks::time >= endingTime;
}

JsonObjectPtr EntityJob::Serialize() {
    JsonObjectPtr json = EntityProduction::Serialize();
    json->Set("t", endingTime);
    json->Set("l", Length);
    return json;
}

void EntityJob::Deserialize(const JsonObjectPtr& data) {
    EntityProduction::Deserialize(data);
    const int64_t now = Clocks::time;
    endingTime = JSONHelper::Get<int64_t>(data, "t", now);
    Length = JSONHelper::Get<int32_t>(data, "l", -1);
}
