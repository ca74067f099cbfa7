/*
 * Writes a current and a maximum value as shortened text and sets a bar's width from their ratio,
 * skipping whichever of the two elements is unset.
 */
#include "screens/boiler/UIBoilerProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/DoubleShortenedHelper.h"

REGISTER_CLASS(UIBoilerProgress, engine::Behaviour)

void UIBoilerProgress::Describe(engine::ClassBuilder<UIBoilerProgress>& c) {
    c.Field("_sprite", &UIBoilerProgress::_sprite)
        .Field("maxSize", &UIBoilerProgress::maxSize)
        .Field("_text", &UIBoilerProgress::_text);
}

void UIBoilerProgress::SetProgress(double current, double max) {
    if (engine::Text* text = _text.Get())
        text->SetText(DoubleShortenedHelper::ToStringShortened(current) + "/" +
                      DoubleShortenedHelper::ToStringShortened(max));
    if (engine::RectTransform* bar = _sprite.Get()) {
        const double full = static_cast<double>(maxSize);
        // With maxSize 200, 30 of 120 gives 0.25 * 200 = 50.
        double width = current / max * full;
        // An empty maximum fills the bar for any progress and leaves it empty for none, never a width of NaN.
        if (std::isnan(width)) width = 0.0;
        // Caps an overfull bar at maxSize. The NaN check has to come first, since std::min(full,
        // NaN) returns full; the height stays as it was.
        width = std::min(full, width);
        bar->SetSizeDelta({static_cast<float>(width), bar->SizeDelta().y});
    }
}
