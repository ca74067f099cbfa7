#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Text.h"

// The font sizes each font may be drawn at, so that texts keep to the sizes the art was made for.
class FontSizeSettings : public engine::Behaviour {
public:
    struct Setting {
        std::string Font;
        std::vector<int> AllowedSizes;
        static void Describe(engine::ClassBuilder<Setting>& c) {
            c.Field("Font", &Setting::Font).Field("AllowedSizes", &Setting::AllowedSizes);
        }
    };

    // The first one enabled; none once that one is disabled.
    static FontSizeSettings* Instance() { return instance.Get(); }

    std::vector<Setting> Settings;

    // The first setting for the font, none without one.
    const Setting* GetSettings(const std::string& font) const;
    // The text's size becomes the allowed size nearest to it (of two equally near, the one listed first) and best
    // fit is turned off, also when the font lists no sizes. A font without a setting is left alone.
    void Normalize(engine::TextRenderer::Settings& text) const;
    void Normalize(engine::Text& label) const;

    static void Describe(engine::ClassBuilder<FontSizeSettings>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline engine::Ref<FontSizeSettings> instance;
};
