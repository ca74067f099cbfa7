#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

// A strip through a list of points (a rope, a drawn cursor), always facing the camera: its width runs from the
// start width to the end width and its colour from the start colour to the end colour along the points.
class LineRenderer : public Renderer {
public:
    const std::vector<Vector3>& Positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    void SetPosition(size_t index, Vector3 p) {
        if (index < positions_.size()) positions_[index] = p;
    }
    // Points in world space, or in the object's own space.
    bool UseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool on) { worldSpace_ = on; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    void Emit(RenderContext& context) override;

    // Draws a strip through world points; shared with the trail.
    static void EmitStrip(RenderContext& context, const std::vector<Vector3>& points, const std::vector<float>& widths,
                          const std::vector<Color>& colors, const Material* material);

    static void Describe(ClassBuilder<LineRenderer>& c);

private:
    std::vector<Vector3> positions_;
    bool worldSpace_ = true;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Color startColor_ = Color::White(), endColor_ = Color::White();
    std::shared_ptr<Material> material_;
    std::vector<Vector3> world_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

}  // namespace engine
