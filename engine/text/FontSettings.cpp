#include "engine/text/FontSettings.h"

#include <filesystem>

#include "engine/io/ResourceLoader.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/text/FontLibrary.h"

namespace engine {

ENGINE_REGISTER_CLASS(FontSettings, Behaviour)

namespace {
// A face naming a file is a path under the content folder; anything else is a system font description.
std::string FaceOf(const std::string& face) {
    if (face.empty()) return face;
    auto ext = std::filesystem::path(face).extension().string();
    if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") return face;
    return (ResourceLoader::Current().Root() / face).string();
}
}  // namespace

void FontSettings::Awake() {
    FontLibrary& library = FontLibrary::Main();
    for (const Font& font : fonts) {
        library.Define(font.name, {FaceOf(font.regular), FaceOf(font.bold)});
        for (const Faces& faces : font.languages) {
            library.DefineForLanguage(font.name, faces.language, {FaceOf(faces.regular), FaceOf(faces.bold)});
        }
    }
}

}  // namespace engine
