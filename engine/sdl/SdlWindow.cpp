#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/display/Screen.h"
#include "engine/log/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads the stacks of leaks when the process ends. By then the renderer has unloaded the display
// driver it loaded, so the driver's frames can no longer be named and the suppression for the driver's own leaks
// (tests/lsan.supp) cannot match them. Under the sanitizers the drivers stay loaded until the end.
void KeepDisplayDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string::npos) static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepDisplayDriversLoaded() {}
#endif

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::DisplayAvailable(std::string* why) {
    // Without a display server to talk to there is nothing to probe; probing anyway makes the display libraries
    // print their own complaints. A video driver chosen by hand is always tried.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    // The dummy and offscreen drivers open windows nobody can see; they serve tests, not players.
    if (name == "dummy" || name == "offscreen") {
        if (why) *why = "the video driver is " + name;
        return false;
    }
    return true;
}

bool SdlWindow::Open(const Settings& settings) {
    Close();
    settings_ = settings;
    settings_.width = std::max(1, settings_.width);
    settings_.height = std::max(1, settings_.height);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: video does not start: ") + SDL_GetError());
        return false;
    }
    // Shrink to the display, keeping the phone's shape, with a margin for the desktop's own bars.
    float scale = 1.0f;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale = std::min({1.0f, usable.w * 0.95f / static_cast<float>(settings_.width),
                          usable.h * 0.92f / static_cast<float>(settings_.height)});
    }
    int w = std::max(1, static_cast<int>(std::lround(settings_.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(settings_.height * scale)));
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (settings_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
        return false;
    }
    Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE | (settings_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!settings_.software) renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags | SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    KeepDisplayDriversLoaded();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    vsync_ = settings_.vsync;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, settings_.width,
                               settings_.height);
    if (!frame_) {
        Log::Error(std::string("Window: no frame texture: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    drawer_ = std::make_unique<SdlDrawer>(renderer_);
    Screen::SetSize(settings_.width, settings_.height);
    Screen::SetFullScreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    // Last, as the renderer's libraries set error handlers of their own while they start and put back what they found.
    watch_.Start(window_);
    return true;
}

void SdlWindow::Close() {
    Screen::SetFullScreen(false);
    drawer_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    watch_.Stop();
    frame_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

int SdlWindow::WindowWidth() const {
    int w = 0;
    if (window_) SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::WindowHeight() const {
    int h = 0;
    if (window_) SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

void SdlWindow::BeginFrame() {
    if (renderer_) SDL_SetRenderTarget(renderer_, frame_);
}

void SdlWindow::Present() {
    if (!renderer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    drawer_->EndFrame();
}

Image SdlWindow::Screenshot() const {
    Image image(settings_.width, settings_.height);
    if (!renderer_ || image.Empty()) return image;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(), settings_.width * 4) != 0) {
        Log::Error(std::string("Window: cannot read the frame: ") + SDL_GetError());
    }
    SDL_SetRenderTarget(renderer_, previous);
    return image;
}

void SdlWindow::SetVSync(bool on) {
    if (!renderer_ || on == vsync_) return;
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}

void SdlWindow::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::Minimise() {
    if (window_) SDL_MinimizeWindow(window_);
}

}  // namespace engine
