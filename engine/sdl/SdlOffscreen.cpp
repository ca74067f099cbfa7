/*
 * Draws into a memory surface through SDL's software renderer and copies the pixels out as an
 * Image; if setup fails there is no drawer, so Valid must be checked before Drawer is used.
 */
#include "engine/sdl/SdlOffscreen.h"

#include <SDL.h>

#include <cstring>

#include "engine/log/Log.h"

namespace engine {

SdlOffscreen::SdlOffscreen(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Renderer: cannot make the software renderer: ") + SDL_GetError());
        return;
    }
    drawer_ = std::make_unique<SdlDrawer>(renderer_);
}

SdlOffscreen::~SdlOffscreen() {
    // Torn down in reverse order of creation, as each part uses the next.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Image SdlOffscreen::Capture() const {
    Image image(width_, height_);
    if (!surface_ || image.Empty()) return image;
    SDL_RenderFlush(renderer_);
    for (int y = 0; y < height_; ++y) {
        // Copied row by row, since surface rows may be padded beyond width * 4 bytes.
        std::memcpy(image.At(0, y),
                    static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(width_) * 4);
    }
    return image;
}

}  // namespace engine
