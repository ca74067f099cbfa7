#include "screens/lootbox/SimulatedSeedInfo.h"

#include "entities/farms/EntityFarmSettings.h"
#include "foundation/ItemData.h"

SimulatedSeedInfo::SimulatedSeedInfo(ItemData* seed)
    : Type(seed),
      Level(EntityFarmSettings::GetSeedLevel(seed, -1)),
      CurrentProgress(EntityFarmSettings::GetSeedExp(seed)),
      TargetProgress(Level < 0 ? 0.0 : EntityFarmSettings::GetSeedsToLevel(Level)) {}

bool SimulatedSeedInfo::AddExp(double exp) {
    CurrentProgress += exp;
    if (exp > 0.0) {
        // The farm rules raise a seed one level per gain, however many seeds it brings; a locked seed's target of
        // 0 makes the first gain its level 0 with every seed of it as progress.
        if (CurrentProgress < TargetProgress) return false;
        ++Level;
        CurrentProgress -= TargetProgress;
        TargetProgress = EntityFarmSettings::GetSeedsToLevel(Level);
        return true;
    }
    if (CurrentProgress < 0.0) {
        --Level;
        const double target = EntityFarmSettings::GetSeedsToLevel(Level);
        CurrentProgress += target;
        TargetProgress = target;
        return true;
    }
    if (CurrentProgress <= 0.0 && Level == 0) {
        Level = -1;
        CurrentProgress = 0.0;
        TargetProgress = 0.0;
    }
    return false;
}

bool SimulatedSeedInfo::WillChangeLevel(double exp) const {
    const double after = CurrentProgress + exp;
    return after < 0.0 || TargetProgress <= after;
}
