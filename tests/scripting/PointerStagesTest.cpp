#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/EntityDatabase.h"
#include "gui/GUIManager.h"
#include "gui/markers/FloatingElement.h"
#include "gui/markers/FloatingFrame.h"
#include "gui/markers/FloatingGUI.h"
#include "scripting/tutorial/TutorialActionArrow.h"
#include "scripting/tutorial/TutorialActionExecute.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/TutorialArrow.h"
#include "scripting/tutorial/TutorialBase.h"
#include "scripting/tutorial/TutorialHand.h"
#include "scripting/tutorial/TutorialStageClickEntity.h"
#include "tests/gui/markers/PointerReset.h"
#include "tests/support/ProducerTaps.h"
#include "tests/support/TownWorld.h"
#include "tests/support/TutorialRun.h"
#include "visuals/Easing.h"
#include "world/GameCamera.h"

namespace {

using engine::Vector3;
using engine::Vector4;
using Mode = TutorialActionArrow::Mode;
using testsupport::TownWorld;

// The main scene's town with its sawmill and a fountain placed in it as entity targets and two buttons of the
// HUD as interface targets, each script on an object of its own. A script's first stage hands it its targets
// (Begin clears them), its last one waits.
class PointerStagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPointers();
        engine::Input::Reset();
        engine::FrameStages::Install(world.Runtime());
        ASSERT_TRUE(world.Start());
        // A fresh profile's first tutorial speaks and keeps a permission of its own.
        testsupport::QuietFirstSteps();
        sawmill = TownWorld::Town().GetEntity("sawmill");
        ASSERT_NE(sawmill, nullptr);
        fountain = EntityBase::Create(EntityDatabase::instance()->GetByName("fountain"), {3, 0, 3});
        well = EntityBase::Create(EntityDatabase::instance()->GetByName("fountain"), {-3, 0, 3});
        ASSERT_TRUE(fountain && well);
        world.ShowAll(TownWorld::kDelta);
        ASSERT_TRUE(sawmill->ViewObjectTransform() && fountain->ViewObjectTransform() && well->ViewObjectTransform());
        shop = world.Runtime().Find("GUI/HUD/Shop");
        settings = world.Runtime().Find("GUI/HUD/Settings");
        ASSERT_TRUE(shop && settings);
        entities = {sawmill, fountain};
        buttons = {shop, settings};
    }
    void TearDown() override {
        engine::Input::Reset();
        ResetPointers();
    }

    TutorialBase* Script() {
        engine::Object* holder = engine::Object::Create("Script");
        holder->SetActive(false);
        auto* script = holder->AddComponent<TutorialBase>();
        auto* fill = Add<TutorialActionExecute>(script, "Targets");
        engine::Ref<TutorialBase> self(script);
        fill->Action = [this, self] {
            for (EntityBase* entity : entities)
                self->targets.emplace_back(entity);
            self->uiTargets.clear();
            for (engine::Object* button : buttons)
                self->uiTargets.emplace_back(button);
        };
        return script;
    }
    template <class T>
    static T* Add(TutorialBase* script, const std::string& name) {
        T* stage = engine::Object::Create(name, &script->Owner())->template AddComponent<T>();
        script->Stages.emplace_back(stage);
        return stage;
    }
    static TutorialActionArrow* Arrow(TutorialBase* script, Mode mode, Vector3 side = {}, float rotation = 0.0f) {
        return Add<TutorialActionArrow>(script, "Arrow")->Set(mode, side, rotation);
    }
    static void Run(TutorialBase* script) {
        Add<TutorialActionPause>(script, "Wait");
        script->Owner().SetActive(true);
        script->RefreshLinks();
        script->Begin();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame();
    }

    // A point as the pointer service keeps it.
    struct Point {
        engine::Transform* target;
        Vector3 offset;
        Easing::EaseFunction easing;
    };
    static Point UI(engine::Object* button, Vector3 offset, Easing::EaseFunction easing) {
        const FloatingElement::TargetElement kept(&button->GetTransform(), offset, easing);
        return {&button->GetTransform(), kept.Offset, kept.Tweener};
    }
    static Point Entity(EntityBase* entity, Vector3 offset, Easing::EaseFunction easing) {
        return {entity->ViewObjectTransform(), FloatingGUI::EntityOffset(*entity, offset), easing};
    }
    static Point View(EntityBase* entity, Easing::EaseFunction easing) {
        return {entity->ViewObjectTransform(), {}, easing};
    }
    static std::string KindOf(const FloatingElement* element) {
        if (!element) return "none";
        if (dynamic_cast<const TutorialHand*>(element)) return "hand";
        if (dynamic_cast<const TutorialArrow*>(element)) return "arrow";
        if (dynamic_cast<const FloatingFrame*>(element)) return "frame";
        return "other";
    }
    static void ExpectPoints(const FloatingElement* element, const std::vector<Point>& expected) {
        ASSERT_NE(element, nullptr);
        ASSERT_EQ(element->Targets.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("point " + std::to_string(i));
            const FloatingElement::TargetElement& kept = element->Targets[i];
            EXPECT_EQ(kept.TargetTransform(), expected[i].target);
            EXPECT_NEAR(kept.Offset.x, expected[i].offset.x, 1e-4f);
            EXPECT_NEAR(kept.Offset.y, expected[i].offset.y, 1e-4f);
            EXPECT_NEAR(kept.Offset.z, expected[i].offset.z, 1e-4f);
            EXPECT_EQ(kept.Tweener, expected[i].easing);
        }
    }

    TownWorld world{11};
    EntityBase* sawmill = nullptr;
    EntityBase* fountain = nullptr;
    EntityBase* well = nullptr;
    engine::Object* shop = nullptr;
    engine::Object* settings = nullptr;
    std::vector<EntityBase*> entities;
    std::vector<engine::Object*> buttons;
};

// Every mode's pointer as the pointer service holds it: the kind, and each point's target, offset and easing.
TEST_F(PointerStagesTest, EveryModeShowsItsPointerThroughThePointerService) {
    const Vector3 side{0.5f, 1.0f, 0.0f};
    const Vector3 up{0.0f, 0.5f, 0.0f};
    const auto back = &Easing::easeInOutBack;
    const auto circ = &Easing::easeInOutCirc;
    const auto linear = &Easing::linear;
    const auto wipe = [&](int i) {
        const float u = static_cast<float>(i) * 3.14159265f;
        return Entity(sawmill,
                      Vector3::Scale({std::cos(u - 0.785398f), std::cos(u / 5), std::sin(u - 0.785398f)}, side), circ);
    };
    struct Case {
        int mode;
        const char* kind;
        std::vector<Point> points;
    };
    const std::vector<Case> cases = {
        {0, "arrow", {Entity(sawmill, side, linear)}},
        {1, "arrow", {UI(shop, side, linear)}},
        {2, "hand", {UI(shop, {}, back), UI(shop, {}, back), Entity(sawmill, up, circ), Entity(fountain, up, circ)}},
        {3, "hand", {View(sawmill, back), View(sawmill, back), UI(shop, {}, linear), UI(settings, {}, linear)}},
        {4, "none", {}},
        {5, "hand", {UI(shop, {}, back), UI(shop, {}, back), UI(settings, {}, back)}},
        {6, "hand", {Entity(sawmill, up, circ), Entity(sawmill, up, circ), Entity(fountain, up, circ)}},
        {7, "hand", {UI(shop, {}, back), UI(shop, {}, back), wipe(0), wipe(1), wipe(2), wipe(3), wipe(4)}},
        {8, "frame", {UI(shop, side, linear)}},
        {9, "frame", {{sawmill->ViewObjectTransform(), side, linear}}},
        {10, "none", {}},
        {200, "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        TutorialBase* script = Script();
        TutorialActionArrow* arrow = Arrow(script, static_cast<Mode>(c.mode), side, 30.0f);
        arrow->Padding = {4, 6, 8, 10};
        Run(script);
        EXPECT_TRUE(arrow->IsComplete()) << "the pointer stays, the stage is done";
        EXPECT_EQ(script->stageIndex, 2);
        FloatingElement* pointer = FloatingGUI::Get(script);
        EXPECT_EQ(KindOf(pointer), c.kind);
        if (pointer) {
            ExpectPoints(pointer, c.points);
            if (c.kind != std::string("hand")) {
                EXPECT_NEAR(pointer->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
            }
            if (auto* frame = dynamic_cast<FloatingFrame*>(pointer)) {
                EXPECT_EQ(frame->Padding, Vector4(4, 6, 8, 10));
            }
        }
        script->Stop();
        EXPECT_FALSE(FloatingGUI::DoesExists(script));
    }
    EXPECT_TRUE(FloatingGUI::Spawns.empty());
}

TEST_F(PointerStagesTest, AModeWithoutItsTargetsShowsNothingAndCompletes) {
    entities.clear();
    buttons.clear();
    for (Mode mode : {Mode::FirstEntity, Mode::FirstUI, Mode::UI2Entity, Mode::Entity2UI, Mode::UIs, Mode::Entities,
                      Mode::SwapClear, Mode::FrameUI, Mode::FrameEntity}) {
        TutorialBase* script = Script();
        TutorialActionArrow* arrow = Arrow(script, mode);
        Run(script);
        EXPECT_TRUE(arrow->IsComplete());
        EXPECT_FALSE(FloatingGUI::DoesExists(script)) << static_cast<int>(mode);
        script->Stop();
    }
}

// The five points of the wipe before the pointer service grows them with the building: x and z swap signs from
// point to point while y falls. The fountain's footprint is one cell, so its offsets are the wipe's own.
TEST_F(PointerStagesTest, TheSwapClearWipeGoesThroughFivePointsOverTheEntity) {
    entities = {fountain};
    const Vector3 grown = FloatingGUI::EntityOffset(*fountain, {1, 1, 1});
    TutorialBase* script = Script();
    Arrow(script, Mode::SwapClear, {1, 1, 1});
    Run(script);
    FloatingElement* hand = FloatingGUI::Get(script);
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->Targets.size(), 7u);
    const float wipe[5][3] = {{0.7071f, 1.0f, -0.7071f},
                              {-0.7071f, 0.8090f, 0.7071f},
                              {0.7071f, 0.3090f, -0.7071f},
                              {-0.7071f, -0.3090f, 0.7071f},
                              {0.7071f, -0.8090f, -0.7071f}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const FloatingElement::TargetElement& point = hand->Targets[static_cast<size_t>(i) + 2];
        EXPECT_EQ(point.TargetTransform(), fountain->ViewObjectTransform());
        const Vector3 expected = FloatingGUI::EntityOffset(*fountain, {wipe[i][0], wipe[i][1], wipe[i][2]});
        EXPECT_NEAR(point.Offset.x, expected.x, 1e-3f);
        EXPECT_NEAR(point.Offset.y, expected.y, 1e-3f);
        EXPECT_NEAR(point.Offset.z, expected.z, 1e-3f);
        // Where the wipe is positive it grows with the footprint, where negative it keeps its value.
        EXPECT_NEAR(point.Offset.x, wipe[i][0] > 0 ? wipe[i][0] * grown.x : wipe[i][0], 1e-3f);
    }
}

// One button and three buildings: the hand starts on the button, visits the three in order half a unit over
// each, grown with its size, then fades out and starts again from the button.
TEST_F(PointerStagesTest, UIToEntityHandVisitsThreeBuildingsInOrderAndStartsAgain) {
    entities = {sawmill, fountain, well};
    buttons = {shop};
    TutorialBase* script = Script();
    Arrow(script, Mode::UI2Entity);
    Run(script);
    auto* hand = dynamic_cast<TutorialHand*>(FloatingGUI::Get(script));
    ASSERT_NE(hand, nullptr);
    const Vector3 up{0, 0.5f, 0};
    ExpectPoints(hand, {UI(shop, {}, &Easing::easeInOutBack), UI(shop, {}, &Easing::easeInOutBack),
                        Entity(sawmill, up, &Easing::easeInOutCirc), Entity(fountain, up, &Easing::easeInOutCirc),
                        Entity(well, up, &Easing::easeInOutCirc)});
    float highest = 0.0f;
    bool again = false;
    for (int i = 0; i < 400 && !again; ++i) {
        world.Frame(0.05f);
        highest = std::max(highest, hand->CurrentTarget());
        again = highest == 4.0f && hand->CurrentTarget() == 0.0f;
    }
    EXPECT_FLOAT_EQ(highest, 4.0f) << "the last building reached";
    EXPECT_TRUE(again) << "back on the button for the next round";
    EXPECT_EQ(FloatingGUI::Get(script), hand);
}

TEST_F(PointerStagesTest, TheSecondArrowStageOfATutorialReplacesTheFirstsPointerAndHideRemovesIt) {
    TutorialBase* script = Script();
    Arrow(script, Mode::FirstEntity);
    auto* second = Arrow(script, Mode::FirstUI);
    Add<TutorialActionPause>(script, "Look");
    Arrow(script, Mode::Hide);
    Run(script);
    ASSERT_EQ(script->currentStage(), script->Stages[3].Get());
    EXPECT_TRUE(second->IsComplete());
    ASSERT_EQ(FloatingGUI::Spawns.size(), 1u);
    EXPECT_EQ(FloatingGUI::GetTarget(script), &shop->GetTransform());
    EXPECT_EQ(engine::SpawnPool::Find("gui")->IdleCount("FloatingArrow"), 0) << "one arrow out, the first returned";

    script->Stages[3]->Complete();
    EXPECT_FALSE(FloatingGUI::DoesExists(script));
    EXPECT_EQ(engine::SpawnPool::Find("gui")->IdleCount("FloatingArrow"), 1);
}

TEST_F(PointerStagesTest, TheRootsStopRemovesAPointerItsStageShowedLongBefore) {
    TutorialBase* script = Script();
    Arrow(script, Mode::FirstEntity, {}, 90.0f);
    Run(script);
    FloatingElement* arrow = FloatingGUI::Get(script);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f) << "pointing sideways";
    Frames(500);
    ASSERT_EQ(FloatingGUI::Get(script), arrow) << "ten seconds on, still there";
    EXPECT_TRUE(arrow->Owner().ActiveInHierarchy());
    script->Stop();
    EXPECT_FALSE(FloatingGUI::DoesExists(script));
    EXPECT_TRUE(FloatingGUI::Shown.empty());
    EXPECT_EQ(engine::SpawnPool::Find("gui")->IdleCount("FloatingArrow"), 1);
}

// ---- the tap stage ----

TEST_F(PointerStagesTest, ATapStageWithoutTargetsCompletesAtOnce) {
    entities.clear();
    TutorialBase* script = Script();
    auto* tap = Add<TutorialStageClickEntity>(script, "Tap");
    Run(script);
    EXPECT_TRUE(tap->IsComplete());
    EXPECT_TRUE(tap->SubscribedTo.empty());
    EXPECT_EQ(script->stageIndex, 2);
}

// A high-priority stage takes the tap of the player's own sawmill, whose window then does not open; a normal one
// completes and lets the window open as well. Either way the stage leaves nothing subscribed and no permission.
TEST_F(PointerStagesTest, AHighPriorityTapTakesTheOwnBuildingsTapAndANormalOneLetsItsWindowOpen) {
    auto* data = sawmill->GetData<ComponentMapObjectData>();
    ASSERT_NE(data, nullptr);
    const size_t first = data->OnSelectFirst.Count(), second = data->OnSelectSecond.Count();
    for (bool high : {true, false}) {
        SCOPED_TRACE(high ? "high" : "normal");
        entities = {sawmill};
        TutorialBase* script = Script();
        auto* tap = Add<TutorialStageClickEntity>(script, "Tap");
        tap->HighPriority = high;
        Run(script);
        ASSERT_FALSE(tap->IsComplete());
        ASSERT_EQ(tap->SubscribedTo.size(), 1u);
        EXPECT_EQ(data->OnSelectFirst.Count(), first + (high ? 1 : 0));
        EXPECT_EQ(data->OnSelectSecond.Count(), second + (high ? 0 : 1));
        ASSERT_EQ(GameCamera::MapPermissions.size(), 1u);
        EXPECT_EQ(GameCamera::MapPermissions[0].first.Get(), tap);
        ASSERT_TRUE(GameCamera::MapPermissions[0].second.AllowedObjects);
        EXPECT_EQ(GameCamera::MapPermissions[0].second.AllowedObjects->size(), 1u);

        UIProducerWindow* window = testsupport::TapProducer(world, *sawmill);
        EXPECT_TRUE(tap->IsComplete());
        EXPECT_EQ(script->stageIndex, 2);
        EXPECT_EQ(window != nullptr, !high);
        EXPECT_TRUE(tap->SubscribedTo.empty());
        EXPECT_EQ(data->OnSelectFirst.Count(), first);
        EXPECT_EQ(data->OnSelectSecond.Count(), second);
        EXPECT_TRUE(GameCamera::MapPermissions.empty());
        GUIManager::CloseAllWindows(true);
        Frames(30);
        script->Stop();
    }
}

// A stage stopped before any tap, its sawmill gone by then, lets go of everything all the same.
TEST_F(PointerStagesTest, ATapStageEndedBeforeATapLetsGoOfEveryTarget) {
    entities = {sawmill, fountain};
    TutorialBase* script = Script();
    auto* tap = Add<TutorialStageClickEntity>(script, "Tap");
    Run(script);
    ASSERT_EQ(tap->SubscribedTo.size(), 2u);
    auto* data = fountain->GetData<ComponentMapObjectData>();
    ASSERT_EQ(data->OnSelectSecond.Count(), 1u);
    sawmill->Destroy(false, true);
    script->Stop();
    EXPECT_TRUE(tap->SubscribedTo.empty());
    EXPECT_EQ(data->OnSelectSecond.Count(), 0u);
    EXPECT_TRUE(GameCamera::MapPermissions.empty());
}

}  // namespace
