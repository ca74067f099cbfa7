#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/ResourceLoader.h"
#include "engine/reflect/JsonDocument.h"

// Every name in the content that stands for a file has its file: the references to assets and templates, the
// picture, mesh, material and sound fields, every icon of the databases, and the sound names the game's code plays.
// A picture or sound that is missing is a line in content/art/placeholders.json or content/audio/tones.json, made by
// `./town art`.
namespace {

namespace fs = std::filesystem;

// Members whose text is the name of a file in the content.
bool NamesAFile(std::string_view member) {
    static const std::set<std::string_view> kMembers = {"asset",    "template", "sprite", "texture", "mesh",
                                                        "material", "clip",     "icon",   "Icon"};
    return kMembers.contains(member);
}

class NameCheck {
public:
    explicit NameCheck(const fs::path& root) : root_(root), loader_(root) {}

    // One line for each name without a file: "scenes/town.json:4: asset names art/missing.png, which has no file".
    std::vector<std::string> MissingFiles() {
        for (const std::string& file : loader_.List("")) {
            if (!file.ends_with(".json")) continue;
            std::ifstream in(root_ / file, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            engine::JsonDocument::Error error;
            auto document = engine::JsonDocument::Parse(text, &error);
            if (!document) {
                missing_.push_back(file + ": " + error.Text());
                continue;
            }
            Walk(file, document->Root());
        }
        return missing_;
    }

    // The names of the audio items of the main scene.
    std::set<std::string> SoundNames() const {
        std::ifstream in(root_ / "scenes/main.json", std::ios::binary);
        auto document = engine::JsonDocument::Parse(std::string{std::istreambuf_iterator<char>(in), {}});
        std::set<std::string> names;
        if (document) CollectSounds(document->Root(), names);
        return names;
    }

private:
    void Walk(const std::string& file, const engine::DataValue& value) {
        for (size_t i = 0; i < value.Count(); ++i) {
            const engine::DataValue& child = *value.At(i);
            if (value.IsObject() && child.IsText() && !child.TextValue().empty() && NamesAFile(value.NameAt(i)) &&
                !loader_.Exists(child.TextValue())) {
                missing_.push_back(file + ":" + std::to_string(child.Line()) + ": " + std::string(value.NameAt(i)) +
                                   " names " + std::string(child.TextValue()) + ", which has no file");
            }
            Walk(file, child);
        }
    }

    static void CollectSounds(const engine::DataValue& value, std::set<std::string>& names) {
        const engine::DataValue* kind = value.IsObject() ? value.Find("class") : nullptr;
        if (kind && kind->TextValue() == "AudioLibrary") {
            if (const auto* categories = value.Find("categories")) {
                for (size_t c = 0; c < categories->Count(); ++c) {
                    const auto* items = categories->At(c)->Find("items");
                    for (size_t i = 0; items && i < items->Count(); ++i)
                        if (const auto* name = items->At(i)->Find("name")) names.insert(std::string(name->TextValue()));
                }
            }
        }
        for (size_t i = 0; i < value.Count(); ++i)
            CollectSounds(*value.At(i), names);
    }

    fs::path root_;
    engine::ResourceLoader loader_;
    std::vector<std::string> missing_;
};

// The item names the game's sources play by their literal name, with the file and line of each.
std::vector<std::pair<std::string, std::string>> PlayedSounds(const fs::path& source) {
    static const std::regex kPlay(R"((?:\.|->|SoundManager::)(?:Play|PlayAt|PlayAttached|PlayMusic)\(\s*"([^"]+)\")");
    std::vector<std::pair<std::string, std::string>> played;
    for (const char* folder :
         {"foundation", "player", "entities", "gui", "world", "visuals", "screens", "scripting", "services", "app"}) {
        if (!fs::is_directory(source / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                for (std::sregex_iterator m(line.begin(), line.end(), kPlay), end; m != end; ++m)
                    played.emplace_back(entry.path().lexically_relative(source).string() + ":" + std::to_string(number),
                                        (*m)[1]);
            }
        }
    }
    return played;
}

TEST(ContentNamesTest, EveryNameInTheShippedContentHasItsFile) {
    NameCheck check(TOWN_CONTENT_DIR);
    EXPECT_EQ(check.MissingFiles(), std::vector<std::string>{});
}

TEST(ContentNamesTest, EverySoundTheCodePlaysIsAnItemOfTheMainScene) {
    const std::set<std::string> items = NameCheck(TOWN_CONTENT_DIR).SoundNames();
    EXPECT_TRUE(items.contains("pop"));
    for (const auto& [where, name] : PlayedSounds(fs::path(TOWN_CONTENT_DIR).parent_path()))
        EXPECT_TRUE(items.contains(name)) << where << " plays '" << name << "', which the main scene does not hold";
}

TEST(ContentNamesTest, AFixtureNamingMissingFilesGivesALineForEach) {
    NameCheck check(fs::path(TOWN_FIXTURES_DIR) / "names");
    EXPECT_EQ(check.MissingFiles(),
              (std::vector<std::string>{
                  "databases/items.json:5: icon names art/icons/none, which has no file",
                  "materials/glow.json:1: material names materials/glow_gray.json, which has no file",
                  "scenes/town.json:4: asset names art/missing.png, which has no file",
                  "scenes/town.json:5: template names templates/none.json, which has no file",
                  "scenes/town.json:11: asset names audio/gone.wav, which has no file",
                  "sprites/cut.json:1: texture names art/cut.png, which has no file",
              }));
}

}  // namespace
