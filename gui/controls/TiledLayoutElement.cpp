/*
 * Computes a minimum width in whole tiles, rounded up, from the measured rectangle less the
 * siblings' share.
 */
#include "gui/controls/TiledLayoutElement.h"

#include <cmath>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TiledLayoutElement, engine::LayoutElement)

void TiledLayoutElement::Describe(engine::ClassBuilder<TiledLayoutElement>& c) {
    c.Field("parent", &TiledLayoutElement::parent)
        .Field("tileSize", &TiledLayoutElement::tileSize)
        .Field("totalSiblingSize", &TiledLayoutElement::totalSiblingSize)
        .Field("lastKnownSize", &TiledLayoutElement::lastKnownSize);
}

float TiledLayoutElement::MinWidth() const {
    // An element that does not flex keeps its ordinary minimum width.
    if (FlexibleWidth() <= 0.0f) return LayoutElement::MinWidth();
    const engine::RectTransform* measured = parent.Get();
    float width = measured ? measured->Size().x : 0.0f;
    if (width > 0.0f)
        lastKnownSize = width;
    else
        width = lastKnownSize;
    // With a width of 340, siblings of 30 and tiles of 30, 310 / 30 = 10.33 becomes 11 tiles, or
    // 330.
    return std::ceil((width - totalSiblingSize) / tileSize) * tileSize;
}
