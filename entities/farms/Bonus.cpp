/*
 * Gathers upgrade offers into one running bonus and saves it. The final multipliers combine the
 * local factors with the global ones from EntityFarmSettings on each call, so a changed global
 * value shows at once. The end is stored in quick time and converted through Clocks when read.
 */
#include "entities/farms/Bonus.h"

#include "entities/farms/EntityFarmSettings.h"
#include "entities/farms/UpgradeCached.h"
#include "foundation/Clocks.h"
#include "foundation/JSONHelper.h"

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

// Goes back to the neutral values, 1 for factors and 0 for the sum, and keeps Name.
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
            // Factors multiply while seed bonuses add: after Clear, offers of 2 and 3 give a drop
            // factor of 6 but a SeedBonus of 5. An offer cannot be taken out again except by
            // clearing and adding the rest.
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

JsonObjectPtr Bonus::Serialize() const {
    auto data = std::make_shared<JsonObject>();
    data->Set("n", Name);
    data->Set("t", LocalTimeMultiplier);
    data->Set("d", LocalDropMultiplier);
    data->Set("s", SeedBonus);
    data->Set("a", isAutomatized);
    data->Set("q", quickTimeEnd);
    return data;
}

void Bonus::Deserialize(const JsonObjectPtr& data) {
    Name = JSONHelper::Get<std::string>(data, "n", "");
    LocalTimeMultiplier = JSONHelper::Get<float>(data, "t", 1.0f);
    LocalDropMultiplier = JSONHelper::Get<float>(data, "d", 1.0f);
    SeedBonus = JSONHelper::Get<float>(data, "s", 0.0f);
    isAutomatized = JSONHelper::Get<bool>(data, "a", false);
    // An "e" entry holds the end in clock time and wins over "q". Serialize writes only "q", so
    // the next save holds the converted value. With neither key the end is -1, as after Clear.
    if (data && data->ContainsKey("e")) {
        quickTimeEnd = Clocks::Time2QuickTime(JSONHelper::Get<int64_t>(data, "e", static_cast<int64_t>(Clocks::time)));
    } else {
        quickTimeEnd = JSONHelper::Get<int64_t>(data, "q", -1);
    }
}
