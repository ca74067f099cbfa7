/*
 * Follows interface slots that show copies of templates and share one list of hidden copies. Init
 * takes a template, or an entity whose definition names one, puts back the copy shown so far if
 * the template differs, and shows a hidden copy or a new one; Deinit hides the copy and puts it
 * back. The shared list outlives a single slot, so copies whose owners are gone are covered too.
 * Other tests pin the scale and the timing of the default template, with Frames stepping the
 * runtime to let time pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/time/Random.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"
#include "visuals/Billboard.h"
#include "visuals/MobPrefabPool.h"
#include "world/walkers/UnitAppearance.h"
#include "world/walkers/UnitAppearanceConfig.h"

using namespace engine;

namespace {

// An entity of no particular kind: only its definition is read.
class PlainEntity : public EntityBase {};

bool AllOnLayer(const Object& object, int layer) {
    if (object.Layer() != layer) return false;
    for (const Object* child : object.Children())
        if (!AllOnLayer(*child, layer)) return false;
    return true;
}

// Interface slots showing copies of the baker, a real townsperson of the content (a unit look with an animator
// and a billboard), and of a plain sticker without a look. Every test has a runtime of its own, so the copies the
// earlier tests left in the shared list are dead by now and must be passed over.
class MobPrefabPoolTest : public ::testing::Test {
protected:
    MobPrefabPoolTest() {
        baker = loader.Template("templates/walkers/baker.json");
        // An inactive template shows that Init itself activates the copy. The window's 30° turn
        // gives the upright check something to detect.
        sticker->SetActive(false);
        window->GetTransform().SetEulerAngles({0, 0, 30});
    }

    MobPrefabPool* Slot(const std::string& name, Object* parent = nullptr) {
        Object* object = Object::Create(name, parent ? parent : window);
        return object->AddComponent<MobPrefabPool>();
    }
    void Frames(int count, float delta = 0.02f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }
    // A copy of the baker under another name, with the given display configuration.
    Object* ConfiguredUnit(const std::string& name, float height, bool inverted) {
        Object* unit = Object::Instantiate(*baker);
        unit->SetName(name);
        auto* config = unit->GetComponent<UnitAppearanceConfig>();
        if (!config) config = unit->AddComponent<UnitAppearanceConfig>();
        config->Height = height;
        config->IsInvertedHorizontal = inverted;
        return unit;
    }

    // Declaration order matters: the random and resource scopes are in place before the runtime,
    // the loader and the first objects, and are taken down after them.
    SeededRandom random{7};
    RandomScope randomScope{random};
    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    Runtime runtime;
    SceneLoader loader;
    LogCapture log;
    Object* baker = nullptr;
    Object* sticker = Object::Create("Sticker");
    Object* window = Object::Create("Window");
};

TEST_F(MobPrefabPoolTest, ACopyIsPreparedForTheInterfaceAndTheSameTemplateAgainKeepsItAndRestartsItsLoop) {
    ASSERT_NE(baker, nullptr);
    MobPrefabPool* slot = Slot("Slot");
    Object* copy = slot->Init(baker);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(slot->CurrentPrefab(), copy);
    EXPECT_EQ(copy->Name(), "baker");
    EXPECT_NE(copy, baker);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), &slot->Owner()) << "an empty prefabParent is the slot itself";
    // For the rotation check that follows: a quaternion and its negative are the same rotation, so
    // the absolute dot product is compared with 1. Uncorrected, the window's 30° would give cos
    // 15° = 0.966, far outside the tolerance.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_LT(1.0f - std::abs(Quaternion::Dot(copy->GetTransform().Rotation(), Quaternion::Identity())), 1e-5f)
        << "upright on screen under a turned window";
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(1, 1, 1) / 1.2f) << "its art faces the other way";
    EXPECT_TRUE(AllOnLayer(*copy, 5));
    EXPECT_FALSE(copy->GetComponent<UnitAppearance>()->Enabled());
    EXPECT_FALSE(copy->GetComponent<Billboard>()->Enabled());
    EXPECT_TRUE(baker->GetComponent<UnitAppearance>()->Enabled()) << "the template is untouched";
    // The handle is copied so that the old loop can still be asked after the second Init has
    // stored another in the slot.
    const RoutineHandle loop = slot->mobAnimatorRoutine;
    EXPECT_TRUE(loop.IsRunning()) << "the unit's idle loop runs on the slot";

    Frames(3);
    EXPECT_EQ(slot->Init(baker), copy);
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_TRUE(slot->mobAnimatorRoutine.IsRunning());
    // GoogleTest evaluates the streamed message on failure alone, so front() is reached just when
    // there is an error to print.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MobPrefabPoolTest, AnotherTemplateReturnsTheShownCopyWhichAnySlotTakesAgainLastReturnedFirst) {
    MobPrefabPool* first = Slot("First");
    MobPrefabPool* second = Slot("Second");
    MobPrefabPool* third = Slot("Third");
    Object* a = first->Init(baker);
    Object* b = second->Init(baker);
    ASSERT_NE(a, b);

    // The sticker has no look: scale one and no loop.
    Object* shownSticker = first->Init(sticker);
    ASSERT_NE(shownSticker, nullptr);
    EXPECT_EQ(shownSticker->GetTransform().LocalScale(), Vector3::One());
    EXPECT_TRUE(first->mobAnimatorRoutine.Empty());
    EXPECT_FALSE(a->ActiveSelf()) << "the baker went back hidden";
    // Returned copies go to the back of the list and are taken from there: a goes in first and b
    // second, so the third slot gets b and the second gets a. The first slot then finds no hidden
    // baker and gets a new copy.
    EXPECT_EQ(MobPrefabPool::prefabPool().back().Get(), a);

    second->Deinit();
    EXPECT_EQ(second->CurrentPrefab(), nullptr);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(MobPrefabPool::prefabPool().back().Get(), b);

    EXPECT_EQ(third->Init(baker), b) << "the one returned last";
    EXPECT_EQ(b->Parent(), &third->Owner());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(second->Init(baker), a);
    // Switching back to the baker returns the sticker copy, which is why that one is at the back
    // of the list afterwards.
    Object* made = first->Init(baker);
    EXPECT_NE(made, a) << "no hidden baker was left: a new copy";
    EXPECT_NE(made, b);
    EXPECT_EQ(MobPrefabPool::prefabPool().back().Get(), shownSticker);
}

TEST_F(MobPrefabPoolTest, InitWithNoneOnlyForgetsTheTemplateAndAnEntityShowsItsDefinitionsTemplate) {
    MobPrefabPool* slot = Slot("Slot");
    Object* copy = slot->Init(baker);
    // The cast picks the overload, as a bare nullptr would fit both the template and the entity
    // version. The template is forgotten while the copy stays in view, unlike Deinit, which hides
    // it.
    EXPECT_EQ(slot->Init(static_cast<Object*>(nullptr)), nullptr);
    EXPECT_EQ(slot->lastUsed.Get(), nullptr);
    EXPECT_EQ(slot->CurrentPrefab(), copy);
    EXPECT_TRUE(copy->ActiveSelf());

    EXPECT_EQ(slot->Init(static_cast<const EntityBase*>(nullptr)), nullptr);
    auto* definition = DataObject::Create<EntityData>("sticker kind");
    definition->prefab = sticker;
    auto* entity = DataObject::Create<PlainEntity>("entity");
    entity->SetEntityData(definition);
    Object* shown = slot->Init(entity);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "Sticker");
    EXPECT_EQ(slot->lastUsed.Get(), sticker);
}

TEST_F(MobPrefabPoolTest, DeinitToAStorageKeepsTheLocalPlacementAndTheCopyStaysInTheSharedList) {
    MobPrefabPool* slot = Slot("Entry");
    slot->prefabParent = Object::Create("Icon", &slot->Owner());
    slot->prefabParent->GetTransform().SetLocalPosition({3, 4, 0});
    Object* copy = slot->Init(sticker);
    EXPECT_EQ(copy->Parent(), slot->prefabParent.Get());
    // A placement other than zero shows what is kept: the same (1, 2, 0) counts from the storage
    // afterwards, not from the icon.
    copy->GetTransform().SetLocalPosition({1, 2, 0});
    Object* storage = Object::Create("Storage");
    storage->GetTransform().SetLocalPosition({-50, 0, 0});
    slot->Deinit(storage);
    EXPECT_EQ(copy->Parent(), storage);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(slot->lastUsed.Get(), nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    // The copy now hangs below the storage, so destroying the entry does not take it along.
    DestroyNow(&slot->Owner());
    EXPECT_EQ(Slot("Next entry")->Init(sticker), copy) << "it outlived the entry";
}

TEST_F(MobPrefabPoolTest, DeadCopiesAreNeverHandedOut) {
    MobPrefabPool* slot = Slot("Slot");
    Object* first = slot->Init(sticker);
    // Deinit without a storage leaves the hidden copy below the slot, so it dies with the slot's
    // owner further down and its list entry reads as null.
    slot->Deinit();
    Object* second = slot->Init(sticker);
    ASSERT_EQ(second, first);
    slot->Deinit();
    // The window that last held the hidden copy closes; so does the one showing another.
    DestroyNow(&slot->Owner());
    MobPrefabPool* other = Slot("Other");
    Object* fresh = other->Init(sticker);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_EQ(fresh->Parent(), &other->Owner());
    for (const auto& entry : MobPrefabPool::prefabPool())
        EXPECT_NE(entry.Get(), nullptr) << "the dead entries met were dropped";

    // Here the shown copy is destroyed from outside: the slot must then report none, and a
    // following Deinit and Init must cope with that.
    DestroyNow(fresh);
    EXPECT_EQ(other->CurrentPrefab(), nullptr);
    other->Deinit();
    EXPECT_NE(other->Init(sticker), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MobPrefabPoolTest, TheScaleFollowsTheUnitsConfigurationAndANonPositiveHeightCountsAsOne) {
    struct Case {
        const char* name;
        float height;
        bool inverted;
        Vector3 scale;
        bool warned;
    };
    // Scale is 1 / Height on each axis, with x negative unless the unit is inverted: 2.0 gives
    // -0.5, 0.5, 0.5. Zero and negative heights count as 1 and log one warning that names the
    // unit; a unit without a configuration also gets 1, but no warning.
    const Case cases[] = {
        {"unconfigured", 0.0f, false, {-1, 1, 1}, false},
        {"tall", 2.0f, false, {-0.5f, 0.5f, 0.5f}, false},
        {"tall mirrored", 2.0f, true, {0.5f, 0.5f, 0.5f}, false},
        {"flat", 0.0f, false, {-1, 1, 1}, true},
        {"sunken", -3.0f, true, {1, 1, 1}, true},
    };
    MobPrefabPool* slot = Slot("Slot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Object* unit = ConfiguredUnit(c.name, c.height, c.inverted);
        // ConfiguredUnit makes sure there is a configuration, so it has to be taken away again for
        // this case.
        if (std::string(c.name) == "unconfigured") DestroyNow(unit->GetComponent<UnitAppearanceConfig>());
        Object* copy = slot->Init(unit);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetTransform().LocalScale(), c.scale);
        const auto warnings = log.Warnings();
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(warnings[0].find(c.name), std::string::npos) << warnings[0];
        }
    }
}

TEST_F(MobPrefabPoolTest, TheDefaultShowsAfterATenthOfASecondAndFollowsTheSlotsEnabling) {
    Object* holder = Object::Create("Holder", window);
    // The object is inactive while the component is added, so that prefabDefault is set before the
    // slot is first enabled.
    holder->SetActive(false);
    auto* slot = holder->AddComponent<MobPrefabPool>();
    slot->prefabDefault = baker;
    holder->SetActive(true);
    EXPECT_EQ(slot->CurrentPrefab(), nullptr);
    EXPECT_EQ(slot->lastUsed.Get(), baker);
    Frames(4);  // 0.08 s
    EXPECT_EQ(slot->CurrentPrefab(), nullptr);
    // Six steps of 0.02 s make 0.12 s, past the tenth of a second.
    Frames(2);
    Object* copy = slot->CurrentPrefab();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(slot->mobAnimatorRoutine.IsRunning());

    // Disabling returns the copy to the list; enabling again shows it without the delay, which
    // belongs to the first enabling alone.
    slot->SetEnabled(false);
    EXPECT_EQ(slot->CurrentPrefab(), nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    slot->SetEnabled(true);
    EXPECT_EQ(slot->CurrentPrefab(), copy) << "taken again from the shared list";
    EXPECT_TRUE(copy->ActiveSelf());

    // Disabled before the delay ran: nothing shows, and the next enabling shows at once.
    Object* late = Object::Create("Late", window);
    late->SetActive(false);
    auto* lateSlot = late->AddComponent<MobPrefabPool>();
    lateSlot->prefabDefault = sticker;
    late->SetActive(true);
    late->SetActive(false);
    // Ten frames are 0.2 s, twice the delay, but the slot is off by then and must stay empty.
    Frames(10);
    EXPECT_EQ(lateSlot->CurrentPrefab(), nullptr);
    late->SetActive(true);
    EXPECT_NE(lateSlot->CurrentPrefab(), nullptr);

    // Without autoDespawn the default shows at creation and stays when the slot is disabled.
    Object* fixed = Object::Create("Fixed", window);
    fixed->SetActive(false);
    auto* fixedSlot = fixed->AddComponent<MobPrefabPool>();
    fixedSlot->prefabDefault = sticker;
    // Has to be set before the activation below, where the slot either starts the wait or shows
    // the default at once.
    fixedSlot->autoDespawn = false;
    fixed->SetActive(true);
    Object* kept = fixedSlot->CurrentPrefab();
    ASSERT_NE(kept, nullptr);
    fixedSlot->SetEnabled(false);
    EXPECT_EQ(fixedSlot->CurrentPrefab(), kept);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
