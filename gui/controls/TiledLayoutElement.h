#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

// A flexible layout element whose minimum width is a whole number of tiles of what its siblings leave of the
// measured width.
class TiledLayoutElement : public engine::LayoutElement {
public:
    engine::Ref<engine::RectTransform> parent;
    float tileSize = 30.0f;
    float totalSiblingSize = 30.0f;
    // The last positive width measured; it stands in while the measured rectangle has none.
    mutable float lastKnownSize = 0.0f;

    float MinWidth() const override;

    static void Describe(engine::ClassBuilder<TiledLayoutElement>& c);
};
