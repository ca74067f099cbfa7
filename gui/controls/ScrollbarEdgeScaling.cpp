/*
 * Rescales its own element by its distance to the nearer side of the view. Awake finds the view
 * and the full scale, OnEnable subscribes Refresh to scrolling and runs it once, and OnDisable
 * unsubscribes.
 */
#include "gui/controls/ScrollbarEdgeScaling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ScrollbarEdgeScaling, engine::Behaviour)

void ScrollbarEdgeScaling::Describe(engine::ClassBuilder<ScrollbarEdgeScaling>& c) {
    c.Field("Owner", &ScrollbarEdgeScaling::OwnerView)
        .Field("Edge", &ScrollbarEdgeScaling::Edge)
        .Field("ScalingAxes", &ScrollbarEdgeScaling::ScalingAxes)
        .Field("initScale", &ScrollbarEdgeScaling::initScale);
}

void ScrollbarEdgeScaling::Awake() {
    trans = GetComponent<engine::RectTransform>();
    if (engine::ScrollRect* scroll = OwnerView.Get()) view = scroll->ViewRect();
    // Only x is tested: at zero or below, the whole vector is replaced.
    if (initScale.x <= 0.0f) initScale = GetTransform().LocalScale();
}

void ScrollbarEdgeScaling::OnEnable() {
    if (engine::ScrollRect* scroll = OwnerView.Get())
        listener = scroll->OnValueChanged().AddListener([this](engine::Vector2) { Refresh(); });
    Refresh();
}

void ScrollbarEdgeScaling::OnDisable() {
    if (engine::ScrollRect* scroll = OwnerView.Get()) scroll->OnValueChanged().RemoveListener(listener);
    listener = 0;
}

void ScrollbarEdgeScaling::Refresh() {
    const engine::RectTransform* v = view.Get();
    if (!v || !trans) return;
    // Local coordinates of the view match the units of its size and pivot.
    const float x = v->GetTransform().InverseTransformPoint(GetTransform().Position()).x;
    const float w = v->Size().x;
    const float px = v->Pivot().x;
    // The view's centre lies w × (0.5 − px) from its pivot, so this is the distance to the nearer side edge.
    const float d = w / 2.0f - std::fabs(x - w * (0.5f - px));
    // With Edge (0, 10), a distance of 4 gives 0.6, so a full scale of 1 shrinks to 0.4. Closer
    // than Edge.x the ratio exceeds 1 and is capped.
    const float e = Edge.y > d ? std::min(1.0f, (Edge.y - d) / (Edge.y - Edge.x)) : 0.0f;
    GetTransform().SetLocalScale({engine::Mathf::Lerp(initScale.x, 0.0f, e * ScalingAxes.x),
                                  engine::Mathf::Lerp(initScale.y, 0.0f, e * ScalingAxes.y), 1.0f});
}
