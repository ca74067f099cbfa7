#pragma once

#include <string>

// Authoring note on a number of seconds: shown as a duration. No effect in the game.
struct TimeAttribute {
    // The authored name of the field it marks.
    std::string Field;
    bool PreviewOnly = false;
};
