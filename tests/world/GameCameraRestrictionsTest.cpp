/*
 * Checks how the camera's blocks and permissions combine, and how the result filters interface
 * raycasts. Owners put masks in one static table and permissions in another; a recomputation folds
 * them into one value, gathers the allowed entities and interface objects, and raises an event.
 * The first fixture tests that folding and the object checks, and the second builds a canvas with
 * two boxes to see which hits get through. The tables outlive a test, so TearDown empties them and
 * recomputes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIImage.h"
#include "entities/EntityBase.h"
#include "tests/engine/UiTest.h"
#include "world/GameCamera.h"
#include "world/input/GraphicRaycasterEx.h"

namespace {

using R = GameCamera::Restrictions;
using engine::Object;

class GameCameraRestrictionsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        camera = Object::Create("Camera")->AddComponent<GameCamera>();
    }
    void TearDown() override {
        GameCamera::MapRestrictions.clear();
        GameCamera::MapPermissions.clear();
        GameCamera::UpdateRestrictions();
        UiTest::TearDown();
    }

    EntityBase* NewEntity() { return static_cast<EntityBase*>(runtime.AdoptData(std::make_unique<EntityBase>())); }
    static std::shared_ptr<GameCamera::ObjectList> Objects(std::vector<Object*> objects) {
        auto list = std::make_shared<GameCamera::ObjectList>();
        for (Object* o : objects)
            list->emplace_back(o);
        return list;
    }
    static std::vector<Object*> Live(const GameCamera::ObjectList& list) {
        std::vector<Object*> out;
        for (const auto& o : list)
            out.push_back(o.Get());
        return out;
    }

    engine::MemoryPreferenceStore preferences;
    engine::PreferenceScope usePreferences{preferences};
    GameCamera* camera = nullptr;
    Object* a = Object::Create("A");
    Object* b = Object::Create("B");
};

// The folded value is the blocked mask less what the permission lifts: Everything less Clicks
// leaves Zoom, Move and UI, and Everything less UI equals Map.
TEST_F(GameCameraRestrictionsTest, PermissionsLiftBitsAfterEveryMaskAndGatherTheirEntities) {
    struct Case {
        const char* name;
        R blocked;
        R allowed;
        R folded;
    };
    const Case cases[] = {
        {"a lifted Clicks lets every entity through", R::Everything, R::Clicks, R::Zoom | R::Move | R::UI},
        {"a permission lifting nothing only names its entities", R::Clicks, R::None, R::Clicks},
        {"the interface alone lifted", R::Everything, R::UI, R::Map},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityBase* entity = NewEntity();
        // The permission comes first: it still lifts what a later mask sets.
        GameCamera::Allow(b, c.allowed, std::make_shared<GameCamera::EntityList>(GameCamera::EntityList{entity}));
        GameCamera::Block(a, c.blocked);
        EXPECT_EQ(GameCamera::GetRestrictions(), c.folded);
        ASSERT_EQ(GameCamera::AllowedEntities.size(), 1u);
        EXPECT_EQ(GameCamera::AllowedEntities[0].Get(), entity);
        GameCamera::Unblock(a);
        GameCamera::Disallow(b);
        EXPECT_EQ(GameCamera::GetRestrictions(), R::None);
        EXPECT_TRUE(GameCamera::AllowedEntities.empty());
    }
}

TEST_F(GameCameraRestrictionsTest, OwnersKeepTheirPlaceAndEachFormOfBlockAndUnblockTouchesOnlyItsEntries) {
    GameCamera::Block(a, R::Clicks);
    GameCamera::Block(b, R::UI);
    GameCamera::Block(a, R::Move);  // replaced where it stands
    const auto& table = GameCamera::GetRestrictionsFull();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].first.Get(), a);
    EXPECT_EQ(table[0].second, R::Move);
    EXPECT_EQ(GameCamera::GetRestrictions(a), R::Move);
    EXPECT_EQ(GameCamera::GetRestrictions(camera), R::None);
    // The second mask of a replaced the first, so its Clicks is gone and only Move and UI remain.
    EXPECT_EQ(GameCamera::GetRestrictions(), R::Move | R::UI);

    GameCamera::Block(a, R::None);
    EXPECT_EQ(GameCamera::GetRestrictions(), R::UI);
    // A block without an owner is entered under the camera, which is why asking for the camera's
    // own mask finds it.
    GameCamera::Block(R::Clicks);
    EXPECT_EQ(GameCamera::GetRestrictions(camera), R::Clicks);
    EXPECT_EQ(GameCamera::GetRestrictions(), R::Clicks | R::UI);
    GameCamera::Block(R::Zoom, true);
    EXPECT_EQ(GameCamera::GetRestrictions(), R::Zoom) << "forced empties the table first";
    GameCamera::Block(a, R::Clicks);
    // Without an argument only the camera's own entry is removed, so a's Clicks outlasts it; with
    // true, the entries of all owners go.
    GameCamera::Unblock();
    EXPECT_EQ(GameCamera::GetRestrictions(), R::Clicks);
    GameCamera::Block(R::Zoom);
    GameCamera::Unblock(true);
    EXPECT_EQ(GameCamera::GetRestrictions(), R::None);
    EXPECT_TRUE(table.empty());
}

// Five calls, five raises: even a Disallow for b, which has no permission, recomputes. Had the
// null owner removed a's permission, Clicks would be blocked again.
TEST_F(GameCameraRestrictionsTest, EveryRecomputationIsRaisedAndDisallowWithoutAnOwnerOnlyRecomputes) {
    int raised = 0;
    const auto token = GameCamera::OnUpdateRestrictions.Subscribe([&] { ++raised; });
    GameCamera::Block(a, R::Clicks);
    GameCamera::Allow(a, R::Clicks);
    GameCamera::Disallow(b);
    GameCamera::Disallow(nullptr);
    GameCamera::UpdateRestrictions();
    EXPECT_EQ(raised, 5);
    EXPECT_EQ(GameCamera::GetRestrictions(), R::None) << "a's own permission still stands";
    // TearDown recomputes and raises the event again, when the captured counter is already gone.
    GameCamera::OnUpdateRestrictions.Unsubscribe(token);
}

TEST_F(GameCameraRestrictionsTest, ADestroyedOwnerCountsForNothingWarnsOncePerRecomputationAndIsPurged) {
    Object* tutorial = Object::Create("Tutorial");
    GameCamera::Block(tutorial, R::Everything);
    GameCamera::Allow(tutorial, R::Clicks, nullptr, Objects({a}));
    // b blocks the same bit that the doomed owner lifts, so Clicks coming back shows that the dead
    // permission no longer counts.
    GameCamera::Block(b, R::Clicks);
    engine::DestroyNow(tutorial);
    // Capture starts after the destruction, so the log holds the recomputation's warnings alone.
    // The owner stands in both maps, yet one warning is expected.
    engine::LogCapture log;
    GameCamera::UpdateRestrictions();
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Permission owner got destroyed!"}));
    EXPECT_EQ(GameCamera::GetRestrictions(), R::Clicks);
    EXPECT_TRUE(GameCamera::AllowedUI.empty());
    EXPECT_EQ(GameCamera::MapRestrictions.size(), 1u);
    EXPECT_TRUE(GameCamera::MapPermissions.empty());
    GameCamera::UpdateRestrictions();
    EXPECT_EQ(log.Warnings().size(), 1u) << "purged: the next recomputation has nothing to warn of";
}

TEST_F(GameCameraRestrictionsTest, AnOwnersLaterChangeToItsListsIsTakenInByTheNextRecomputation) {
    auto ui = Objects({a});
    GameCamera::Allow(camera, R::None, nullptr, ui);
    ui->emplace_back(b);
    // The gathered list is a separate copy, so b is missing from it until a recomputation reads
    // the shared list again.
    EXPECT_EQ(Live(GameCamera::AllowedUI), (std::vector<Object*>{a}));
    GameCamera::UpdateRestrictions();
    EXPECT_EQ(Live(GameCamera::AllowedUI), (std::vector<Object*>{a, b}));
}

// A check answers true when the object is blocked, and null counts as blocked too.
TEST_F(GameCameraRestrictionsTest, AnAllowedObjectPassesWithItsDescendantsAndADestroyedEntryBlocksNothingAfterIt) {
    Object* gone = Object::Create("Gone");
    Object* button = Object::Create("Button", b);
    // The entry to be destroyed stands first, so a scan that stopped at it would never reach b.
    auto ui = Objects({gone, b});
    GameCamera::Allow(camera, R::None, nullptr, ui);
    engine::DestroyNow(gone);
    // Before any recomputation the gathered list still holds the destroyed entry; the scan goes past it.
    EXPECT_FALSE(GameCamera::CheckUI(button));
    EXPECT_FALSE(GameCamera::CheckUI(b));
    // This form ignores ancestors, so b's entry covers b but not the button beneath it.
    EXPECT_TRUE(GameCamera::CheckUINoChild(button));
    EXPECT_FALSE(GameCamera::CheckUINoChild(b));
    EXPECT_TRUE(GameCamera::CheckUI(a));
    EXPECT_TRUE(GameCamera::CheckUI(nullptr));
    EXPECT_TRUE(GameCamera::CheckUINoChild(nullptr));
    GameCamera::UpdateRestrictions();
    EXPECT_EQ(Live(GameCamera::AllowedUI), (std::vector<Object*>{b})) << "only live entries are gathered";
}

// Left spans 0 to 100 across and Right 200 to 300, so the points at 50, 250 and 150 fall on Left,
// on Right and in the gap.
class InterfaceFilterTest : public GameCameraRestrictionsTest {
protected:
    void SetUp() override {
        GameCameraRestrictionsTest::SetUp();
        Object* canvasObject = Object::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        raycaster = canvasObject->AddComponent<GraphicRaycasterEx>();
        events = MakeEventSystem();
        left = &BoxWith<engine::UIImage>("Left", canvasObject, {0, 0}, {100, 100})->Owner();
        right = &BoxWith<engine::UIImage>("Right", canvasObject, {200, 0}, {100, 100})->Owner();
        Frame();
    }
    std::vector<engine::RaycastResult> At(engine::Vector2 point) {
        engine::PointerEventData data;
        data.position = point;
        std::vector<engine::RaycastResult> results;
        events->RaycastAll(data, results);
        return results;
    }

    engine::Canvas* canvas = nullptr;
    GraphicRaycasterEx* raycaster = nullptr;
    engine::EventSystem* events = nullptr;
    Object* left = nullptr;
    Object* right = nullptr;
};

TEST_F(InterfaceFilterTest, TheFilterIsHookedOnceWhileTheInterfaceIsRestrictedAndLetsOnlyAllowedObjectsThrough) {
    GameCamera::Block(a, R::UI);
    GameCamera::Block(b, R::UI | R::Clicks);
    // Two owners block the interface, but the filter is subscribed once; a second subscription
    // would run it twice on a raycast.
    EXPECT_EQ(GraphicRaycasterEx::OnRaycast.Count(), 1u);
    GameCamera::Allow(a, R::None, nullptr, Objects({right}));
    ASSERT_EQ(At({250, 50}).size(), 1u);
    EXPECT_EQ(At({250, 50})[0].gameObject.Get(), right);

    // Everything under the pointer taken out: the pointer still stands over the interface, on nothing of it.
    const auto blocked = At({50, 50});
    ASSERT_EQ(blocked.size(), 1u);
    // The placeholder is a hit on the camera's own object, with the raycaster as its module and
    // the other checked values zero.
    EXPECT_EQ(blocked[0].gameObject.Get(), &camera->Owner());
    EXPECT_EQ(blocked[0].module.Get(), raycaster);
    EXPECT_EQ(blocked[0].distance, 0.0f);
    EXPECT_EQ(blocked[0].depth, 0);
    EXPECT_EQ(blocked[0].sortingOrder, 0);
    EXPECT_EQ(blocked[0].screenPosition.x, 0.0f);
    EXPECT_EQ(blocked[0].worldPosition.x, 0.0f);

    GameCamera::Unblock(a);
    GameCamera::Unblock(b);
    // With no mask holding UI left, the filter is gone. a's permission still stands, yet Left is
    // hit, since nothing filters any more.
    EXPECT_EQ(GraphicRaycasterEx::OnRaycast.Count(), 0u);
    EXPECT_EQ(At({50, 50})[0].gameObject.Get(), left);
}

TEST_F(InterfaceFilterTest, WithNothingAllowedEveryHitEndsAsThePlaceholderAndAMissIsReportedEmpty) {
    GameCamera::Block(a, R::UI);
    const auto results = At({250, 50});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject.Get(), &camera->Owner());
    int empty = 0;
    const auto token = GraphicRaycasterEx::OnEmptyRaycast.Subscribe([&](const engine::PointerEventData&) { ++empty; });
    // In the gap there was no hit to take out, so no placeholder is added and the empty event is
    // raised instead, even under the block.
    EXPECT_TRUE(At({150, 50}).empty());
    EXPECT_EQ(empty, 1);
    GraphicRaycasterEx::OnEmptyRaycast.Unsubscribe(token);
}

}  // namespace
