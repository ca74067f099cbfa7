#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "entities/farms/Bonus.h"

class IUpgradeable;
class UpgradeList;

// One farm registered with the farm rules: its own bonus and the upgrade lists of its tier.
class UpgradeableData {
public:
    IUpgradeable* Target = nullptr;
    Bonus LocalBonus;
    // The lists of the farm's tier, the last authored list first.
    std::vector<UpgradeList*> UpgradeLists;

    explicit UpgradeableData(IUpgradeable* target);

    // Its list of that name, searched from the last; none when it has none.
    UpgradeList* GetUpgradeList(std::string_view name) const;
    // The farm's level in the named list.
    int32_t GetUpgradeLevel(std::string_view name) const;
    // Drops the farm's levels of every list that is not permanent and makes its bonus neutral. The farm is not
    // told.
    void ClearUpgrades();
    // False once the farm object is gone while it was still registered (a cleared registry does not sign its
    // farms off).
    bool IsAlive() const;

private:
    engine::Ref<engine::Trackable> alive_;
    bool tracked_ = false;
};
