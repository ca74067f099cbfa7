#pragma once

#include <string>

// Authoring note on a formula field that may stay empty, with the text offered as its default. Nothing reads it
// while the game runs.
struct ExpressionOptionalAttribute {
    std::string DefaultValue;
};
