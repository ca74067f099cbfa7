/*
 * Compares and hashes a described upgrade; both comparisons look only at the wrapped upgrade and
 * leave the icon and words out.
 */
#include "screens/shop/BoosterInfo.h"

#include "engine/anim/NameHash.h"

bool BoosterInfo::Equals(const UpgradeCached* other) const {
    return other && Upgrade && Upgrade->Equals(other);
}

// Both branches end in the overload above, so a description without an upgrade equals nothing, not
// even another empty one.
bool BoosterInfo::Equals(const RefValue& other) const {
    if (const auto* upgrade = dynamic_cast<const UpgradeCached*>(&other)) return Equals(upgrade);
    if (const auto* info = dynamic_cast<const BoosterInfo*>(&other)) return Equals(info->Upgrade.get());
    return false;
}

int32_t BoosterInfo::GetHashCode() const {
    // Wrapping 32-bit arithmetic, done unsigned.
    uint32_t h = Upgrade ? static_cast<uint32_t>(Upgrade->GetHashCode()) * 397u : 0u;
    if (Icon) h ^= static_cast<uint32_t>(engine::NameHash::Of(*Icon));
    h *= 397u;
    if (Description) h ^= static_cast<uint32_t>(engine::NameHash::Of(*Description));
    return static_cast<int32_t>(h);
}
