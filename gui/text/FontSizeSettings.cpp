/*
 * Holds sizes to those a font is allowed. The first component enabled becomes the shared instance,
 * and both Normalize forms find their rule by font name through GetSettings.
 */
#include "gui/text/FontSizeSettings.h"

#include <cstdlib>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(FontSizeSettings, engine::Behaviour)

void FontSizeSettings::Describe(engine::ClassBuilder<FontSizeSettings>& c) {
    c.Field("Settings", &FontSizeSettings::Settings);
}

void FontSizeSettings::OnEnable() {
    if (!instance) instance = this;
}

void FontSizeSettings::OnDisable() {
    // Disabling a later component must not drop the first one's registration.
    if (instance.Get() == this) instance = nullptr;
}

const FontSizeSettings::Setting* FontSizeSettings::GetSettings(const std::string& font) const {
    for (const Setting& setting : Settings)
        if (setting.Font == font) return &setting;
    return nullptr;
}

void FontSizeSettings::Normalize(engine::TextRenderer::Settings& text) const {
    const Setting* setting = GetSettings(text.font);
    if (!setting) return;
    text.bestFit = false;
    const int* nearest = nullptr;
    // Only a strictly smaller distance replaces the pick: with 10 and 14 listed, a size of 12
    // becomes 10.
    for (const int& size : setting->AllowedSizes)
        if (!nearest || std::abs(size - text.size) < std::abs(*nearest - text.size)) nearest = &size;
    if (nearest) text.size = *nearest;
}

void FontSizeSettings::Normalize(engine::Text& label) const {
    // Looked up first, so a label without a setting is never opened for editing.
    if (GetSettings(label.Settings().font)) Normalize(label.EditSettings());
}
