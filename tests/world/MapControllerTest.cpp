/*
 * Drives Map through its own methods, the static click, load and long-press events and the
 * camera's hooks, then checks its mode, its selection and the dragged object. Start-up is spread
 * over several frames, so tests that need objects standing at that time show them before making
 * the map. Once Listen has run, selection changes go into heard in order. Changing the mode swaps
 * the hooks, which is why the same tap or long press ends differently in Normal, Drag and Tutorial
 * mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapTownFixture.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/Bubbles.h"
#include "gui/markers/BubbleGroup.h"
#include "gui/markers/ProgressBubble.h"
#include "gui/windows/SampleWindow.h"
#include "tests/support/BubblesKit.h"
#include "tests/support/Windows.h"

namespace {

using Strings = std::vector<std::string>;
using Mode = Map::MapControlMode;

// The map controller over the placements town, its events written down.
class MapControllerTest : public MapTownFixture {
protected:
    // The tests here make the map themselves, through MakeMap or Started, because they watch its
    // start-up or show objects first.
    MapControllerTest() : MapTownFixture(false) {}

    // The definition the object shows.
    static std::string NameOf(MapObject* o) { return o->data && o->data->Entity() ? o->data->Entity()->name() : "?"; }
    // These events belong to the map instance, not to the class, so the map has to exist before
    // this is called.
    void Listen() {
        map->onObjectSelect.Subscribe([this](MapObject* o) { heard.push_back("select " + NameOf(o)); });
        map->onObjectDeselect.Subscribe([this](MapObject* o) { heard.push_back("deselect " + NameOf(o)); });
    }
    // The map after its start-up, listened to.
    void Started() {
        MakeMap();
        // MakeMap has already run one frame; these three take the start-up to its end. Listening
        // begins afterwards, so nothing from the start-up gets into heard.
        Frames(3);
        ASSERT_EQ(map->currentMode(), Mode::Normal);
        Listen();
    }
    // A tap heard by the entity itself.
    void HearTaps(MapObject* object) {
        object->data->OnSelectFirst.Subscribe([this, object](bool) {
            heard.push_back("tap " + NameOf(object));
            return false;
        });
    }
    // Raises the camera's static click event without input or picking. A null target stands for a
    // click on bare ground.
    static void Click(engine::Transform* target, bool clicksEnabled = true) {
        ExtensionsCallbacks::Execute(GameCamera::OnClick, target, clicksEnabled);
    }

    Strings heard;
};

TEST_F(MapControllerTest, TheStartUpSetsTheBordersOnItsSecondFrameThenNormalModeAndRegistersTheStandingObjects) {
    MapObject* fountain = Shown("fountain", {4.5f, 0, 4.5f});
    MapObject* yard = Shown("fountain", {8.5f, 0, 8.5f});
    // The type is changed in the data before the map starts. A yard unit and a free walker must
    // both be left out when the start-up applies standing objects to the navigation area.
    yard->data->ObjectType = MapObject::Type::YardUnit;
    MapObject* walker = Shown("townsman", {6.5f, 0, 6.5f});
    ASSERT_NE(walker, nullptr);
    ASSERT_EQ(walker->ObjectType(), MapObject::Type::FreeWalker);

    // Kept by hand: the test sets the number before it runs a frame, and the handlers write it
    // into their texts. That shows in which frame an event came.
    int frame = 0;
    Strings events;
    Map::onGridUpdate.Subscribe([&](engine::Vector3 c, float w, float h, float yaw) {
        events.push_back("grid " + std::to_string(frame) + " " + std::to_string(c.x) + "," + std::to_string(c.z) + " " +
                         std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(yaw));
    });
    Map::onBorderApplied.Subscribe([&](engine::BoxCollider* border) {
        events.push_back(std::string("border ") + (border ? border->Owner().Name() : "none"));
    });
    Map::OnApplyNavArea.Subscribe([&](MapObject* o) {
        if (o == fountain) events.push_back("apply fountain " + std::to_string(frame));
        if (o == yard || o == walker) events.push_back("apply unit");
    });
    engine::BoxCollider* border = nullptr;
    MakeMap([&](Map& m) {
        engine::Object* object = engine::Object::Create("Borders");
        object->GetTransform().SetPosition({10, 0, 10});
        object->GetTransform().SetEulerAngles({0, 90, 0});
        border = object->AddComponent<engine::BoxCollider>();
        // The centre lies 2 along the object's own x axis. Turned by 90 degrees about y this
        // becomes -2 along z, so the object at (10, 10) moves to (10, 8) and the collider's centre
        // goes back to zero. The size stays 30 x 20, as the turn is reported separately.
        border->SetCenter({2, 0, 0});
        border->SetSize({30, 1, 20});
        m.MapBorders = border;
    });
    // MakeMap ran the first frame.
    EXPECT_TRUE(events.empty()) << "the first frame waits for the grid";
    // A mode other than Normal is set on purpose, so that the start-up's own switch to Normal can
    // be seen: not in the second frame, but in the third.
    map->currentMode(Mode::Tutorial);
    frame = 2;
    Frames(1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "grid 2 10.000000,8.000000 30.000000x20.000000 90.000000")
        << "the collider's centre, turned with its object, became the object's place";
    EXPECT_EQ(events[1], "border Borders");
    EXPECT_EQ(border->Center(), engine::Vector3());
    EXPECT_EQ(map->currentMode(), Mode::Tutorial) << "not yet";
    frame = 3;
    Frames(1);
    EXPECT_EQ(map->currentMode(), Mode::Normal);
    // The first two entries are compared with themselves, so this checks the length and the last
    // entry: the borders are not applied again, and no unit was applied.
    EXPECT_EQ(events, (Strings{events[0], events[1], "apply fountain 3"}));
}

TEST_F(MapControllerTest, WithoutBordersTheRectangleIsTheWholeGridUnturned) {
    std::vector<float> rect;
    bool applied = false;
    Map::onGridUpdate.Subscribe([&](engine::Vector3 c, float w, float h, float yaw) { rect = {c.x, c.z, w, h, yaw}; });
    // The event is raised even without borders, with a null collider. The flag turns true only if
    // that call comes.
    Map::onBorderApplied.Subscribe([&](engine::BoxCollider* border) { applied = border == nullptr; });
    MakeMap();
    Frames(1);
    EXPECT_EQ(rect, (std::vector<float>{grid->Center().x, grid->Center().z, 40, 40, 0}));
    EXPECT_TRUE(applied);
    EXPECT_EQ(map->sceneBounds.size, engine::Vector3(40, 1, 40));
}

TEST_F(MapControllerTest, InNormalModeATapReachesTheEntityAndInDragModeItOnlyMovesTheSelection) {
    MapObject* fountain = Shown("fountain", {4.5f, 0, 4.5f});
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    Started();
    HearTaps(fountain);
    HearTaps(mill);
    fountain->OnTap();
    EXPECT_EQ(heard, (Strings{"tap fountain"}));
    EXPECT_EQ(map->currentMapObject.Get(), nullptr) << "a tap selects nothing in Normal mode";

    heard.clear();
    // Leaves Normal mode and selects the fountain, which is the first entry expected below. From
    // here on the entities' own tap handlers stay silent.
    map->StartDrag(fountain, nullptr, nullptr);
    EXPECT_EQ(map->CurrenltyDragged(), fountain);
    // Click and tap are given in the order in which the camera raises them at a release. The click
    // outside the fountain deselects it, then the tap selects the mill and makes it the dragged
    // object.
    Click(&mill->GetTransform());
    mill->OnTap();
    EXPECT_EQ(heard, (Strings{"select fountain", "deselect fountain", "select sawmill"}));
    EXPECT_EQ(map->CurrenltyDragged(), mill);
    EXPECT_EQ(map->currentMode(), Mode::Drag);

    heard.clear();
    camera->onEmptySpaceClick();
    EXPECT_EQ(heard, (Strings{"deselect sawmill"}));
    EXPECT_EQ(map->currentMode(), Mode::Normal);
    EXPECT_EQ(map->CurrenltyDragged(), nullptr);
}

TEST_F(MapControllerTest, OnlyAnAllowedClickOutsideTheSelectedObjectDeselectsIt) {
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    Started();
    map->SelectMapObject(mill);
    // A click may hit a part of a building, such as this child, and must still count as a click on
    // the selected object.
    engine::Object* child = engine::Object::Create("roof", &mill->Owner());
    Click(&child->GetTransform());
    Click(&mill->GetTransform());
    Click(nullptr, /*clicksEnabled=*/false);
    EXPECT_EQ(map->currentMapObject.Get(), mill);
    Click(nullptr);
    EXPECT_EQ(map->currentMapObject.Get(), nullptr);
    EXPECT_EQ(heard, (Strings{"select sawmill", "deselect sawmill"}));
    Click(nullptr);
    EXPECT_EQ(heard.size(), 2u) << "unsubscribed with the deselection";
    EXPECT_EQ(map->currentMode(), Mode::Normal);
}

TEST_F(MapControllerTest, ALoadDropsTheSelectionExceptTheOwnProfilesFirstLoad) {
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    Started();
    struct Case {
        bool own;
        bool first;
        bool kept;
    };
    // Both conditions are needed to keep the selection: the player is the own one and the load is
    // its first. The other three rows each miss at least one of them.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        map->SelectMapObject(mill);
        // A friend's player is one that is not the own.
        ExtensionsCallbacks::Execute(Player::OnBeforeLoad, c.own ? Player::Current() : nullptr, c.first);
        EXPECT_EQ(map->currentMapObject.Get() != nullptr, c.kept) << c.own << c.first;
        // Clears what a kept selection leaves behind, so that the next case starts with nothing
        // selected.
        map->DeselectCurrentMapObject(nullptr);
    }
}

TEST_F(MapControllerTest, StartingADragOnTheSelectedObjectDeselectsAndSelectsItOnceAndSnapsIt) {
    MapObject* mill = Shown("sawmill", {3.2f, 0, 7.7f});
    Started();
    map->SelectMapObject(mill);
    heard.clear();
    map->StartDrag(mill, nullptr, nullptr);
    EXPECT_EQ(heard, (Strings{"deselect sawmill", "select sawmill"}));
    // An even side is centred on a grid line and an odd side in the middle of a cell. Two cells
    // along x take 3.2 to 3, and three cells along z take 7.7 to 7.5.
    EXPECT_EQ(mill->GetTransform().Position(), engine::Vector3(3, 0, 7.5f)) << "2 x 3 cells";
    EXPECT_EQ(map->CurrenltyDragged(), mill);
    // A null object has no place to snap and gives the zero vector.
    EXPECT_EQ(Map::SnapToNavGrid(nullptr), engine::Vector3());

    heard.clear();
    map->SwitchDrag(mill);
    EXPECT_TRUE(heard.empty()) << "in Drag mode a switch only snaps and lifts";
    map->NormalMode();
    map->SwitchDrag(mill);
    EXPECT_EQ(heard, (Strings{"deselect sawmill", "select sawmill"}));
    EXPECT_EQ(map->currentMode(), Mode::Drag);
}

TEST_F(MapControllerTest, EachModeSetsTheObjectAndCameraHooks) {
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    Started();
    EXPECT_TRUE(camera->onLongPressStart);
    EXPECT_TRUE(ExtensionsCallbacks::Execute(MapObject::onMapObjectLongPress, mill));
    EXPECT_EQ(map->CurrenltyDragged(), mill) << "a long press drags in Normal mode";
    // The long press has switched the map to Drag mode, which removes both long-press hooks, so a
    // second press cannot start another drag.
    EXPECT_FALSE(camera->onLongPressStart);
    EXPECT_FALSE(ExtensionsCallbacks::Execute(MapObject::onMapObjectLongPress, mill));

    // Tutorial mode answers object selection and object long presses, but leaves the camera's own
    // long-press hook empty. Its empty-space hook can be called and does not deselect.
    map->TutorialMode();
    EXPECT_FALSE(camera->onLongPressStart);
    EXPECT_TRUE(ExtensionsCallbacks::Execute(MapObject::onMapObjectSelect, mill));
    EXPECT_TRUE(ExtensionsCallbacks::Execute(MapObject::onMapObjectLongPress, mill));
    EXPECT_EQ(map->currentMapObject.Get(), mill) << "a mode keeps the selection";
    camera->onEmptySpaceClick();
    EXPECT_EQ(map->currentMapObject.Get(), mill);
}

TEST_F(MapControllerTest, TheDeferredDeselectionWaitsOneFrameAfterTheLastWindowClosesAndChangesNothing) {
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    auto* window = testsupport::AddWindow<NormalWindow>();
    Frames(1);
    Started();
    map->StartDrag(mill, nullptr, nullptr);
    ASSERT_TRUE(window->Open());
    EXPECT_FALSE(map->DeselectPending());
    // Closing the last open window sets the pending flag at once, and the next frame clears it.
    // Selection and drag are the same afterwards.
    window->CloseNow();
    EXPECT_TRUE(map->DeselectPending());
    Frames(1);
    EXPECT_FALSE(map->DeselectPending());
    EXPECT_EQ(map->CurrenltyDragged(), mill);

    window->Open();
    window->CloseNow();
    ASSERT_TRUE(map->DeselectPending());
    window->Open();
    EXPECT_FALSE(map->DeselectPending()) << "a window opening stops it";
    Frames(2);
    EXPECT_EQ(map->CurrenltyDragged(), mill);
}

TEST_F(MapControllerTest, TheBuildingLongPressFillsItsBubbleAfterTheFirstFifthAndHidesItAtTheEndOrOnABreak) {
    testsupport::MakeSceneBubbles();
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    Started();
    engine::Transform* target = &mill->GetTransform();
    engine::Object* node = mill->BubbleNode();
    // Returns the bar's progress, -1 when the node has no long-press bubble, and -2 when the
    // bubble does not hold exactly one bar. Both marks lie outside the range 0 to 1, so they
    // cannot be taken for progress.
    auto fill = [&]() -> float {
        const BubbleGroup* group = Bubbles::Get(node, "longpress");
        if (!group) return -1.0f;
        const std::vector<ProgressBubble*> bars = group->GetBubbles<ProgressBubble>();
        return bars.size() == 1 ? bars[0]->curPorgress() : -2.0f;
    };
    camera->onLongPressStart(target);
    camera->onLongPressCharging(target, 0.1f);
    camera->onLongPressCharging(target, 0.2f);
    EXPECT_EQ(fill(), -1.0f) << "no bubble up to a fifth";
    // The first fifth is cut off and the rest stretched to the whole bar: (0.6 - 0.2) / 0.8 = 0.5.
    // In the same way 0.8 gives 0.75 and 0.5 gives 0.375.
    camera->onLongPressCharging(target, 0.6f);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    const BubbleGroup* first = Bubbles::Get(node, "longpress");
    camera->onLongPressCharging(target, 0.8f);
    EXPECT_FLOAT_EQ(fill(), 0.75f);
    EXPECT_EQ(Bubbles::Get(node, "longpress"), first) << "one bubble per press";
    camera->onLongPressCharging(target, 1.0f);
    EXPECT_EQ(fill(), -1.0f) << "hidden at the end";

    camera->onLongPressStart(target);
    camera->onLongPressCharging(target, 0.5f);
    EXPECT_FLOAT_EQ(fill(), 0.375f);
    camera->onLongPressBreak();
    EXPECT_EQ(fill(), -1.0f) << "hidden on a break";

    camera->onLongPressStart(target);
    // The building goes away in the middle of a press. The charging and break hooks are still
    // called and have to bear that; no value is compared here.
    engine::DestroyNow(&mill->Owner());
    camera->onLongPressCharging(target, 0.5f);
    camera->onLongPressBreak();

    MapObject* fixed = Shown("fountain", {4.5f, 0, 4.5f});
    // A press on an object that cannot be dragged clears the charging and break hooks left by the
    // press before, so no bubble is filled for it.
    fixed->Draggable = false;
    camera->onLongPressStart(&fixed->GetTransform());
    EXPECT_FALSE(camera->onLongPressCharging);
    EXPECT_FALSE(camera->onLongPressBreak);
    EXPECT_TRUE(camera->onLongPressStart) << "only the other two hooks go";
}

TEST_F(MapControllerTest, TheBonusBubblesGoAtEveryNodeGiven) {
    testsupport::MakeSceneBubbles();
    MapObject* mill = Shown("sawmill", {10, 0, 10});
    MapObject* fountain = Shown("fountain", {4.5f, 0, 4.5f});
    std::vector<engine::Object*> nodes = {mill->BubbleNode(), fountain->BubbleNode()};
    for (engine::Object* node : nodes)
        Bubbles::ShowCustom(node, "bonus", {Bubbles::BIcon(Icons::coinIcon)});
    // Null is accepted as no nodes at all and hides nothing, which the first node's bubble
    // confirms.
    Map::HideBonusBubble(nullptr);
    EXPECT_NE(Bubbles::Get(nodes[0], "bonus"), nullptr);
    Map::HideBonusBubble(&nodes);
    EXPECT_EQ(Bubbles::Get(nodes[0], "bonus"), nullptr);
    EXPECT_EQ(Bubbles::Get(nodes[1], "bonus"), nullptr);
}

}  // namespace
