/*
 * Checks how a piece carrying ObjectParticle falls, bounces, spins, fades and ends while the
 * runtime is stepped by hand. The fixture builds the piece switched off, so a test sets the
 * particle's fields first and then activates it. After that each Step advances one frame, and the
 * results are read from the piece's transform, the sprite's colour and the particle itself. With a
 * lifetime the whole piece is destroyed at the end, while a bouncing piece without one loses just
 * the component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "visuals/ObjectParticle.h"

namespace {

using engine::Vector3;

class ObjectParticleTest : public ::testing::Test {
protected:
    ObjectParticleTest() {
        piece->SetActive(false);
        sprite = piece->AddComponent<engine::SpriteRenderer>();
        particle = piece->AddComponent<ObjectParticle>();
    }

    // Declared first, so the runtime exists before Object::Create runs for the next member and is
    // destroyed last.
    engine::Runtime runtime;
    engine::Object* piece = engine::Object::Create("Piece");
    engine::SpriteRenderer* sprite = nullptr;
    ObjectParticle* particle = nullptr;
};

TEST_F(ObjectParticleTest, TheSpritesFadeOverTheLastQuarterOfALifetimeAndWithoutOneStayOpaque) {
    struct Case {
        float age, life, alpha;
    };
    // The expected alpha is 4 × (1 - age / life) held between 0 and 1: 1.75 of 2 gives 4 × 0.125 =
    // 0.5, and 3 of 2 would give -2, held at 0.
    const Case cases[] = {
        {0, 0, 1},        {10, 0, 1},   {3, -1, 1},  // no lifetime: 0 / 0 and a negative lifetime alike
        {0, 2, 1},        {1.5f, 2, 1},              // 4 and 1 draw as opaque
        {1.75f, 2, 0.5f}, {2, 2, 0},    {3, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ObjectParticle::AlphaAt(c.age, c.life), c.alpha) << c.age << " of " << c.life;
}

TEST_F(ObjectParticleTest, ABounceWithoutALifetimeReversesAndHalvesTheFallUntilItRestsThenItStops) {
    particle->UseBounce = true;
    particle->Gravity = {0, -10, 0};
    piece->GetTransform().SetPosition({0, 1, 0});
    piece->SetActive(true);
    const float dt = 0.02f;
    // The component goes away when the piece comes to rest, so this reference decides whether the
    // raw particle pointer may still be read.
    engine::Ref<ObjectParticle> moving = particle;
    int bounces = 0;
    int frames = 0;
    while (moving && frames < 2000) {
        // The speed after this frame's gravity but before a bounce: landing at -4 must leave +2.
        const float falling = particle->Speed.y - 10.0f * dt;
        runtime.Step(dt);
        ++frames;
        ASSERT_FALSE(std::isnan(sprite->GetColor().a));
        ASSERT_EQ(sprite->GetColor(), engine::Color::White()) << "frame " << frames;
        if (!moving) break;
        if (falling < 0.0f && particle->Speed.y > 0.0f) {
            ++bounces;
            EXPECT_NEAR(particle->Speed.y, -0.5f * falling, 1e-4f) << "frame " << frames;
            EXPECT_FLOAT_EQ(piece->GetTransform().LocalPosition().y, -0.005f);
        }
    }
    ASSERT_EQ(piece->GetComponent<ObjectParticle>(), nullptr) << "it never came to rest";
    EXPECT_GE(bounces, 3);
    const Vector3 rest = piece->GetTransform().Position();
    EXPECT_NEAR(rest.y, 0.0f, 0.01f);
    runtime.Step(dt);
    runtime.Step(dt);
    EXPECT_EQ(piece->GetTransform().Position(), rest) << "the sprite stays where it came to rest";
}

TEST_F(ObjectParticleTest, ALifetimeMovesSpinsAndFadesThePieceThenDestroysIt) {
    particle->Life = 1.0f;
    particle->Speed = {1, 0, 0};
    particle->AngleSpeed = {0, 0, 80};
    particle->Drag = {0.5f, 1, 1};
    engine::Ref<engine::Object> alive = piece;
    piece->SetActive(true);
    std::vector<float> alphas;
    for (int i = 0; i < 10 && alive; ++i) {
        runtime.Step(0.125f);
        if (i == 0) {
            EXPECT_FLOAT_EQ(piece->GetTransform().LocalPosition().x, 0.125f);
            EXPECT_NEAR(piece->GetTransform().LocalEulerAngles().z, 10.0f, 1e-3f);
            // The piece moved 1 × 0.125 at full speed, and only then was the speed halved.
            EXPECT_FLOAT_EQ(particle->Speed.x, 0.5f) << "drag after the move";
        }
        if (alive) alphas.push_back(sprite->GetColor().a);
    }
    // Frame i shows the alpha for an age of i × 0.125: up to 0.75 it is 1, 0.875 gives 0.5 and 1
    // gives 0. The tenth frame meets 1.125 and destroys the piece, so it adds no entry.
    EXPECT_EQ(alphas, (std::vector<float>{1, 1, 1, 1, 1, 1, 1, 0.5f, 0}));
    EXPECT_FALSE(alive) << "gone in the frame its age passed the lifetime";
}

TEST_F(ObjectParticleTest, TheFloorComesDownToWhereThePieceStartsAndOnlyShownSpritesAreTinted) {
    engine::Object* parent = engine::Object::Create("Tent");
    parent->GetTransform().SetPosition({0, -3, 0});
    // With false the piece keeps its local position, which puts it at height -3 in the world.
    piece->SetParent(parent, false);
    engine::Object* hidden = engine::Object::Create("Shadow", piece);
    auto* hiddenSprite = hidden->AddComponent<engine::SpriteRenderer>();
    hiddenSprite->SetColor({1, 0, 0, 1});
    hidden->SetActive(false);
    sprite->SetColor({0, 0, 1, 1});
    piece->SetActive(true);
    EXPECT_EQ(particle->Spr.size(), 1u);
    runtime.Step(0.02f);
    EXPECT_FLOAT_EQ(particle->FloorLevel, -3.0f);
    EXPECT_EQ(sprite->GetColor(), engine::Color::White());
    hidden->SetActive(true);
    runtime.Step(0.02f);
    // The sprites were gathered when the piece was activated, so one shown later keeps its own
    // red.
    EXPECT_EQ(hiddenSprite->GetColor(), engine::Color(1, 0, 0, 1));

    engine::Object* low = engine::Object::Create("Low");
    auto* lowParticle = low->AddComponent<ObjectParticle>();
    lowParticle->FloorLevel = -5.0f;
    runtime.Step(0.02f);
    EXPECT_FLOAT_EQ(lowParticle->FloorLevel, -5.0f) << "a floor below the piece stays";
}

}  // namespace
