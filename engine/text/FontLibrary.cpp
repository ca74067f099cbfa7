/*
 * Turns a font name, size and style into an opened FontFace. Get picks a definition through
 * Resolve, finds its file through FileFor, and keeps the opened face in faces_, so a repeated
 * request costs only lookups. The definition is resolved anew on each call, so a language change
 * takes effect at the next Get. Returned pointers belong to the library, which drops no face
 * before it is destroyed.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine {

namespace {

bool LooksLikeFile(const std::string& face) {
    auto ext = std::filesystem::path(face).extension().string();
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".TTF" || ext == ".OTF";
}

// Encodes one code point as UTF-8 in one to four bytes. U+20AC takes the three-byte branch: 0xE0 |
// 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
std::string Utf8Of(char32_t ch) {
    std::string s;
    if (ch < 0x80) {
        s += static_cast<char>(ch);
    } else if (ch < 0x800) {
        s += static_cast<char>(0xC0 | (ch >> 6));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        s += static_cast<char>(0xE0 | (ch >> 12));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (ch >> 18));
        s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return s;
}

}  // namespace

FontLibrary::FontLibrary() {
    // With this entry Resolve has something to fall back on; defining "Default" again replaces its
    // faces rather than adding a second entry.
    definitions_.push_back({std::string(kDefaultFont), {}, {"DejaVu Sans", "DejaVu Sans:bold"}});
}

FontLibrary::~FontLibrary() = default;

void FontLibrary::Define(std::string name, Faces faces) {
    for (Definition& d : definitions_) {
        if (d.name == name && d.language.empty()) {
            d.faces = std::move(faces);
            return;
        }
    }
    definitions_.push_back({std::move(name), {}, std::move(faces)});
}

void FontLibrary::DefineForLanguage(std::string name, std::string language, Faces faces) {
    for (Definition& d : definitions_) {
        if (d.name == name && d.language == language) {
            d.faces = std::move(faces);
            return;
        }
    }
    definitions_.push_back({std::move(name), std::move(language), std::move(faces)});
}

bool FontLibrary::Has(std::string_view name) const {
    for (const Definition& d : definitions_) {
        if (d.name == name) return true;
    }
    return false;
}

const FontLibrary::Definition* FontLibrary::Resolve(std::string_view name) const {
    const Definition* any = nullptr;
    for (const Definition& d : definitions_) {
        if (d.name != name) continue;
        // An exact language match wins at once, wherever it stands in the list; the language-free
        // entry is only remembered until the end.
        if (!language_.empty() && d.language == language_) return &d;
        if (d.language.empty()) any = &d;
    }
    if (any) return any;
    // The check on the name stops the recursion after one step.
    return name == kDefaultFont ? nullptr : Resolve(kDefaultFont);
}

std::string FontLibrary::FindSystemFont(const std::string& description) {
    // fontconfig keeps its configuration for the whole process; hand it back at exit so leak checks stay quiet.
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    if (!ready) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(description.c_str()));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The string belongs to match, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

std::string FontLibrary::FileFor(const std::string& face) {
    auto it = files_.find(face);
    if (it != files_.end()) return it->second;
    std::string file;
    if (LooksLikeFile(face)) {
        if (std::filesystem::exists(face)) file = face;
    } else {
        file = FindSystemFont(face);
    }
    // Misses are stored as well, so a missing face does not cause a new search on each call; a
    // file added later is not noticed.
    files_[face] = file;
    return file;
}

FontFace* FontLibrary::Get(std::string_view name, int size, FontStyle style) {
    if (size < 1) size = 1;
    const Definition* def = Resolve(name);
    std::string file;
    bool synthetic = false;
    if (def) {
        if (style == FontStyle::Bold && !def->faces.bold.empty()) file = FileFor(def->faces.bold);
        // Reached with an empty file for the regular style, and for bold when no bold face is
        // named or its file is not found; the regular face is then emboldened.
        if (file.empty()) {
            file = FileFor(def->faces.regular);
            synthetic = style == FontStyle::Bold;
        }
    }
    if (file.empty()) {
        if (!reportedMissing_) Log::Error("Text: no font file found for " + std::string(name));
        reportedMissing_ = true;
        return nullptr;
    }
    // The key holds the file, not the name, so two names that resolve to one file share a face.
    auto key = std::make_tuple(file, size, synthetic);
    auto it = faces_.find(key);
    if (it == faces_.end()) it = faces_.emplace(key, std::make_unique<FontFace>(file, size, synthetic)).first;
    // A face that failed to open stays in the map, so its error is logged once and later calls
    // return null without trying again.
    return it->second->Valid() ? it->second.get() : nullptr;
}

void FontLibrary::WarmUp(std::string_view name, int size, FontStyle style, char32_t ch) {
    if (warmUpObserver_) warmUpObserver_(name, size, style, ch);
    if (FontFace* face = Get(name, size, style)) face->Render(Utf8Of(ch));
}

FontLibrary& FontLibrary::Main() {
    static FontLibrary library;
    return library;
}

}  // namespace engine
