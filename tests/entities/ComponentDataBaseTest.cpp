/*
 * Checks how a kind's MakeData binds new component data to an entity and its settings, and how
 * that data then equips and searches a view. Most tests create a kind and an entity, make the
 * data, build a small object tree and hand its view to OnViewEnable; the parts found in the tree
 * afterwards show what was added. The fixture's runtime lives as long as the test and is there
 * before any object is created. The last two tests cover the view's child node and the entity's
 * own lookups by class.
 */
#include "entities/components/ComponentDataBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestKinds.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/RequireComponent.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentCastError.h"
#include "entities/components/ComponentMapObject.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/EntityData.h"
#include "world/EntityDefault.h"
#include "world/EntityView.h"
#include "world/MapObject.h"

// View parts and data classes that declare what they need, the derived one adding to its base's declaration.
class PartA : public engine::Behaviour {};
class PartB : public engine::Behaviour {};
class PartC : public engine::Behaviour {};
class NeedyData : public TickData {
public:
    static void Describe(engine::ClassBuilder<NeedyData>& c) {
        // The order in this list counts: GetRequirements reports PartA before PartB, and a test
        // below compares the whole sequence.
        c.Annotate(engine::RequireComponent{typeid(PartA), typeid(PartB)});
    }
};
class NeedierData : public NeedyData {
public:
    // Only the additional part is named here. PartA and PartB come from the annotation on
    // NeedyData, so a NeedierData needs three parts in all.
    static void Describe(engine::ClassBuilder<NeedierData>& c) { c.Annotate(engine::RequireComponent{typeid(PartC)}); }
};

REGISTER_CLASS(PartA, engine::Behaviour)
REGISTER_CLASS(PartB, engine::Behaviour)
REGISTER_CLASS(PartC, engine::Behaviour)
REGISTER_CLASS(NeedyData, TickData)
REGISTER_CLASS(NeedierData, NeedyData)

namespace {

class ComponentDataBaseTest : public ::testing::Test {
protected:
    engine::Runtime runtime;

    EntityView* View(const char* name = "view") {
        engine::Object* object = engine::Object::Create(name);
        return object->AddComponent<EntityView>();
    }
    // The root itself is counted too: one part on the view's own object and one on a descendant
    // give 2.
    template <class T>
    static int CountInTree(const engine::Object& root) {
        return static_cast<int>(root.GetComponentsInChildren<T>(true).size());
    }
};

TEST_F(ComponentDataBaseTest, TakesTheSettingsTheShownDefinitionHoldsForThatVeryKind) {
    auto* kind = engine::DataObject::Create<SecondKind>("kind");
    auto* sameClassKind = engine::DataObject::Create<SecondKind>("twin");
    kind->Init();
    auto* definition = engine::DataObject::Create<EntityData>("orchard");
    auto* twinSettings = engine::DataObject::Create<TickSettings>("twin settings");
    twinSettings->Init(sameClassKind, definition);
    auto* ownSettings = engine::DataObject::Create<TickSettings>("own settings");
    ownSettings->Init(kind, definition);
    // Both owners are SecondKind objects and the twin's settings stand first, so a match by the
    // owner's class would return twinSettings. Getting ownSettings shows that the owner must be
    // the same object.
    definition->settingsList = {twinSettings, ownSettings};
    auto* bare = engine::DataObject::Create<EntityData>("bare");

    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    entity->_mEntityData = bare;
    // A definition without settings for the kind is no error; the data is still made and its
    // settings are null.
    EXPECT_EQ(kind->MakeData(entity)->GetSettings(), nullptr);
    // The override wins over _mEntityData, which still points to the bare definition, so the next
    // data finds the settings listed in orchard.
    entity->entityDataOverride = definition;
    auto data = kind->MakeData(entity);
    EXPECT_EQ(data->GetSettings(), ownSettings);
    EXPECT_EQ(data->Entity(), entity);
    EXPECT_EQ(data->GetOwner(), kind);
    EXPECT_EQ(data->NameShort(), "TICK");
    EXPECT_EQ(data->Serialize(), nullptr);
}

TEST_F(ComponentDataBaseTest, SettingsOfAnotherClassAreAnAuthoringError) {
    auto* kind = engine::DataObject::Create<SecondKind>("kind");
    auto* definition = engine::DataObject::Create<EntityData>("orchard");
    auto* wrong = engine::DataObject::Create<OtherSettings>("wrong");
    wrong->Init(kind, definition);
    // These settings name the right kind as their owner and are therefore picked, but their class
    // is not the one the kind's data expects. MakeData throws instead of leaving the settings
    // null.
    definition->settingsList = {wrong};
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    entity->_mEntityData = definition;
    EXPECT_THROW(kind->MakeData(entity), ComponentCastError);
}

TEST_F(ComponentDataBaseTest, ARequiredPartBelowTheViewIsNotAddedTwice) {
    auto* kind = engine::DataObject::Create<ComponentMapObject>("MAP");
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    auto data = kind->MakeData(entity);
    EntityView* view = View();
    engine::Object* body = engine::Object::Create("body", &view->Owner());
    // The part sits two levels down, at view, body, roof. OnViewEnable has to search the whole
    // tree before it adds anything; a look at the view's own object alone would add a second
    // MapObject there.
    engine::Object::Create("roof", body)->AddComponent<MapObject>();
    data->OnViewEnable(view);
    EXPECT_EQ(CountInTree<MapObject>(view->Owner()), 1);
    EXPECT_EQ(view->GetComponent<MapObject>(), nullptr);
}

TEST_F(ComponentDataBaseTest, APartOfAChildEntityDoesNotCount) {
    auto* kind = engine::DataObject::Create<ComponentMapObject>("MAP");
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    auto data = kind->MakeData(entity);
    EntityView* view = View();
    // This becomes the view's first child, so ChildNode() hangs below it and the tree reads view,
    // body, child node, child view.
    engine::Object::Create("body", &view->Owner());
    engine::Object* childView = engine::Object::Create("child view", view->ChildNode());
    childView->AddComponent<MapObject>();
    data->OnViewEnable(view);
    // The MapObject under the child node belongs to another entity, so the search must leave that
    // branch out. The view gets its own part, which makes 2 in the whole tree.
    EXPECT_NE(view->GetComponent<MapObject>(), nullptr);
    EXPECT_EQ(CountInTree<MapObject>(view->Owner()), 2);
    EXPECT_EQ(static_cast<ComponentMapObjectData*>(data.get())->GetView(), view);
    // The data refers to the view only between enable and disable; afterwards GetView must give
    // null, as the view may go away.
    data->OnViewDisable();
    EXPECT_EQ(static_cast<ComponentMapObjectData*>(data.get())->GetView(), nullptr);
}

TEST_F(ComponentDataBaseTest, InheritedDeclarationsAddUpNearestFirst) {
    auto* kind = engine::DataObject::Create<TickKind>("kind");
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    NeedierData data;
    // The data is created directly and bound through Init, in place of MakeData, so that its class
    // can be NeedierData.
    data.Init(entity, kind);
    const auto& registry = engine::ClassRegistry::Global();
    // The class's own PartC comes first, then the base's PartA and PartB in the order they were
    // declared.
    EXPECT_EQ(data.GetRequirements(),
              (std::vector<const engine::ClassInfo*>{registry.ClassOf<PartC>(), registry.ClassOf<PartA>(),
                                                     registry.ClassOf<PartB>()}));
    EntityView* view = View();
    // PartB is present before the view is enabled, so only PartA and PartC have to be added and
    // each count ends at 1.
    view->Owner().AddComponent<PartB>();
    data.OnViewEnable(view);
    EXPECT_EQ(CountInTree<PartA>(view->Owner()), 1);
    EXPECT_EQ(CountInTree<PartB>(view->Owner()), 1);
    EXPECT_EQ(CountInTree<PartC>(view->Owner()), 1);
    EXPECT_EQ(data.GetComponent<PartC>(), view->GetComponent<PartC>());
}

TEST_F(ComponentDataBaseTest, GetComponentLooksBelowTheViewIncludingInactiveParts) {
    auto* kind = engine::DataObject::Create<TickKind>("kind");
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    auto data = kind->MakeData(entity);
    auto* typed = static_cast<TickData*>(data.get());
    // Before a view is enabled there is no tree to search, and the answer is null rather than an
    // error.
    EXPECT_EQ(typed->GetComponent<PartA>(), nullptr);
    EntityView* view = View();
    engine::Object* hidden = engine::Object::Create("hidden", &view->Owner());
    // An inactive object still counts as a holder of parts, so the lookup must find the part here.
    hidden->SetActive(false);
    PartA* part = hidden->AddComponent<PartA>();
    data->OnViewEnable(view);
    EXPECT_EQ(typed->GetComponent<PartA>(), part);
}

TEST_F(ComponentDataBaseTest, TheChildNodeHangsUnderTheFirstChildAndIsKept) {
    EntityView* bare = View("bare");
    // With no child to hang under, the node is made directly below the view's object. The second
    // call returns the same node, so child entities gather in one place.
    engine::Object* node = bare->ChildNode();
    EXPECT_EQ(node->Name(), "childs");
    EXPECT_EQ(node->Parent(), &bare->Owner());
    EXPECT_EQ(bare->ChildNode(), node);

    EntityView* built = View("built");
    // The body has to exist before the first ChildNode() call, because the parent is chosen when
    // the node is made.
    engine::Object* body = engine::Object::Create("body", &built->Owner());
    EXPECT_EQ(built->ChildNode()->Parent(), body);
}

TEST_F(ComponentDataBaseTest, TheEntityFindsItsDataAndSettingsByClass) {
    auto* kind = engine::DataObject::Create<SecondKind>("kind");
    auto* map = engine::DataObject::Create<ComponentMapObject>("MAP");
    auto* definition = engine::DataObject::Create<EntityData>("orchard");
    auto* settings = engine::DataObject::Create<TickSettings>("settings");
    settings->Init(kind, definition);
    // The empty entry comes first, so the settings lookup has to step over null before it reaches
    // the real one.
    definition->settingsList = {nullptr, settings};
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    entity->_mEntityData = definition;
    entity->componentData.push_back(map->MakeData(entity));
    entity->componentData.push_back(kind->MakeData(entity));
    EXPECT_EQ(entity->GetData<TickData>(), entity->componentData[1].get());
    EXPECT_EQ(entity->GetData<ComponentMapObjectData>(), entity->componentData[0].get());
    // The stored data is a TickData but not a NeedyData. Asking for the derived class must give
    // null and not the base object.
    EXPECT_EQ(entity->GetData<NeedyData>(), nullptr);
    EXPECT_EQ(entity->GetSettings<TickSettings>(), settings);
    EXPECT_EQ(entity->GetSettings<OtherSettings>(), nullptr);
}

}  // namespace
