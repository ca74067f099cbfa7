#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/RequireComponent.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "foundation/Extensions.h"
#include "player/PlayerItems.h"
#include "world/EntityView.h"
#include "world/MapObject.h"

namespace {

class ExtensionsObjectsTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
};

TEST(ExtensionsObjectsNames, ThePrefabNameDropsTheLastCloneAndWhatFollows) {
    const std::pair<const char*, const char*> cases[] = {
        {"Tree(Clone)", "Tree"},
        {"Tree (Clone)", "Tree "},
        {"Tree", "Tree"},
        {"A(Clone)(Clone)", "A(Clone)"},
        {"", ""},
        {"Tree(Clone) 2", "Tree"},
        {"(Clone)", "(Clone)"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Extensions::GetPrefabName(name), expected) << name;
}

TEST(ExtensionsObjectsNames, CheckFlagIsTheAndOfSignedNumbers) {
    enum class Bits : uint32_t { None = 0, Low = 1, Two = 2, High = 0x80000000u, All = 0xFFFFFFFFu };
    EXPECT_TRUE(Extensions::CheckFlag(Bits::All, Bits::Low));
    EXPECT_FALSE(Extensions::CheckFlag(Bits::Two, Bits::Low));
    EXPECT_FALSE(Extensions::CheckFlag(Bits::High, Bits::High)) << "the highest bit alone is negative";
    EXPECT_TRUE(
        Extensions::CheckFlag(ExtensionsProducers::ProducerType::Everything, ExtensionsProducers::ProducerType::NPC));
}

TEST(ExtensionsObjectsNames, PrimitivesAreTextNumbersCharactersAndTruths) {
    EXPECT_TRUE(Extensions::IsPrimitive(typeid(std::string)));
    EXPECT_TRUE(Extensions::IsPrimitive(typeid(uint8_t)));
    EXPECT_TRUE(Extensions::IsPrimitive(typeid(double)));
    EXPECT_FALSE(Extensions::IsPrimitive(typeid(MapObject::Type)));
    EXPECT_FALSE(Extensions::IsPrimitive(typeid(engine::Vector3)));
}

TEST_F(ExtensionsObjectsTest, MembersAreReadByNameAsTheTypeAskedFor) {
    const engine::ClassInfo* items = engine::ClassRegistry::Global().ClassOf<PlayerItems>();
    EXPECT_EQ(Extensions::GetStaticPropertyValue<std::string>(items, "NameShort"), "it");
    EXPECT_EQ(Extensions::GetStaticFieldValue<std::string>(items, "NameFull"), "Items");

    auto* settings = engine::DataObject::Create<ComponentMapObjectSettings>("settings");
    settings->Size = {2, 1, 3};
    EXPECT_EQ(Extensions::GetFieldValue<engine::Vector3>(settings, "Size"), engine::Vector3(2, 1, 3));
    EXPECT_EQ(Extensions::GetPropertyValue<bool>(settings, "gotUniqueSettings"), false) << "a base class's field";
    engine::LogCapture log;
    EXPECT_EQ(Extensions::GetFieldValue<float>(settings, "Size"), std::nullopt);
    EXPECT_EQ(Extensions::GetStaticFieldValue<int>(items, "NameShort"), std::nullopt);
    EXPECT_EQ(log.Errors().size(), 2u) << "a value of another type is an error";
}

TEST_F(ExtensionsObjectsTest, TheArgumentFailuresNameTheirArguments) {
    const engine::ClassInfo* items = engine::ClassRegistry::Global().ClassOf<PlayerItems>();
    auto* settings = engine::DataObject::Create<ComponentMapObjectSettings>("settings");
    const ComponentMapObjectSettings* none = nullptr;
    auto failure = [](auto read) -> std::pair<std::string, std::string> {
        try {
            read();
        } catch (const ArgumentError& e) {
            return {e.ParamName(), e.what()};
        }
        return {"no failure", ""};
    };
    using Failure = std::pair<std::string, std::string>;
    EXPECT_EQ(failure([&] { Extensions::GetFieldValue<int>(settings, nullptr); }).first, "fieldName");
    EXPECT_EQ(failure([&] { Extensions::GetFieldValue<int>(settings, ""); }),
              Failure("fieldName", "No field name specified."));
    EXPECT_EQ(failure([&] { Extensions::GetFieldValue<int>(none, "Size"); }).first, "type");
    EXPECT_EQ(failure([&] { Extensions::GetStaticFieldValue<int>(nullptr, "NameShort"); }).first, "type");
    EXPECT_EQ(failure([&] { Extensions::GetPropertyValue<int>(none, "Size"); }).first, "provider");
    EXPECT_EQ(failure([&] { Extensions::GetPropertyValue<int>(settings, nullptr); }).first, "propertyName");
    EXPECT_EQ(failure([&] { Extensions::GetStaticPropertyValue<int>(items, ""); }),
              Failure("propertyName", "No property name specified."));
    EXPECT_EQ(failure([&] { Extensions::GetCustomAttributes<engine::RequireComponent>(nullptr); }).first, "provider");
}

TEST_F(ExtensionsObjectsTest, AnnotationsComeAsAListEmptyWhenThereAreNone) {
    const engine::ClassRegistry& registry = engine::ClassRegistry::Global();
    EXPECT_EQ(
        Extensions::GetCustomAttributes<engine::RequireComponent>(registry.ClassOf<ComponentMapObjectData>()).size(),
        1u);
    EXPECT_TRUE(Extensions::GetCustomAttributes<engine::RequireComponent>(registry.ClassOf<MapObject>()).empty());
}

TEST_F(ExtensionsObjectsTest, FindChildSeesDirectChildrenAndFindChildGameObjectTheActiveTree) {
    engine::Object* root = engine::Object::Create("root");
    engine::Object* child = engine::Object::Create("child", root);
    engine::Object* grandchild = engine::Object::Create("deep", child);
    engine::Object* hidden = engine::Object::Create("hidden", root);
    engine::Object::Create("under hidden", hidden);
    hidden->SetActive(false);

    EXPECT_EQ(Extensions::FindChild(root, "child"), child);
    EXPECT_EQ(Extensions::FindChild(root, "deep"), nullptr);
    EXPECT_EQ(Extensions::FindChild(root, "root"), nullptr);
    EXPECT_EQ(Extensions::FindChild(nullptr, "child"), nullptr);
    EXPECT_EQ(Extensions::FindChildGameObject(root, "deep"), grandchild);
    EXPECT_EQ(Extensions::FindChildGameObject(root, "root"), root);
    EXPECT_EQ(Extensions::FindChildGameObject(root, "under hidden"), nullptr);
}

TEST_F(ExtensionsObjectsTest, CopyingPartsCopiesTheirFieldsOnlyBetweenOneClass) {
    engine::Object* node = engine::Object::Create("node");
    auto* source = node->AddComponent<MapObject>();
    source->Draggable = false;
    auto* view = node->AddComponent<EntityView>();
    engine::Object* other = engine::Object::Create("other");
    auto* target = other->AddComponent<MapObject>();

    EXPECT_EQ(Extensions::GetCopyOf(static_cast<engine::Behaviour*>(view), source), nullptr);
    EXPECT_TRUE(target->Draggable);
    EXPECT_EQ(Extensions::GetCopyOf(target, source), target);
    EXPECT_FALSE(target->Draggable);

    auto* added = dynamic_cast<MapObject*>(Extensions::AddComponent(engine::Object::Create("third"), source));
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->Draggable);
    EXPECT_EQ(Extensions::GetComponentForced<MapObject>(node), source);
    EXPECT_NE(Extensions::GetComponentForced<EntityView>(other), nullptr);
    EXPECT_EQ(Extensions::GetComponentInChildren<EntityView>(view, false), view);
}

TEST_F(ExtensionsObjectsTest, TheWeakReferenceShortcutsTolerateMissingAndDeadReferences) {
    engine::Object* live = engine::Object::Create("live");
    WeakReference<engine::Object> ref(live);
    EXPECT_EQ(Extensions::Checked(&ref), &ref);
    EXPECT_EQ((Extensions::To<engine::Object>(&ref)), live);
    engine::DestroyNow(live);
    EXPECT_EQ(Extensions::Checked(&ref), nullptr);
    EXPECT_FALSE(Extensions::Exists(&ref));
    EXPECT_FALSE(Extensions::Exists<engine::Object>(nullptr));
}

}  // namespace
