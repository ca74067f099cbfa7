#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// Shrinks an element of a scrolling view as it nears the view's left or right edge: fully at Edge.x from the
// edge, starting at Edge.y, on the axes ScalingAxes lets follow.
class ScrollbarEdgeScaling : public engine::Behaviour {
public:
    // The scroll view watched (authored as "Owner").
    engine::Ref<engine::ScrollRect> OwnerView;
    engine::Vector2 Edge{0.0f, 10.0f};
    engine::Vector2 ScalingAxes{1.0f, 1.0f};
    // The full scale; taken from the element on creation unless authored.
    engine::Vector3 initScale{0.0f, 0.0f, 0.0f};

    void Refresh();

    static void Describe(engine::ClassBuilder<ScrollbarEdgeScaling>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::RectTransform> trans;
    engine::Ref<engine::RectTransform> view;
    engine::UiEvent<engine::Vector2>::Handle listener = 0;
};
