#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

// A fading strip behind a moving object (a tutorial pointer's tail): the object's positions of the last `time`
// seconds, thinning and fading from its head to its end.
class TrailRenderer : public Renderer {
public:
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    // New points are kept only once the object moved at least this far.
    void SetMinVertexDistance(float d) { minDistance_ = d; }
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // While off the trail takes no new points and the ones it has fade out as they would.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    void Clear() { points_.clear(); }
    size_t PointCount() const { return points_.size(); }

    void Emit(RenderContext& context) override;

    static void Describe(ClassBuilder<TrailRenderer>& c);

protected:
    void LateUpdate() override;
    void OnDisable() override { Clear(); }

private:
    struct Point {
        Vector3 position;
        double time;
    };
    // A point where the object stands now, or the newest one renewed when the object has not gone far from it.
    void AddPoint(Vector3 here, double now);

    float time_ = 1.0f;
    float startWidth_ = 0.2f, endWidth_ = 0.0f;
    Color startColor_ = Color::White(), endColor_ = Color(1, 1, 1, 0);
    float minDistance_ = 0.05f;
    bool emitting_ = true;
    std::shared_ptr<Material> material_;
    std::deque<Point> points_;
    std::vector<Vector3> world_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

}  // namespace engine
