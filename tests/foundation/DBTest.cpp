/*
 * Checks how waking a DB component publishes its database fields as statics that the rest of the
 * program reads. One test wires up the component by hand and activates its object; the other lets
 * the main scene and the real content do the same work. Both read the results back through the
 * statics, so the fixture empties the shared list around each test and keeps a runtime alive for
 * the objects made.
 */
#include "foundation/DB.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/ShowMeSettings.h"
#include "player/LootboxDatabase.h"
#include "player/PlayerExperience.h"
#include "scripting/quests/QuestData.h"
#include "scripting/tasks/TaskData.h"

namespace {

class DBTest : public ::testing::Test {
protected:
    // The list is static and outlives a test, so entries left by an earlier one would upset the
    // size and index checks. Clearing it again afterwards leaves no references to objects of a
    // runtime that is gone.
    void SetUp() override { DB::AllDatabases.clear(); }
    void TearDown() override { DB::AllDatabases.clear(); }

    engine::Runtime runtime;
};

TEST_F(DBTest, WakingPublishesTheDatabasesAndListsFourOfThem) {
    auto* items = engine::DataObject::Create<ItemDatabase>("items");
    auto* lootboxes = engine::DataObject::Create<LootboxDatabase>("lootboxes");
    auto* entities = engine::DataObject::Create<EntityDatabase>("entities");
    auto* tasks = engine::DataObject::Create<TaskDatabase>("tasks");
    auto* quests = engine::DataObject::Create<QuestDatabase>("quests");
    engine::Object* object = engine::Object::Create("Content");
    // The object must be inactive before the component is added: the fields are still unset, and
    // activation is what publishes them.
    object->SetActive(false);
    auto* levels = object->AddComponent<PlayerExperience>();
    auto* db = object->AddComponent<DB>();
    db->_items = items;
    db->_lootboxes = lootboxes;
    db->_entities = entities;
    db->_tasks = tasks;
    db->_quests = quests;
    db->_levelData = levels;
    EXPECT_TRUE(DB::AllDatabases.empty());

    object->SetActive(true);
    EXPECT_EQ(DB::Items.Get(), items);
    EXPECT_EQ(DB::Lootboxes.Get(), lootboxes);
    EXPECT_EQ(DB::Entities.Get(), entities);
    EXPECT_EQ(DB::Tasks.Get(), tasks);
    EXPECT_EQ(DB::Quests.Get(), quests);
    EXPECT_EQ(DB::LevelData.Get(), levels);
    // Six fields are published but four are listed, in the order items, entities, quests, tasks.
    // Lootboxes and level data are reachable through their statics alone.
    ASSERT_EQ(DB::AllDatabases.size(), 4u);
    EXPECT_EQ(DB::AllDatabases[0].Get(), items);
    EXPECT_EQ(DB::AllDatabases[1].Get(), entities);
    EXPECT_EQ(DB::AllDatabases[2].Get(), quests);
    EXPECT_EQ(DB::AllDatabases[3].Get(), tasks);

    // A published database is the shared one even when another of its class was made later.
    auto* later = engine::DataObject::Create<ItemDatabase>("later");
    EXPECT_EQ(Database<>::GetFirstInstance(typeid(ItemDatabase)), later);
    EXPECT_EQ(ItemDatabase::instance(), items);
}

TEST_F(DBTest, TheMainSceneLoadsTheContentAndPublishesIt) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    ShowMeSettings::marks.clear();
    engine::LogCapture log;
    engine::SceneLoader loader;
    EXPECT_FALSE(loader.LoadScene("scenes/main.json").empty());
    // The streamed text is evaluated on failure only, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    ASSERT_EQ(DB::AllDatabases.size(), 4u);
    for (const auto& database : DB::AllDatabases)
        EXPECT_NE(database, nullptr);
    ASSERT_NE(DB::Items, nullptr);
    EXPECT_EQ(DB::Items->engine::DataObject::Name(), "items");
    EXPECT_EQ(DB::Items->bankCurrencyId(), 1);
    EXPECT_NE(DB::Lootboxes, nullptr);
    EXPECT_NE(DB::LevelData, nullptr);
    EXPECT_EQ(ShowMeSettings::GetMarks(7).size(), 1u);
    EXPECT_EQ(ShowMeSettings::GetMarks(DB::Items->GetByName("plank"), ExtensionsProducers::ProducerType::Entity),
              (std::vector<EntityData*>{(*DB::Entities)[0]}));
}

}  // namespace
