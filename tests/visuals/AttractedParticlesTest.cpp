/*
 * Checks flights of reward particles from the amount given to Set to the last landing callback.
 * Set turns the amount into a particle count, thinned by the flights already under way, and adds
 * it to a static counter; the end of a flight must take it off again and run the last landing
 * exactly once. In between, each particle that lands raises the static OnParticleHit event and,
 * except for the closing one, a per-landing callback. The tests step fixed frames and compare
 * hits, callbacks and the counter, for normal flights and for ones that are hidden, cut off,
 * restarted or pooled. Lifetimes are chosen against the 0.1 s frame so that the frame of each
 * death is known.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "visuals/AttractedParticles.h"
#include "world/GameCamera.h"

using engine::AnimationCurve;
using engine::Object;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

// Lifetimes such as 0.55 s lie between two multiples of this step, so float rounding cannot shift
// a death to a neighbouring frame.
constexpr float kFrame = 0.1f;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A particle system that never emits by itself; its particles live `lifetime` seconds and stand still unless pulled.
std::string Particles(float lifetime, const char* space = "Local") {
    // Minimum and maximum are the same for speed and for lifetime, so the random source has no
    // influence on when a particle dies.
    return R"({"playOnAwake": false, "looping": false, "emission": false, "rateOverTime": 0, "shape": "Point",
        "startSpeed": {"min": 0, "max": 0}, "simulationSpace": ")" +
           std::string(space) + R"(", "startLifetime": {"min": )" + std::to_string(lifetime) + R"(, "max": )" +
           std::to_string(lifetime) + "}}";
}

// A curve with a single flat key has this value at whatever time it is read.
AnimationCurve Constant(float value) {
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

class AttractedParticlesTest : public ::testing::Test {
protected:
    // What the flights reported; before the runtime, whose end may still end a flight.
    int landings = 0;
    int lastLandings = 0;
    int spawns = 0;
    std::vector<int> hits;
    engine::SeededRandom random{2024};
    engine::RandomScope randomScope{random};
    engine::Runtime runtime;
    decltype(AttractedParticles::OnParticleHit)::Token hitToken;

    // The counter is static and outlives a test. Starting from zero keeps particles left over from
    // an earlier test from thinning the flights of this one.
    AttractedParticlesTest() {
        AttractedParticles::particleCount = 0;
        hitToken = AttractedParticles::OnParticleHit.Subscribe([this](int item) { hits.push_back(item); });
    }
    // The event is static and its handler captures this fixture. The destructor body runs before
    // the members are destroyed, so a flight that ends as the runtime shuts down no longer reaches
    // the handler. Its callbacks may still count, into members declared above the runtime.
    ~AttractedParticlesTest() override { AttractedParticles::OnParticleHit.Unsubscribe(hitToken); }

    // A flight object with its system: no emission delay, no pull, the count curve `count` over the amount.
    AttractedParticles* Flight(const std::string& particles, AnimationCurve count = Constant(40.0f),
                               const char* name = "Flight") {
        Object* object = Object::Create(name);
        auto* system = object->AddComponent<ParticleSystem>();
        // Added to an active object, it started playing as authored by default.
        system->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
        auto doc = engine::JsonDocument::Parse(particles);
        EXPECT_TRUE(doc);
        engine::FillContext context("test");
        // The system is stopped and cleared before its settings are replaced, and the flight
        // behaviour is added only after that, so it finds a system that is idle and already
        // configured.
        EXPECT_TRUE(engine::ClassRegistry::Global().ClassOf<ParticleSystem>()->Fill(system, doc->Root(), context));
        context.Finish();
        auto* flight = object->AddComponent<AttractedParticles>();
        // A delay of zero lets all particles out together, and a pull of zero leaves them where
        // they appear. Tests that need staggered emission or movement replace these curves before
        // calling Start.
        flight->emissionDelayCurve = Constant(0.0f);
        flight->attractionPowerCurve = Constant(0.0f);
        flight->amountToParticleCount = std::move(count);
        return flight;
    }
    // Returns the number of particles Set decided on. The final 7 is the item the hit event
    // reports, so `hits` fills with sevens. The three lambdas write to the fixture, and a null
    // target with the default point means a flight without a goal.
    int Start(AttractedParticles& flight, double amount, engine::Transform* target = nullptr, Vector3 point = {}) {
        return flight.Set(
            target, point, amount, [this] { ++landings; }, [this] { ++lastLandings; }, [this] { ++spawns; }, 1.0f, 7);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(kFrame);
    }
    Object* Target(Vector3 at = {3.0f, 1.0f, 0.0f}) {
        Object* icon = Object::Create("Icon");
        icon->GetTransform().SetPosition(at);
        return icon;
    }
};

TEST_F(AttractedParticlesTest, TheCountOfAnAmountFollowsTheWholePartUpToTenAndTheThinnedCurveAbove) {
    AttractedParticles& flight = *Flight(Particles(1.0f), AnimationCurve({{0.0f, 5.0f, 0, 0}, {1.0f, 80.0f, 0, 0}}));
    struct Case {
        double amount;
        int flying;
        int count;
    };
    // Up to 10 the whole part of the amount is the count, whatever is flying. Above that the curve
    // value is divided, and the numbers fit a divisor of 1 + flying / 15: 80 with 15 flying gives
    // 80 / 2 = 40, with 45 it gives 80 / 4 = 20, and with 1000 it gives 80 / 67.7 = 1.18, rounded
    // up to 2. The curve has reached its end by 2000, so larger amounts, infinity included, give
    // 80.
    const Case cases[] = {
        {7, 0, 7},       {0.5, 0, 0},     {10, 0, 10},      {9.9, 0, 9},   {1, 0, 1}, {0.99, 0, 0},
        {10000, 0, 80},  {2000, 0, 80},   {kInf, 0, 80},    {11, 0, 6},  // just above 5 at the curve's start, rounded
                                                                         // up
        {10000, 15, 40}, {10000, 45, 20}, {10000, 1000, 2}, {11, 1000, 1},  // halved with 15 flying, at least 1
        {7, 15, 7},                                                         // up to 10 nothing is thinned
        {-3, 0, 0},      {-1e9, 0, 0},    {kNaN, 0, 0},     {-kInf, 0, 0},  // never below none
    };
    for (const Case& c : cases)
        EXPECT_EQ(flight.ParticleCountFor(c.amount, c.flying), c.count) << c.amount << " with " << c.flying;

    flight.amountToParticleCount = Constant(51.0f);
    // With 15 flying, 51 / 2 = 25.5 becomes 26.
    EXPECT_EQ(flight.ParticleCountFor(500, 15), 26) << "rounded up";
    // A curve that yields NaN or infinity cannot be turned into an integer, so the count falls
    // back to the least a flight above 10 may have.
    for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        flight.amountToParticleCount = Constant(odd);
        EXPECT_EQ(flight.ParticleCountFor(500, 0), 1) << odd;
    }
}

TEST_F(AttractedParticlesTest, FlightsUnderWayThinTheNextAndGiveTheirCountBackAtTheirLastLanding) {
    Object* icon = Target();
    AttractedParticles& first = *Flight(Particles(1.0f), Constant(15.0f), "First");
    AttractedParticles& second = *Flight(Particles(1.0f), Constant(51.0f), "Second");
    // Nothing is flying yet, so the first flight gets its full 15. The second one starts before
    // any frame is stepped and already sees them: the count is added inside Set, not at emission.
    EXPECT_EQ(Start(first, 500, &icon->GetTransform()), 15);
    EXPECT_EQ(AttractedParticles::particleCount, 15);
    EXPECT_EQ(Start(second, 500, &icon->GetTransform()), 26) << "half of 51 with 15 flying, rounded up";
    EXPECT_EQ(AttractedParticles::particleCount, 41);
    // The flight with no particles still ends with a last landing of its own, which is why three
    // are expected below.
    EXPECT_EQ(Start(*Flight(Particles(1.0f)), -5), 0);
    EXPECT_EQ(AttractedParticles::particleCount, 41) << "a negative amount adds nothing";
    // Three seconds are well past the lifetime of 1 s, so the flights have ended and the counter
    // must be back at zero.
    Frames(30);
    EXPECT_EQ(lastLandings, 3);
    EXPECT_EQ(AttractedParticles::particleCount, 0);
}

// Seven particles that all die in the same frame: the ending counts them, the last one as the last landing.
TEST_F(AttractedParticlesTest, AWholeFlightLandsEachParticleOnceAndEndsWithOneLastLanding) {
    Object* icon = Target();
    AttractedParticles& flight = *Flight(Particles(0.55f));
    // The handle turns false when the object is destroyed, whereas the reference `flight` would
    // dangle. The checks after the end therefore use only the handle and the counters.
    engine::Ref<Object> handle(&flight.Owner());
    ASSERT_EQ(Start(flight, 7, &icon->GetTransform()), 7);
    // Set only decides the count. Emission runs in a routine at the end of the first frame, so
    // until then intentionAmount is 0 and the routine is not done.
    EXPECT_EQ(flight.intentionAmount, 0);
    EXPECT_FALSE(flight.emissionRoutineDone);
    Frames(1);
    EXPECT_EQ(flight.particleSystem->ParticleCount(), 7) << "emitted at the end of the first frame";
    EXPECT_EQ(spawns, 7);
    EXPECT_EQ(flight.intentionAmount, 7);
    EXPECT_TRUE(flight.emissionRoutineDone);
    // The particles are 0.4 s old after these frames and 0.7 s old after the next three, with
    // their death at 0.55 s in between.
    Frames(4);
    EXPECT_TRUE(hits.empty());
    Frames(3);
    EXPECT_EQ(hits, std::vector<int>(7, 7)) << "n hits with the flight's item";
    // The seven particles die together: six are reported as ordinary landings and the seventh as
    // the last landing, while each of them raises a hit.
    EXPECT_EQ(landings, 6) << "n - 1 per-landing callbacks";
    EXPECT_EQ(lastLandings, 1);
    EXPECT_EQ(AttractedParticles::particleCount, 0);
    Frames(2);
    EXPECT_FALSE(handle) << "from no pool, destroyed once its particles died";
    EXPECT_EQ(hits.size(), 7u);
}

// Each particle dies before the next is emitted, so every one is counted as it lands; the end adds one more hit.
TEST_F(AttractedParticlesTest, AFlightWhoseParticlesWereAllCountedRaisesOneHitMoreAtItsEnd) {
    Object* icon = Target();
    // A lifetime of 0.05 s is shorter than a frame, so a particle is gone before the next one
    // appears and no two are in the air together.
    AttractedParticles& flight = *Flight(Particles(0.05f));
    flight.emissionDelayCurve = Constant(1.0f);  // 0.05 s between emissions: a frame each
    ASSERT_EQ(Start(flight, 5, &icon->GetTransform()), 5);
    Frames(12);
    // The five landings were already counted one by one as ordinary ones, so the ending has no
    // particle left to use as the last. It still runs the last landing and raises its hit, which
    // makes 5 + 1 = 6.
    EXPECT_EQ(hits.size(), 6u) << "n + 1 hits";
    EXPECT_EQ(landings, 5) << "n per-landing callbacks";
    EXPECT_EQ(lastLandings, 1);
    EXPECT_EQ(spawns, 5);
}

TEST_F(AttractedParticlesTest, ParticlesOfMixedLifetimesLandOnceEachWhateverFrameTheyDie) {
    Object* icon = Target();
    AttractedParticles& flight =
        *Flight(R"({"playOnAwake": false, "looping": false, "emission": false, "rateOverTime": 0,
                    "shape": "Sphere", "startSpeed": {"min": 0, "max": 1}, "startLifetime": {"min": 0.2, "max": 1.5}})");
    // The rising curve spreads the emission over time, and lifetimes between 0.2 and 1.5 s mix the
    // order of deaths, so some particles may land while others are still to be emitted.
    flight.emissionDelayCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    const int n = Start(flight, 10, &icon->GetTransform());
    // Four seconds leave room for the staggered emission and the longest lifetime of 1.5 s.
    Frames(40);
    EXPECT_EQ(hits.size(), static_cast<size_t>(n));
    EXPECT_EQ(landings, n - 1);
    EXPECT_EQ(lastLandings, 1);
}

TEST_F(AttractedParticlesTest, AnAmountBelowOneOrNegativeOrNotANumberOnlyHasItsLastLandingOnceTheSystemIsDead) {
    for (double amount : {0.5, -4.0, kNaN}) {
        // The counters belong to the fixture and go on counting between the passes, so each amount
        // starts from a clean set.
        hits.clear();
        landings = lastLandings = spawns = 0;
        Object* icon = Target();
        AttractedParticles& flight = *Flight(Particles(1.0f));
        EXPECT_EQ(Start(flight, amount, &icon->GetTransform()), 0) << amount;
        EXPECT_EQ(AttractedParticles::particleCount, 0) << amount;
        // With no particle to wait for, the system counts as dead within a few frames, although a
        // particle would have lived for 1 s. The end raises one hit and the last landing, and no
        // ordinary landing.
        Frames(3);
        EXPECT_EQ(spawns, 0) << amount;
        EXPECT_EQ(landings, 0) << amount;
        EXPECT_EQ(hits.size(), 1u) << amount;
        EXPECT_EQ(lastLandings, 1) << amount;
        EXPECT_EQ(AttractedParticles::particleCount, 0) << amount;
    }
}

TEST_F(AttractedParticlesTest, ATargetHiddenHalfWayCountsEveryParticleStillFlyingAsLandedAtOnce) {
    Object* icon = Target();
    AttractedParticles& flight = *Flight(Particles(2.0f));
    engine::Ref<Object> handle(&flight.Owner());
    ASSERT_EQ(Start(flight, 9, &icon->GetTransform()), 9);
    Frames(5);
    EXPECT_TRUE(hits.empty());
    // Half a second into lives of 2 s nothing has landed. Once the icon is gone there is nothing
    // left to fly to, so the next frame reports all nine: eight ordinary landings and the last
    // one.
    icon->SetActive(false);
    Frames(1);
    EXPECT_EQ(hits.size(), 9u);
    EXPECT_EQ(landings, 8);
    EXPECT_EQ(lastLandings, 1);
    EXPECT_EQ(AttractedParticles::particleCount, 0);
    EXPECT_EQ(flight.particleSystem->ParticleCount(), 9) << "still flying";
    // The landings have been reported, but the object must stay until its particles have died.
    // After 16 frames, 1.6 s, they still live; after 26 they are gone and so is the object. The
    // hit count stays at 9, so their actual deaths are not reported a second time.
    Frames(10);
    EXPECT_TRUE(handle) << "it waits for its particles to die";
    Frames(10);
    EXPECT_FALSE(handle);
    EXPECT_EQ(hits.size(), 9u);
}

TEST_F(AttractedParticlesTest, AFlightWithNeitherTargetNorPointLandsOnceWhenItsParticlesDied) {
    AttractedParticles& flight = *Flight(Particles(0.5f));
    engine::Ref<Object> handle(&flight.Owner());
    // A null target with an empty point gives the particles no goal, so single landings are not
    // tracked. When the system has died the flight reports one hit, one ordinary landing and the
    // last one, however many particles it had.
    ASSERT_EQ(Start(flight, 7, nullptr, {}), 7);
    Frames(4);
    EXPECT_EQ(flight.particleSystem->ParticleCount(), 7);
    EXPECT_EQ(lastLandings, 0);
    Frames(4);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(lastLandings, 1);
    EXPECT_EQ(AttractedParticles::particleCount, 0);
    Frames(1);
    EXPECT_FALSE(handle);
}

// Under full pull a particle stands on the goal after each frame: the fixed point in the system's own space, or
// 100 units along the active camera's ray through the target.
TEST_F(AttractedParticlesTest, ParticlesArePulledToTheFixedPointOrAlongTheCameraRayThroughTheTarget) {
    Object* cameraObject = Object::Create("Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The active camera is static state used by the flights, and it has to be set before they are
    // pulled. It is cleared at the end of the test, because the camera itself does not outlive the
    // runtime.
    GameCamera::CameraActive(camera);
    Object* icon = Target({3.0f, 1.0f, 0.0f});
    // The expected goal is built with the camera's own functions: the target's screen position,
    // the ray through it, and the point 100 units along that ray. Depth is set to zero, so only
    // the place on the screen counts.
    const Vector3 screen = camera->WorldToScreenPoint(icon->GetTransform().Position());
    const Vector3 goal = camera->ScreenPointToRay({screen.x, screen.y, 0.0f}).GetPoint(100.0f);
    EXPECT_GT(goal.z, 80.0f) << "in front of the camera, far beyond the world objects";

    struct Case {
        const char* space;
        engine::Transform* target;
        Vector3 point;
        Vector3 expected;  // in the simulation space of a system at (5, 0, 0)
    };
    // The system stands at (5, 0, 0). In local space the world point (1, 2, 0) must come out as 1
    // - 5 = -4 in x; in world space it stays as it is. The same shift applies to the goal on the
    // camera ray.
    const Case cases[] = {
        {"Local", nullptr, {1.0f, 2.0f, 0.0f}, {-4.0f, 2.0f, 0.0f}},
        {"World", nullptr, {1.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}},
        {"Local", &icon->GetTransform(), {}, goal - Vector3{5.0f, 0.0f, 0.0f}},
        {"World", &icon->GetTransform(), {}, goal},
    };
    for (const Case& c : cases) {
        AttractedParticles& flight = *Flight(Particles(1.0f, c.space));
        flight.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
        flight.attractionPowerCurve = Constant(1.0f);
        ASSERT_EQ(Start(flight, 3, c.target, c.point), 3);
        // The first frame emits the particles and the second pulls them. A pull of 1 puts them on
        // the goal in that one step.
        Frames(2);
        std::array<ParticleSystem::Particle, 8> live;
        ASSERT_EQ(flight.particleSystem->GetParticles(live), 3) << c.space;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(live[i].position.x, c.expected.x, 1e-3f) << c.space;
            EXPECT_NEAR(live[i].position.y, c.expected.y, 1e-3f) << c.space;
            EXPECT_NEAR(live[i].position.z, c.expected.z, 1e-3f) << c.space;
        }
    }
    GameCamera::CameraActive(nullptr);
}

TEST_F(AttractedParticlesTest, TheSharedRandomSourceSeedsEachFlightSoASeededRunReplaysIt) {
    const std::string spread = R"({"playOnAwake": false, "looping": false, "emission": false, "rateOverTime": 0,
        "shape": "Sphere", "startSpeed": {"min": 1, "max": 3}, "startLifetime": {"min": 1, "max": 2}})";
    auto fly = [&](uint32_t seed) {
        // Reseeding just before the flight makes everything drawn from then on depend on the seed
        // alone. Earlier flights are still in the air, but an amount of 6 is not thinned, so the
        // count stays 6 in each run.
        random.Seed(seed);
        AttractedParticles& flight = *Flight(spread);
        Start(flight, 6, nullptr, {1.0f, 1.0f, 0.0f});
        Frames(1);
        std::array<ParticleSystem::Particle, 8> live;
        const int count = flight.particleSystem->GetParticles(live);
        return std::vector<ParticleSystem::Particle>(live.begin(), live.begin() + count);
    };
    // The declarators are evaluated from left to right, so the three runs follow one another and
    // do not share draws.
    const auto a = fly(5), b = fly(5), c = fly(6);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    ASSERT_EQ(c.size(), 6u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position.x, b[i].position.x);
        EXPECT_EQ(a[i].startLifetime, b[i].startLifetime);
    }
    EXPECT_NE(a[0].startLifetime, c[0].startLifetime);
}

// A flight cut off before its last landing still ends once: its count goes back and the caller hears the last
// landing, but no particle that never landed is reported.
TEST_F(AttractedParticlesTest, AFlightCutOffMidwayRunsItsLastLandingOnceAndGivesItsCountBack) {
    enum class Cut { Deactivate, DisableBehaviour, Destroy, Despawn };
    for (Cut cut : {Cut::Deactivate, Cut::DisableBehaviour, Cut::Destroy, Cut::Despawn}) {
        hits.clear();
        landings = lastLandings = 0;
        Object* icon = Target();
        // The pool is made in the first pass and found again in later ones, though only the
        // Despawn case takes its object from it. The template is deactivated before it is handed
        // over, so it does not fly itself.
        engine::SpawnPool* pool = engine::SpawnPool::Find("flights");
        if (!pool) {
            pool = engine::SpawnPool::Create("flights");
            AttractedParticles* templ = Flight(Particles(2.0f), Constant(40.0f), "Pooled");
            templ->Owner().SetActive(false);
            ASSERT_TRUE(pool->AddTemplate(templ->Owner(), 0));
        }
        Object* object = cut == Cut::Despawn ? pool->Spawn("Pooled") : &Flight(Particles(2.0f))->Owner();
        ASSERT_NE(object, nullptr);
        AttractedParticles& flight = *object->GetComponent<AttractedParticles>();
        ASSERT_EQ(Start(flight, 8, &icon->GetTransform()), 8);
        // Three frames are enough for the particles to be emitted and far too few for them to die
        // at 2 s, so the cut falls in the middle of the flight.
        Frames(3);
        switch (cut) {
            case Cut::Deactivate:
                object->SetActive(false);
                break;
            case Cut::DisableBehaviour:
                flight.SetEnabled(false);
                break;
            case Cut::Destroy:
                // `object` and `flight` dangle after this, so the checks below read only the
                // fixture's counters and the static count.
                engine::DestroyNow(object);
                break;
            case Cut::Despawn:
                flight.Despawn();
                break;
        }
        const int line = static_cast<int>(cut);
        // The last landing is expected straight after the cut, with no frame stepped in between.
        EXPECT_EQ(lastLandings, 1) << line;
        EXPECT_EQ(AttractedParticles::particleCount, 0) << line;
        // Three more seconds outlast the particles' 2 s, so a routine that had survived the cut
        // would show itself as a second last landing or a late hit.
        Frames(30);
        EXPECT_EQ(lastLandings, 1) << line;
        EXPECT_TRUE(hits.empty()) << line;
        EXPECT_EQ(landings, 0) << line;
        EXPECT_EQ(AttractedParticles::particleCount, 0) << line;
    }
}

TEST_F(AttractedParticlesTest, ALastLandingCallbackOutlivingItsCallerDoesNothing) {
    Object* caller = Object::Create("Counter");
    engine::Ref<Object> callerRef(caller);
    AttractedParticles& flight = *Flight(Particles(2.0f));
    int heard = 0;
    // The per-landing and spawn callbacks may be null. The last landing callback holds the caller
    // by a handle it owns and checks it on use, because it can run after the caller is gone.
    flight.Set(
        nullptr, {1.0f, 0.0f, 0.0f}, 5, nullptr,
        [callerRef, &heard] {
            if (callerRef) ++heard;
        },
        nullptr, 1.0f, 0);
    Frames(2);
    // The caller goes first and the flight second, so destroying the flight runs the callback with
    // a dead handle and nothing is counted. The flight also has to end before this test returns,
    // as the callback refers to the local `heard`.
    engine::DestroyNow(caller);
    engine::DestroyNow(&flight.Owner());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(AttractedParticles::particleCount, 0);
}

TEST_F(AttractedParticlesTest, ANewFlightOnTheSameObjectCutsOffTheOneUnderWay) {
    Object* icon = Target();
    AttractedParticles& flight = *Flight(Particles(0.55f));
    ASSERT_EQ(Start(flight, 6, &icon->GetTransform()), 6);
    Frames(2);
    // Six particles are still in the air. Set first ends that flight, which runs its last landing
    // and takes 6 off the counter, and only then adds the 4 of the new one.
    ASSERT_EQ(Start(flight, 4, &icon->GetTransform()), 4);
    EXPECT_EQ(lastLandings, 1);
    EXPECT_EQ(AttractedParticles::particleCount, 4);
    Frames(12);
    // Only the new flight's four particles are reported. The six that were cut off never count as
    // landed, though both flights have had their last landing.
    EXPECT_EQ(hits.size(), 4u);
    EXPECT_EQ(lastLandings, 2);
    EXPECT_EQ(AttractedParticles::particleCount, 0);
}

TEST_F(AttractedParticlesTest, APooledFlightGoesBackToItsPoolOnceItsParticlesDied) {
    engine::SpawnPool* pool = engine::SpawnPool::Create("particles-test");
    AttractedParticles* templ = Flight(Particles(0.3f), Constant(40.0f), "Coins");
    templ->Owner().SetActive(false);
    ASSERT_TRUE(pool->AddTemplate(templ->Owner(), 0));
    Object* object = pool->Spawn("Coins");
    ASSERT_NE(object, nullptr);
    auto& flight = *object->GetComponent<AttractedParticles>();
    // The flight knows the pool it was spawned from. That is what makes it return there at the
    // end, where a flight without a pool destroys its object.
    EXPECT_EQ(flight.Pool.Get(), pool);
    ASSERT_EQ(Start(flight, 3, nullptr, {0.0f, 4.0f, 0.0f}), 3);
    // The particles live 0.3 s, so 0.8 s cover the emission, their death and the return to the
    // pool.
    Frames(8);
    EXPECT_EQ(lastLandings, 1);
    EXPECT_FALSE(pool->IsSpawned(*object));
    EXPECT_EQ(pool->IdleCount("Coins"), 1);
    // The same address shows that the object was kept and reused, and that no second copy of the
    // template was made.
    EXPECT_EQ(pool->Spawn("Coins"), object) << "handed out again";
}

}  // namespace
