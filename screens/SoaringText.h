#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The short floating message over the town. Until the HUD arrives it is a record of the messages shown, which
// tests read.
class SoaringText {
public:
    struct Shown {
        std::string text;
        float duration = 0.0f;
    };

    static void Show(std::string text, float duration);
    // The "Level_needed" text for that level.
    static void Show(int32_t level, float duration);

    // Oldest first.
    static const std::vector<Shown>& ShownTexts() { return shown_; }
    static void Clear() { shown_.clear(); }

private:
    static inline std::vector<Shown> shown_;
};
