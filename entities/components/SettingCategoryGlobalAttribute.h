#pragma once

#include <string>

// Marks a settings field that authors set once for a whole category. Nothing reads it while the game runs.
struct SettingCategoryGlobalAttribute {
    // The authored name of the field it marks.
    std::string Field;
};
