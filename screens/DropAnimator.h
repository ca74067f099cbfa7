#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

class EntityFarm;

// The candies that fly between the farms and the HUD's candies counter while the player picks farms for the
// market. Until the HUD arrives it is a record of the flights asked for, which tests read.
class DropAnimator {
public:
    struct Flight {
        int32_t count = 0;
        // Where the candies fly back to; none for candies flying to the counter.
        engine::Ref<EntityFarm> farm;
    };

    // Candies flying to the counter, which counts up from the market's total before the farm added last.
    static void FakeStars(int32_t count);
    // Candies flying from the counter back to the farm, which counts down to the market's total.
    static void FakeStarsRemove(int32_t count, EntityFarm* farm);

    // Oldest first.
    static const std::vector<Flight>& Flights() { return flights_; }
    static void Clear() { flights_.clear(); }

private:
    static inline std::vector<Flight> flights_;
};
