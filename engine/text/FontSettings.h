#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// The game's fonts, authored in the main scene: each font's name with a face per style (a font file under the
// content folder, or a system font that fontconfig finds), and other faces for languages that need them.
//
//     {"class": "FontSettings", "fonts": [{"name": "Main", "regular": "DejaVu Sans", "bold": "DejaVu Sans:bold",
//                                          "languages": [{"language": "zh", "regular": "fonts/cjk.ttf"}]}]}
class FontSettings : public Behaviour {
public:
    struct Faces {
        std::string language;
        std::string regular;
        std::string bold;
        static void Describe(ClassBuilder<Faces>& c) {
            c.Field("language", &Faces::language).Field("regular", &Faces::regular).Field("bold", &Faces::bold);
        }
    };
    struct Font {
        std::string name;
        std::string regular;
        std::string bold;
        std::vector<Faces> languages;
        static void Describe(ClassBuilder<Font>& c) {
            c.Field("name", &Font::name)
                .Field("regular", &Font::regular)
                .Field("bold", &Font::bold)
                .Field("languages", &Font::languages);
        }
    };

    std::vector<Font> fonts;

    static void Describe(ClassBuilder<FontSettings>& c) { c.Field("fonts", &FontSettings::fonts); }

protected:
    void Awake() override;
};

}  // namespace engine
