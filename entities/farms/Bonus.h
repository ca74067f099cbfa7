#pragma once

#include <cstdint>
#include <string>

#include "entities/farms/IBonus.h"
#include "foundation/JsonObject.h"

class UpgradeCached;

// A bonus record: a farm's own bonus built from its upgrade levels, or a named global bonus (from a global
// upgrade list, or applied directly, such as the timed rain). Its final multipliers fold in the global values
// of the farm rules.
class Bonus : public IBonus {
public:
    std::string Name;
    float SeedBonus = 0.0f;
    float LocalDropMultiplier = 1.0f;
    float LocalTimeMultiplier = 1.0f;
    bool isAutomatized = false;
    // -1: no end.
    int64_t quickTimeEnd = -1;

    Bonus() = default;
    explicit Bonus(std::string name) : Name(std::move(name)) {}

    // The local drop multiplier times the global one in single precision, then times the global seed
    // multiplier in double.
    double FinalDropMultiplier() const override;
    float FinalTimeMultiplier() const override;
    bool IsAutomatized() const override { return isAutomatized; }
    int64_t QuickTimeEnd() const override { return quickTimeEnd; }
    int64_t TimeEnd() const override;

    // Neutral again, without an end; the name stays.
    void Clear();
    // Counts one offered step in by the step's kind.
    void Add(const UpgradeCached& offer);

    // The saved form of a timed bonus: "n", "t", "d", "s", "a", "q" (the end in quick ticks).
    JsonObjectPtr Serialize() const;
    // Missing members keep 1 for the multipliers, 0 for the seed bonus and -1 for the end. Older profiles gave
    // the end as a clock second in "e", which wins over "q".
    void Deserialize(const JsonObjectPtr& data);
};
