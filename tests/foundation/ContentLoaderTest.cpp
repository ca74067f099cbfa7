/*
 * Loads content through ContentLoader and compares the databases it yields, and the exact lines it
 * logs, with fixed expectations. The tests that read files first open a ResourceScope on either
 * the shipped content or the fixtures, because the paths given to the loader are relative to that
 * root. The log capture opens before the load, so every line the load writes is seen. A table of
 * faulty files runs through one parameterized test, and the remaining tests cover references
 * between databases, the shared game loader and a reference read with no load running.
 */
#include "foundation/ContentLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "gui/Language.h"
#include "scripting/quests/QuestData.h"
#include "scripting/tasks/TaskData.h"
#include "tests/support/LanguageStart.h"

namespace {

std::vector<std::string> Names(const ItemDatabase::ItemList& items) {
    std::vector<std::string> names;
    // The qualified call takes DataObject's own Name, whatever ItemData may declare under that
    // name. The order of the list is kept, so callers compare order as well as content.
    for (const auto& item : items)
        names.push_back(item->engine::DataObject::Name());
    return names;
}

class ContentLoaderTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so the loaders, scopes and objects a
    // test creates as locals always have a live runtime around them.
    engine::Runtime runtime;
};

TEST_F(ContentLoaderTest, TheSampleContentLoadsWithoutALine) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    engine::LogCapture log;
    ContentLoader loader;
    loader.LoadFolder("databases");
    testsupport::StartLanguage();
    // The message after << is evaluated only when the check fails, which means there is at least
    // one line, so front() is never called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(loader.ErrorCount(), 0);

    auto* items = loader.Find<ItemDatabase>("databases/items");
    ASSERT_NE(items, nullptr);
    // The path is accepted with or without its extension, and both forms must give the same
    // object.
    EXPECT_EQ(items, loader.Find<ItemDatabase>("databases/items.json"));
    EXPECT_EQ(items->basicCurrency->engine::DataObject::Name(), "coin");
    EXPECT_EQ(items->bankCurrency->engine::DataObject::Name(), "gem");
    EXPECT_EQ(items->exp->engine::DataObject::Name(), "experience");
    EXPECT_EQ(items->secondaryCurrency->engine::DataObject::Name(), "candy");
    EXPECT_EQ(Names(items->GetByTag("seed")), (std::vector<std::string>{"seed_apple", "seed_pear"}));

    // Across databases: the booster waits for the first quest.
    auto* quests = loader.Find<QuestDatabase>("databases/quests");
    ASSERT_NE(quests, nullptr);
    ItemData* booster = items->GetByName("booster");
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->QuestRequired.Get(), (*quests)[1]);
    EXPECT_EQ((*quests)[1]->Title.Text(), "The first harvest");

    // Every item has its name and its description in the English table.
    for (ItemData* item : *items) {
        // The item's name is itself the key of its display text; the description has a separate
        // key built by GetDescriptionTag.
        EXPECT_TRUE(Language::Has(item->engine::DataObject::Name())) << item->engine::DataObject::Name();
        EXPECT_TRUE(Language::Has(item->GetDescriptionTag(ItemDescription::Type::info)));
    }
    EXPECT_EQ(items->GetByName("plank")->Settings()->Name, "Goods");
    EXPECT_TRUE(items->GetByName("gem")->Settings()->IsCurrency);
    EXPECT_EQ(items->GetByName("experience")->Settings()->Name, "Default");
}

// One row of the fault table. The file is relative to databases/faults/, the line is the whole
// expected log text, and the level also decides whether the loader must count an error.
struct Fault {
    std::string file;
    engine::LogLevel level;
    std::string line;
    // The entries of the faulty file that still load.
    std::vector<std::string> kept;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fault.
// It makes a failing case print its file name instead of the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.file;
}

class ContentLoaderFaultTest : public ContentLoaderTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ContentLoaderFaultTest, GivesItsOneLineAndTheRestStillLoads) {
    const Fault& fault = GetParam();
    engine::ResourceLoader fixtures{TOWN_FIXTURES_DIR};
    engine::ResourceScope scope{fixtures};
    engine::LogCapture log;
    ContentLoader loader;
    // The sound quest file is loaded beside each faulty one. It gives references something to
    // resolve against, and its two quests show that a fault does not spread to a neighbouring
    // file.
    const std::vector<std::string> files{"databases/faults/quests.json", "databases/faults/" + fault.file};
    loader.Load(files);

    // An assertion rather than an expectation, because the next lines index the first entry.
    // Exactly one line also means that a fault causes no follow-up messages.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, fault.level);
    EXPECT_EQ(log.Lines()[0].text, fault.line);
    // A warning is logged but not counted: unknown_member.json expects one line and an error count
    // of 0.
    EXPECT_EQ(loader.ErrorCount(), fault.level == engine::LogLevel::Error ? 1 : 0);

    auto* quests = loader.Find<QuestDatabase>("databases/faults/quests");
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->Count(), 2);
    std::vector<std::string> kept;
    // If nothing is found, or the object is no database, the cast gives null and the list stays
    // empty, which is what broken.json expects.
    if (auto* database = dynamic_cast<Database<>*>(loader.Find("databases/faults/" + fault.file))) {
        for (DatabaseEntry<>* entry : *database) {
            // Entries of an item database count only from id 4 up; other databases count them all.
            // That is why free_bank.json expects an empty list although its special items do load.
            if (entry->id >= 4 || database->GetElementType() != typeid(ItemData))
                kept.push_back(entry->engine::DataObject::Name());
        }
    }
    EXPECT_EQ(kept, fault.kept);
}

// Each row gives file, level, log line and surviving entries, in the order of Fault's fields. The
// texts are compared whole, so a change to a message, a line number or a field path in a fixture
// has to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentLoaderFaultTest,
    ::testing::Values(
        Fault{"broken.json",
              engine::LogLevel::Error,
              "databases/faults/broken.json: line 5, column 5: a trailing ',' before ']'",
              {}},
        Fault{"unknown_class.json",
              engine::LogLevel::Error,
              "databases/faults/unknown_class.json:5: field 'entries[1]': no class is registered as 'TaskDta'",
              {"kept", "after"}},
        Fault{"wrong_kind.json",
              engine::LogLevel::Error,
              "databases/faults/wrong_kind.json:4: field 'entries[0].icon': expected a text, found 5",
              {"kept", "after"}},
        Fault{"unknown_member.json",
              engine::LogLevel::Warning,
              "databases/faults/unknown_member.json:4: field 'entries[0].icno': no such field",
              {"kept"}},
        Fault{"duplicate_id.json",
              engine::LogLevel::Error,
              "databases/faults/duplicate_id.json:5: field 'entries[1]': the id 0 is already given to entry 'kept'; "
              "this entry is left out",
              {"kept", "after"}},
        Fault{"dangling.json",
              engine::LogLevel::Error,
              "databases/faults/dangling.json:12: field 'entries[4].QuestRequired': no QuestData has the id 7",
              {"kept", "after"}},
        Fault{"no_bank.json",
              engine::LogLevel::Error,
              "databases/faults/no_bank.json: the item database names no bank currency (bankCurrency)",
              {}},
        Fault{"free_bank.json",
              engine::LogLevel::Error,
              "databases/faults/free_bank.json: the bank currency gem has a BasicPrice that is not above 0, so no "
              "price converts to it",
              {}}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, and names must
        // be unique. The text is cut at the first dot and loses its underscores, so
        // "unknown_class.json" becomes "unknownclass"; two files differing only in underscores
        // would clash.
        std::string name = info.param.file.substr(0, info.param.file.find('.'));
        std::erase(name, '_');
        return name;
    });

TEST_F(ContentLoaderTest, ADanglingReferenceStaysNoneAndAGoodOneResolvesAcrossFiles) {
    engine::ResourceLoader fixtures{TOWN_FIXTURES_DIR};
    engine::ResourceScope scope{fixtures};
    engine::LogCapture log;
    ContentLoader loader;
    // The items come first: their references wait for the quests read after them.
    const std::vector<std::string> files{"databases/faults/dangling", "databases/faults/quests"};
    loader.Load(files);
    auto* items = loader.Find<ItemDatabase>("databases/faults/dangling");
    auto* quests = loader.Find<QuestDatabase>("databases/faults/quests");
    ASSERT_NE(items, nullptr);
    ASSERT_NE(quests, nullptr);
    // The unresolved reference reads as null while the item holding it stays in the database.
    EXPECT_EQ(items->GetByName("kept")->QuestRequired, nullptr);
    // The subscript is not a zero-based position: this quest file holds two quests, so 2 would be
    // past the end.
    EXPECT_EQ(items->GetByName("after")->QuestRequired.Get(), (*quests)[2]);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ContentLoaderTest, ADatabasesReferencesToItsOwnKindOfEntryStayInsideIt) {
    engine::ResourceLoader fixtures{TOWN_FIXTURES_DIR};
    engine::ResourceScope scope{fixtures};
    engine::LogCapture log;
    ContentLoader loader;
    // Two item databases in one load: each names its own special items, and quests come from the one quest file.
    const std::vector<std::string> files{"databases/faults/dangling", "databases/faults/free_bank",
                                         "databases/faults/quests"};
    loader.Load(files);
    auto* first = loader.Find<ItemDatabase>("databases/faults/dangling");
    auto* second = loader.Find<ItemDatabase>("databases/faults/free_bank");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (ItemDatabase* items : {first, second}) {
        // The list holds addresses, so the loop looks at the database's own reference members and
        // not at copies of them.
        for (const auto* special :
             {&items->basicCurrency, &items->bankCurrency, &items->exp, &items->secondaryCurrency}) {
            ASSERT_NE(*special, nullptr);
            // Comparing the owner proves which file an item came from. A reference that resolved
            // to the other database's item would pass the null check above but fail here.
            EXPECT_EQ((*special)->Owner(), items) << (*special)->engine::DataObject::Name();
        }
    }
    EXPECT_EQ(first->GetByName("after")->QuestRequired.Get(),
              (*loader.Find<QuestDatabase>("databases/faults/quests"))[2]);
    // Order counts in this comparison: the unresolved reference is reported before the complaint
    // about the bank currency. Neither error keeps its database from being found.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "databases/faults/dangling.json:12: field 'entries[4].QuestRequired': no QuestData has the id 7",
                  "databases/faults/free_bank.json: the bank currency gem has a BasicPrice that is not above 0, so no "
                  "price converts to it"}));
}

TEST_F(ContentLoaderTest, TheGameContentIsWhatTheMainSceneReferencesAreGiven) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    // Language state is static and another test in the same process may have started it. Without
    // this reset the two checks at the end could see that test's language and table.
    Language::ResetForTests();
    ContentLoader& game = ContentLoader::Game();
    EXPECT_TRUE(game.Alive());
    // Repeated calls must return the same loader, since references handed out earlier point into
    // its databases.
    EXPECT_EQ(&game, &ContentLoader::Game());
    auto* items = game.Find<ItemDatabase>("databases/items.json");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(ItemDatabase::instance(), items);
    // The language is the start-up's business, not the content's.
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::N);
    EXPECT_FALSE(Language::Has("coin"));
}

TEST_F(ContentLoaderTest, OutsideALoadAReferenceIsLookedUpInTheDatabasesThatExist) {
    auto* quests = engine::DataObject::Create<QuestDatabase>("quests");
    auto* harvest = engine::DataObject::Create<QuestData>("harvest");
    harvest->id = 1;
    // The quest is put straight into the entries, without a loader, so the lookup below can only
    // succeed by searching live databases.
    quests->entries.emplace_back(harvest);
    auto* booster = engine::DataObject::Create<ItemData>("booster");
    engine::LogCapture log;
    EXPECT_TRUE(engine::AuthoredFields::Overwrite(*booster, R"({"QuestRequired": 1})", "booster.json"));
    EXPECT_EQ(booster->QuestRequired.Get(), harvest);
    // A failed overwrite returns false and also clears the reference: the quest set by the call
    // above is gone afterwards, not kept. The file name passed in serves as the label at the start
    // of the error line.
    EXPECT_FALSE(engine::AuthoredFields::Overwrite(*booster, R"({"QuestRequired": 4})", "booster.json"));
    EXPECT_EQ(booster->QuestRequired, nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"booster.json:1: field 'QuestRequired': no QuestData has the id 4"}));
}

}  // namespace
