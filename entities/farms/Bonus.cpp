#include "entities/farms/Bonus.h"

#include "entities/farms/EntityFarmSettings.h"
#include "entities/farms/UpgradeCached.h"
#include "foundation/Clocks.h"

double Bonus::FinalDropMultiplier() const {
    const float drop = LocalDropMultiplier * EntityFarmSettings::GlobalDropMultiplier;
    return static_cast<double>(drop) * EntityFarmSettings::GlobalSeedMultiplier();
}

float Bonus::FinalTimeMultiplier() const {
    return LocalTimeMultiplier * EntityFarmSettings::GlobalTimeMultiplier;
}

int64_t Bonus::TimeEnd() const {
    return Clocks::QuickTime2Time(quickTimeEnd);
}

void Bonus::Clear() {
    quickTimeEnd = -1;
    SeedBonus = 0.0f;
    LocalDropMultiplier = 1.0f;
    LocalTimeMultiplier = 1.0f;
    isAutomatized = false;
}

void Bonus::Add(const UpgradeCached& offer) {
    switch (offer.Type) {
        case BonusType::Income:
            LocalDropMultiplier *= offer.Multiplier;
            break;
        case BonusType::Time:
            LocalTimeMultiplier *= offer.Multiplier;
            break;
        case BonusType::Automatization:
            isAutomatized = true;
            break;
        case BonusType::SeedBonus:
            SeedBonus += offer.Multiplier;
            break;
        default:
            break;
    }
}
