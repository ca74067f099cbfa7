#include "entities/farms/UpgradeList.h"

#include "player/Item.h"

bool UpgradeList::CheckTier(int32_t tier) const {
    if (tier == 0 && TierMask == 0) return true;
    // Tiers outside the mask's 32 bits name no bit, and tier 0 has none.
    if (tier <= 0 || tier >= 32) return false;
    return (static_cast<uint32_t>(TierMask) >> (tier - 1) & 1u) != 0;
}

ItemData* UpgradeList::CurrencyItem() const {
    return Item::Get(Currency);
}
