/*
 * Checks how a component manager adds, requests, looks up, removes and lists its kind objects.
 * Most tests work on one fresh manager per test, and a subscriber counts its change notices into
 * `changes`, which some tests set back to zero after their own setup so that later counts cover
 * just the step under test. Kinds are asked for by registry class or by template argument. The
 * last test instead has a manager filled from authored JSON inside a holder object.
 */
#include "entities/components/DBComponentManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestKinds.h"
#include "engine/core/DataObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentCastError.h"

namespace {

// Turns a typeid into the registry's ClassInfo, which is the form in which the manager takes a
// class at run time.
const engine::ClassInfo* ClassOf(const std::type_info& type) {
    return engine::ClassRegistry::Global().ClassOf(type);
}

class DBComponentManagerTest : public ::testing::Test {
protected:
    // Declared ahead of `manager`, so the runtime is already up when the initializer below creates
    // the manager.
    engine::Runtime runtime;
    DBComponentManager* manager = DBComponentManager::Create(nullptr);
    int changes = 0;

    void SetUp() override {
        manager->OnComponentsChanged.Subscribe([this] { ++changes; });
    }
};

TEST_F(DBComponentManagerTest, TheListIsTheSameObjectUntilAChange) {
    EXPECT_EQ(manager->Name(), "components");
    auto empty = manager->GetComponents();
    EXPECT_TRUE(empty->empty());
    // Comparing the handles compares list objects, not contents: without a change the same list is
    // handed out again.
    EXPECT_EQ(manager->GetComponents(), empty);

    iComponent* kind = manager->AddComponent(ClassOf(typeid(SecondKind)));
    auto filled = manager->GetComponents();
    EXPECT_NE(filled, empty);
    // The add builds a new list and leaves the old one as it was, so code still holding an earlier
    // list sees no change under its hands.
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(*filled, DBComponentManager::KindList{kind});
    EXPECT_EQ(manager->GetComponents(), filled);
}

TEST_F(DBComponentManagerTest, AddingMakesTheKindByClassNamesItAndRunsItsCreation) {
    engine::LogCapture log;
    auto* kind = dynamic_cast<SecondKind*>(manager->AddComponent(ClassOf(typeid(SecondKind))));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Name(), "TICK");
    EXPECT_EQ(kind->creates, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->_components.front().ComponentType(), ClassOf(typeid(SecondKind)));

    // A second add of the same class returns the existing kind with a warning. No notice is raised
    // and no link is added, so both counts stay at 1.
    EXPECT_EQ(manager->AddComponent(ClassOf(typeid(SecondKind))), kind);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Component SecondKind do already exist."});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->_components.size(), 1u);
}

TEST_F(DBComponentManagerTest, RequestingAPresentKindChangesNothing) {
    iComponent* kind = manager->AddComponent(ClassOf(typeid(SecondKind)));
    changes = 0;
    engine::LogCapture log;
    // A request differs from an add in that a present kind is returned without a warning. An
    // absent one is made as usual, with one notice.
    EXPECT_EQ(manager->RequestComponent(ClassOf(typeid(SecondKind))), kind);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(changes, 0);

    iComponent* other = manager->RequestComponent(ClassOf(typeid(QuietKind)));
    EXPECT_NE(other, kind);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DBComponentManagerTest, RemovingDestroysTheKindAtOnceAndAnAbsentOneIsLeftAlone) {
    iComponent* second = manager->AddComponent(ClassOf(typeid(SecondKind)));
    manager->AddComponent(ClassOf(typeid(QuietKind)));
    // The reference reads as null once its object is destroyed, which tells a real destruction
    // from a mere unlinking. The front link is the SecondKind, as it was added first.
    engine::Ref<engine::DataObject> watched = manager->_components.front().Component;
    auto* stranger = engine::DataObject::Create<BothKind>("stranger");
    changes = 0;

    // Neither an object outside the list nor a class without a link counts as a change, so both
    // links stay and no notice goes out.
    manager->RemoveComponent(stranger);
    manager->RemoveComponent<BothKind>();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager->_components.size(), 2u);

    manager->RemoveComponent(second);
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(changes, 1);
    manager->RemoveComponent<QuietKind>();
    EXPECT_TRUE(manager->_components.empty());
    EXPECT_TRUE(manager->GetComponents()->empty());
    EXPECT_EQ(changes, 2);
}

TEST_F(DBComponentManagerTest, TheTypedLookupWantsTheExactClass) {
    manager->AddComponent(ClassOf(typeid(InheritedSecondKind)));
    EXPECT_EQ(manager->GetComponent<SecondKind>(), nullptr);
    EXPECT_NE(manager->GetComponent<InheritedSecondKind>(), nullptr);
}

TEST_F(DBComponentManagerTest, LinksTakeTheirClassFromTheKindAndOnlyKindsCount) {
    // Just the object is set on this link. Its class is never assigned, so ComponentType() has to
    // derive it from the object.
    DBComponentManager::ComponentLink authored;
    authored.Component = engine::DataObject::Create<QuietKind>("quiet");
    manager->_components.push_back(authored);
    manager->_components.emplace_back();  // its kind object went missing
    EXPECT_EQ(manager->_components.front().ComponentType(), ClassOf(typeid(QuietKind)));
    // There are two links, but the one without an object is skipped.
    EXPECT_EQ(manager->GetComponents()->size(), 1u);
    EXPECT_THROW(DBComponentManager::ComponentLink(ClassOf(typeid(OtherSettings))), ComponentCastError);

    std::vector<engine::Ref<engine::DataObject>> selection{authored.Component, nullptr,
                                                           engine::DataObject::Create<QuietKind>("loose")};
    // The selection is filtered in place, by object and not by class: the null goes, and so does
    // the loose QuietKind, although a QuietKind is linked. Three entries become one.
    manager->CheckSelector(selection);
    EXPECT_EQ(selection, std::vector<engine::Ref<engine::DataObject>>{authored.Component});
}

// Something that holds a kind list written out in place, as the entity database does.
class KindListHolder : public engine::DataObject {
public:
    engine::Ref<DBComponentManager> kinds;
    static void Describe(engine::ClassBuilder<KindListHolder>& c) { c.Field("kinds", &KindListHolder::kinds); }
};

TEST_F(DBComponentManagerTest, AuthoredLinksNameTheirClassAndGetTheirKindsInOrder) {
    KindListHolder holder;
    engine::LogCapture log;
    // One refused link does not fail the whole overwrite. Of the three authored links the middle
    // one is logged and dropped, and the two others keep their order, at 0 and 1.
    EXPECT_TRUE(engine::AuthoredFields::Overwrite(holder, R"({"kinds": {"_components": [
        {"componentType": {"typeName": "SecondKind"}},
        {"componentType": {"typeName": "OtherSettings"}},
        {"componentType": {"typeName": "QuietKind"}}]}})"));
    ASSERT_NE(holder.kinds, nullptr);
    auto kinds = holder.kinds->GetComponents();
    ASSERT_EQ(kinds->size(), 2u);
    EXPECT_NE(dynamic_cast<SecondKind*>((*kinds)[0]), nullptr);
    EXPECT_NE(dynamic_cast<QuietKind*>((*kinds)[1]), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Class OtherSettings is not a component kind"});
}

}  // namespace
