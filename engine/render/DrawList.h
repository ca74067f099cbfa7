#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/render/Material.h"

namespace engine {

class Texture;

// One vertex ready for the screen: position in pixels from the top-left corner, colour, and texture coordinates
// from the texture's top-left corner. The layout matches what the windowed backend hands to the GPU, so the list
// goes out without copying.
struct DrawVertex {
    float x = 0.0f, y = 0.0f;
    Color32 color;
    float u = 0.0f, v = 0.0f;
};

// A run of triangles with one texture and blend, drawn in list order.
struct DrawCommand {
    const Texture* texture = nullptr;  // none draws flat colour
    BlendMode blend = BlendMode::Normal;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Pixel rectangle to clip to (interface masks); a width of zero means the whole screen.
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

// Everything one frame draws, in order. Kept across frames and cleared, so drawing allocates only when it grows.
class DrawList {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
        commands_.clear();
    }

    // Starts a run; consecutive runs with the same state are merged.
    void Begin(const Texture* texture, BlendMode blend);
    // Adds a vertex and answers its index.
    int AddVertex(const DrawVertex& v) {
        vertices_.push_back(v);
        return static_cast<int>(vertices_.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) {
        indices_.insert(indices_.end(), {a, b, c});
        commands_.back().indexCount += 3;
    }
    // A quad of four vertices added in the order top-left, top-right, bottom-right, bottom-left (any winding).
    void AddQuad(int first) {
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first, first + 2, first + 3);
    }
    void SetClip(int x, int y, int width, int height);

    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<DrawCommand>& Commands() const { return commands_; }

private:
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawCommand> commands_;
    int clipX_ = 0, clipY_ = 0, clipWidth_ = 0, clipHeight_ = 0;
};

}  // namespace engine
