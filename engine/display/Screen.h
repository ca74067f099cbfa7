#pragma once

namespace engine {

// The drawing surface as the game sees it: its size in pixels and which way the device is held. The windowed
// backend keeps it up to date; headless runs keep the phone's portrait size.
class Screen {
public:
    enum class Orientation { Portrait, Landscape };

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int Width() { return width_; }
    static int Height() { return height_; }
    // Sizes below one pixel are taken as one, so divisions by the screen size stay defined.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }
    static Orientation GetOrientation() { return height_ >= width_ ? Orientation::Portrait : Orientation::Landscape; }
    // Dots per inch of the display; 0 when unknown.
    static float Dpi() { return dpi_; }
    static void SetDpi(float dpi) { dpi_ = dpi; }

    // Whether the screen may go dark while the game runs: the windowed backend holds off the screen saver for
    // NeverSleep; headless runs only keep the setting.
    enum class Sleep { SystemSetting, NeverSleep };
    static Sleep SleepTimeout() { return sleep_; }
    static void SetSleepTimeout(Sleep sleep) { sleep_ = sleep; }
    // The window covers the whole display; false headless.
    static bool FullScreen() { return fullScreen_; }
    static void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float dpi_ = 0.0f;
    static inline Sleep sleep_ = Sleep::SystemSetting;
    static inline bool fullScreen_ = false;
};

}  // namespace engine
