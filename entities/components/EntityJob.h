#pragma once

#include <cstdint>

#include "entities/components/EntityProduction.h"

// A queued production that is done at a second of the game clock. Saved as a production with "t" (the end) and
// "l" (the length); a job read without "t" is due at once.
class EntityJob : public EntityProduction {
public:
    int64_t endingTime = 0;
    // Seconds from its making to its end; -1 for a saved job that has none.
    int32_t Length = -1;

    // A timer: no item.
    explicit EntityJob(int64_t endingTime_);
    EntityJob(const ItemCraftData& recipe, int64_t endingTime_);
    EntityJob(int32_t itemId, double count, int64_t endingTime_);
    explicit EntityJob(const JsonObjectPtr& data);

    // Seconds left, never below 0.
    int64_t Timer() const;
    bool CheckJobDone() const;
    virtual void OnJobDone() {}

    JsonObjectPtr Serialize() override;
    // "t" defaults to now and "l" to -1.
    void Deserialize(const JsonObjectPtr& data) override;
};
