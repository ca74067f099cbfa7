#pragma once

#include "services/UIWatchAdButton.h"

// The market's star-video button: it asks only while the market mode has gathered candies, and marks that a star
// video started, which the main interface reads when the game comes back from the video.
class UIWatchAdStarsButton : public UIWatchAdButton {
public:
    // Set when a star video starts, cleared when its stars are taken.
    static inline bool VideoStarted = false;

    void Activate() override;
};
