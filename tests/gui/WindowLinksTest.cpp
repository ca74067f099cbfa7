/*
 * Checks how windows are opened for entities, through the manager's queue and through links that
 * pair a window class with an entity class or a single definition. The fixture adds three
 * recording windows to a town, and a fourth class stays without a window for the failure cases. A
 * test sets the links, makes entities, taps them or queues openings, and then compares what each
 * window recorded. Order matters: an entity is bound when it is made or when the manager is
 * enabled again, so links set after that do nothing for its taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/Extensions.h"
#include "foundation/TypeSerialized.h"
#include "gui/GUIManager.h"
#include "gui/windows/WindowBase.h"
#include "gui/windows/WindowSettings.h"
#include "tests/entities/JobQueueFixture.h"
#include "tests/support/Windows.h"
#include "world/EntityDefault.h"

namespace linkstest {
// Writes down the entity it opened for.
template <int N>
class Window : public WindowBase {
public:
    using WindowBase::Open;
    std::vector<EntityBase*> openedFor;
    // Records before the base call, so an entity counts even if the base refuses to open. Opening
    // without an entity does not pass through here and leaves the list empty.
    bool Open(EntityBase* entity) override {
        openedFor.push_back(entity);
        return WindowBase::Open(entity);
    }
};
using Producer = Window<0>;
using Sawmill = Window<1>;
using Popup = Window<2>;
// A class no window of the scene has.
using Missing = Window<3>;
}  // namespace linkstest

// Each number in the template makes a class of its own, so the registry can tell the four apart
// although their code is the same.
REGISTER_CLASS(linkstest::Producer, WindowBase)
REGISTER_CLASS(linkstest::Sawmill, WindowBase)
REGISTER_CLASS(linkstest::Popup, WindowBase)
REGISTER_CLASS(linkstest::Missing, WindowBase)

namespace {

template <class T>
TypeSerialized TypeOf() {
    return TypeSerialized(engine::ClassRegistry::Global().ClassOf<T>());
}

// The placements town with three windows under the fixture's manager.
class WindowLinksTest : public JobQueueFixture {
protected:
    WindowLinksTest() {
        // The town's reset let go of the manager's handlers; they come back as it is enabled again.
        Manager().SetEnabled(false);
        Manager().SetEnabled(true);
        producer = testsupport::AddWindow<linkstest::Producer>("Producer");
        sawmill = testsupport::AddWindow<linkstest::Sawmill>("Sawmill");
        popup = testsupport::AddWindow<linkstest::Popup>("Popup");
        popup->settings = WindowSettings::Popup;
        // Gives the new windows a frame to register in before a test asks the manager for them.
        Frames(1);
    }
    // Runs before the base fixture's destructor, so the windows close while that part of the
    // fixture is still whole.
    ~WindowLinksTest() override { GUIManager::CloseAllWindows(true); }

    static GUIManager& Manager() { return *GUIManager::Instance(); }
    static GUIManager::BehaviourLink ByClass(TypeSerialized window, TypeSerialized entity) {
        GUIManager::BehaviourLink link;
        link.Type = window;
        link.Behaviour = entity;
        return link;
    }
    static GUIManager::EntityLink ByDefinition(TypeSerialized window, const char* definition) {
        GUIManager::EntityLink link;
        link.Type = window;
        link.Entity = Named(definition);
        return link;
    }
    // Plays a selection by calling the handlers that a link bound to the entity. A failed
    // assertion leaves only this helper, and the calling test goes on.
    static void Tap(EntityBase* entity, bool isCurrent = true) {
        ComponentMapObjectData* data = entity ? entity->GetData<ComponentMapObjectData>() : nullptr;
        ASSERT_NE(data, nullptr);
        Extensions::Execute(data->OnSelectSecond, isCurrent);
    }

    linkstest::Producer* producer = nullptr;
    linkstest::Sawmill* sawmill = nullptr;
    linkstest::Popup* popup = nullptr;
};

TEST_F(WindowLinksTest, AQueuedOpeningWaitsForTheWindowOpenedBeforeIt) {
    EntityBase* mill = Made("sawmill");
    EXPECT_EQ(GUIManager::OpenWindowQueued<linkstest::Producer>(mill), producer) << "taken at queueing";
    EXPECT_EQ(GUIManager::OpenWindowQueued<linkstest::Sawmill>(), sawmill);
    Frames(3);
    EXPECT_TRUE(producer->IsOpened());
    EXPECT_EQ(producer->openedFor, std::vector<EntityBase*>{mill});
    EXPECT_FALSE(sawmill->IsOpened()) << "blocked by the window just opened";
    // Ten more frames change nothing: the entry waits for the close, not for time to pass.
    Frames(10);
    EXPECT_FALSE(sawmill->IsOpened());

    producer->Close();
    Frames(2);
    EXPECT_FALSE(sawmill->IsOpened()) << "0.05 s after the close";
    Frames(1);
    EXPECT_TRUE(sawmill->IsOpened());
    EXPECT_EQ(sawmill->openedFor, std::vector<EntityBase*>{}) << "the form without an entity";
}

TEST_F(WindowLinksTest, AnEntryThatIgnoresPopupsRunsPastAnOpenPopupAndTheOtherWaits) {
    ASSERT_TRUE(popup->Open());
    std::vector<std::string> ran;
    GUIManager::CallInQueue([&] { ran.push_back("plain"); });
    // Queued second but run first, so a blocked entry at the head does not hold up those behind
    // it.
    GUIManager::CallInQueue([&] { ran.push_back("past popups"); }, false, true, false);
    Frames(3);
    EXPECT_EQ(ran, std::vector<std::string>{"past popups"});
    popup->Close();
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"past popups", "plain"}));
}

TEST_F(WindowLinksTest, UnregisteredWindowClassesAnswerNoneOrFalseWithAnErrorLine) {
    EntityBase* mill = Made("sawmill");
    Manager().BehaviourLinks = {ByClass(TypeOf<linkstest::Missing>(), TypeOf<EntityProducer>())};
    engine::LogCapture log;
    EXPECT_EQ(GUIManager::OpenWindowQueued<linkstest::Missing>(mill), nullptr);
    EXPECT_EQ(GUIManager::OpenWindowQueued<linkstest::Missing>(), nullptr);
    EXPECT_FALSE(GUIManager::OpenEntityInterface(mill));
    EXPECT_FALSE(Manager().BehaviourLinks[0].OpenWindow());
    // A queueing that finds no window must leave no entry behind.
    EXPECT_EQ(GUIManager::QueuedCount(), 0u);
    // One line for each of the four failing calls: two queued openings, the entity interface and
    // the link's own opening.
    ASSERT_EQ(log.Errors().size(), 4u);
    for (const std::string& line : log.Errors())
        EXPECT_NE(line.find("linkstest::Missing"), std::string::npos) << line;
}

TEST_F(WindowLinksTest, TheBehaviourLinkWinsOverTheDefinitionLinkAndATapWithTrueOpensWithTheEntity) {
    Manager().EntityLinks = {ByDefinition(TypeOf<linkstest::Sawmill>(), "sawmill")};
    // Both links fit the sawmill. They are set before it is made, because its binding happens
    // then.
    Manager().BehaviourLinks = {ByClass(TypeOf<linkstest::Producer>(), TypeOf<EntityProducer>())};
    EntityBase* mill = Made("sawmill");
    EntityBase* fountain = Made("fountain");
    Tap(mill, false);
    EXPECT_FALSE(producer->IsOpened()) << "not the own player's tap";
    Tap(mill);
    EXPECT_TRUE(producer->IsOpened());
    EXPECT_EQ(producer->openedFor, std::vector<EntityBase*>{mill});
    EXPECT_TRUE(sawmill->openedFor.empty()) << "one link binds per entity";
    Tap(fountain);
    // The count stays at 1 from the mill's tap, since no link fits the fountain.
    EXPECT_EQ(producer->openedFor.size(), 1u);

    GUIManager::CloseAllWindows(true);
    EXPECT_TRUE(GUIManager::OpenEntityInterface(mill));
    EXPECT_EQ(producer->openedFor, (std::vector<EntityBase*>{mill, mill}));
    EXPECT_FALSE(GUIManager::OpenEntityInterface(fountain)) << "no link matches";
}

TEST_F(WindowLinksTest, ADefinitionLinkTakesThatVeryDefinitionAndAClassLinkItsSubclasses) {
    Manager().EntityLinks = {ByDefinition(TypeOf<linkstest::Sawmill>(), "workshop")};
    Manager().BehaviourLinks = {ByClass(TypeOf<linkstest::Producer>(), TypeOf<EntityDefault>())};
    EntityBase* workshop = Made("workshop");
    EntityBase* mill = Made("sawmill");
    EntityBase* mayor = Made("mayor");
    Tap(workshop);
    EXPECT_EQ(sawmill->openedFor, std::vector<EntityBase*>{workshop});
    GUIManager::CloseAllWindows(true);
    Tap(mill);
    EXPECT_EQ(sawmill->openedFor, std::vector<EntityBase*>{workshop}) << "another definition of the same class";
    Tap(mayor);
    // The list holds the mayor alone, which also shows that neither the workshop nor the mill
    // opened this window.
    EXPECT_EQ(producer->openedFor, std::vector<EntityBase*>{mayor});
    EXPECT_TRUE(ByClass(TypeOf<linkstest::Producer>(), TypeOf<EntityBase>()).IsMatched(mayor));
    EXPECT_FALSE(ByClass(TypeOf<linkstest::Producer>(), TypeOf<EntityProducer>()).IsMatched(mayor));
}

TEST_F(WindowLinksTest, TheStartPassBindsTheOwnEntitiesAndNeverAnotherTowns) {
    EntityBase* mill = Made("sawmill");
    EntitiesController* other = BareRegistry("Friend Town");
    EntityBase* foreign = EntityBase::Create(Named("sawmill"), {}, std::nullopt, other);
    // Guards the setup: if both entities had the same player, the checks below would prove
    // nothing.
    ASSERT_NE(foreign->Player(), Player::Current());
    Manager().BehaviourLinks = {ByClass(TypeOf<linkstest::Producer>(), TypeOf<EntityProducer>())};
    Tap(mill);
    EXPECT_TRUE(producer->openedFor.empty()) << "made before the links";

    Manager().SetEnabled(false);
    // Enabling runs the pass over entities that already exist, which binds the mill made before
    // the links.
    Manager().SetEnabled(true);
    Tap(mill);
    EXPECT_EQ(producer->openedFor, std::vector<EntityBase*>{mill});
    GUIManager::CloseAllWindows(true);
    // Made while the links are in place, so this covers binding at creation, as the foreign one
    // covers the start pass.
    EntityBase* later = EntityBase::Create(Named("sawmill"), {}, std::nullopt, other);
    Tap(foreign);
    Tap(later);
    EXPECT_EQ(producer->openedFor, std::vector<EntityBase*>{mill});
}

TEST_F(WindowLinksTest, AnUnregisteredWindowStillTakesTheEntityAndBindsNothing) {
    Manager().BehaviourLinks = {ByClass(TypeOf<linkstest::Missing>(), TypeOf<EntityProducer>())};
    Manager().EntityLinks = {ByDefinition(TypeOf<linkstest::Sawmill>(), "sawmill")};
    EntityBase* mill = Made("sawmill");
    Tap(mill);
    // The class link matches first and takes the mill, so the definition link is not tried even
    // though its window exists.
    EXPECT_TRUE(sawmill->openedFor.empty());
    const GUIManager::ButtonLink button;
    EXPECT_FALSE(button.IsMatched(mill));
}

TEST_F(WindowLinksTest, AnEntityWithoutMapObjectDataIsTakenWithNothingBound) {
    EntityBase* mill = Made("sawmill");
    std::erase_if(mill->componentData,
                  [](const auto& data) { return dynamic_cast<ComponentMapObjectData*>(data.get()) != nullptr; });
    const GUIManager::BehaviourLink link = ByClass(TypeOf<linkstest::Producer>(), TypeOf<EntityProducer>());
    // True means the link matched and took the entity, not that a handler was bound. The class
    // mismatch below gives false.
    EXPECT_TRUE(link.AssignWindow(mill));
    EXPECT_FALSE(ByClass(TypeOf<linkstest::Producer>(), TypeOf<EntityDefault>()).AssignWindow(mill));
}

}  // namespace
