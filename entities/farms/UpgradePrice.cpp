#include "entities/farms/UpgradePrice.h"

#include <string>

void UpgradePrice::ReadKeeping(std::string_view text) {
    std::string error;
    if (ReadAuthored(text, error)) return;
    // The text stays although it does not parse, so every evaluation of it fails rather than pricing at 0.
    Formula(std::string(text));
}

bool UpgradePrice::Parses() {
    return !IsDefined() || GetArguments() != nullptr;
}
