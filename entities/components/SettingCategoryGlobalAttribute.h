#pragma once

// Marks a settings field that authors set once for a whole category. Nothing reads it while the game runs.
struct SettingCategoryGlobalAttribute {};
