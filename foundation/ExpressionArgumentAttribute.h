#pragma once

#include <string>

// Authoring note on a formula field: one argument the code supplies to it, with a value for trying the formula
// out. Nothing reads it while the game runs.
struct ExpressionArgumentAttribute {
    std::string Key;
    double DefaultValue = 0.0;
    std::string Tooltip;
};
