/*
 * Stores a mesh as a vertex list plus a flat list of indices, three to a triangle. The shape
 * methods note the current vertex count, append their corners and then index from that count, so
 * shapes can be added one after another. GetUIVertexStream undoes the sharing by looking up each
 * index.
 */
#include "engine/ui/VertexHelper.h"

namespace engine {

UIVertex VertexHelper::GetVertex(int i) const {
    if (i < 0 || i >= CurrentVertCount()) return {};
    return vertices_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
    if (i < 0 || i >= CurrentVertCount()) return;
    vertices_[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    // Indices are not checked here, so a triangle may be added before its vertices.
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void VertexHelper::AddRect(float xMin, float yMin, float xMax, float yMax, Color32 color, float uMin, float vMin,
                           float uMax, float vMax) {
    const int first = CurrentVertCount();
    AddVert({xMin, yMin, 0.0f}, color, {uMin, vMin});
    AddVert({xMin, yMax, 0.0f}, color, {uMin, vMax});
    AddVert({xMax, yMax, 0.0f}, color, {uMax, vMax});
    AddVert({xMax, yMin, 0.0f}, color, {uMax, vMin});
    // Both triangles share the diagonal from first to first + 2 and wind the same way.
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    const int first = CurrentVertCount();
    for (const UIVertex& v : quad)
        vertices_.push_back(v);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    // GetVertex turns an index out of range into a default vertex, so the stream keeps three
    // entries per triangle.
    for (int i : indices_)
        stream.push_back(GetVertex(i));
}

}  // namespace engine
