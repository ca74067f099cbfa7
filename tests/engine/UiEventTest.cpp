/*
 * Feeds simulated mouse and touch input to the UI event system and checks which objects receive
 * which pointer events, and in what order. Small helper components append to a log or bump a
 * counter, and the fixture's Target pairs an image with a Listener that writes to the fixture's
 * log. Tests build boxes under a canvas, set the input state, let a frame deliver it, and compare
 * the log or the pointer's event data. Input set by hand is delivered by the next Frame, so the
 * order of input call, Frame and check matters. Where input is not the subject, a test calls
 * RaycastAll or ExecuteEvents directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Writes every pointer event it takes into a shared journal, as "<name> <event>".
class Listener : public UIBehaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Not owned. Note dereferences it without a null check, so a listener added by hand needs it
    // set before its first event; Target does this for the ones it makes.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }

private:
    void Note(const char* what) { log->push_back(name + " " + what); }
};

class Dragger : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnBeginDrag(PointerEventData&) override { log->push_back("begin"); }
    // Records only the horizontal movement, cut to a whole number, so the expected strings stay
    // exact: a delta of 15 gives "drag 15".
    void OnDrag(PointerEventData& d) override { log->push_back("drag " + std::to_string(static_cast<int>(d.delta.x))); }
    void OnEndDrag(PointerEventData&) override { log->push_back("end"); }
};

// Destroys its own object when pressed.
class SelfDestroyer : public UIBehaviour, public IPointerDownHandler {
public:
    // The count lives outside the component because the component goes away inside its own
    // handler, and the test still has to read the total afterwards.
    int* presses = nullptr;
    void OnPointerDown(PointerEventData&) override {
        // Counted before the destruction: once DestroyNow has run, no member of this component may
        // be touched.
        ++*presses;
        DestroyNow(&Owner());
    }
};

// Sees the toolkit's list, then keeps only what its test wants and adds a marker.
class FilteringRaycaster : public GraphicRaycaster {
public:
    size_t seen = 0;
    bool empty = false;
    Ref<Object> extra;
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        GraphicRaycaster::Raycast(data, results);
        // Takes the size of the whole vector, so it equals this raycaster's own hits when the
        // vector came in empty. It is read before the clearing below, so it still tells what the
        // base class found.
        seen = results.size();
        if (empty) results.clear();
        // Added after the clearing, so with both empty and extra set the list ends up holding
        // exactly this one result.
        if (extra) {
            RaycastResult r;
            r.gameObject = extra;
            r.module = this;
            results.push_back(r);
        }
    }
};

}  // namespace

class UiEventTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        events = MakeEventSystem();
    }
    // The image is what the pointer hits and the listener on the same object is what hears about
    // it. Targets made later under the same parent lie on top of earlier ones, which the overlap
    // tests rely on.
    Listener* Target(const std::string& name, Object* parent, Vector2 at, Vector2 size) {
        auto* image = BoxWith<UIImage>(name, parent, at, size);
        auto* l = image->Owner().AddComponent<Listener>();
        l->log = &log;
        l->name = name;
        return l;
    }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiEventTest, AClickReachesOnlyTheTopmostRaycastTarget) {
    Target("Back", &canvas->Owner(), {0, 0}, {100, 100});
    Target("Front", &canvas->Owner(), {50, 50}, {100, 100});
    // Back covers 0 to 100 and Front 50 to 150 on both axes, so this point lies in both, and Front
    // wins because it was added later.
    Click({75, 75});
    EXPECT_EQ(log, (std::vector<std::string>{"Front enter", "Front down", "Front up", "Front click"}));
    log.clear();
    // This point lies in Back alone. The pointer was still over Front from the first click, so the
    // exit is delivered before Back's enter.
    Click({25, 25});
    EXPECT_EQ(log, (std::vector<std::string>{"Front exit", "Back enter", "Back down", "Back up", "Back click"}));
}

TEST_F(UiEventTest, AGraphicThatIsNoRaycastTargetLetsTheClickThrough) {
    Target("Back", &canvas->Owner(), {0, 0}, {100, 100});
    Listener* front = Target("Front", &canvas->Owner(), {0, 0}, {100, 100});
    // Front covers the same square as Back and lies above it, so the click can reach Back only if
    // the raycast skips Front.
    front->GetComponent<UIImage>()->SetRaycastTarget(false);
    Click({10, 10});
    EXPECT_EQ(log.back(), "Back click");
}

TEST_F(UiEventTest, AGroupThatBlocksNoRaycastsOrIsNotInteractableStopsItsSubtree) {
    int clicks = 0;
    auto* behind = BoxWith<UIImage>("Behind", &canvas->Owner(), {0, 0}, {100, 100});
    auto* behindButton = behind->Owner().AddComponent<Button>();
    int behindClicks = 0;
    behindButton->OnClick().AddListener([&] { ++behindClicks; });
    // Made after Behind, so the group's button lies above the other one and normally takes the
    // click. Two separate counters tell which of the two buttons reacted.
    RectTransform* groupRect = Box("Group", &canvas->Owner(), {0, 0}, {100, 100});
    auto* group = groupRect->Owner().AddComponent<CanvasGroup>();
    auto* image = BoxWith<UIImage>("Button", &groupRect->Owner(), {0, 0}, {100, 100});
    auto* button = image->Owner().AddComponent<Button>();
    button->OnClick().AddListener([&] { ++clicks; });
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    // Not interactable: the button still covers what is behind it, but does nothing.
    group->SetInteractable(false);
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_FALSE(button->IsInteractable());
    // Blocking no raycasts: the click goes through to what is behind.
    group->SetInteractable(true);
    // Interactable is switched back on first, so blocking no raycasts is the only difference left
    // from the first click, and the button would work if it were hit.
    group->SetBlocksRaycasts(false);
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(UiEventTest, WithoutAnEventSystemThereIsNoneCurrentAndAnAddedOneBecomesCurrent) {
    DestroyNow(&events->Owner());
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Target("Back", &canvas->Owner(), {0, 0}, {100, 100});
    // With no event system the click must pass without a crash and without an event, although a
    // target lies right under the pointer.
    Click({10, 10});
    EXPECT_TRUE(log.empty());
    EventSystem* added = MakeEventSystem();
    EXPECT_EQ(EventSystem::Current(), added);
    // A second event system does not displace the one that is already current; it takes over when
    // the first is disabled.
    EventSystem* second = MakeEventSystem();
    EXPECT_EQ(EventSystem::Current(), added);
    added->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), second);
}

TEST_F(UiEventTest, ASubclassedRaycasterSeesTheToolkitsListAndMayEmptyOrExtendIt) {
    Canvas* own = MakeCanvas("Filtered");
    // The canvas comes with a raycaster of its own. It is removed so that the filtering one alone
    // reports for this canvas; otherwise both could report A and B, and the count of two would not
    // hold.
    DestroyNow(own->GetComponent<GraphicRaycaster>());
    auto* raycaster = own->Owner().AddComponent<FilteringRaycaster>();
    Target("A", &own->Owner(), {0, 0}, {100, 100});
    Target("B", &own->Owner(), {0, 0}, {100, 100});
    PointerEventData data;
    data.position = {10, 10};
    std::vector<RaycastResult> results;
    events->RaycastAll(data, results);
    EXPECT_EQ(raycaster->seen, 2u);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject->Name(), "B");  // topmost first
    raycaster->empty = true;
    Object* marker = Object::Create("Marker");
    raycaster->extra = marker;
    // The raycaster now drops A and B and adds the marker, so one result remains. The marker has
    // no graphic, which shows that the list is taken as the subclass left it.
    events->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject.Get(), marker);
    EXPECT_TRUE(events->IsPointerOverGameObject());
}

TEST_F(UiEventTest, ADragDeliversBeginDragAndEndAndTheButtonUnderItGetsNoClick) {
    RectTransform* view = Box("View", &canvas->Owner(), {0, 0}, {300, 300});
    // The drag handler sits on the parent and the button on its child, so the press lands on the
    // button while the drag events go up to the view.
    auto* dragger = view->Owner().AddComponent<Dragger>();
    dragger->log = &log;
    auto* image = BoxWith<UIImage>("Button", &view->Owner(), {0, 0}, {100, 100});
    int clicks = 0;
    image->Owner().AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
    Input::PressAt({50, 50});
    Frame();
    Input::MoveTo({55, 50});  // under the threshold
    Frame();
    EXPECT_TRUE(log.empty());
    Input::MoveTo({70, 50});
    Frame();
    Input::MoveTo({90, 50});
    Frame();
    Input::ReleaseAt({90, 50});
    Frame();
    // The first delta is 70 - 55 = 15, measured from the previous frame's position and not from
    // the press at 50, which would give 20. The second is 90 - 70 = 20. The release at an unmoved
    // position adds no further drag.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag 15", "drag 20", "end"}));
    // The release at (90, 50) is still inside the button's 100 by 100 box, so it is the drag that
    // suppresses the click and not the place of the release.
    EXPECT_EQ(clicks, 0);
    const PointerEventData* mouse = events->Pointer(PointerEventData::kMouseId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->dragging);
    EXPECT_EQ(mouse->PointerPress(), nullptr);
}

TEST_F(UiEventTest, EnterAndExitFollowThePointerAcrossTwoOverlappingElements) {
    Listener* outer = Target("Outer", &canvas->Owner(), {0, 0}, {200, 200});
    // Inner is a child of Outer, so moving onto it enters Inner without leaving Outer, and moving
    // back exits Inner without a second enter for Outer. Only the jump to Other, outside both,
    // gives "Outer exit".
    Target("Inner", &outer->Owner(), {50, 50}, {50, 50});
    Target("Other", &canvas->Owner(), {300, 0}, {50, 50});
    Input::MoveTo({10, 10});
    Frame();
    Input::MoveTo({60, 60});
    Frame();
    Input::MoveTo({10, 10});
    Frame();
    Input::MoveTo({310, 10});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Outer enter", "Inner enter", "Inner exit", "Outer exit", "Other enter"}));
}

TEST_F(UiEventTest, TheEventDataCarriesThePressAndTheLastPressed) {
    Target("A", &canvas->Owner(), {0, 0}, {100, 100});
    Listener* b = Target("B", &canvas->Owner(), {200, 0}, {100, 100});
    Input::PressAt({10, 20});
    Frame();
    // The pointer is fetched once and read again after later frames, so the test relies on the
    // mouse keeping the same event data object across presses.
    const PointerEventData* mouse = events->Pointer(PointerEventData::kMouseId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->pressPosition, Vector2(10, 20));
    EXPECT_EQ(mouse->PointerPress()->Name(), "A");
    EXPECT_EQ(mouse->rawPointerPress->Name(), "A");
    EXPECT_EQ(mouse->pointerPressRaycast.gameObject->Name(), "A");
    EXPECT_TRUE(mouse->eligibleForClick);
    EXPECT_EQ(mouse->clickCount, 1);
    Input::ReleaseAt({10, 20});
    Frame();
    // The release moves the pressed object from PointerPress to LastPress, so code running after
    // the release can still find out what was pressed.
    EXPECT_EQ(mouse->PointerPress(), nullptr);
    EXPECT_EQ(mouse->LastPress()->Name(), "A");
    EXPECT_FALSE(mouse->eligibleForClick);
    // A release away from the pressed object is no click.
    Input::PressAt({210, 20});
    Frame();
    Input::ReleaseAt({10, 20});
    Frame();
    // The up event goes to B, where the press began, although the pointer is over A by then. The
    // single "A click" counted below comes from the first press and release.
    EXPECT_EQ(std::count(log.begin(), log.end(), "B up"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B click"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A click"), 1);
    EXPECT_EQ(mouse->LastPress(), &b->Owner());
}

TEST_F(UiEventTest, AHandlerThatDestroysItsObjectEndsTheDeliveryQuietly) {
    int presses = 0;
    auto* image = BoxWith<UIImage>("Bomb", &canvas->Owner(), {0, 0}, {100, 100});
    image->Owner().AddComponent<SelfDestroyer>()->presses = &presses;
    // Two destroyers sit on one object. The first handler to run removes the object, so the second
    // must be skipped and the count ends at 1, not 2.
    auto* second = image->Owner().AddComponent<SelfDestroyer>();
    second->presses = &presses;
    // Under is made later and would lie on top of Bomb at (10, 10). Taking it out of the raycast
    // lets the press reach Bomb, and leaves nothing to hit once Bomb is gone.
    Target("Under", &canvas->Owner(), {0, 0}, {50, 50})->GetComponent<UIImage>()->SetRaycastTarget(false);
    Click({10, 10});
    EXPECT_EQ(presses, 1);
    // The next press starts clean and finds what is left.
    Input::PressAt({10, 10});
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(events->Pointer(PointerEventData::kMouseId)->PointerPress(), nullptr);
}

TEST_F(UiEventTest, AHandlerRunsOnEveryEnabledComponentOfOneObjectInComponentOrder) {
    Listener* first = Target("One", &canvas->Owner(), {0, 0}, {100, 100});
    auto* second = first->Owner().AddComponent<Listener>();
    second->log = &log;
    second->name = "Two";
    auto* third = first->Owner().AddComponent<Listener>();
    third->log = &log;
    third->name = "Three";
    third->SetEnabled(false);
    PointerEventData data;
    // Calls the handlers directly, without raycast or event system. Three is on the same object
    // but disabled, so the log ends after Two.
    EXPECT_TRUE(
        ExecuteEvents::Execute<IPointerClickHandler>(&first->Owner(), data, &IPointerClickHandler::OnPointerClick));
    EXPECT_EQ(log, (std::vector<std::string>{"One click", "Two click"}));
    // Up the parents: the first object with a handler takes it.
    Object* leaf = Object::Create("Leaf", &first->Owner());
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(leaf), &first->Owner());
}

TEST_F(UiEventTest, FingersAreTrackedByIdAndTheirTapsClick) {
    Target("A", &canvas->Owner(), {0, 0}, {100, 100});
    Target("B", &canvas->Owner(), {200, 0}, {100, 100});
    Input::TouchDown(3, {10, 10});
    Input::TouchDown(5, {210, 10});
    Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    // No finger with id 4 was ever put down, so an unknown id answers false.
    EXPECT_FALSE(events->IsPointerOverGameObject(4));
    Input::TouchUp(3, {10, 10});
    Input::TouchUp(5, {210, 10});
    Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "A click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B click"), 1);
    // The data of a lifted finger is gone after one more frame, unlike the mouse's, which other
    // tests still read after the release.
    Frame();
    EXPECT_EQ(events->Pointer(3), nullptr);
}

TEST_F(UiEventTest, TheCanvasThatSortsLaterTakesThePointerAndADisabledCanvasTakesNone) {
    Target("Low", &canvas->Owner(), {0, 0}, {100, 100});
    Canvas* high = MakeCanvas("High");
    // Both targets cover the same square on different canvases, so the order of the canvases
    // decides. The tests look at the last log entry because enter and exit events come before the
    // click.
    high->SetSortingOrder(5);
    Target("High", &high->Owner(), {0, 0}, {100, 100});
    Click({10, 10});
    EXPECT_EQ(log.back(), "High click");
    high->SetEnabled(false);
    Click({10, 10});
    EXPECT_EQ(log.back(), "Low click");
}

TEST_F(UiEventTest, AClickIsDeliveredBeforeTheUpdatesOfItsFrame) {
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto* counter = Object::Create("Counter")->AddComponent<Counter>();
    auto* image = BoxWith<UIImage>("Button", &canvas->Owner(), {0, 0}, {100, 100});
    // Starts at -1 so that a click that never arrives cannot pass for one that came at zero
    // updates.
    int updatesAtClick = -1;
    image->Owner().AddComponent<Button>()->OnClick().AddListener([&] { updatesAtClick = counter->updates; });
    Frame();
    Input::PressAt({10, 10});
    Frame();
    // Read after the press frame. The release frame must run the click listener before Counter's
    // Update, so the listener sees this same number; delivery after the updates would show a
    // higher one.
    const int before = counter->updates;
    Input::ReleaseAt({10, 10});
    Frame();
    EXPECT_EQ(updatesAtClick, before);
}

TEST_F(UiEventTest, AnEventTriggerCallsItsEntriesOfTheEventsKind) {
    auto* image = BoxWith<UIImage>("Trigger", &canvas->Owner(), {0, 0}, {100, 100});
    auto* trigger = image->Owner().AddComponent<EventTrigger>();
    trigger->Add(EventTrigger::EventKind::PointerDown).AddListener([&] { log.push_back("down"); });
    trigger->Add(EventTrigger::EventKind::PointerClick).AddListener([&] { log.push_back("click"); });
    // Adding the same kind twice keeps two entries, and one click calls both in the order they
    // were added.
    trigger->Add(EventTrigger::EventKind::PointerClick).AddListener([&] { log.push_back("click again"); });
    Click({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "click again"}));
}

TEST_F(UiEventTest, AHandlerThatDestroysTheEventSystemEndsTheFramesEventsQuietly) {
    auto* image = BoxWith<UIImage>("Quit", &canvas->Owner(), {0, 0}, {100, 100});
    int clicks = 0;
    image->Owner().AddComponent<Button>()->OnClick().AddListener([&] {
        ++clicks;
        DestroyNow(&events->Owner());
    });
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    // The listener reads events, which no longer points to a live component, so this click must
    // not reach it; the count staying at 1 confirms that.
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ATemplateCopyOfAControlBindsToTheCopy) {
    auto* image = BoxWith<UIImage>("Toggle", &canvas->Owner(), {0, 0}, {100, 100});
    auto* toggle = image->Owner().AddComponent<Toggle>();
    auto* mark = BoxWith<UIImage>("Mark", &image->Owner(), {0, 0}, {10, 10});
    toggle->SetGraphic(mark);
    OperationArgument off = OperationArgument::Bool(false);
    // The binding names its target object and method as data, so a copy can point it at its own
    // Mark. The listener below is a closure and is not carried over.
    toggle->OnValueChanged().AddBinding(EventBinding::Make(&mark->Owner(), "SetActive", &off));
    toggle->OnValueChanged().AddListener([&](bool) { log.push_back("code"); });
    Object* copy = Object::Instantiate(image->Owner(), &canvas->Owner());
    copy->SetActive(true);
    auto* copied = copy->GetComponent<Toggle>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetGraphic(), copy->Find("Mark")->GetComponent<UIImage>());
    // Switching the copy off runs its copied binding, which hides the copy's Mark. The original's
    // Mark staying active shows that the target was changed to the copy.
    copied->SetIsOn(false);
    EXPECT_FALSE(copy->Find("Mark")->ActiveSelf());
    EXPECT_TRUE(mark->Owner().ActiveSelf());
    EXPECT_TRUE(log.empty());  // the listener code added stays with the original
    Frame();
    EXPECT_EQ(copy->GetComponent<RectTransform>()->Size(), Vector2(100, 100));
}
