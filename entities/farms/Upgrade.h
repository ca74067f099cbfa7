#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "entities/farms/BonusType.h"
#include "entities/farms/UpgradePrice.h"
#include "foundation/Expression.h"

// One step of an upgrade list: from the current level `Level` on, buying the next level costs `Price` and
// changes the list's bonus by `Multiplier` as `Type` says. An empty formula gives 0.
class Upgrade {
public:
    int32_t Level = 1;
    BonusType Type = BonusType::Time;
    UpgradePrice Price;
    Expression Multiplier;

    static void Describe(engine::ClassBuilder<Upgrade>& c) {
        c.Field("Level", &Upgrade::Level)
            .Field("Type", &Upgrade::Type)
            .Field("Price", &Upgrade::Price)
            .Field("Multiplier", &Upgrade::Multiplier);
    }
};
