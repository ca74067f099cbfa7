/*
 * Checks the helpers of Extensions that work on names, flags, engine objects, reflected members
 * and whole object graphs. Small classes declared here describe their fields to the class
 * registry, and the deep copy tests depend on that description, since a field left out of it is
 * not carried over. Tests that create engine objects or read members by name use a fixture holding
 * a Runtime, while those on plain values and deep copies run without one. The copy tests build a
 * graph, clone it and then compare both values and pointer identity, because the sharing between
 * objects has to survive as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RequireComponent.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "foundation/Extensions.h"
#include "gui/Language.h"
#include "player/PlayerItems.h"
#include "world/EntityView.h"
#include "world/MapObject.h"

namespace deep_clone_test {

// A list that two crates can share.
class Basket {
public:
    virtual ~Basket() = default;
    static void Describe(engine::ClassBuilder<Basket>& c) { c.Field("items", &Basket::items); }
    std::vector<std::string> items;
};
// A plain value inside Crate with its own description. Its pointer may lead to a basket that the
// crate also holds directly, so a copier has to track shared objects through nested values too.
struct Stamp {
    static void Describe(engine::ClassBuilder<Stamp>& c) {
        c.Field("day", &Stamp::day).Field("basket", &Stamp::basket);
    }
    int day = 0;
    std::shared_ptr<Basket> basket;
};
class Crate {
public:
    virtual ~Crate() = default;
    // Fields named here take part in deep copies. A new member also needs a line here, or clones
    // come back with its initial value.
    static void Describe(engine::ClassBuilder<Crate>& c) {
        c.Field("label", &Crate::label)
            .Field("count", &Crate::count)
            .Field("left", &Crate::left)
            .Field("right", &Crate::right)
            .Field("more", &Crate::more)
            .Field("stamp", &Crate::stamp)
            .Field("next", &Crate::next);
    }
    std::string label;
    int count = 0;
    std::shared_ptr<Basket> left;
    std::shared_ptr<Basket> right;
    std::vector<std::shared_ptr<Basket>> more;
    Stamp stamp;
    std::shared_ptr<Crate> next;
    // Absent from Describe, so a clone keeps the initial 0 whatever the source holds. The copy
    // tests rely on this.
    int unregistered = 0;
};
// A crate that owns a basket of its own.
class Hamper : public Crate {
public:
    // Lists just the field Hamper adds. Those of Crate come in through the base class named at
    // registration.
    static void Describe(engine::ClassBuilder<Hamper>& c) { c.Field("owned", &Hamper::owned); }
    // A unique_ptr makes Hamper impossible to copy by its copy constructor, so a clone has to be
    // built field by field.
    std::unique_ptr<Basket> owned;
};

}  // namespace deep_clone_test

// Hamper is registered with Crate as its base. That link lets a clone of a Hamper carry label,
// count and the other inherited fields.
REGISTER_ROOT_CLASS(deep_clone_test::Basket)
REGISTER_ROOT_CLASS(deep_clone_test::Crate)
REGISTER_CLASS(deep_clone_test::Hamper, deep_clone_test::Crate)

namespace {

using deep_clone_test::Basket;
using deep_clone_test::Crate;
using deep_clone_test::Hamper;

// GoogleTest builds a new fixture for each test, so each one starts with its own Runtime, made
// before the body runs and gone after it.
class ExtensionsObjectsTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
};

// The name is cut at the last "(Clone)", and whatever follows goes too. "A(Clone)(Clone)" is cut
// at position 8, which leaves "A(Clone)". A mark at position 0 is not cut, so "(Clone)" stays
// whole instead of becoming empty. The space in "Tree (Clone)" comes before the mark and remains.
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

// The AND of both values must be greater than zero as a signed number. All and Low give 1, Two and
// Low give 0, and High with itself gives -2147483648, which counts as not set. A flag in bit 31
// can therefore not be tested with this helper.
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
    // Static members have no object to read from, so the class description takes its place.
    const engine::ClassInfo* items = engine::ClassRegistry::Global().ClassOf<PlayerItems>();
    EXPECT_EQ(Extensions::GetStaticPropertyValue<std::string>(items, "NameShort"), "it");
    EXPECT_EQ(Extensions::GetStaticFieldValue<std::string>(items, "NameFull"), "Items");

    auto* settings = engine::DataObject::Create<ComponentMapObjectSettings>("settings");
    settings->Size = {2, 1, 3};
    EXPECT_EQ(Extensions::GetFieldValue<engine::Vector3>(settings, "Size"), engine::Vector3(2, 1, 3));
    // The result is an optional, and an empty one does not equal false. The check therefore fails
    // if the member is not found.
    EXPECT_EQ(Extensions::GetPropertyValue<bool>(settings, "gotUniqueSettings"), false) << "a base class's field";
    // Opened right before the two mismatched reads, which yield no value and log one error each.
    // Nothing is converted: a Vector3 is not read as a float, nor text as an int.
    engine::LogCapture log;
    EXPECT_EQ(Extensions::GetFieldValue<float>(settings, "Size"), std::nullopt);
    EXPECT_EQ(Extensions::GetStaticFieldValue<int>(items, "NameShort"), std::nullopt);
    EXPECT_EQ(log.Errors().size(), 2u) << "a value of another type is an error";
}

TEST_F(ExtensionsObjectsTest, TheArgumentFailuresNameTheirArguments) {
    const engine::ClassInfo* items = engine::ClassRegistry::Global().ClassOf<PlayerItems>();
    auto* settings = engine::DataObject::Create<ComponentMapObjectSettings>("settings");
    const ComponentMapObjectSettings* none = nullptr;
    // Runs a read and returns the argument name and message of its ArgumentError. An exception of
    // another type is not caught here and fails the test, and a read that succeeds gives "no
    // failure", which matches none of the expected names.
    auto failure = [](auto read) -> std::pair<std::string, std::string> {
        try {
            read();
        } catch (const ArgumentError& e) {
            return {e.ParamName(), e.what()};
        }
        return {"no failure", ""};
    };
    using Failure = std::pair<std::string, std::string>;
    // A null name and an empty one blame the same argument.
    EXPECT_EQ(failure([&] { Extensions::GetFieldValue<int>(settings, nullptr); }).first, "fieldName");
    EXPECT_EQ(failure([&] { Extensions::GetFieldValue<int>(settings, ""); }),
              Failure("fieldName", "No field name specified."));
    // A null object is reported as "type" by the field reader but as "provider" by the property
    // reader below, so code that checks argument names must know which one was called.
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
    // A class without the annotation gives an empty list, so callers can loop over the result
    // without a check first.
    EXPECT_TRUE(Extensions::GetCustomAttributes<engine::RequireComponent>(registry.ClassOf<MapObject>()).empty());
}

TEST_F(ExtensionsObjectsTest, FindChildSeesDirectChildrenAndFindChildGameObjectTheActiveTree) {
    engine::Object* root = engine::Object::Create("root");
    engine::Object* child = engine::Object::Create("child", root);
    engine::Object* grandchild = engine::Object::Create("deep", child);
    engine::Object* hidden = engine::Object::Create("hidden", root);
    engine::Object::Create("under hidden", hidden);
    // Only the parent is switched off. The object below it was not touched, yet it must not be
    // found either, because the search does not enter an inactive branch.
    hidden->SetActive(false);

    EXPECT_EQ(Extensions::FindChild(root, "child"), child);
    EXPECT_EQ(Extensions::FindChild(root, "deep"), nullptr);
    // FindChild does not consider the starting object itself, whereas FindChildGameObject does and
    // returns root for its own name.
    EXPECT_EQ(Extensions::FindChild(root, "root"), nullptr);
    EXPECT_EQ(Extensions::FindChild(nullptr, "child"), nullptr);
    EXPECT_EQ(Extensions::FindChildGameObject(root, "deep"), grandchild);
    EXPECT_EQ(Extensions::FindChildGameObject(root, "root"), root);
    EXPECT_EQ(Extensions::FindChildGameObject(root, "under hidden"), nullptr);
}

TEST_F(ExtensionsObjectsTest, CopyingPartsCopiesTheirFieldsOnlyBetweenOneClass) {
    engine::Object* node = engine::Object::Create("node");
    auto* source = node->AddComponent<MapObject>();
    // A new MapObject is draggable, as the check on target below confirms, so false makes the
    // copied field visible.
    source->Draggable = false;
    auto* view = node->AddComponent<EntityView>();
    engine::Object* other = engine::Object::Create("other");
    auto* target = other->AddComponent<MapObject>();

    // The cast lets two parts of different classes reach the helper under one static type. The
    // classes are then compared at run time, and a mismatch gives null without copying.
    EXPECT_EQ(Extensions::GetCopyOf(static_cast<engine::Behaviour*>(view), source), nullptr);
    EXPECT_TRUE(target->Draggable);
    EXPECT_EQ(Extensions::GetCopyOf(target, source), target);
    EXPECT_FALSE(target->Draggable);

    auto* added = dynamic_cast<MapObject*>(Extensions::AddComponent(engine::Object::Create("third"), source));
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->Draggable);
    // node already has a MapObject, so that one comes back. No EntityView was added to other, and
    // the next call still has to return one.
    EXPECT_EQ(Extensions::GetComponentForced<MapObject>(node), source);
    EXPECT_NE(Extensions::GetComponentForced<EntityView>(other), nullptr);
    // The search starts at the part's own object, so view finds itself.
    EXPECT_EQ(Extensions::GetComponentInChildren<EntityView>(view, false), view);
}

TEST_F(ExtensionsObjectsTest, TheWeakReferenceShortcutsTolerateMissingAndDeadReferences) {
    engine::Object* live = engine::Object::Create("live");
    WeakReference<engine::Object> ref(live);
    EXPECT_EQ(Extensions::Checked(&ref), &ref);
    EXPECT_EQ((Extensions::To<engine::Object>(&ref)), live);
    engine::DestroyNow(live);
    // The reference itself still exists, but its target is gone. Checked turns that case into
    // null, so one null test covers both a missing and a dead reference.
    EXPECT_EQ(Extensions::Checked(&ref), nullptr);
    EXPECT_FALSE(Extensions::Exists(&ref));
    // The type is spelled out because it cannot be deduced from a bare nullptr.
    EXPECT_FALSE(Extensions::Exists<engine::Object>(nullptr));
}

TEST(ExtensionsObjectsDeepCopies, ObjectsSharedByTwoFieldsStaySharedInTheCopy) {
    auto basket = std::make_shared<Basket>();
    basket->items = {"apple", "pear"};
    auto hamper = std::make_shared<Hamper>();
    hamper->label = "market";
    hamper->count = 3;
    // One basket is reached from four places: left, right, the first entry of more, and the stamp.
    // The clone must hold one new basket in the same four places, not four separate ones.
    hamper->left = hamper->right = basket;
    hamper->more = {basket, nullptr};
    hamper->stamp = {7, basket};
    hamper->owned = std::make_unique<Basket>();
    hamper->owned->items = {"plum"};
    hamper->unregistered = 5;

    // Passed as a Crate, but the clone has to be a Hamper again. A copy made by the static type
    // would lose owned.
    std::shared_ptr<Crate> copy = Extensions::DeepCloneAdvanced(std::shared_ptr<Crate>(hamper));
    auto* copied = dynamic_cast<Hamper*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, hamper.get());
    EXPECT_EQ(copied->label, "market");
    EXPECT_EQ(copied->count, 3);
    ASSERT_NE(copied->left, nullptr);
    EXPECT_NE(copied->left, basket);
    EXPECT_EQ(copied->right, copied->left);
    ASSERT_EQ(copied->more.size(), 2u);
    EXPECT_EQ(copied->more[0], copied->left);
    // Null entries keep their place, so the copied list has the same length and positions.
    EXPECT_EQ(copied->more[1], nullptr);
    EXPECT_EQ(copied->stamp.day, 7);
    EXPECT_EQ(copied->stamp.basket, copied->left);
    ASSERT_NE(copied->owned, nullptr);
    EXPECT_NE(copied->owned.get(), hamper->owned.get());
    EXPECT_EQ(copied->owned->items, std::vector<std::string>{"plum"});
    EXPECT_EQ(copied->unregistered, 0);

    // Changing the original afterwards shows that the copy has its own item list and not merely
    // another pointer to the same one.
    basket->items.push_back("fig");
    EXPECT_EQ(copied->left->items, (std::vector<std::string>{"apple", "pear"}));
    EXPECT_EQ(Extensions::DeepCloneAdvanced(std::shared_ptr<Crate>()), nullptr);
}

// first leads to second and back again. Copying ends only if an object met again is answered with
// the copy already begun for it, so that copy must be known before its fields are filled.
TEST(ExtensionsObjectsDeepCopies, ATwoObjectCycleIsCopiedAsACycle) {
    auto first = std::make_shared<Crate>();
    auto second = std::make_shared<Crate>();
    first->label = "first";
    second->label = "second";
    first->next = second;
    second->next = first;

    std::shared_ptr<Crate> copy = Extensions::DeepCloneAdvanced(first);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_NE(copy, first);
    EXPECT_NE(copy->next, second);
    EXPECT_EQ(copy->label, "first");
    EXPECT_EQ(copy->next->label, "second");
    // Two steps lead back to the very same copy, not to a third object or to the original.
    EXPECT_EQ(copy->next->next, copy);

    // Both cycles hold themselves; open them so nothing outlives the test.
    copy->next->next.reset();
    second->next.reset();
}

TEST(ExtensionsObjectsDeepCopies, DeepCloneFillsANewObjectFromTheRegisteredFields) {
    Hamper hamper;
    hamper.label = "market";
    hamper.count = 2;
    hamper.left = hamper.right = std::make_shared<Basket>();
    hamper.left->items = {"apple"};
    hamper.owned = std::make_unique<Basket>();
    hamper.owned->items = {"plum"};
    hamper.unregistered = 9;

    // DeepClone takes a reference, so the source may live on the stack without a shared owner. The
    // class is still taken from the object itself, which makes the result a Hamper.
    const Crate& asCrate = hamper;
    std::unique_ptr<Crate> copy = Extensions::DeepClone(asCrate);
    auto* copied = dynamic_cast<Hamper*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->label, "market");
    EXPECT_EQ(copied->count, 2);
    ASSERT_NE(copied->left, nullptr);
    EXPECT_NE(copied->left, hamper.left);
    // Sharing survives in this variant too: left and right of the clone point to one new basket.
    EXPECT_EQ(copied->right, copied->left);
    EXPECT_EQ(copied->left->items, std::vector<std::string>{"apple"});
    ASSERT_NE(copied->owned, nullptr);
    EXPECT_EQ(copied->owned->items, std::vector<std::string>{"plum"});
    // Only what the class registers goes through the round trip.
    EXPECT_EQ(copied->unregistered, 0);
}

TEST(ExtensionsObjectsText, CapitalLocalizeUpperCasesTheFirstCharacter) {
    // The language entries are static and outlive a test, so they are cleared before use and again
    // at the end. EXPECT checks do not leave the test early, so a failed one still reaches the
    // last reset.
    Language::ResetForTests();
    Language::SetEntries({{"apple_pie", "apple pie"}});
    EXPECT_EQ(Extensions::CapitalLocalize("apple_pie"), "Apple pie");
    // An unknown key comes back wrapped in marks. Its first character is then '#', which has no
    // upper case, so the text stays unchanged.
    EXPECT_EQ(Extensions::CapitalLocalize("no_such_key"), "#!#no_such_key#!#");
    Language::ResetForTests();
}

}  // namespace
