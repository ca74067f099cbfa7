#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/text/FontFace.h"

namespace engine {

enum class FontStyle { Regular, Bold };

inline std::optional<int64_t> ReadEnumName(std::type_identity<FontStyle>, std::string_view name) {
    if (name == "Regular" || name == "Normal") return 0;
    if (name == "Bold") return 1;
    return std::nullopt;
}

// The game's fonts as named resources. Each font names a face per style, either a font file or a system font
// description that fontconfig resolves ("DejaVu Sans:bold"); a language may use other faces under the same name (a
// script the main face lacks). Unknown names fall back to the default font, so a text always shows.
class FontLibrary {
public:
    struct Faces {
        std::string regular;
        std::string bold;  // empty: the regular face drawn bold
    };
    static constexpr std::string_view kDefaultFont = "Default";

    FontLibrary();
    ~FontLibrary();

    void Define(std::string name, Faces faces);
    void DefineForLanguage(std::string name, std::string language, Faces faces);
    void SetLanguage(std::string language) { language_ = std::move(language); }
    const std::string& Language() const { return language_; }
    bool Has(std::string_view name) const;

    // The face for the current language; none only when no font file can be found at all (an error line, once).
    FontFace* Get(std::string_view name, int size, FontStyle style);
    // Renders one character ahead of need, so that its first real use does not stall a frame.
    void WarmUp(std::string_view name, int size, FontStyle style, char32_t ch);
    // Told of every character warmed, before it renders; tests see which glyph was asked for when. One
    // observer at a time; an empty function removes it.
    using WarmUpObserver = std::function<void(std::string_view name, int size, FontStyle style, char32_t ch)>;
    void SetWarmUpObserver(WarmUpObserver observer) { warmUpObserver_ = std::move(observer); }

    // A system font's file by fontconfig description; empty when nothing matches.
    static std::string FindSystemFont(const std::string& description);

    static FontLibrary& Main();

private:
    struct Definition {
        std::string name;
        std::string language;  // empty for every language
        Faces faces;
    };
    const Definition* Resolve(std::string_view name) const;
    std::string FileFor(const std::string& face);

    std::vector<Definition> definitions_;
    std::string language_;
    std::map<std::string, std::string> files_;  // face description -> file, empty when missing
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<FontFace>> faces_;
    bool reportedMissing_ = false;
    WarmUpObserver warmUpObserver_;
};

}  // namespace engine
