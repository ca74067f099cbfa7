#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/Body2D.h"
#include "engine/physics/Hinge2D.h"

namespace engine {

namespace {
// The usual solver counts of 2D engines; more would only cost time for a single wheel.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

// A body destroyed before its joint takes the joint with it inside the physics library; the wrapper must learn that.
class PhysicsWorld2D::Listener final : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        auto* owner = reinterpret_cast<Hinge2D*>(joint->GetUserData().pointer);
        if (owner) owner->joint_ = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}
};

PhysicsWorld2D::PhysicsWorld2D()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), listener_(std::make_unique<Listener>()) {
    world_->SetDestructionListener(listener_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::SetFixedStep(float seconds) {
    if (seconds > 0.0f) fixedStep_ = seconds;
}

void PhysicsWorld2D::SetGravity(float x, float y) {
    world_->SetGravity(b2Vec2(x, y));
}

void PhysicsWorld2D::Step() {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        auto* owner = reinterpret_cast<Body2D*>(b->GetUserData().pointer);
        if (owner) owner->ApplyPendingMove();
    }
    world_->Step(fixedStep_, kVelocityIterations, kPositionIterations);
    ++steps_;
}

int PhysicsWorld2D::Advance(float frameDelta, const std::function<void()>& afterStep,
                            const std::function<void()>& beforeStep) {
    accumulator_ += std::clamp(frameDelta, 0.0f, kMaximumFrameDelta);
    int count = 0;
    // A little slack keeps a frame of exactly one step from being left a rounding error short.
    while (accumulator_ + fixedStep_ * 1e-4f >= fixedStep_) {
        accumulator_ = std::max(0.0f, accumulator_ - fixedStep_);
        if (beforeStep) beforeStep();
        Step();
        ++count;
        if (afterStep) afterStep();
    }
    return count;
}

// Never destroyed, like the body list: bodies of a scene standing at exit let go of their world after that.
PhysicsWorld2D& PhysicsWorld2D::Main() {
    static auto* world = new PhysicsWorld2D;
    return *world;
}

}  // namespace engine
