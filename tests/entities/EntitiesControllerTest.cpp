/*
 * Follows entities in a registry from numbering and lookup over start, views and state changes to
 * storage and destruction. Probe entities note their hooks into the fixture's `calls` as lines
 * such as "state 20", so tests can compare the order of hooks as well as their number. Most tests
 * create probes straight into a bare registry, where starts and views come in later frames unless
 * the test calls ViewObjectCreate itself. The fixture's own definitions share one template object
 * as their prefab.
 */
#include "entities/EntitiesController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestKinds.h"
#include "TownFixture.h"
#include "engine/anim/SpawnPool.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/DBComponentManager.h"
#include "foundation/TypeSerialized.h"
#include "world/EntityDefaultCached.h"
#include "world/EntityView.h"
#include "world/IEntityView.h"

// An entity class that writes down what is done to it.
class ProbeEntity : public EntityBase {
public:
    // Not owned, and null until Make sets it after creation, so a hook that ran inside
    // EntityBase::Create would leave no note.
    std::vector<std::string>* calls = nullptr;
    bool failStart = false;

    void Start() override {
        // Noted before the throw, so a failing start is counted as well.
        Note("start");
        if (failStart) throw std::runtime_error("cannot start");
    }
    EntityState OnStateChanged(EntityState requested) override {
        Note("state");
        // Accepts the requested state unaltered, so the tests see the base class's own steps.
        return requested;
    }
    void OnAfterStateChanged(EntityState, EntityState) override { Note("after"); }
    void OnViewEnable() override { Note("view"); }
    void OnViewDisable() override { Note("no view"); }

private:
    void Note(const char* what) {
        if (calls) calls->push_back(std::string(what) + " " + std::to_string(ID()));
    }
};

// An entity that opens at level 4.
class LevelGatedEntity : public EntityBase, public EntityDatabase::IUnlockable {
public:
    int32_t GetUnlockLevel() override { return 4; }
};

// Runs an action in its next per-frame call, so that it happens inside a frame as the game's calls do.
class InFrame : public engine::Behaviour {
public:
    std::function<void()> action;

protected:
    void Update() override {
        // The action is moved out before it runs. It therefore runs once, and an action that sets
        // a new one while running has it kept for the next update.
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

// A view part that follows its entity.
class FollowingPart : public engine::Behaviour, public IEntityView {
public:
    std::vector<std::string>* calls = nullptr;
    void Init(EntityBase* entity, EntityData* definition) override {
        if (calls) calls->push_back("init " + definition->Name() + " " + std::to_string(entity->ID()));
    }
    void Deinit() override {
        if (calls) calls->push_back("deinit");
    }
};

// Definition looks its entity class up in the class registry, so a class used there has to be
// registered.
REGISTER_CLASS(ProbeEntity, EntityBase)
REGISTER_CLASS(LevelGatedEntity, EntityBase)

namespace {

class EntitiesControllerTest : public TownFixture {
protected:
    EntitiesControllerTest() {
        templ = engine::Object::Create("probe view");
        // The template is inactive, yet a view built from it is expected to be active, so building
        // a view has to switch the copy on.
        templ->SetActive(false);
        templ->AddComponent<EntityView>();
        probe = Definition<ProbeEntity>("probe", 3);
    }
    // The entities note into `calls` until the runtime is gone.
    ~EntitiesControllerTest() override { runtime.reset(); }

    // A definition of the entity class T in the slot of the shipped definition with that id.
    template <class T>
    EntityData* Definition(const char* name, int32_t id) {
        auto* definition = engine::DataObject::Create<EntityData>(name);
        definition->id = id;
        definition->prefab = templ;
        // This decides which class EntityBase::Create makes for the definition. Make relies on it:
        // its dynamic_cast gives a ProbeEntity because `probe` names that class.
        definition->IndividualBehaviour = TypeSerialized(engine::ClassRegistry::Global().ClassOf<T>());
        return definition;
    }
    ProbeEntity* Make(EntitiesController* registry, std::optional<uint16_t> id = std::nullopt,
                      engine::Vector3 position = {}) {
        // Without an id the registry picks the number. `calls` is attached afterwards, which is
        // early enough for Start, since that waits for a later frame.
        auto* entity = dynamic_cast<ProbeEntity*>(EntityBase::Create(probe, position, id, registry));
        if (entity) entity->calls = &calls;
        return entity;
    }
    // Counts the entities that have a view right now. The pointers are used unchecked, so the list
    // must not hold a null.
    static int Views(const std::vector<ProbeEntity*>& entities) {
        int shown = 0;
        for (ProbeEntity* entity : entities)
            shown += entity->ViewObject ? 1 : 0;
        return shown;
    }
    int Starts() const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("start", 0) == 0; }));
    }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    engine::Object* templ = nullptr;
    EntityData* probe = nullptr;
    std::vector<std::string> calls;
};

TEST_F(EntitiesControllerTest, NumbersComeFromTenOnAndFreedOnesComeBackFirst) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* first = Make(town);
    ProbeEntity* second = Make(town, 0);
    Make(town);
    // Automatic numbers are twice a counter that begins at 10, giving 20, 22 and 24. The id 0
    // passed for the second one counts as no id at all.
    EXPECT_EQ(Ids(*town), (std::vector<uint16_t>{20, 22, 24}));

    second->Destroy(false, true);
    // The free list keeps the counter value and not the number: 22 goes back as 11. The next
    // creation takes it and gets 11 * 2 = 22 again, and the one after goes on with 13 * 2 = 26.
    EXPECT_EQ(town->freeIDs, (std::vector<uint16_t>{11}));
    EXPECT_EQ(Make(town)->ID(), 22);
    EXPECT_EQ(Make(town)->ID(), 26);

    // The first argument tells that the town is being cleared, the second that the view should go
    // too.
    first->Destroy(true, true);
    EXPECT_TRUE(town->freeIDs.empty()) << "clearing frees nothing";
    EXPECT_EQ(town->GetEntityByID(20), nullptr) << "a destroyed entity reads as none";
    ProbeEntity* placed = Make(town, 21);
    placed->Destroy(true, true);
    EXPECT_TRUE(town->removed.empty()) << "and records nothing";
    Make(town, 21)->Destroy(false, true);
    // Creating an entity under a recorded number does not take the record back, and a repeat is
    // not filtered out, so 21 stands there twice.
    Make(town, 21)->Destroy(false, true);
    EXPECT_EQ(town->removed, (std::vector<uint16_t>{21, 21})) << "a placement is recorded each time it goes";
}

TEST_F(EntitiesControllerTest, LookupsByDefinitionAreLiveReadOnlyViewsAndNeverNone) {
    EntitiesController* town = BareRegistry();
    EXPECT_TRUE(town->GetEntities(probe).empty());
    // The cast picks the overload for definitions. Null gives an empty view there, just as a
    // definition without entities does.
    EXPECT_TRUE(town->GetEntities(static_cast<EntityData*>(nullptr)).empty());
    ProbeEntity* a = Make(town);
    ProbeEntity* b = Make(town);
    ProbeEntity* c = Make(town);
    EXPECT_EQ(town->GetEntities(probe).size(), 3u);
    // Positions among the entities of one definition count from 1, in order of creation here.
    EXPECT_EQ(town->GetEntityNo(a), 1);
    EXPECT_EQ(town->GetEntityNo(c), 3);
    EXPECT_EQ(town->GetEntity(probe), a);
    EXPECT_EQ(town->GetEntity("probe"), a);
    EXPECT_EQ(town->GetEntity<ProbeEntity>(), a);
    EXPECT_EQ(town->GetEntities<ProbeEntity>().size(), 3u);

    // A shown definition moves the entity between the lists of an enabled registry.
    EntityData* other = Definition<ProbeEntity>("other", 4);
    b->SetEntityData(other);
    EXPECT_EQ(town->GetEntities(probe).size(), 2u);
    EXPECT_EQ(town->GetEntity(other), b);
    // The entity leaves the list of the definition it shows now, not of the one it was made with,
    // so the two left under `probe` are untouched.
    b->Destroy(false, true);
    EXPECT_TRUE(town->GetEntities(other).empty());
    EXPECT_EQ(town->GetEntities(probe).size(), 2u);
}

TEST_F(EntitiesControllerTest, TheShownDefinitionAnnouncesOnlyRealChangesBeforeTheyAreMade) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town);
    EntityData* other = Definition<ProbeEntity>("other", 4);
    std::vector<std::string> seen;
    // The handler also reads the definition from the entity itself. It is still the old one at
    // that moment, which proves that the notice comes before the change.
    EntityBase::OnEntityDataChanged.Subscribe([&](EntityBase* e, EntityData* from, EntityData* to) {
        seen.push_back(from->Name() + ">" + to->Name() + " while " + e->GetEntityData()->Name());
    });
    entity->SetEntityData(other);
    // Repeating the shown definition is no change, and neither is the null further down: four
    // calls give two notices, and the entity ends up with `probe`.
    entity->SetEntityData(other);
    entity->SetEntityData(probe);
    entity->SetEntityData(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"probe>other while probe", "other>probe while other"}));
    EXPECT_EQ(entity->ToString(), "probe - 20");
}

TEST_F(EntitiesControllerTest, TwelveNewEntitiesStartTheNextFrameAndGetTheirViewsFiveAFrame) {
    EntitiesController* town = BareRegistry();
    std::vector<std::string> loaded;
    EntitiesController::OnLoaded.Subscribe([&](EntitiesController* registry) {
        loaded.push_back(registry->Owner().Name() + " at " + std::to_string(Views({})));
    });
    std::vector<ProbeEntity*> made;
    // The entities are made from within an update, so the first frame covers their creation alone:
    // by its end none has started and none has a view.
    engine::Object::Create("caller")->AddComponent<InFrame>()->action = [&] {
        for (int i = 0; i < 12; ++i)
            made.push_back(Make(town));
        // Destroyed before its start, the fourth one must neither start nor get a view, which
        // leaves 11 of the 12.
        made[3]->Destroy(false, true);
        made.erase(made.begin() + 3);
    };
    Frames(1);
    EXPECT_TRUE(EntitiesController::Loading);
    EXPECT_EQ(Views(made), 0) << "creation builds no view";
    EXPECT_EQ(Starts(), 0);

    // Running totals: five views, then five more, then the last one. Had the destroyed entity used
    // up a place among the first five, the first total would be 4.
    std::vector<int> perFrame;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        perFrame.push_back(Views(made));
        if (frame == 0) {
            EXPECT_EQ(Starts(), 11) << "all start on the next frame";
        }
    }
    EXPECT_EQ(perFrame, (std::vector<int>{5, 10, 11})) << "the destroyed one is skipped without counting";
    EXPECT_EQ(loaded, (std::vector<std::string>{"Town at 0"})) << "raised after the last view";
    EXPECT_FALSE(EntitiesController::Loading);
    // Further frames must not raise the loaded event again.
    Frames(2);
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(EntitiesControllerTest, AFailingStartIsLoggedByDefinitionAndTheOthersStillStart) {
    EntitiesController* town = BareRegistry();
    engine::LogCapture log;
    // Start has not run yet when Make returns, so the flag still takes effect.
    Make(town)->failStart = true;
    Make(town);
    Frames(2);
    // The log line is made of the definition's name, the exception's type and its text. The
    // failing entity has number 20, and the one after it, 22, still has to start.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"probe: std::runtime_error: cannot start"}));
    EXPECT_EQ(Count("start 22"), 1);
}

TEST_F(EntitiesControllerTest, EveryStateChangeRunsAllItsStepsAndIsAnnounced) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town);
    int announced = 0;
    entity->OnStateChangedEvent.Subscribe([&](EntityBase*, EntityState state) {
        EXPECT_EQ(state, EntityState::IDLE);
        ++announced;
    });
    entity->StateChange(EntityState::IDLE);
    // Asks for the state the entity already has. There is no shortcut for an equal state: both
    // hooks and the event run again, so each count is 2.
    entity->CurrentEntityState(EntityState::IDLE);
    EXPECT_EQ(Count("state 20"), 2);
    EXPECT_EQ(Count("after 20"), 2);
    EXPECT_EQ(announced, 2);
}

TEST_F(EntitiesControllerTest, ARefusedViewLeavesNothingBehind) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town);
    int events = 0;
    EntityBase::OnEntityVisibility.Subscribe([&](EntityView*, bool) { ++events; });
    std::vector<std::string> asked;
    // Shared subscribers are asked before the entity's own, and the first refusal ends the asking,
    // so the third handler is not reached.
    EntityBase::OnVisibilityConfirm.Subscribe([&](EntityBase*) {
        asked.push_back("shared");
        return true;
    });
    entity->OnThisVisibilityConfirm.Subscribe([&](EntityBase*) {
        asked.push_back("own");
        return false;
    });
    entity->OnThisVisibilityConfirm.Subscribe([&](EntityBase*) {
        asked.push_back("never asked");
        return true;
    });
    EXPECT_EQ(entity->ViewObjectCreate(), nullptr);
    EXPECT_EQ(entity->ViewObject, nullptr);
    // The flag has to be down again after a refusal too, not just after a finished view.
    EXPECT_FALSE(entity->IsInitializing);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(asked, (std::vector<std::string>{"shared", "own"}));

    engine::LogCapture log;
    ProbeEntity* bare = Make(town);
    // Without a definition there is nothing to build from. The call logs that and returns null
    // instead of throwing.
    bare->_mEntityData = nullptr;
    EXPECT_EQ(bare->ViewObjectCreate(), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"EntityData is null! Cannot create object"}));
}

TEST_F(EntitiesControllerTest, AViewIsBuiltAtTheKeptPositionAndTakenDownKeepingIt) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town, std::nullopt, {2, 0, 3});
    std::vector<std::string> visibility;
    EntityBase::OnEntityVisibility.Subscribe([&](EntityView* view, bool visible) {
        visibility.push_back(view->Owner().Name() + (visible ? " shown" : " gone"));
    });
    EntityView* view = entity->ViewObjectCreate();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Entity, entity);
    EXPECT_EQ(view->Owner().Parent(), &town->Owner());
    EXPECT_TRUE(view->Owner().ActiveInHierarchy());
    EXPECT_EQ(entity->ViewObjectCreate(), view) << "a view that exists is returned as it is";
    // Moves the kept position and the existing view together. The entity can therefore still tell
    // the place once the view is gone.
    entity->ViewObjectPosition({4, 0, 5});
    EXPECT_EQ(view->Owner().GetTransform().LocalPosition(), engine::Vector3(4, 0, 5));
    entity->ViewObjectDestroy();
    EXPECT_EQ(entity->ViewObject, nullptr);
    EXPECT_EQ(entity->ViewObjectPosition(), engine::Vector3(4, 0, 5));
    EXPECT_EQ(visibility, (std::vector<std::string>{"probe shown", "probe gone"}));
    // Building a view enables it first and then runs a full state change, while taking it down
    // runs the disable hook alone. No "start" appears, as no frame was run.
    EXPECT_EQ(calls, (std::vector<std::string>{"view 20", "state 20", "after 20", "no view 20"}));
}

TEST_F(EntitiesControllerTest, TheViewsPartsAreToldOfTheEntityInactiveOnesIncluded) {
    engine::Object* hidden = engine::Object::Create("hidden", templ);
    hidden->SetActive(false);
    // Set on the template's part. The view built from it notes into the same list, so the pointer
    // carries over to the copy.
    hidden->AddComponent<FollowingPart>()->calls = &calls;
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town);
    EntityView* view = entity->ViewObjectCreate();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewInterfaces().size(), 1u);
    EXPECT_EQ(view->Transform, &view->GetTransform());
    engine::Object* bubbles = entity->BubbleNode();
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles, view->BubbleNode()) << "made once and kept";
    // Just over the footprint's height, which is none here.
    EXPECT_EQ(bubbles->GetTransform().Position(), (view->GetTransform().Position() + engine::Vector3(0, 0.2f, 0)));
    // The part sits on a child object, so the lookup on the view's own object misses it and the
    // one through the children finds it, though that child is inactive.
    EXPECT_EQ(entity->GetViewComponent<FollowingPart>(), nullptr);
    EXPECT_NE(entity->GetViewComponentInChildren<FollowingPart>(), nullptr);
    entity->ViewObjectDestroy();
    // Parts are initialised before the entity's enable hook and released before its disable hook,
    // so both hooks run after the parts have been told.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"init probe 20", "view 20", "state 20", "after 20", "deinit", "no view 20"}));
}

TEST_F(EntitiesControllerTest, AWorldPositionIsKeptInTheRootsFrame) {
    EntitiesController* town = BareRegistry();
    // With the root at x 10 and scale 2, the creation position is divided by the scale but not
    // shifted: (4, 0, 2) is kept as (2, 0, 1).
    town->Owner().GetTransform().SetPosition({10, 0, 0});
    town->Owner().GetTransform().SetLocalScale({2, 2, 2});
    ProbeEntity* entity = Make(town, std::nullopt, {4, 0, 2});
    EXPECT_EQ(entity->ViewObjectPosition(), engine::Vector3(2, 0, 1)) << "scaled into the root, not moved";
    entity->ViewObjectWorldPosition({1, 1, 1});
    EXPECT_EQ(entity->ViewObjectPosition(), engine::Vector3(2, 0, 1)) << "nothing without a view";
    entity->ViewObjectCreate();
    // Reading back applies both scale and offset: x is 10 + 2 * 2 = 14 and z is 2 * 1 = 2.
    EXPECT_EQ(entity->ViewObjectWorldPosition(), engine::Vector3(14, 0, 2));
    // Writing undoes both: x becomes (12 - 10) / 2 = 1 and z becomes 4 / 2 = 2.
    entity->ViewObjectWorldPosition({12, 0, 4});
    EXPECT_EQ(entity->ViewObjectPosition(), engine::Vector3(1, 0, 2));
}

TEST_F(EntitiesControllerTest, DestroyingWithoutTheViewLeavesItWithoutItsEntity) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town);
    EntityView* view = entity->ViewObjectCreate();
    std::vector<std::string> events;
    entity->OnThisEntityDestroy.Subscribe([&](bool clearing) { events.push_back(clearing ? "own clearing" : "own"); });
    EntityBase::OnEntityDestroy.Subscribe([&](EntityBase*, bool) { events.push_back("shared"); });
    engine::Ref<EntityBase> handle(entity);
    // With false as second argument the view object outlives its entity. Its link must then be
    // cleared, or it would point to something destroyed.
    entity->Destroy(false, false);
    EXPECT_EQ(handle, nullptr);
    ASSERT_NE(engine::Ref<EntityView>(view), nullptr);
    EXPECT_EQ(view->Entity, nullptr);
    // The entity's own subscribers hear of the end before the shared ones.
    EXPECT_EQ(events, (std::vector<std::string>{"own", "shared"}));

    engine::LogCapture log;
    // A repeated destroy just logs an error. Neither event is raised again, so the count stays at
    // 2.
    entity->Destroy(false, true);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Trying to destroy already destroyed object"}));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(EntitiesControllerTest, DeactivationTakesTheViewsDownAndKeepsTheEntities) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town);
    entity->StateChange(EntityState::PRODUCE);
    Frames(2);
    ASSERT_NE(entity->ViewObject, nullptr);
    town->OnDeactivated();
    EXPECT_EQ(entity->ViewObject, nullptr);
    EXPECT_EQ(town->GetEntityByID(20), entity);
    // Each component kind in the database keeps its data object on the entity, also while no view
    // exists.
    EXPECT_EQ(entity->GetData().size(), Database().Components()->GetComponents()->size());
    EXPECT_EQ(entity->CurrentEntityState(), EntityState::PRODUCE);
}

TEST_F(EntitiesControllerTest, AChildViewKeepsItsPlaceOverRebuilds) {
    EntitiesController* town = BareRegistry();
    town->Owner().GetTransform().SetPosition({10, 0, 0});
    ProbeEntity* carrier = Make(town, std::nullopt, {5, 0, 5});
    ProbeEntity* child = Make(town, std::nullopt, {1, 0, 0});
    // From here on the child's position counts from its carrier.
    child->Parent(carrier);
    child->ViewObjectCreate();
    ASSERT_NE(carrier->ViewObject, nullptr) << "the carrier's view is built first";
    const engine::Vector3 world = child->ViewObjectWorldPosition();
    // The offsets add up along the chain: root 10, carrier 5 and child 1 give x 16, and z is the
    // carrier's 5.
    EXPECT_EQ(world, engine::Vector3(16, 0, 5));
    // Three rounds, because an offset applied once too often per rebuild would add up and show.
    // The child goes down first and comes back last, so its carrier is there whenever it is built.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        child->ViewObjectDestroy();
        carrier->ViewObjectDestroy();
        carrier->ViewObjectCreate();
        child->ViewObjectCreate();
    }
    EXPECT_EQ(child->ViewObjectWorldPosition(), world);
    EXPECT_EQ(child->ViewGameObject()->Parent(), carrier->ViewObject->ChildNode());
}

TEST_F(EntitiesControllerTest, TwoEnabledRegistriesUpdateTheKindsOncePerFrame) {
    // Added before the entities are made, so that the one below carries a TickData for this kind.
    Database().Components()->AddComponent(engine::ClassRegistry::Global().ClassOf<SecondKind>());
    EntitiesController* own = BareRegistry("Own");
    EntitiesController* visited = BareRegistry("Visited");
    ProbeEntity* entity = Make(own);
    Make(visited);
    // Six frames of 0.35 make 2.1 seconds, in which the entity gets two updates. The second
    // enabled registry must not add to them.
    Frames(6, 0.35f);
    auto* ticks = entity->GetData<TickData>();
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(ticks->seconds.size(), 2u);
    own->ForceUpdate();
    EXPECT_EQ(ticks->seconds.size(), 3u) << "a forced update is a deliberate extra one";
    // The kind is shared by both registries and still initialised just once.
    EXPECT_EQ(Database().Components()->GetComponent<SecondKind>()->inits, 1);
}

TEST_F(EntitiesControllerTest, AStoredEntityLeavesTheMapAndASoldOnePaysItsOwner) {
    EntitiesController* town = BareRegistry();
    ProbeEntity* entity = Make(town);
    // With false the call is refused and the entity stays registered. With true it leaves the
    // registry and counts in the storage instead.
    EXPECT_FALSE(town->AddEntityInStorage(entity, false));
    EXPECT_EQ(town->GetEntityByID(20), entity);
    EXPECT_TRUE(town->AddEntityInStorage(entity, true));
    EXPECT_EQ(town->GetEntityByID(20), nullptr);
    EXPECT_EQ(town->storageCount(), 1);
    // The storage is asked by definition id, here the 3 that the fixture gave to `probe`. Taking
    // out works by definition as well, as the entity itself is no longer registered.
    EXPECT_EQ(town->GetEntitiesInStorage(3).size(), 1u);
    town->RemoveEntityFromStorage(probe);
    EXPECT_EQ(town->storageCount(), 0);
}

TEST_F(EntitiesControllerTest, APooledViewGoesBackToTheEntitiesPoolAndServesTheNextEntity) {
    EntitiesController* town = BareRegistry();
    EntityData* fountain = Named("fountain");
    EntityBase* first = EntityBase::Create(fountain, {}, std::nullopt, town);
    // This definition brings its own entity class, the one whose views are pooled, so Make and its
    // probes are not used here.
    ASSERT_NE(dynamic_cast<EntityDefaultCached*>(first), nullptr);
    engine::Object* view = first->ViewObjectCreate() ? first->ViewGameObject() : nullptr;
    ASSERT_NE(view, nullptr);
    engine::SpawnPool* pool = engine::SpawnPool::Find("Entities");
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsSpawned(*view));
    EXPECT_EQ(view->Parent(), &town->Owner());
    EXPECT_EQ(pool->IdleCount(fountain->prefab->Name()), 0) << "one made ahead, then taken";

    // The reference would turn null if the view were destroyed, so it tells a return to the pool
    // from a destruction.
    engine::Ref<engine::Object> kept(view);
    first->Destroy(false, true);
    ASSERT_NE(kept, nullptr) << "returned, not destroyed";
    EXPECT_FALSE(pool->IsSpawned(*view));
    // An idle view hangs under the pool and no longer under the town, so it does not depend on the
    // town's root while it waits.
    EXPECT_EQ(view->Parent(), &pool->Owner());
    EntityBase* second = EntityBase::Create(fountain, {}, std::nullopt, town);
    second->ViewObjectCreate();
    EXPECT_EQ(second->ViewGameObject(), view);
    // The reused object served another entity before, so its link has to be set anew.
    EXPECT_EQ(second->ViewObject->Entity, second);
}

TEST_F(EntitiesControllerTest, TheLevelNewsListsTheCurrentPlayersEntitiesThatOpenAtIt) {
    Player* own = MakePlayer(AllHolders());
    Frames(5);
    EntityData* gated = Definition<LevelGatedEntity>("gated", 4);
    EntityBase* entity = EntityBase::Create(gated, {}, std::nullopt, own->Entities);
    // A probe does not implement IUnlockable. It shares the registry with the gated entity to show
    // that such entities stay off the list.
    EntityBase::Create(probe, {}, std::nullopt, own->Entities);
    // The news is for exactly the level asked: the entity that opens at 4 is missing at 3.
    EXPECT_TRUE(EntityDatabase::GetNews(3).Unlocked.empty());
    const auto atFour = EntityDatabase::GetNews(4).Unlocked;
    ASSERT_EQ(atFour.size(), 1u);
    EXPECT_EQ(atFour[0], entity);
}

}  // namespace
