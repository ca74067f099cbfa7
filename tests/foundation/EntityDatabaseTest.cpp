/*
 * Tests the entity database at two scales: against the shipped content, loaded whole, and against
 * small databases built by hand or from a faulty fixture. The central rule is that a definition
 * holds one settings object per component kind, in the order of the kinds, since settings are
 * found by position. Around it the tests cover the class chosen for a definition, who produces or
 * uses an item, what a level brings and how missing parts are filled in.
 */
#include "foundation/EntityDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/buildings/EntityBuilder.h"
#include "entities/buildings/EntityBuilderDelivery.h"
#include "entities/buildings/EntityDaily.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/buildings/EntityProducer.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "entities/components/iComponentData.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/ContentLoader.h"
#include "foundation/EntityData.h"
#include "foundation/ItemData.h"
#include "world/EntityCrooner.h"
#include "world/EntityDefault.h"

namespace {

// An empty reference is written as "none", so a hole in a result shows up in the comparison
// instead of being dereferenced.
std::vector<std::string> Names(const std::vector<engine::Ref<EntityData>>& definitions) {
    std::vector<std::string> names;
    for (const auto& definition : definitions)
        names.push_back(definition ? definition->engine::DataObject::Name() : "none");
    return names;
}

class EntityDatabaseTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
};

// The shipped entity content, loaded with the rest of the databases.
class ShippedEntitiesTest : public EntityDatabaseTest {
protected:
    // The body runs after the members are built, so the resource scope and the log capture are
    // already in place when loading starts. That lets a test see messages logged by the load
    // itself.
    ShippedEntitiesTest() {
        loader.LoadFolder("databases");
        entities = loader.Find<EntityDatabase>("databases/entities");
    }
    EntityData* Named(const char* name) const { return entities->GetByName(name); }

    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{shipped};
    engine::LogCapture log;
    ContentLoader loader;
    EntityDatabase* entities = nullptr;
};

TEST_F(ShippedEntitiesTest, EveryDefinitionHoldsOneSettingsObjectPerKindInKindOrder) {
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    ASSERT_NE(entities, nullptr);
    // The order of this list is the reference for the position of every settings object checked
    // below.
    const auto kinds = entities->Components()->GetComponents();
    std::vector<std::string> names;
    for (const iComponent* kind : *kinds)
        names.emplace_back(kind->NameShort());
    EXPECT_EQ(names, (std::vector<std::string>{"JOB", "MAP", "ANIM"}));
    EXPECT_EQ(entities->Count(), 18);
    for (EntityData* definition : *entities) {
        SCOPED_TRACE(definition->engine::DataObject::Name());
        ASSERT_EQ(definition->settingsList.size(), kinds->size());
        // The three checks tie position i together from each side: the settings object names kind
        // i as its owner and this definition as its data, and a lookup by kind returns that same
        // object.
        for (size_t i = 0; i < kinds->size(); ++i) {
            EXPECT_EQ(definition->settingsList[i]->Owner(), (*kinds)[i]);
            EXPECT_EQ(definition->settingsList[i]->Data(), definition);
            EXPECT_EQ(definition->GetSettings((*kinds)[i]), definition->settingsList[i].Get());
        }
        EXPECT_NE(definition->prefab, nullptr);
    }
}

TEST_F(ShippedEntitiesTest, TheEntityClassIsTheDefinitionsThenTheCategorysThenTheDefault) {
    const auto& registry = engine::ClassRegistry::Global();
    EXPECT_EQ(Named("mayor")->GetBehaviour(), registry.ClassOf<EntityDefault>());
    EXPECT_EQ(Named("townsman")->GetBehaviour(), registry.ClassOf<EntityCrooner>());
    EXPECT_EQ(Named("sawmill")->GetBehaviour(), registry.ClassOf<EntityProducer>());
    EXPECT_EQ(Names(entities->GetByBehaviour<EntityCrooner>()), std::vector<std::string>{"townsman"});
    EXPECT_EQ(Named("farm_grove")->GetBehaviour(), registry.ClassOf<EntityFarm>());
    EXPECT_EQ(Named("daily")->GetBehaviour(), registry.ClassOf<EntityDaily>());
    EXPECT_EQ(Names(entities->GetByBehaviour<EntityBuilder>()), std::vector<std::string>{"construction_site"});
    EXPECT_EQ(Names(entities->GetByBehaviour<EntityBuilderDelivery>()), std::vector<std::string>{"builder_delivery"});
    EXPECT_EQ(Names(entities->GetByBehaviour<EntityMarket>()), (std::vector<std::string>{"market", "market_quest"}));
    EXPECT_EQ(Named("depot")->GetBehaviour(), registry.ClassOf<EntityDefault>());
    EXPECT_EQ(Named("boiler")->GetBehaviour(), registry.ClassOf<EntityDefault>());
    // Asking for the base class returns all 18 definitions, so the match accepts derived classes
    // and not just the exact one.
    EXPECT_EQ(entities->GetByBehaviour<EntityBase>().size(), 18u);
}

TEST_F(ShippedEntitiesTest, PacksProducersAndNewsOfTheSampleTown) {
    EXPECT_EQ(Named("workshop")->shopPacks.front().Parent.Get(), Named("sawmill"));
    EXPECT_EQ(Named("fountain")->shopPacks.size(), 3u);
    // These arguments are item ids. Item 7 comes from the sawmill and item 10 from the workshop,
    // while nothing produces item 5.
    EXPECT_EQ(entities->GetProducer(7), Named("sawmill"));
    EXPECT_EQ(entities->GetProducer(5), nullptr);
    EXPECT_EQ(entities->GetProducer(10), Named("workshop"));
    EXPECT_EQ(Names(entities->GetUsers(7)), std::vector<std::string>{"sawmill"});

    const Item free = Named("townsman")->GetPrice(nullptr);
    EXPECT_EQ(free.id(), 0);
    EXPECT_EQ(free.Count(), 0.0);

    EXPECT_TRUE(EntityDatabase::GetNews(2).NewReceipes.empty()) << "the plank is there from the start";
    // News compares with the level before: level 3 brings the workshop and the booster recipe, and
    // level 4 adds the crate recipe without repeating the booster.
    const EntityDatabase::NewsReport atThree = EntityDatabase::GetNews(3);
    EXPECT_EQ(Names(atThree.NewEntities), std::vector<std::string>{"workshop"});
    ASSERT_EQ(atThree.NewReceipes.size(), 1u);
    EXPECT_EQ(atThree.NewReceipes[0]->engine::DataObject::Name(), "booster");
    const EntityDatabase::NewsReport atFour = EntityDatabase::GetNews(4);
    ASSERT_EQ(atFour.NewReceipes.size(), 1u);
    EXPECT_EQ(atFour.NewReceipes[0]->engine::DataObject::Name(), "crate");
}

TEST_F(ShippedEntitiesTest, DataMadeForAnEntityFindsItsDefinitionsSettings) {
    EntityData* sawmill = Named("sawmill");
    const auto kinds = entities->Components()->GetComponents();
    auto* entity = engine::DataObject::Create<EntityDefault>("sawmill");
    // The entity is put together by hand, so its link to the definition has to be set before
    // component data is made for it.
    entity->_mEntityData = sawmill;
    // Each kind is initialised before it makes data, and the data is added in kind order, so that
    // index i below means the same kind in the entity and in the definition.
    for (iComponent* kind : *kinds) {
        kind->Init();
        entity->componentData.push_back(kind->MakeData(entity));
    }
    for (size_t i = 0; i < kinds->size(); ++i)
        EXPECT_EQ(entity->componentData[i]->GetSettings(), sawmill->settingsList[i].Get());
    // A fatal check, because the next line dereferences the result.
    ASSERT_NE(entity->GetSettings<ComponentJobQueueSettings>(), nullptr);
    EXPECT_TRUE(entity->GetSettings<ComponentJobQueueSettings>()->GotRecipe(7));
}

TEST_F(EntityDatabaseTest, ADefinitionOutOfLineWithTheKindsIsAnErrorNamingIt) {
    engine::ResourceLoader fixtures{TOWN_FIXTURES_DIR};
    engine::ResourceScope scope{fixtures};
    engine::LogCapture log;
    ContentLoader loader;
    const std::vector<std::string> files{"entities/misaligned.json"};
    loader.Load(files);
    std::vector<std::string> named;
    for (const std::string& line : log.Errors()) {
        // This fixture knows two kinds, JOB and ANIM, and the message lists them in the order the
        // settings must follow.
        EXPECT_NE(line.find("must hold one settings object per component kind, in kind order (JOB, ANIM)"),
                  std::string::npos)
            << line;
        // The correct definition is searched for too, so that an error wrongly reported for it
        // would appear in the result.
        for (const char* name : {"aligned", "short", "swapped", "stranger", "doubled"}) {
            // The quotes are part of the search: without them "aligned" would also match inside
            // the word "misaligned".
            if (line.find("'" + std::string(name) + "'") != std::string::npos) named.emplace_back(name);
        }
    }
    EXPECT_EQ(named, (std::vector<std::string>{"short", "swapped", "stranger", "doubled"}));
    EXPECT_EQ(loader.ErrorCount(), 4);
}

TEST_F(EntityDatabaseTest, TheProducerTableAnswersInsideItAndTheScanBeyondIt) {
    auto* database = engine::DataObject::Create<EntityDatabase>("entities");
    auto add = [&](const char* name, std::vector<ItemCraftData> recipes) {
        auto* definition = engine::DataObject::Create<EntityData>(name);
        // The count before adding becomes the id, so ids run 0, 1, 2 in the order of the calls.
        definition->id = database->Count();
        auto* jobs = engine::DataObject::Create<ComponentJobQueueSettings>();
        jobs->RecipeList = std::move(recipes);
        definition->settingsList = {jobs};
        definition->Owner(database);
        database->entries.emplace_back(definition);
        return definition;
    };
    auto recipe = [](int32_t item, int32_t time) {
        ItemCraftData made;
        made.Item = Item(item, 1.0);
        made.Time = time;
        return made;
    };
    // Item 5 is in three recipe lists with times 5, -1 and 0, which separates producing from
    // using: a negative time does not make the definition a producer, but zero does.
    add("orchard", {recipe(2, 5), recipe(5, 5)});
    add("press", {recipe(5, -1)});
    add("mill", {recipe(5, 0)});
    // Three empty slots cover item ids 0 to 2. Item 2 therefore yields nothing, although the
    // orchard has a recipe for it, while item 5 lies beyond the table and is found by scanning the
    // definitions.
    database->producers.resize(3);

    EXPECT_EQ(database->GetProducer(2), nullptr);
    EXPECT_EQ(database->GetProducers(2), nullptr);
    EXPECT_EQ(Names(database->GetProducers(5)->List), (std::vector<std::string>{"orchard", "mill"}));
    // Each scan builds a new result, so two calls for the same item give different objects.
    // Callers should compare the contents and not the pointers.
    EXPECT_NE(database->FindProducer(5), database->FindProducer(5));
    EXPECT_EQ(database->FindProducer(9), nullptr);
    EXPECT_EQ(database->FindProducer(-1), nullptr);
    // The press is left out of the producers because of its negative time, but it still counts as
    // a user of the item.
    EXPECT_EQ(Names(database->GetUsers(5)), (std::vector<std::string>{"orchard", "press", "mill"}));

    // Both helpers accept null, so the result of a failed lookup can be passed on without a check.
    EXPECT_EQ(EntityDatabase::ProducerInfo::First(nullptr), nullptr);
    EXPECT_EQ(EntityDatabase::ProducerInfo::ListOf(nullptr), nullptr);
    const EntityDatabase::ProducerInfo wrapped({database->GetByName("mill")});
    EXPECT_EQ(EntityDatabase::ProducerInfo::First(&wrapped), database->GetByName("mill"));
}

TEST_F(EntityDatabaseTest, AMissingKindListIsMadeEmpty) {
    auto* database = engine::DataObject::Create<EntityDatabase>("entities");
    DBComponentManager* kinds = database->Components();
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->Name(), "components");
    EXPECT_TRUE(kinds->GetComponents()->empty());
    // The list is made on first request and then kept: a second call returns the same object.
    EXPECT_EQ(database->Components(), kinds);
    EXPECT_EQ(database->DefaultBehaviour.Type(), engine::ClassRegistry::Global().ClassOf<EntityDefault>());
}

}  // namespace
