/*
 * Records where the object has been and draws the path as a strip that fades with age. The late
 * update adds points at the back and drops expired ones from the front; drawing computes width and
 * colour from each remaining point's age.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/time/FrameTime.h"

namespace engine {

ENGINE_REGISTER_CLASS(TrailRenderer, Renderer)

void TrailRenderer::Describe(ClassBuilder<TrailRenderer>& c) {
    c.Field("time", &TrailRenderer::time_)
        .Field("startWidth", &TrailRenderer::startWidth_)
        .Field("endWidth", &TrailRenderer::endWidth_)
        .Field("startColor", &TrailRenderer::startColor_)
        .Field("endColor", &TrailRenderer::endColor_)
        .Field("minVertexDistance", &TrailRenderer::minDistance_)
        .Field("emitting", &TrailRenderer::emitting_);
}

void TrailRenderer::LateUpdate() {
    double now = FrameTime::Current().Time();
    // While off, not even the head's time is renewed: that would keep it from ever fading.
    if (emitting_) AddPoint(GetTransform().Position(), now);
    // Times never fall from front to back while the clock runs forward, so the first point young
    // enough ends the search.
    while (!points_.empty() && now - points_.front().time > time_)
        points_.pop_front();
}

// Within the minimum distance only the newest point's time is renewed, so the head of a resting
// object stays fresh without piling up points. Squared lengths avoid a square root.
void TrailRenderer::AddPoint(Vector3 here, double now) {
    if (points_.empty() || (points_.back().position - here).SqrMagnitude() >= minDistance_ * minDistance_) {
        points_.push_back({here, now});
    } else {
        points_.back().time = now;
    }
}

void TrailRenderer::Emit(RenderContext& context) {
    size_t n = points_.size();
    if (n < 2 || time_ <= 0.0f) return;
    double now = FrameTime::Current().Time();
    world_.resize(n);
    widths_.resize(n);
    colors_.resize(n);
    // Index 0 is the oldest point, the end of the trail; the newest is its head.
    for (size_t i = 0; i < n; ++i) {
        float age = static_cast<float>((now - points_[i].time) / time_);
        // With a time of 2, a point 0.5 old gets k = 0.25, so widths from 1 to 0 give 0.75 there.
        float k = age < 0.0f ? 0.0f : (age > 1.0f ? 1.0f : age);
        world_[i] = points_[i].position;
        widths_[i] = startWidth_ + (endWidth_ - startWidth_) * k;
        colors_[i] = Color::LerpUnclamped(startColor_, endColor_, k);
    }
    LineRenderer::EmitStrip(context, world_, widths_, colors_, material_.get());
}

}  // namespace engine
