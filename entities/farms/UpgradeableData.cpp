/*
 * Ties one farm to its bonus and upgrade lists, while the levels themselves stay in
 * EntityFarmSettings, keyed by list name and farm id. Level reads and clearing go through Target,
 * so it must still exist then.
 */
#include "entities/farms/UpgradeableData.h"

#include "entities/farms/EntityFarmSettings.h"
#include "entities/farms/IUpgradeable.h"
#include "entities/farms/UpgradeList.h"

UpgradeableData::UpgradeableData(IUpgradeable* target) : Target(target) {
    // A target that is not Trackable cannot be watched, so IsAlive keeps answering true for it.
    if (auto* trackable = dynamic_cast<engine::Trackable*>(target)) {
        alive_ = trackable;
        tracked_ = true;
    }
}

UpgradeList* UpgradeableData::GetUpgradeList(std::string_view name) const {
    // The last authored list stands first, so of two lists with one name the earlier authored
    // wins.
    for (auto it = UpgradeLists.rbegin(); it != UpgradeLists.rend(); ++it)
        if ((*it)->Name == name) return *it;
    return nullptr;
}

int32_t UpgradeableData::GetUpgradeLevel(std::string_view name) const {
    return EntityFarmSettings::GetUpgradeLevel(name, Target->ID());
}

void UpgradeableData::ClearUpgrades() {
    for (auto it = UpgradeLists.rbegin(); it != UpgradeLists.rend(); ++it)
        if (!(*it)->IsPermanent())
            EntityFarmSettings::UpgradeLevels.erase(EntityFarmSettings::GetUpgradeId((*it)->Name, Target->ID()));
    LocalBonus.Clear();
}

bool UpgradeableData::IsAlive() const {
    return !tracked_ || alive_.Get() != nullptr;
}
