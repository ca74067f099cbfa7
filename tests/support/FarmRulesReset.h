#pragma once

#include "entities/farms/EntityFarmSettings.h"

// The farm rules' class-wide state as a run starts.
inline void ResetFarmRules() {
    using S = EntityFarmSettings;
    S::instance = nullptr;
    S::UpgradeLevels.clear();
    S::UpgradeablesList.clear();
    S::GlobalTimeMultiplier = 1.0f;
    S::GlobalDropMultiplier = 1.0f;
    S::GlobalSeedBonus = 0.0f;
    S::CurrentSeedCount = 0.0;
    S::GlobalBonusHash.clear();
    S::ActiveGlobalBonuses.clear();
    S::ActiveGlobalTimedBonuses.clear();
    S::seedLevels.clear();
    S::AllSeeds.clear();
    S::OnBonusApplied.Clear();
    S::OnBonusRemoved.Clear();
    S::OnGlobalTimeMultiplierChanged.Clear();
    S::OnGlobalDropMultiplierChanged.Clear();
    S::OnGlobalSeedBonusChanged.Clear();
    S::OnGlobalSeedMultiplierChanged.Clear();
    S::OnUpgradeApplied.Clear();
    S::OnSeedUnlocked.Clear();
    S::OnSeedLevelChanged.Clear();
    S::timeBeforePause = 0;
}
