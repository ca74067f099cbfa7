/*
 * Checks how a speed-up marker answers whether given entities are targets of the open window. An
 * enabled marker counts as visible, and the one enabled last is current. GotTarget asks the
 * current marker, which passes on the targets of the window above it, and looks for a match among
 * the entities or component data it was given. Two small test classes supply the window and the
 * component data.
 */
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/iComponentData.h"
#include "gui/windows/ITargetedWindow.h"
#include "screens/hud/UISpeedUpButton.h"
#include "tests/support/Windows.h"

namespace {

// A window that works on the entities it is given.
class TargetingWindow : public WindowBase, public ITargetedWindow {
public:
    // Spans handed out by GetTargets point into this vector, so changing its contents can
    // invalidate them; the tests change it just between queries.
    std::vector<engine::Ref<EntityBase>> targets;
    std::span<const engine::Ref<EntityBase>> GetTargets() const override { return targets; }
};
REGISTER_CLASS(TargetingWindow, WindowBase)

// The data of some component kind, standing for one entity.
class EntityPart : public iComponentData {
public:
    explicit EntityPart(EntityBase* entity) : entity_(entity) {}
    // This is the link from component data to its entity that GotTarget needs; the other overrides
    // are empty or return fixed values.
    EntityBase* Entity() const override { return entity_; }
    iComponent* GetOwner() const override { return nullptr; }
    iComponentSettings* GetSettings() const override { return nullptr; }
    void Init(EntityBase*, iComponent*) override {}
    void Destroy() override {}
    void UpdateSecond(float) override {}
    void UpdateFrame() override {}
    void OnViewEnable(EntityView*) override {}
    void OnViewDisable() override {}
    void OnEditorGUI() override {}
    void OnStateChanged(uint8_t) override {}
    std::string_view NameShort() const override { return "part"; }
    JsonObjectPtr Serialize() override { return nullptr; }
    void Deserialize(const JsonObjectPtr&) override {}

private:
    // Not owned: the entity has to outlive the part.
    EntityBase* entity_;
};

class UISpeedUpButtonTest : public ::testing::Test {
protected:
    UISpeedUpButtonTest() {
        a = engine::DataObject::Create<EntityBase>("a");
        b = engine::DataObject::Create<EntityBase>("b");
        c = engine::DataObject::Create<EntityBase>("c");
    }
    ~UISpeedUpButtonTest() override {
        // The callbacks are static and their listeners capture a test's local counters by
        // reference. Left subscribed, they would write to dead variables in a later test.
        UISpeedUpButton::OnShow.Clear();
        UISpeedUpButton::OnHide.Clear();
    }
    // A marker inside the window's object, a level down, with the windows above it found.
    static UISpeedUpButton* MarkerIn(WindowBase& window) {
        engine::Object* panel = engine::Object::Create("Panel", &window.Owner());
        auto* marker = engine::Object::Create("Speed Up", panel)->AddComponent<UISpeedUpButton>();
        // The windows are found by going up through the parents, so the marker must already hang
        // under the window. The call is made by hand because the window is still hidden.
        marker->FillTargetWindows();
        return marker;
    }
    void Frames(int count, float delta = 0.02f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    // As a member it exists before the constructor body creates entities, and it goes after the
    // destructor body has cleared the callbacks.
    engine::Runtime runtime;
    EntityBase *a, *b, *c;
};

TEST_F(UISpeedUpButtonTest, OnlyTheTargetsOfTheOpenTargetedWindowAreFound) {
    auto* window = testsupport::AddWindow<TargetingWindow>();
    window->targets = {a, b};
    UISpeedUpButton* marker = MarkerIn(*window);
    ASSERT_EQ(marker->TargetWindows.size(), 1u);
    EXPECT_EQ(marker->TargetWindows[0].Get(), window) << "found while the window was hidden";

    EntityBase* justA[] = {a};
    EXPECT_FALSE(UISpeedUpButton::GotTarget(justA)) << "no marker shows";
    ASSERT_TRUE(window->Open());
    EXPECT_EQ(UISpeedUpButton::Current(), marker);
    struct Case {
        std::vector<EntityBase*> asked;
        bool found;
    };
    // One match is enough: {c, b} is found through b although c is no target. An empty question
    // and a null entity both give false.
    for (const Case& k : {Case{{a}, true}, Case{{c}, false}, Case{{c, b}, true}, Case{{}, false}, Case{{nullptr}, false}}) {
        SCOPED_TRACE(k.asked.size());
        EXPECT_EQ(UISpeedUpButton::GotTarget(std::span<EntityBase* const>(k.asked)), k.found);
    }
    EntityPart ofB(b), ofC(c);
    // The order tests that the search goes on after a miss: ofC fails, then ofB matches.
    iComponentData* parts[] = {&ofC, &ofB};
    EXPECT_TRUE(UISpeedUpButton::GotTarget(parts));
    iComponentData* onlyC[] = {&ofC, nullptr};
    EXPECT_FALSE(UISpeedUpButton::GotTarget(onlyC));

    window->targets.clear();
    EXPECT_TRUE(marker->GetTargets().empty()) << "a window without targets gives the empty list";
    // Put back before closing, so the final false comes from the missing marker and not from an
    // empty target list.
    window->targets = {a};
    window->CloseNow();
    EXPECT_EQ(UISpeedUpButton::Current(), nullptr);
    EXPECT_FALSE(UISpeedUpButton::GotTarget(justA));
}

TEST_F(UISpeedUpButtonTest, TheLastEnabledMarkerIsCurrentUntilItIsDisabled) {
    auto* first = engine::Object::Create("First")->AddComponent<UISpeedUpButton>();
    auto* second = engine::Object::Create("Second")->AddComponent<UISpeedUpButton>();
    EXPECT_EQ(UISpeedUpButton::Current(), second);
    EXPECT_EQ(UISpeedUpButton::Visible().size(), 2u);
    // One marker leaves by disabling its component, the other by deactivating its object; both
    // ways take it off the visible list.
    second->SetEnabled(false);
    EXPECT_EQ(UISpeedUpButton::Current(), first);
    first->Owner().SetActive(false);
    EXPECT_EQ(UISpeedUpButton::Current(), nullptr);
    EXPECT_TRUE(UISpeedUpButton::Visible().empty());
    EntityBase* justA[] = {a};
    EXPECT_FALSE(UISpeedUpButton::GotTarget(justA));
}

TEST_F(UISpeedUpButtonTest, ShowingTellsTheListenersOfThatMoment0Point1SecondsLaterAndHidingAtOnce) {
    int early = 0, late = 0, hidden = 0;
    UISpeedUpButton::OnShow.Subscribe([&] { ++early; });
    UISpeedUpButton::OnHide.Subscribe([&] { ++hidden; });
    auto* marker = engine::Object::Create("Marker")->AddComponent<UISpeedUpButton>();
    // Subscribed while the notice is still pending, so it would be called if the listeners were
    // gathered when the delay ends and not when the marker shows.
    UISpeedUpButton::OnShow.Subscribe([&] { ++late; });
    // Four frames of 0.02 s make 0.08 s, short of the delay; two more make 0.12 s.
    Frames(4);
    EXPECT_EQ(early, 0);
    Frames(2);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0) << "subscribed after the marker showed";
    EXPECT_EQ(hidden, 0);

    marker->SetEnabled(true);
    marker->Owner().SetActive(false);
    EXPECT_EQ(hidden, 1);
    marker->Owner().SetActive(true);
    marker->Owner().SetActive(false);
    // These 0.2 s are twice the delay, so a notice still pending would have arrived. Hiding is
    // reported even though that second showing was not.
    Frames(10);
    EXPECT_EQ(early, 1) << "a marker hidden before its time tells nobody";
    EXPECT_EQ(late, 0);
    EXPECT_EQ(hidden, 2);
}

}  // namespace
