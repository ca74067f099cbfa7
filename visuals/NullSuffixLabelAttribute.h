#pragma once

#include <string>

// Authoring note on a field that shows a label after its value while it is empty. No effect in the game.
struct NullSuffixLabelAttribute {
    // The authored name of the field it marks.
    std::string Field;
    std::string Label;
};
