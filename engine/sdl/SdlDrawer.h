#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Color32.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// Hands draw lists to an SDL renderer. Textures are uploaded on first use and again only when their version moves;
// textures no frame has used for a while are let go.
class SdlDrawer {
public:
    explicit SdlDrawer(SDL_Renderer* renderer);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    void Clear(Color32 color);
    void Draw(const DrawList& list);
    // Ends a frame: uploads not used for this many frames are released.
    void EndFrame(int keepFrames = 300);
    size_t CachedTextures() const { return cache_.size(); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* Upload(const Texture& texture);

    SDL_Renderer* renderer_;
    // Flat colour is drawn with a white texture, so it blends exactly like textured geometry in every back end (the
    // software one ignores the blend mode for geometry without a texture).
    SDL_Texture* white_ = nullptr;
    std::unordered_map<uint64_t, Cached> cache_;
    uint64_t frame_ = 0;
};

}  // namespace engine
