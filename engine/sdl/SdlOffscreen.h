#pragma once

#include <memory>

#include "engine/image/Image.h"
#include "engine/sdl/SdlDrawer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// A software renderer drawing into memory, without a window: the same pixels on every machine and every run, for
// the golden-picture tests and for screenshots of headless scenes.
class SdlOffscreen {
public:
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    bool Valid() const { return renderer_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SdlDrawer& Drawer() { return *drawer_; }
    Image Capture() const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
};

}  // namespace engine
