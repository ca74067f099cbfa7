#pragma once

#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/sdl/SdlDrawer.h"
#include "engine/sdl/X11WindowWatch.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The game's window: a phone-shaped portrait frame (720 x 1280 unless set), shrunk to fit the display. The game
// always draws at the set size into a frame of its own, which is then scaled into the window, so screenshots and
// pictures do not depend on how large the window came out.
class SdlWindow {
public:
    struct Settings {
        int width = 720;
        int height = 1280;
        std::string title = "Town";
        // The software renderer draws the same pixels everywhere; the game uses the accelerated one when it can.
        bool software = false;
        bool vsync = true;
        bool hidden = false;
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Whether a window can be opened at all (a display is present). Starts SDL's video part when it can.
    static bool DisplayAvailable(std::string* why = nullptr);

    // False, with an error line, when the window or its renderer cannot be made.
    bool Open(const Settings& settings);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    // Another program destroyed the window; the run ends as if it had been closed.
    bool Lost() const { return watch_.Lost(); }

    int Width() const { return settings_.width; }
    int Height() const { return settings_.height; }
    // The window's own size on the display after shrinking.
    int WindowWidth() const;
    int WindowHeight() const;
    const std::string& RendererName() const { return rendererName_; }

    // Begins a frame: drawing goes to the game-sized frame.
    void BeginFrame();
    SdlDrawer& Drawer() { return *drawer_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // Scales the frame into the window and shows it.
    void Present();
    // The last frame drawn, at the game's size.
    Image Screenshot() const;

    void SetVSync(bool on);
    void SetCursorVisible(bool visible);
    // Down to the desktop's task bar; the game goes on running.
    void Minimise();

private:
    Settings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    std::string rendererName_;
    bool vsync_ = false;
    X11WindowWatch watch_;
};

}  // namespace engine
