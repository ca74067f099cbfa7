#pragma once

// The market's star-video button. Until the button itself arrives it is only the flag that a star video has been
// started, which the main interface reads when the game comes back from the video.
class UIWatchAdStarsButton {
public:
    // Set when a star video starts, cleared when its stars are taken.
    static inline bool VideoStarted = false;
};
