/*
 * Checks small classes that serve the authoring side: editor calls that must leave data alone,
 * marks attached to fields, and behaviours and links that content refers to by name. Marks are
 * kept as std::any values in a class's field table. Two helpers filter them by type and turn them
 * into field names, which are compared with fixed lists. Registered classes are asked through the
 * registry as well, and the links come from the content directory.
 */
#include <gtest/gtest.h>

#include <any>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"
#include "entities/components/ComponentAnimatorSettings.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "entities/components/EntityFriendKeepBehaviourAttribute.h"
#include "entities/components/SettingCategoryGlobalAttribute.h"
#include "foundation/EntityBuildData.h"
#include "foundation/EntityData.h"
#include "foundation/ExtensionsObjects.h"
#include "player/ItemCraftData.h"
#include "scripting/tasks/TaskData.h"
#include "visuals/BehaviourCleaner.h"
#include "visuals/DebugHotkeys.h"
#include "visuals/EditorTools.h"
#include "visuals/FoldoutClassAttribute.h"
#include "visuals/NullSuffixLabelAttribute.h"
#include "visuals/PropertyFoldoutGroupAttribute.h"
#include "visuals/ShopPackTester.h"
#include "visuals/TimeAttribute.h"
#include "visuals/doc_links.h"
#include "world/EntityCityBillboard.h"

namespace {

// Plain settings classes the registry does not list carry their marks in their field tables all the same.
template <class A>
std::vector<const A*> Marks(const engine::FieldTable& table) {
    std::vector<const A*> found;
    // The pointer form of any_cast gives null for another type instead of throwing, so marks of
    // other kinds are skipped. The results point into the annotations and are not copies.
    for (const auto& a : table.Annotations())
        if (const auto* mark = std::any_cast<A>(&a)) found.push_back(mark);
    return found;
}

TEST(EditorToolsTest, EveryCallLeavesTheAssetsAsTheyAreAndFindsNothing) {
    EntityData definition;
    definition.IconGUI = "icons/farm";
    EntityBuildData pack;
    EditorTools::SetDirtySafe(&definition);
    EditorTools::AddObjectToAsset(&pack, &definition);
    EXPECT_EQ(definition.IconGUI, "icons/farm");
    // A new EntityData has one pack without any call, so 1 means that AddObjectToAsset added none.
    EXPECT_EQ(definition.shopPacks.size(), 1u) << "nothing stored inside the definition";
    EXPECT_EQ(EditorTools::FindOfType<EntityData>(&pack), nullptr);
    EXPECT_TRUE(EditorTools::FindOfTypeAll<EntityData>(&pack).empty());
}

// The marked field's name, for each mark of kind A in the table.
template <class A>
std::vector<std::string> MarkedFields(const engine::FieldTable& table) {
    std::vector<std::string> names;
    // Names keep the order of the annotations, and a field marked twice would appear twice; the
    // comparison with the expected lists depends on both.
    for (const A* mark : Marks<A>(table))
        names.push_back(mark->Field);
    return names;
}

TEST(EditorToolsTest, AttributesSitOnTheFieldsTheyMark) {
    struct Case {
        const char* what;
        const engine::FieldTable& table;
        std::vector<std::string> marked;
    };
    const Case cases[] = {
        {"a definition's shop packs", engine::TableOf<EntityData>(),
         MarkedFields<FoldoutClassAttribute>(engine::TableOf<EntityData>())},
        {"a definition's icon", engine::TableOf<EntityData>(),
         MarkedFields<NullSuffixLabelAttribute>(engine::TableOf<EntityData>())},
        {"a build time", engine::TableOf<EntityBuildData>(),
         MarkedFields<TimeAttribute>(engine::TableOf<EntityBuildData>())},
        {"a craft time", engine::TableOf<ItemCraftData>(),
         MarkedFields<TimeAttribute>(engine::TableOf<ItemCraftData>())},
        {"a recipe list", engine::TableOf<ComponentJobQueueSettings>(),
         MarkedFields<FoldoutClassAttribute>(engine::TableOf<ComponentJobQueueSettings>())},
        {"a weighted list's sources", engine::TableOf<TaskData::WeightedList>(),
         MarkedFields<FoldoutClassAttribute>(engine::TableOf<TaskData::WeightedList>())},
        {"an animator's states", engine::TableOf<ComponentAnimatorSettings>(),
         MarkedFields<SettingCategoryGlobalAttribute>(engine::TableOf<ComponentAnimatorSettings>())},
        {"a job queue's category settings", engine::TableOf<ComponentJobQueueSettings>(),
         MarkedFields<SettingCategoryGlobalAttribute>(engine::TableOf<ComponentJobQueueSettings>())},
        {"a map object's category settings", engine::TableOf<ComponentMapObjectSettings>(),
         MarkedFields<SettingCategoryGlobalAttribute>(engine::TableOf<ComponentMapObjectSettings>())},
    };
    // Row i belongs to cases[i], and the loop counts cases only, so a new case needs its row at
    // the same place here.
    const std::vector<std::string> expected[] = {
        {"shopPacks"},
        {"IconGUI"},
        {"time"},
        {"Time"},
        {"RecipeList"},
        {"SourceList"},
        {"States"},
        {"CraftType", "SlotPrice"},
        {"ObjectType", "AreaMethod", "FocusOnTap", "UseSafety", "Storeable", "Sellable", "Draggable", "SpecifyEntrance",
         "Foundation", "EditModeIcon"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(cases[i].marked, expected[i]);
        // A mark names a field the class really has.
        for (const std::string& field : cases[i].marked)
            EXPECT_NE(cases[i].table.Find(field), nullptr) << field;
    }

    // Registered classes are read through the registry as any other class annotation.
    const auto& registry = engine::ClassRegistry::Global();
    // The registry has to lead to the same single mark that the field table gave for shopPacks.
    const auto foldouts = ExtensionsObjects::GetCustomAttributes<FoldoutClassAttribute>(registry.ClassOf<EntityData>());
    ASSERT_EQ(foldouts.size(), 1u);
    EXPECT_EQ(foldouts[0]->PropertyName, "level") << "the $ mark is dropped";
    // front() needs a mark to be there; the build time row above expects exactly one.
    EXPECT_FALSE(Marks<TimeAttribute>(engine::TableOf<EntityBuildData>()).front()->PreviewOnly);
    EXPECT_EQ(ExtensionsObjects::GetCustomAttributes<EntityFriendKeepBehaviourAttribute>(
                  registry.ClassOf<EntityCityBillboard>())
                  .size(),
              1u);
}

TEST(EditorToolsTest, FoldoutNamesLoseEveryDollarMark) {
    struct Case {
        const char* written;
        const char* kept;
    };
    // The signs go wherever they stand, not just at the front: a$b$$c$ becomes abc, and a lone $
    // leaves an empty name.
    const Case cases[] = {{"$level", "level"}, {"a$b$$c$", "abc"}, {"$", ""}, {"plain", "plain"}};
    for (const Case& c : cases)
        EXPECT_EQ(FoldoutClassAttribute("f", "g", c.written).PropertyName, c.kept) << c.written;
    // The type of the third argument picks the constructor: a float is the order and leaves the
    // group closed, while a bool is the open state, with the order after it.
    const PropertyFoldoutGroupAttribute ordered("f", "Group", 2.0f), open("f", "Group", true, 3.0f);
    EXPECT_FALSE(ordered.Expanded);
    EXPECT_EQ(ordered.Order, 2.0f);
    EXPECT_TRUE(open.Expanded);
    EXPECT_EQ(open.Order, 3.0f);
}

TEST(EditorToolsTest, ContentMayNameTheEmptyBehavioursAndTheLinks) {
    engine::Runtime runtime;
    const auto& registry = engine::ClassRegistry::Global();
    for (const char* name : {"ShopPackTester", "DebugHotkeys", "BehaviourCleaner"}) {
        // The classes have to be registered for content to name them, though they have no fields
        // to fill. ASSERT stops the test on a missing one before the pointer is used.
        ASSERT_NE(registry.Find(name), nullptr) << name;
        EXPECT_TRUE(registry.Find(name)->Table().Fields().empty()) << name;
    }
    engine::Object* holder = engine::Object::Create("Debug");
    EXPECT_NE(holder->AddComponent<ShopPackTester>(), nullptr);
    EXPECT_NE(holder->AddComponent<DebugHotkeys>(), nullptr);
    EXPECT_NE(holder->AddComponent<BehaviourCleaner>(), nullptr);

    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    // The links are read from the content, so the loader has to be in scope before they are asked
    // for. The dynamic_cast below gives null if the data is of another class.
    engine::ResourceScope scope{content};
    const auto* links = dynamic_cast<const doc_links*>(engine::SceneLoader::Current().Data(doc_links::kPath));
    ASSERT_NE(links, nullptr);
    // A link only has to be filled in; where it leads is not checked.
    for (const std::string* link : {&links->exp_link, &links->itm_link, &links->ent_link, &links->shp_link,
                                    &links->lang_link_shared, &links->lang_link_project})
        EXPECT_FALSE(link->empty());
}

}  // namespace
