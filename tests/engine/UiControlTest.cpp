/*
 * Drives buttons, toggles, sliders and input fields with simulated input and direct calls, then
 * compares what their events delivered. UiCounter is the receiver: its operations, registered by
 * name, are called from bindings in a scene file or through Operations, and it records them in
 * order. Presses, keys and typed text given to Input take effect in the next Frame(), so tests
 * step a frame after a press and another after the release. Tests that load a scene open a
 * ResourceScope first; the others build what they need in code.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/Operations.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIImage.h"

using namespace engine;

// Keeps what content and code asked of it, in order.
class UiCounter : public Behaviour {
public:
    std::vector<std::string> calls;
    // Sum of the numbers passed to Add, so a test can check the argument without reading the text
    // in calls.
    int total = 0;
    void Count() { calls.push_back("count"); }
    void Add(int n) {
        total += n;
        calls.push_back("add " + std::to_string(n));
    }
    void Note(const std::string& text) { calls.push_back("note " + text); }
    void Switch(bool on) { calls.push_back(on ? "switch on" : "switch off"); }
    // The strings are the names that scene bindings and Operations look up. Renaming one here
    // breaks the content that uses it, even though the C++ still compiles.
    static void Describe(ClassBuilder<UiCounter>& c) {
        c.Operation("Count", &UiCounter::Count)
            .Operation("Add", &UiCounter::Add)
            .Operation("Note", &UiCounter::Note)
            .Operation("Switch", &UiCounter::Switch);
    }
};
REGISTER_CLASS(UiCounter, engine::Behaviour)

class UiControlTest : public UiTest {
protected:
    // Holding the loader here does not put it in use; a test does that by opening a ResourceScope
    // on it before it loads a scene.
    ResourceLoader fixtures{std::string(TOWN_FIXTURES_DIR) + "/content"};
    SceneLoader loader;
};

TEST_F(UiControlTest, AButtonBoundInContentCallsItsOperationsWithTheirArgumentsThenTheCodeListeners) {
    ResourceScope scope{fixtures};
    LogCapture log;
    ASSERT_EQ(loader.LoadScene("scenes/ui_bindings.json").size(), 2u);
    MakeEventSystem();
    auto* counter = runtime.Find("Counter")->GetComponent<UiCounter>();
    auto* button = runtime.Find("Canvas/Add")->GetComponent<Button>();
    button->OnClick().AddListener([&] { counter->calls.push_back("code"); });
    Click({10, 10});
    // The scene binds two operations with fixed arguments, and they run in their order in the
    // file. The listener added in code comes after them.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"add 5", "note added", "code"}));
    // Removing all listeners keeps what content bound.
    button->OnClick().RemoveAllListeners();
    counter->calls.clear();
    // Press() raises the click directly, without pointer or frame.
    button->Press();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"add 5", "note added"}));
}

TEST_F(UiControlTest, ABindingThatCannotBeMadeIsAnErrorLineWithFileAndFieldAndTheRestLoads) {
    ResourceScope scope{fixtures};
    LogCapture log;
    loader.LoadScene("scenes/ui_bindings.json");
    // Copied before the presses below, so the count covers loading alone.
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("scenes/ui_bindings.json:"), std::string::npos);
    EXPECT_NE(errors[0].find("field 'onClick[0].target': the target has no operation 'Vanish'"), std::string::npos);
    EXPECT_NE(errors[1].find("field 'onClick[1].target': operation 'Add' takes int, not text"), std::string::npos);
    EXPECT_NE(errors[2].find("no object at path 'Nowhere'"), std::string::npos);
    auto* counter = runtime.Find("Counter")->GetComponent<UiCounter>();
    runtime.Find("Canvas/Broken")->GetComponent<Button>()->Press();
    // The bindings that failed are left out of the event, and the good one on the same button
    // still runs.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"count"}));
    // A binding without an argument gets the event's own value.
    runtime.Find("Canvas/Hide")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_EQ(counter->calls.back(), "switch on");
}

TEST_F(UiControlTest, AListenerThatThrowsIsLoggedAndTheNextStillRuns) {
    UiEvent<int> changed;
    std::vector<int> seen;
    changed.AddListener([](int) { throw std::runtime_error("bad value"); });
    // AddListener returns a handle, which is the way to remove this one listener later.
    const auto second = changed.AddListener([&](int v) { seen.push_back(v); });
    // Added and removed while running: that applies from the next call.
    changed.AddListener([&](int) {
        changed.RemoveListener(second);
        changed.AddListener([&](int v) { seen.push_back(-v); });
    });
    LogCapture log;
    changed.Invoke(3);
    // Checked before the second Invoke, because the throwing listener stays registered and logs
    // again on each call.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"event listener failed: bad value"}));
    EXPECT_EQ(seen, (std::vector<int>{3}));
    changed.Invoke(4);
    // In the first call 3 is recorded before the third listener removes its recorder and adds the
    // negating one. The second call runs that one, giving -4. It also adds another negating
    // listener, which waits for a further call, so there is a single -4. Removing the same handle
    // a second time does nothing.
    EXPECT_EQ(seen, (std::vector<int>{3, -4}));
}

TEST_F(UiControlTest, AListenerThatDestroysTheEventEndsTheCallThere) {
    auto* clicked = new UiEvent<>();
    int calls = 0;
    // Both captures refer to locals of the test, which outlive the event. The delete comes last
    // because it destroys this lambda along with the event, and nothing captured may be touched
    // after it.
    clicked->AddListener([&] {
        ++calls;
        delete clicked;
    });
    clicked->AddListener([&] { ++calls; });
    // Invoke has to notice that its own event is gone before it looks for the next listener. The
    // test does not delete the event again.
    clicked->Invoke();
    EXPECT_EQ(calls, 1) << "nothing after the event went";
}

TEST_F(UiControlTest, NamedOperationsAreCalledOnEveryComponentOfAnObjectThatDeclaresThem) {
    Object* o = Object::Create("Two");
    auto* a = o->AddComponent<UiCounter>();
    auto* b = o->AddComponent<UiCounter>();
    // The result is the number of components that ran the operation, here both, and 0 when none
    // declares the name.
    EXPECT_EQ(Operations::CallOnObject(*o, "Add", OperationArgument::Integer(2)), 2);
    EXPECT_EQ(a->total, 2);
    EXPECT_EQ(b->total, 2);
    EXPECT_EQ(Operations::CallOnObject(*o, "Nothing"), 0);
    // Add takes an int, so a text argument is refused and the call reports false.
    EXPECT_FALSE(Operations::Call(*a, "Add", OperationArgument::Text("x")));
}

TEST_F(UiControlTest, AToggleGroupKeepsOneOnUnlessAllMayBeOffAndSettingWithoutNotifyRaisesNothing) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->Owner().AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        toggles[i] =
            Box("T" + std::to_string(i), &canvas->Owner(), {100.0f * i, 0}, {50, 50})->Owner().AddComponent<Toggle>();
        // The first toggle is switched on before it joins the group, and the listener is added
        // last, so building the group leaves nothing in changes.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->SetGroup(group);
        toggles[i]->OnValueChanged().AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    }
    toggles[2]->SetIsOn(true);
    // The group turns the old toggle off before the new one reports on. Toggle 1 was off already
    // and raises nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));
    changes.clear();
    toggles[2]->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    group->SetAllowSwitchOff(true);
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    // Drops the "2 off" that the permitted switch-off has just recorded.
    changes.clear();
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(toggles[1]->IsOn());
    // The check mark follows.
    auto* mark = BoxWith<UIImage>("Mark", &toggles[0]->Owner(), {0, 0}, {10, 10});
    toggles[0]->SetGraphic(mark);
    // Toggle 0 is off, and SetGraphic brings the mark into line at once, without a change of value
    // or a frame.
    EXPECT_FALSE(mark->Enabled());
}

TEST_F(UiControlTest, ASliderRoundsToWholeNumbersAndFollowsThePointerInEachDirection) {
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    // The press gives a fraction of the 200 units, and reversed directions take 1 minus it. For
    // LeftToRight, 50 / 200 = 0.25, which is 2.5 on the scale and rounds to 3; RightToLeft gets
    // 0.75, which is 7.5 and rounds to 8. Rounding halves to even would turn 2.5 into 2 and fail.
    struct Case {
        Slider::Direction direction;
        Vector2 press;
        float expected;
    };
    // A 200x200 slider from 0 to 10 at (0, 0); the handle moves in the slider's own rectangle. The presses land
    // at 2.5 or 7.5, which round away from zero.
    const Case cases[] = {{Slider::Direction::LeftToRight, {50, 100}, 3},
                          {Slider::Direction::RightToLeft, {50, 100}, 8},
                          {Slider::Direction::BottomToTop, {100, 150}, 8},
                          {Slider::Direction::TopToBottom, {100, 150}, 3}};
    for (const Case& c : cases) {
        RectTransform* rect = Box("Slider", &canvas->Owner(), {0, 0}, {200, 200});
        auto* slider = rect->Owner().AddComponent<Slider>();
        RectTransform* handle = Box("Handle", &rect->Owner(), {0, 0}, {10, 10});
        slider->SetHandleRect(handle);
        RectTransform* fill = Box("Fill", &rect->Owner(), {0, 0}, {0, 0});
        // With no size of its own, the fill gets its extent purely from its anchors, which the
        // slider sets.
        fill->SetSizeDelta({0, 0});
        slider->SetFillRect(fill);
        rect->Owner().AddComponent<UIImage>();
        slider->SetMaxValue(10);
        slider->SetWholeNumbers(true);
        slider->SetDirection(c.direction);
        std::vector<float> values;
        slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });
        Input::PressAt(c.press);
        Frame();
        Input::ReleaseAt(c.press);
        Frame();
        EXPECT_EQ(slider->Value(), c.expected) << static_cast<int>(c.direction);
        // One value for the whole press and release: letting go at the same point must not report
        // it again.
        EXPECT_EQ(values, (std::vector<float>{c.expected}));
        EXPECT_NEAR(slider->NormalizedValue(), c.expected / 10.0f, 1e-6f);
        // The fill spans from its start to the value; the handle sits at the value.
        const float n = c.expected / 10.0f;
        const bool horizontal =
            c.direction == Slider::Direction::LeftToRight || c.direction == Slider::Direction::RightToLeft;
        const bool reversed =
            c.direction == Slider::Direction::RightToLeft || c.direction == Slider::Direction::TopToBottom;
        // The handle's place is read from its anchor as a share of the slider. At value 8 from
        // right to left it is 1 - 0.8 = 0.2.
        const float handleAt = horizontal ? handle->AnchorMin().x : handle->AnchorMin().y;
        EXPECT_NEAR(handleAt, reversed ? 1 - n : n, 1e-6f);
        // A reversed fill starts at the far edge, so its moving end is the minimum anchor. At 8
        // from right to left it spans 0.2 to 1, and from bottom to top 0 to 0.8.
        const float fillEnd = reversed ? (horizontal ? fill->AnchorMin().x : fill->AnchorMin().y)
                                       : (horizontal ? fill->AnchorMax().x : fill->AnchorMax().y);
        EXPECT_NEAR(fillEnd, reversed ? 1 - n : n, 1e-6f);
        values.clear();
        slider->SetValueWithoutNotify(1.4f);
        // Rounding applies to values set in code as well: 1.4 becomes 1, here without an event.
        EXPECT_EQ(slider->Value(), 1);
        EXPECT_TRUE(values.empty());
        slider->SetValue(42);
        // Values beyond the maximum are clamped, so 42 becomes 10.
        EXPECT_EQ(slider->Value(), 10);
        // Each case places its slider at the same spot, so the old one has to go before the next
        // press.
        DestroyNow(&rect->Owner());
    }
}

TEST_F(UiControlTest, AnInputFieldKeepsItsLimitInWholeCharactersAndEndsItsEditOnEnterOnce) {
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    auto* image = BoxWith<UIImage>("Field", &canvas->Owner(), {0, 0}, {300, 60});
    auto* field = image->Owner().AddComponent<InputField>();
    auto* label = BoxWith<Text>("Label", &image->Owner(), {0, 0}, {300, 60});
    field->SetTextComponent(label);
    field->SetCharacterLimit(5);
    std::vector<std::string> changes, ends;
    field->OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
    field->OnEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });

    // Code giving a longer text gets it cut at a whole character: "é" is two bytes.
    field->SetText("abcdéfg");
    // Five characters but six bytes; a limit counted in bytes would have cut the last letter in
    // half.
    EXPECT_EQ(field->GetText(), "abcdé");
    // Emptied so that the typed text below has the full limit of five to itself.
    field->SetText("");
    Click({10, 10});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextEntryWanted());
    Input::TypeText("héllo");
    Frame();
    EXPECT_EQ(field->GetText(), "héllo");
    // The caret counts characters too: the text has six bytes, but the caret stands at 5.
    EXPECT_EQ(field->CaretPosition(), 5);
    Input::TypeText("!");  // a sixth character is refused
    Frame();
    EXPECT_EQ(field->GetText(), "héllo");
    Input::PressKey(Input::Key::Backspace);
    Frame();
    Input::ReleaseKey(Input::Key::Backspace);
    Frame();
    EXPECT_EQ(field->GetText(), "héll");
    // During an edit the label shows the caret as a bar that is not part of the field's own text.
    EXPECT_EQ(label->GetText(), "héll|");
    Input::PressKey(Input::Key::Enter);
    Frame();
    Input::ReleaseKey(Input::Key::Enter);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextEntryWanted());
    // One entry, although frames ran for both press and release of Enter and the field also lost
    // its focus. Setting the text from code earlier did not count as an edit's end.
    EXPECT_EQ(ends, (std::vector<std::string>{"héll"}));
    EXPECT_EQ(label->GetText(), "héll");
    EXPECT_EQ(changes.back(), "héll");
    // A limit of 0 means no limit, since "ab" is kept. The byte C3 opens a two-byte character
    // whose second byte never comes, so it is dropped.
    EXPECT_EQ(InputField::CutToCharacters("ab\xC3", 0), "ab");  // a broken sequence at the end goes
}

TEST_F(UiControlTest, AButtonTintsItsGraphicByItsState) {
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    auto* image = BoxWith<UIImage>("Button", &canvas->Owner(), {0, 0}, {100, 100});
    auto* button = image->Owner().AddComponent<Button>();
    Selectable::ColorBlock colors;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    // Without a fade the tint reaches its target at once. A longer fade would leave a blend of two
    // colours, and the exact comparisons below would fail.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    Input::PressAt({10, 10});
    Frame();
    EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(image->Tint(), Color(0.5f, 0.5f, 0.5f, 1));
    Input::ReleaseAt({10, 10});
    Frame();
    // The pointer is still over the button after the release, so it goes back to highlighted and
    // not to its normal state.
    EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Highlighted);
    button->SetInteractable(false);
    // No frame is stepped here: the disabled tint is applied within the call to SetInteractable.
    EXPECT_EQ(image->Tint(), colors.disabledColor);
}
