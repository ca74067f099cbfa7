/*
 * Follows collectibles from the pool to the pool: spawned, initialised, popped in, clickable, then
 * collected or leaving by themselves, and returned. The fixture fills the pool with the shipped
 * templates and a plain one, and its Spawn helper does the spawn, the Init and the first tween
 * frame in that order. Time moves only through Frames and Run, which lets the tests check sizes,
 * puffs and returns just before and just after the moment they are due. The plain, animated,
 * animal and icon kinds differ in what happens between the tap and the return.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SpawnPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/EffectSpawns.h"
#include "world/ClickerSavedata.h"
#include "world/clicker/ClickerManager.h"
#include "world/clicker/ClickerObject.h"
#include "world/clicker/ClickerObjectAnimal.h"
#include "world/clicker/ClickerObjectAnimated.h"
#include "world/clicker/ClickerObjectIcon.h"
#include "world/input/LayersManager.h"
#include "world/walkers/Unit.h"

namespace {

using engine::Vector3;

constexpr const char* kProp = "templates/clicker/prop.json";
constexpr const char* kAnimal = "templates/clicker/animal.json";
constexpr const char* kIcon = "templates/clicker/icon.json";
constexpr const char* kShine = "templates/clicker/shine.json";

// The scales come out of tweens advanced in float steps, so they are compared with a tolerance of
// 0.001 instead of exactly.
void ExpectScale(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The own player, loaded, the pool "clickers" with the shipped collectibles' templates and the marker, the
// clicker sounds, and a plain collectible of scale (2, 2, 2) made here.
class ClickerObjectTest : public PlayerFixture {
protected:
    ClickerObjectTest() {
        // The layer needs its name before collectibles spawn, because they are put on the layer
        // that LayersManager reports for the clicker.
        engine::LayerMask::Define(9, "Clicker");
        auto& audio = engine::AudioSystem::Main();
        audio.AddCategory("SFX");
        for (const char* name : {"fly", "collect"})
            audio.AddItem("SFX", {name, std::make_shared<engine::AudioClip>(name, "", 0.2f), 1.0f, 1.0f,
                                  std::string(name) == "fly"});
        // The audio system outlives a single test, so its record is emptied here. Otherwise
        // Sounds() could report names played by an earlier test.
        audio.ClearRecord();
        own = MakeLoadedPlayer();
        pool = engine::SpawnPool::Create(ClickerManager::PoolName);
        for (const char* path : {kProp, kAnimal, kIcon, kShine})
            pool->AddTemplate(*loader.Template(path), 1);
        plain = engine::Object::Create("plain");
        // A template stays inactive itself; what appears in the scene are the copies made from it.
        plain->SetActive(false);
        plain->GetTransform().SetLocalScale(Vector3(2, 2, 2));
        auto* collider = plain->AddComponent<engine::BoxCollider>();
        // The collider is assigned before AddTemplate, because the pool makes an instance ahead
        // from the object as it stands at that moment.
        plain->AddComponent<ClickerObject>()->cldr = collider;
        pool->AddTemplate(*plain, 1);
    }
    // Sounds and the couldron mode are static state shared between tests. Playing sounds are
    // stopped before the category they belong to is removed.
    ~ClickerObjectTest() override {
        engine::AudioSystem::Main().StopAll();
        engine::AudioSystem::Main().RemoveCategory("SFX");
        UIBoilerOverlay::IsCouldronMode = false;
    }

    // Gives null when the pool hands out nothing or the object has no component of type T, so
    // check the result before use. The closing frame of zero length puts the new tweens at their
    // start, which lets a following Run measure from there.
    template <class T = ClickerObject>
    T* Spawn(const std::string& name, ClickerManager::PrefabGroup* group = nullptr,
             ClickerManager::ClickerObjectInfo* info = nullptr) {
        engine::Object* object = pool->Spawn(name, Vector3(1, 0, 1));
        T* collectible = object ? object->GetComponent<T>() : nullptr;
        if (collectible) collectible->Init(group, info, nullptr, engine::Bounds(Vector3(1, 0, 1), Vector3(4, 0, 4)));
        BeginTweens();
        return collectible;
    }
    double Clock() const { return engine::FrameTime::Current().Time(); }
    // A tween shows its start in its first frame and moves from the next one on.
    void BeginTweens() { Frames(1, 0.0f); }
    // Steps whole frames until the time has passed, so a duration that is no multiple of the step
    // runs over. The slack of 1e-6 keeps rounding from adding a frame: 0.15 s in steps of 0.05 s
    // takes three, not four.
    void Run(double seconds, float step = 0.05f) {
        const double end = Clock() + seconds - 1e-6;
        while (Clock() < end)
            Frames(1, step);
    }
    size_t Puffs() const { return effects.played.size(); }
    static std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& record : engine::AudioSystem::Main().Played())
            names.push_back(record.item);
        return names;
    }

    engine::SceneLoader loader;
    testsupport::EffectSpawns effects;
    Player* own = nullptr;
    engine::SpawnPool* pool = nullptr;
    engine::Object* plain = nullptr;
};

TEST_F(ClickerObjectTest, ACollectiblePopsInIgnoringTapsAndGoesOnTheClickerLayer) {
    ClickerObject* object = Spawn("plain");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Owner().Layer(), LayersManager::clickerLayer());
    // The template's scale is remembered as the size the pop-in ends at. A pooled instance needs
    // it, since a squash leaves the object at scale 0.
    EXPECT_EQ(object->initialScale, Vector3(2, 2, 2));
    EXPECT_FALSE(object->IsClickable());
    EXPECT_FALSE(object->cldr->Enabled());
    Run(0.15);
    ExpectScale(object->GetTransform().LocalScale(), Vector3(2.2f, 2.2f, 2.2f), "half-way: 1.1 times");
    object->OnTap();
    EXPECT_TRUE(pool->IsSpawned(object->Owner())) << "a tap during the pop-in is ignored";
    // This brings the total to 0.35 s. The pop-in was half-way at 0.15 s, so it is over at 0.3 s
    // and taps count from then on.
    Run(0.2);
    EXPECT_TRUE(object->IsClickable());
    EXPECT_TRUE(object->cldr->Enabled());
    ExpectScale(object->GetTransform().LocalScale(), Vector3(2, 2, 2), "the pop-in ends at the template's scale");
    EXPECT_EQ(Puffs(), 0u);
}

TEST_F(ClickerObjectTest, ACollectedCollectibleSquashesThroughItsStagesPuffsAndGoesBackAfterASecond) {
    ClickerObject* object = Spawn("plain");
    ASSERT_NE(object, nullptr);
    int collected = 0;
    object->OnCollectThis.Subscribe([&] { ++collected; });
    std::vector<ClickerObject*> heard;
    // This event is static and outlives the test, while the handler writes to a local vector. The
    // token is kept so that the handler can be removed before that vector goes away.
    const auto token = ClickerObject::OnCollect.Subscribe([&](ClickerObject* o) { heard.push_back(o); });
    Run(0.4);
    ASSERT_TRUE(object->IsClickable());
    // The pool already holds an instance of each template made ahead, yet the list has one entry:
    // idle instances do not count as existing.
    ASSERT_EQ(ClickerObject::Existing().size(), 1u);
    object->OnTap();
    BeginTweens();
    ClickerObject::OnCollect.Unsubscribe(token);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(heard, (std::vector<ClickerObject*>{object}));
    EXPECT_FALSE(object->IsClickable());
    // These are the plain scale of 2 times (1.2, 0.9, 1.2), (1.15, 0.95, 1.15), 1.1, 1 and 0. Each
    // stage takes 0.1 s, so the object has vanished after half a second.
    const Vector3 stages[] = {{2.4f, 1.8f, 2.4f}, {2.3f, 1.9f, 2.3f}, {2.2f, 2.2f, 2.2f}, {2, 2, 2}, {0, 0, 0}};
    for (int k = 0; k < 5; ++k) {
        Frames(1, 0.1f);
        ExpectScale(object->GetTransform().LocalScale(), stages[k], "stage " + std::to_string(k + 1));
        // The puff belongs to the last stage, so it shows only when the scale has reached 0.
        EXPECT_EQ(Puffs(), k < 4 ? 0u : 1u) << k;
    }
    ASSERT_EQ(Puffs(), 1u);
    EXPECT_EQ(effects.played[0].name, "Puff");
    // The stages took 0.5 s, so this stops at 0.95 s with the object still out. The next 0.1 s
    // passes the full second, when the pool takes it back.
    Run(0.45);
    EXPECT_TRUE(pool->IsSpawned(object->Owner()));
    Run(0.1);
    EXPECT_FALSE(pool->IsSpawned(object->Owner()));
    EXPECT_TRUE(ClickerObject::Existing().empty());
}

TEST_F(ClickerObjectTest, ACollectibleThatCameFromNoPoolIsMadeInactiveAtOnce) {
    engine::Object* loose = engine::Object::Instantiate(*plain);
    loose->SetActive(true);
    auto* object = loose->GetComponent<ClickerObject>();
    object->Init(nullptr, nullptr, nullptr, {});
    Run(0.4);
    // No frame runs between this call and the check, so the object has to be switched off inside
    // Collect and not after the squash.
    EXPECT_TRUE(object->Collect());
    EXPECT_FALSE(loose->ActiveSelf());
}

TEST_F(ClickerObjectTest, ATapInAFriendsTownIsRefusedUnlessTheCollectibleAllowsIt) {
    Player* visited = Player::Create();
    Frames(5);
    // Another player being the active one is what makes this a friend's town; the test's own
    // player still exists.
    Player::SetActive(visited);
    ClickerObject* object = Spawn("plain");
    Run(0.4);
    EXPECT_FALSE(object->Collect());
    // A refusal must not use the collectible up, because the same object is collected after the
    // flag is set.
    EXPECT_TRUE(object->IsClickable());
    object->ClickableForOtherPlayer = true;
    EXPECT_TRUE(object->Collect());
    // The active player is static state, so the own one is put back for whatever runs next.
    Player::SetActive(own);
}

TEST_F(ClickerObjectTest, AnAnimatedPropWaitsARandomPauseBetweenIdleStatesAndNoneWithoutThem) {
    engine::ScriptedRandom random;
    engine::RandomScope scope(random);
    auto* prop = Spawn<ClickerObjectAnimated>("clicker_mushroom");
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->mechanim.Get(), nullptr);
    Frames(1);
    ASSERT_EQ(random.FloatDraws().size(), 1u);
    EXPECT_EQ(random.FloatDraws()[0].a, 3.0f);
    EXPECT_EQ(random.FloatDraws()[0].b, 5.0f);
    // The pause is drawn from 3 to 5 seconds and the scripted source gives the low end, 3. After
    // 3.1 s the first pause is therefore over and the next has been drawn.
    Run(3.1);
    EXPECT_EQ(random.FloatDraws().size(), 2u) << "after the first pause, the next";

    // The pool holds a single mushroom, so returning it makes the next spawn hand out the same
    // object, with its list of idle states still empty.
    prop->Despawn();
    prop->IdleAnims.clear();
    auto* quiet = Spawn<ClickerObjectAnimated>("clicker_mushroom");
    ASSERT_EQ(quiet, prop) << "the pool's one instance again";
    const size_t before = random.FloatDraws().size();
    // Six seconds exceed the longest possible pause of 5, so a prop that still cycled would have
    // drawn again by now.
    Run(6.0);
    EXPECT_EQ(random.FloatDraws().size(), before);
}

TEST_F(ClickerObjectTest, AnAnimatedPropPlaysItsClickStateBeforeTheSquash) {
    auto* prop = Spawn<ClickerObjectAnimated>("clicker_mushroom");
    Run(0.4);
    ASSERT_TRUE(prop->Collect());
    EXPECT_FALSE(prop->IsClickable());
    // The click state lasts a second, so at 0.95 s the scale is untouched. At 1.55 s the squash
    // has passed its puff, due at 1.5 s, and at 2.05 s the object is back, due at 2 s.
    Run(0.95);
    EXPECT_EQ(Puffs(), 0u);
    ExpectScale(prop->GetTransform().LocalScale(), prop->initialScale, "no squash during the click state");
    Run(0.6);
    EXPECT_EQ(Puffs(), 1u) << "the squash-out's puff, half a second after the click state's second";
    Run(0.5);
    EXPECT_FALSE(pool->IsSpawned(prop->Owner()));
}

TEST_F(ClickerObjectTest, AnAnimalStrollsInItsBoxWithItsSoundAndLeavesByItselfWithoutAPuff) {
    auto* animal = Spawn<ClickerObjectAnimal>("clicker_butterfly");
    ASSERT_NE(animal, nullptr);
    ASSERT_NE(animal->animal.Get(), nullptr);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"fly"}));
    EXPECT_EQ(engine::AudioSystem::Main().PlayingCount(), 1u);
    EXPECT_TRUE(animal->mechanim->GetBool("MoveAlways"));
    EXPECT_FALSE(animal->mechanim->GetBool("IsHungry"));
    Run(10.0, 0.1f);
    const Vector3 at = animal->GetTransform().Position();
    EXPECT_NE(at, Vector3(1, 0, 1)) << "it walked";
    // The extra 0.01 allows for rounding at the edge, and the height of 10 leaves room for
    // vertical movement, which is not under test.
    EXPECT_TRUE(engine::Bounds(Vector3(1, 0, 1), Vector3(4.01f, 10, 4.01f)).Contains(at));
    // Together with the 10 s above this makes 19.8 s, just short of the animal's 20. The next 0.3
    // s crosses that limit.
    Run(9.8, 0.1f);
    EXPECT_TRUE(animal->IsClickable());
    Run(0.3, 0.1f);
    EXPECT_FALSE(animal->IsClickable()) << "20 s up";
    // The sound ends as soon as the animal starts to leave, not when it reaches the pool about a
    // second later.
    EXPECT_EQ(engine::AudioSystem::Main().PlayingCount(), 0u);
    Run(1.0, 0.1f);
    EXPECT_FALSE(pool->IsSpawned(animal->Owner()));
    EXPECT_EQ(Puffs(), 0u);
}

TEST_F(ClickerObjectTest, WhenTheBoilerStartsEveryAnimalLeavesAndTheOtherKindsStay) {
    auto* animal = Spawn<ClickerObjectAnimal>("clicker_butterfly");
    auto* prop = Spawn<ClickerObjectAnimated>("clicker_mushroom");
    auto* icon = Spawn<ClickerObjectIcon>("clicker_icon");
    Run(0.4);
    Extensions::Execute(UIBoilerOverlay::OnBoilerStart, false);
    EXPECT_TRUE(animal->IsClickable()) << "the boiler's end sends nobody away";
    Extensions::Execute(UIBoilerOverlay::OnBoilerStart, true);
    // No frame runs after the event, so the animal has to stop taking taps within the call. Its
    // way back to the pool takes the time run below.
    EXPECT_FALSE(animal->IsClickable());
    EXPECT_TRUE(prop->IsClickable());
    EXPECT_TRUE(icon->IsClickable());
    Run(1.1);
    EXPECT_FALSE(pool->IsSpawned(animal->Owner()));
    EXPECT_TRUE(pool->IsSpawned(prop->Owner()));
}

TEST_F(ClickerObjectTest, AnIconShowsItsDescriptionsPictureAndBurstsQuickly) {
    ClickerManager::ClickerObjectInfo info;
    info.Icon = std::make_shared<engine::Sprite>("apple", nullptr, engine::Rect());
    auto* icon = Spawn<ClickerObjectIcon>("clicker_icon", nullptr, &info);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->image.Get(), nullptr);
    EXPECT_EQ(icon->image->GetSprite(), info.Icon);
    Run(0.4);
    // The burst is measured against the scale the icon really has after its pop-in, so the check
    // holds whatever scale the template was authored with.
    const Vector3 scale = icon->GetTransform().LocalScale();
    ASSERT_TRUE(icon->Collect());
    BeginTweens();
    // The burst is far shorter than the squash. At 0.07 s there is no puff, at 0.08 s the last
    // stage and the puff are reached, and at 0.11 s the icon has gone back.
    Frames(1, 0.07f);
    EXPECT_EQ(Puffs(), 0u);
    Frames(1, 0.01f);
    ExpectScale(icon->GetTransform().LocalScale(), scale * 1.3f, "the burst's last stage");
    EXPECT_EQ(Puffs(), 1u);
    EXPECT_TRUE(pool->IsSpawned(icon->Owner()));
    Frames(1, 0.03f);
    EXPECT_FALSE(pool->IsSpawned(icon->Owner())) << "back 0.1 s after the tap";
}

}  // namespace
