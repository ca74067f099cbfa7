#pragma once

#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// One vertex of an interface graphic, in the graphic's own space. Channels past the first texture coordinate are
// carried for effects that want them and left at their defaults otherwise.
struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
    Vector2 uv1;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};

    static UIVertex Make(Vector3 position, Color32 color, Vector2 uv) {
        UIVertex v;
        v.position = position;
        v.color = color;
        v.uv0 = uv;
        return v;
    }
};

// The editable mesh of an interface graphic: vertices and triangles as index triples. A graphic fills it at each
// rebuild and hands it to its mesh modifiers; it keeps its storage between rebuilds.
class VertexHelper {
public:
    int CurrentVertCount() const { return static_cast<int>(vertices_.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices_.size()); }
    // Out-of-range indices read a default vertex and write nothing.
    UIVertex GetVertex(int i) const;
    void PopulateUIVertex(UIVertex& vertex, int i) const { vertex = GetVertex(i); }
    void SetUIVertex(const UIVertex& vertex, int i);

    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv) {
        vertices_.push_back(UIVertex::Make(position, color, uv));
    }
    void AddTriangle(int a, int b, int c);
    // A rectangle in one colour, its corners lower-left, upper-left, upper-right, lower-right, with the texture
    // rectangle's corners (0..1 from the lower-left) in the same order.
    void AddRect(float xMin, float yMin, float xMax, float yMax, Color32 color, float uMin, float vMin, float uMax,
                 float vMax);
    // Four vertices in order around the quad, as two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }

    // The triangles expanded to three vertices each, in order.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
