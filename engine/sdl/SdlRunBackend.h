#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/app/RunBackend.h"
#include "engine/phone/Desktop.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

// Runs the game's frames in a window: SDL's events become the frame's input, the scene is drawn by its cameras
// into the window, sound goes to the device (or nowhere, when none opens), and frames are paced to the target
// frame rate and the display's refresh. When asked for a screenshot it writes the last frame to a PNG at the end;
// without a display it can still draw that frame offscreen with the software renderer.
class SdlRunBackend final : public RunBackend {
public:
    struct Settings {
        SdlWindow::Settings window;
        std::string screenshot;                // PNG path, empty for none
        bool offscreenWithoutDisplay = false;  // draw offscreen (for the screenshot) when there is no display
        bool offscreenOnly = false;            // never open a window; draw offscreen for the screenshot
        bool openLinks = false;                // web and mail links go to the desktop's link opener
    };

    explicit SdlRunBackend(Settings settings);
    ~SdlRunBackend() override;

    bool Open(Runtime& runtime) override;
    bool NextFrame(float& delta) override;
    bool Close() override;
    std::string Unavailable() const override { return why_; }

    bool Offscreen() const { return offscreen_ != nullptr; }

private:
    // The desktop around the window, for the phone stand-in: it minimises the window and, when the run allows it,
    // opens links.
    class WindowDesktop final : public DesktopShell {
    public:
        WindowDesktop(SdlWindow& window, bool openLinks) : window_(window), openLinks_(openLinks) {}
        bool OpenLink(const std::string& link) override;
        void Minimise() override { window_.Minimise(); }

    private:
        SdlWindow& window_;
        bool openLinks_;
    };

    void Present(DrawList& list);
    void Pace();
    void ApplyScreenSleep();

    Settings settings_;
    Runtime* runtime_ = nullptr;
    SdlWindow window_;
    WindowDesktop desktop_{window_, settings_.openLinks};
    DesktopShell* previousDesktop_ = nullptr;
    bool desktopInstalled_ = false;
    std::unique_ptr<SdlOffscreen> offscreen_;
    SdlInput input_;
    SceneDrawer drawer_;
    DrawList list_;
    std::string why_;
    bool open_ = false;
    bool drawn_ = false;  // a frame was drawn, so there is something to take a screenshot of
    bool videoStarted_ = false;
    bool screenSaverHeld_ = false;
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace engine
