#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/farms/Upgrade.h"
#include "entities/farms/UpgradePersistance.h"

class ItemData;

// An authored upgrade list. Without a tier mask it is global and feeds a global bonus; with one, every farm of
// a named tier has its own level in it. Its steps are ascending by Level.
class UpgradeList {
public:
    // Identifies the list everywhere and is hashed into its upgrade key.
    std::string Name;
    // Tier t is bit t - 1; 0: a global list.
    int32_t TierMask = 0;
    int32_t MaxLevel = 100;
    // Left out of offers unless asked for.
    bool IsHidden = false;
    UpgradePersistance Persistance = UpgradePersistance::Normal;
    // The item id of the price; -1 for none.
    int32_t Currency = -1;
    std::vector<Upgrade> List;
    // The levels whose price could not be told and were reported this run.
    std::set<int32_t> priceFaultsReported;

    bool IsPermanent() const { return Persistance == UpgradePersistance::Permanent; }
    bool IsTemporary() const { return Persistance == UpgradePersistance::NotSaved; }
    // Tier and mask both 0, or bit tier - 1 of the mask set.
    bool CheckTier(int32_t tier) const;
    // The definition of Currency, or none.
    ItemData* CurrencyItem() const;

    static void Describe(engine::ClassBuilder<UpgradeList>& c) {
        c.Field("Name", &UpgradeList::Name)
            .Field("TierMask", &UpgradeList::TierMask)
            .Field("MaxLevel", &UpgradeList::MaxLevel)
            .Field("IsHidden", &UpgradeList::IsHidden)
            .Field("Persistance", &UpgradeList::Persistance)
            .Field("Currency", &UpgradeList::Currency)
            .Field("List", &UpgradeList::List);
    }
};
