/*
 * Turns draw lists into SDL geometry calls, keeping an SDL copy of the textures they use. Draw
 * gets each command's texture through Upload, which stamps the cache entry with the current frame
 * number. EndFrame advances that number and drops entries whose stamp is too old, so it belongs
 * after the frame's Draw calls. The SDL renderer is borrowed and must outlive this object, whose
 * destructor still destroys textures.
 */
#include "engine/sdl/SdlDrawer.h"

#include <SDL.h>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// Draw reinterprets the vertex array without converting it, so size and field offsets must match.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "draw vertices go to SDL as they are");
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : renderer_(renderer) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t white = 0xFFFFFFFFu;
    if (white_) SDL_UpdateTexture(white_, nullptr, &white, 4);
}

SdlDrawer::~SdlDrawer() {
    for (auto& [id, c] : cache_)
        SDL_DestroyTexture(c.texture);
    if (white_) SDL_DestroyTexture(white_);
}

void SdlDrawer::Clear(Color32 color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlDrawer::Upload(const Texture& texture) {
    Cached& c = cache_[texture.Id()];
    c.lastUsed = frame_;
    // The stamp above is renewed even on a hit; otherwise a texture drawn every frame would still
    // age out.
    if (c.texture && c.version == texture.Version() && c.width == texture.Width() && c.height == texture.Height()) {
        return c.texture;
    }
    const Image& pixels = texture.Pixels();
    if (pixels.Empty()) return nullptr;
    // An SDL texture cannot be resized, so new dimensions need a new one; a mere version change
    // reuses it.
    if (c.texture && (c.width != pixels.Width() || c.height != pixels.Height())) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.Width(),
                                      pixels.Height());
        if (!c.texture) {
            Log::Error("Renderer: cannot make a texture for " + texture.Name() + ": " + SDL_GetError());
            // Dropping the entry ends the life of c, and the next draw tries again from an empty
            // one.
            cache_.erase(texture.Id());
            return nullptr;
        }
    }
    SDL_UpdateTexture(c.texture, nullptr, pixels.Data(), pixels.Width() * 4);
    SDL_SetTextureScaleMode(c.texture,
                            texture.GetFilter() == Texture::Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    c.width = pixels.Width();
    c.height = pixels.Height();
    c.version = texture.Version();
    return c.texture;
}

void SdlDrawer::Draw(const DrawList& list) {
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.Vertices().data());
    int vertexCount = static_cast<int>(list.Vertices().size());
    for (const DrawCommand& cmd : list.Commands()) {
        if (cmd.indexCount == 0) continue;
        SDL_Texture* texture = cmd.texture ? Upload(*cmd.texture) : white_;
        if (!texture) continue;
        SDL_SetTextureBlendMode(texture, cmd.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        if (cmd.clipWidth > 0) {
            SDL_Rect clip{cmd.clipX, cmd.clipY, cmd.clipWidth, cmd.clipHeight};
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        // Indices count from the start of the whole vertex array, so only the index pointer moves
        // per command.
        SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, list.Indices().data() + cmd.firstIndex,
                           static_cast<int>(cmd.indexCount));
    }
    // The clip rectangle is renderer state and would carry over into later drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDrawer::EndFrame(int keepFrames) {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // With 300, a texture last used in frame 0 survives the 300th call (300 - 0 is not above
        // 300) and goes in the 301st.
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
