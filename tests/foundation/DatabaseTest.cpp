/*
 * Exercises the generic database through a quest database read from a small fixture file: lookup
 * by id and name, settings inherited through folders, parents, enumeration and the registered
 * instance of a class. The fixture loads that file before each test, and the tests then compare
 * entry names, with a missing entry written as "nothing". Some tests destroy or create databases
 * themselves, which works because the instance registry is shared by class.
 */
#include "foundation/Database.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "foundation/ContentLoader.h"
#include "foundation/DatabaseEntry.h"
#include "scripting/quests/QuestData.h"
#include "scripting/tasks/TaskData.h"

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can use the
    // database pointer without checking it.
    void SetUp() override {
        const std::vector<std::string> files{"databases/lookups.json"};
        loader.Load(files);
        database = loader.Find<QuestDatabase>("databases/lookups");
        ASSERT_NE(database, nullptr);
    }

    // Members are built in this order and destroyed in reverse: the runtime must outlast the
    // objects made in it, and the resource loader must exist before the scope that refers to it.
    engine::Runtime runtime;
    engine::ResourceLoader fixtures{TOWN_FIXTURES_DIR};
    engine::ResourceScope scope{fixtures};
    ContentLoader loader;
    QuestDatabase* database = nullptr;
};

std::string NameOf(const DatabaseEntry<>* entry) {
    return entry ? entry->engine::DataObject::Name() : "nothing";
}

TEST_F(DatabaseTest, LooksIdsUpInTheTableAndOnlyOutsideItBySearch) {
    ASSERT_EQ(database->sortedEntries.size(), 3u);
    EXPECT_EQ(NameOf((*database)[0]), "first");
    // A gap in the authored table gives nothing, although an entry has that id.
    EXPECT_EQ(NameOf((*database)[1]), "nothing");
    // The entry missing from slot 1 is still found by name, since that lookup does not go through
    // the id table.
    EXPECT_EQ(NameOf(database->GetByName("gap")), "gap");
    EXPECT_EQ(NameOf((*database)[2]), "inside");
    // The table has 3 slots, for ids 0 to 2. Id 9 lies outside it, so the entries are searched and
    // "beyond" is found; ids -1 and 10 take the same path and match nothing.
    EXPECT_EQ(NameOf((*database)[9]), "beyond");
    EXPECT_EQ(NameOf((*database)[-1]), "nothing");
    EXPECT_EQ(NameOf((*database)[10]), "nothing");
    // Names are compared with case: the entry is called "beyond".
    EXPECT_EQ(NameOf((*database)["Beyond"]), "nothing");
    EXPECT_EQ(database->MaxID(), 9);
    // Four entries, although the highest id is 9: the count follows the entries and not the id
    // range.
    EXPECT_EQ(database->Count(), 4);
    EXPECT_EQ(NameOf(database->First()), "first");
}

TEST_F(DatabaseTest, MaxIdOfAnEmptyDatabaseIsZeroAndNegativeIdsNeverWin) {
    auto* empty = engine::DataObject::Create<TaskDatabase>("empty");
    EXPECT_EQ(empty->MaxID(), 0);
    EXPECT_EQ(empty->First(), nullptr);
    auto* negative = engine::DataObject::Create<TaskData>("negative");
    negative->id = -5;
    empty->entries.emplace_back(negative);
    // The maximum starts from 0, so an id of -5 cannot lower it. The entry can still be looked up,
    // because -5 is outside the table and is searched for.
    EXPECT_EQ(empty->FindMaxID(), 0);
    EXPECT_EQ(NameOf((*empty)[-5]), "negative");
}

TEST_F(DatabaseTest, SettingsComeFromTheNearestFolderThatHasThem) {
    // No node: the default record.
    EXPECT_EQ((*database)[0]->Settings()->Name, "Default");
    // Asked directly, the database gives null for an entry without a node; the fallback to the
    // default record happens in the entry's own Settings().
    EXPECT_EQ(database->GetSettings((*database)[0]), nullptr);
    // Depth 2 below a depth 1 folder without settings, below a depth 0 folder with S.
    EXPECT_EQ((*database)[2]->Settings()->Name, "S");
    // A node's own settings come before its folder's.
    EXPECT_EQ((*database)[9]->Settings()->Name, "Own");
    EXPECT_EQ(database->GetSettings(&database->treeElements[1])->Name, "S");
    // The cast picks the folder overload, since a bare nullptr would suit the entry overload as
    // well.
    EXPECT_EQ(database->GetSettings(static_cast<const Database<>::Folder*>(nullptr)), nullptr);
    EXPECT_EQ(database->DefaultSettings()->Name, "Default");
}

TEST_F(DatabaseTest, ParentIsStoredAsAnIdAndNothingAsMinusOne) {
    DatabaseEntry<>* inside = (*database)[2];
    inside->Parent((*database)[9]);
    EXPECT_EQ(inside->ParentID, 9);
    // Reading the parent turns the stored id 9 back into an entry through the owning database.
    EXPECT_EQ(NameOf(inside->Parent()), "beyond");
    inside->Parent(nullptr);
    EXPECT_EQ(inside->ParentID, -1);
    EXPECT_EQ(inside->Parent(), nullptr);
    EXPECT_EQ(inside->Owner(), database);
}

TEST_F(DatabaseTest, ADestroyedEntryReadsAsNothing) {
    engine::DestroyNow((*database)[0]);
    EXPECT_EQ((*database)[0], nullptr);
    // First() looks at the first slot and does not move on to the next living entry.
    EXPECT_EQ(database->First(), nullptr);
    EXPECT_EQ(database->GetByName("first"), nullptr);
}

TEST_F(DatabaseTest, TheLastDatabaseOfAClassIsItsRegisteredInstanceWhileItLives) {
    auto* later = engine::DataObject::Create<QuestDatabase>("later");
    EXPECT_EQ(Database<>::GetFirstInstance(typeid(QuestDatabase)), later);
    EXPECT_EQ(Database<>::GetInstanceByType(typeid(Database<>)), nullptr);
    engine::DestroyNow(later);
    // The fixture's own quest database is still alive, but destroying the registered one does not
    // bring an earlier one back.
    EXPECT_EQ(Database<>::GetFirstInstance(typeid(QuestDatabase)), nullptr);
    // The shared instance falls back to the registration only when the cached one is gone.
    auto* again = engine::DataObject::Create<QuestDatabase>("again");
    EXPECT_EQ(QuestDatabase::Instance(), again);
    auto* newest = engine::DataObject::Create<QuestDatabase>("newest");
    // The newest database has taken over the registration, yet the cached instance stays in use
    // until it is destroyed.
    EXPECT_EQ(QuestDatabase::Instance(), again);
    engine::DestroyNow(again);
    EXPECT_EQ(QuestDatabase::Instance(), newest);
}

TEST_F(DatabaseTest, EnumerationGivesTheEntriesInOrder) {
    std::vector<std::string> names;
    for (QuestData* quest : *database)
        names.push_back(NameOf(quest));
    EXPECT_EQ(names, (std::vector<std::string>{"first", "gap", "inside", "beyond"}));
    EXPECT_EQ(database->GetElementType(), typeid(QuestData));
    EXPECT_EQ(database->GetSettingsType(), typeid(QuestDatabase::CategorySettings));
}

}  // namespace
