#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

// An interface element at a fixed place: anchored at its parent's lower-left corner, pivot at its own lower-left.
inline engine::RectTransform* Box(const std::string& name, engine::Object* parent, engine::Vector2 at,
                                  engine::Vector2 size) {
    engine::Object* o = engine::Object::Create(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetPivot({0, 0});
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
    return rect;
}

}  // namespace testsupport
