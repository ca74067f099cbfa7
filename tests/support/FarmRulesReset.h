#pragma once

#include "entities/farms/EntityFarmSettings.h"

// The farm rules' class-wide values that a profile sets: levels, seeds, multipliers and bonuses.
inline void ResetFarmRulesValues() {
    using S = EntityFarmSettings;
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
    S::timeBeforePause = 0;
}

// The farm rules' whole class-wide state as a run starts: the values, the rules object and its subscribers.
inline void ResetFarmRules() {
    using S = EntityFarmSettings;
    ResetFarmRulesValues();
    S::instance = nullptr;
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
}
