#pragma once

#include <string>

// Authoring note on a text field: it names an audio item of the category. No effect in the game; the content
// checks read it to find every sound name the content gives.
struct SoundAttribute {
    // The authored name of the field it marks.
    std::string Field;
    std::string Category = "SFX";
};
