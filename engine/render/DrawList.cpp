/*
 * Splits the frame's triangles into runs, opening a new command when texture, blend or clip
 * rectangle differs from the last one's.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Begin(const Texture* texture, BlendMode blend) {
    if (!commands_.empty()) {
        const DrawCommand& last = commands_.back();
        if (last.texture == texture && last.blend == blend && last.clipX == clipX_ && last.clipY == clipY_ &&
            last.clipWidth == clipWidth_ && last.clipHeight == clipHeight_) {
            return;
        }
        // A run that received no triangles is dropped rather than left as an empty command.
        if (last.indexCount == 0) commands_.pop_back();
    }
    DrawCommand c;
    c.texture = texture;
    c.blend = blend;
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.clipX = clipX_;
    c.clipY = clipY_;
    c.clipWidth = clipWidth_;
    c.clipHeight = clipHeight_;
    commands_.push_back(c);
}

// Takes effect at the next Begin; triangles added before it still join the run with the old clip.
void DrawList::SetClip(int x, int y, int width, int height) {
    clipX_ = x;
    clipY_ = y;
    clipWidth_ = width;
    clipHeight_ = height;
}

}  // namespace engine
