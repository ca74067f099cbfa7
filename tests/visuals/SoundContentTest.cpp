/*
 * Checks sound names by data alone, without playing anything. Audio libraries found in the JSON
 * become a map from category to item names, and the sound marks of the reflected classes become a
 * map from field name to category. Walking a content file then joins the two: each text member
 * whose name is a marked field is looked up in the set that applies to that file. The defaults are
 * checked through the same lookup, on freshly constructed objects.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/JsonDocument.h"
#include "gui/controls/EnhancedButtonSettings.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"

// Every sound name the shipped content gives, and every default the code gives such a field, is empty or an item
// of its category in the audio set that plays it: the scene's own set for a scene that has one, the main scene's
// for everything else. The sound fields are those marked with SoundAttribute.
namespace {

namespace fs = std::filesystem;

using Categories = std::map<std::string, std::set<std::string>>;  // category name, item names

// A file that cannot be opened reads as empty text and goes to the parser like any other. Callers
// must test the result for null before using it.
std::unique_ptr<engine::JsonDocument> ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return engine::JsonDocument::Parse(std::string{std::istreambuf_iterator<char>(in), {}});
}

// Descends through the whole tree, so a library counts at whatever depth it is nested. Several
// libraries in one document merge into one set, and categories of the same name pool their items.
void CollectAudioSet(const engine::DataValue& value, Categories& set) {
    const engine::DataValue* kind = value.IsObject() ? value.Find("class") : nullptr;
    if (kind && kind->IsText() && kind->TextValue() == "AudioLibrary") {
        const engine::DataValue* categories = value.Find("categories");
        for (size_t c = 0; categories && c < categories->Count(); ++c) {
            const engine::DataValue* name = categories->At(c)->Find("name");
            const engine::DataValue* items = categories->At(c)->Find("items");
            // Indexing creates the category even when it has no items, so a library with only
            // empty categories still gives a non-empty result. A category without a name is filed
            // under the empty string.
            auto& names = set[name ? std::string(name->TextValue()) : std::string()];
            for (size_t i = 0; items && i < items->Count(); ++i)
                if (const auto* item = items->At(i)->Find("name")) names.insert(std::string(item->TextValue()));
        }
    }
    for (size_t i = 0; i < value.Count(); ++i)
        CollectAudioSet(*value.At(i), set);
}

// An unreadable scene and one without a library both give an empty set.
Categories AudioSetOf(const fs::path& scene) {
    Categories set;
    if (auto document = ReadJson(scene)) CollectAudioSet(document->Root(), set);
    return set;
}

// The pointer form of any_cast gives null for annotations of another type, so those are skipped.
// The marks are not copied: the pointers are good only as long as the table's annotations.
std::vector<const SoundAttribute*> SoundMarks(const engine::FieldTable& table) {
    std::vector<const SoundAttribute*> marks;
    for (const std::any& a : table.Annotations())
        if (const auto* mark = std::any_cast<SoundAttribute>(&a)) marks.push_back(mark);
    return marks;
}

// The member names that hold sound names, with their categories: the marked fields of every registered class and
// of the records that content nests in them.
std::map<std::string, std::string> SoundFields() {
    // Keyed by the field name alone, without its class. If two tables mark the same name, the
    // later category replaces the earlier one, and content members of that name are checked
    // whichever class they belong to.
    std::map<std::string, std::string> fields;
    std::vector<const engine::FieldTable*> tables{&engine::TableOf<SoundManager::EntrySound>(),
                                                  &engine::TableOf<EnhancedButtonSettingsEntry>()};
    for (const engine::ClassInfo* info : engine::ClassRegistry::Global().All())
        tables.push_back(&info->Table());
    for (const engine::FieldTable* table : tables) {
        for (const SoundAttribute* mark : SoundMarks(*table)) {
            EXPECT_NE(table->Find(mark->Field), nullptr) << "a mark names no field: " << mark->Field;
            fields[mark->Field] = mark->Category;
        }
    }
    return fields;
}

// Returns an empty string when the name is acceptable, otherwise the tail of a message, such as
// "'drums', which is no item of Music". An unknown category fails just like an unknown item.
std::string Check(const Categories& set, const std::string& category, const std::string& name) {
    if (name.empty()) return {};
    auto found = set.find(category);
    if (found != set.end() && found->second.contains(name)) return {};
    return "'" + name + "', which is no item of " + category;
}

// Faults are collected instead of asserted, so one run lists them all with file and line. Only
// text directly under a named member is compared; array elements have no name to match, but
// objects inside arrays are reached by the recursion.
void Walk(const std::string& file, const engine::DataValue& value, const std::map<std::string, std::string>& fields,
          const Categories& set, std::vector<std::string>& faults) {
    for (size_t i = 0; i < value.Count(); ++i) {
        const engine::DataValue& child = *value.At(i);
        if (value.IsObject() && child.IsText()) {
            auto field = fields.find(std::string(value.NameAt(i)));
            if (field != fields.end()) {
                const std::string fault = Check(set, field->second, std::string(child.TextValue()));
                if (!fault.empty())
                    faults.push_back(file + ":" + std::to_string(child.Line()) + ": " + field->first + " names " +
                                     fault);
            }
        }
        Walk(file, child, fields, set, faults);
    }
}

TEST(SoundContentTest, TheShippedMusicHasTheOrdinaryAndTheRainMusic) {
    const Categories set = AudioSetOf(fs::path(TOWN_CONTENT_DIR) / "scenes/main.json");
    ASSERT_TRUE(set.contains("Music"));
    ASSERT_TRUE(set.contains("SFX"));
    // The category keeps the authored order: the ordinary music first, the rain music second.
    auto document = ReadJson(fs::path(TOWN_CONTENT_DIR) / "scenes/main.json");
    ASSERT_NE(document, nullptr);
    // Read from the document again because Categories holds sorted sets, which would put "rain"
    // before "theme" and lose the authored order.
    std::vector<std::string> music;
    std::function<void(const engine::DataValue&)> find = [&](const engine::DataValue& value) {
        const engine::DataValue* name = value.IsObject() ? value.Find("name") : nullptr;
        const engine::DataValue* items = value.IsObject() ? value.Find("items") : nullptr;
        if (name && items && name->TextValue() == "Music") {
            for (size_t i = 0; i < items->Count(); ++i)
                music.emplace_back(items->At(i)->Find("name")->TextValue());
        }
        for (size_t i = 0; i < value.Count(); ++i)
            find(*value.At(i));
    };
    find(document->Root());
    EXPECT_EQ(music, (std::vector<std::string>{"theme", "rain"}));
}

TEST(SoundContentTest, EveryAuthoredSoundNameIsEmptyOrAnItemOfItsCategory) {
    const std::map<std::string, std::string> fields = SoundFields();
    // Guards the walk below: a field that lost its mark would no longer be looked up, and its
    // wrong names would pass unnoticed.
    for (const char* field : {"soundID", "PressSound", "OpenSound", "CloseSound", "SoundOnAppear", "soundReaction",
                              "audioID", "soundOnPurchase"})
        EXPECT_TRUE(fields.contains(field)) << field << " is not marked as a sound";

    const fs::path root = TOWN_CONTENT_DIR;
    const Categories mainSet = AudioSetOf(root / "scenes/main.json");
    engine::ResourceLoader loader(root);
    std::vector<std::string> faults;
    size_t files = 0;
    for (const std::string& file : loader.List("")) {
        if (!file.ends_with(".json")) continue;
        auto document = ReadJson(root / file);
        if (!document) continue;  // the names test reports it
        const Categories own = AudioSetOf(root / file);
        // A file's own set replaces the main one completely; the two are not merged. A scene with
        // its own library therefore cannot name a sound that only the main scene has.
        Walk(file, document->Root(), fields, own.empty() ? mainSet : own, faults);
        ++files;
    }
    // Without this, an empty or misplaced content directory would give no faults and pass.
    EXPECT_GT(files, 20u);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST(SoundContentTest, EverySoundFieldsDefaultIsEmptyOrAnItemOfTheMainScene) {
    engine::Runtime runtime;
    const Categories mainSet = AudioSetOf(fs::path(TOWN_CONTENT_DIR) / "scenes/main.json");
    // A failed ASSERT here leaves only the lambda, so the caller still destroys its object and
    // goes on to the next class.
    const auto check = [&](const engine::FieldTable& table, void* object, const std::string& owner) {
        for (const SoundAttribute* mark : SoundMarks(table)) {
            const engine::FieldInfo* field = table.Find(mark->Field);
            const std::string* value = field ? field->Get<std::string>(object) : nullptr;
            ASSERT_NE(value, nullptr) << owner << "." << mark->Field << " is no text";
            EXPECT_EQ(Check(mainSet, mark->Category, *value), "") << owner << "." << mark->Field;
        }
    };
    for (const engine::ClassInfo* info : engine::ClassRegistry::Global().All()) {
        // Abstract classes cannot be constructed, and those without marks have nothing to check,
        // so neither is created.
        if (SoundMarks(info->Table()).empty() || info->IsAbstract()) continue;
        void* object = info->CreateRaw();
        ASSERT_NE(object, nullptr) << info->Name();
        check(info->Table(), object, info->Name());
        info->DestroyRaw(object);
    }
    EnhancedButtonSettingsEntry button;
    check(engine::TableOf<EnhancedButtonSettingsEntry>(), &button, "EnhancedButtonSettingsEntry");
}

}  // namespace
