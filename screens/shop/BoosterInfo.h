#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "entities/farms/UpgradeCached.h"
#include "foundation/AnyValue.h"

// An upgrade on sale with the words and the bonus icon the shop describes it with. A shop entry keeps it in place
// of the bare upgrade once shown, and still matches that upgrade, so a refreshed list keeps the entry.
class BoosterInfo : public RefValue {
public:
    std::shared_ptr<UpgradeCached> Upgrade;
    // A sprite asset path; none without a matching description.
    std::optional<std::string> Icon;
    std::optional<std::string> Description;

    BoosterInfo() = default;
    explicit BoosterInfo(std::shared_ptr<UpgradeCached> upgrade) : Upgrade(std::move(upgrade)) {}

    // Equal to the same upgrade, bare or described; never to nothing.
    bool Equals(const RefValue& other) const override;
    bool Equals(const UpgradeCached* other) const;
    int32_t GetHashCode() const;
};
