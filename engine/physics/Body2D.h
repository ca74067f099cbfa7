#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

class PhysicsWorld2D;
class Hinge2D;

// A rigid body in a 2D world. Angles are in degrees and angular velocities in degrees per second, the units the game's
// authored numbers use; the physics library's radians stay inside.
class Body2D {
public:
    enum class Kind { Static, Kinematic, Dynamic };

    explicit Body2D(PhysicsWorld2D& world, Kind kind = Kind::Dynamic, float x = 0.0f, float y = 0.0f);
    ~Body2D();
    Body2D(const Body2D&) = delete;
    Body2D& operator=(const Body2D&) = delete;

    Kind GetKind() const { return kind_; }

    float PositionX() const;
    float PositionY() const;
    void SetPosition(float x, float y);

    float Rotation() const;
    void SetRotation(float degrees);
    // Turns the body to the angle at the next step, the way a kinematic move does, waking it.
    void MoveRotation(float degrees);

    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Each step multiplies the angular velocity by 1 / (1 + step * drag).
    float AngularDrag() const;
    void SetAngularDrag(float drag);

    float GravityScale() const;
    void SetGravityScale(float scale);

    // Without shapes a body has no rotational inertia of its own, so the mass and inertia are set directly.
    float Mass() const;
    float Inertia() const;
    void SetMassAndInertia(float mass, float inertia);

    bool IsAwake() const;
    // A disabled body takes no part in the simulation and keeps its state.
    void SetSimulated(bool on);
    bool Simulated() const;
    void SetSleepingAllowed(bool allowed);

    PhysicsWorld2D& World() const { return world_; }
    void* Native() const { return body_; }

private:
    friend class PhysicsWorld2D;
    friend class Hinge2D;
    void ApplyPendingMove();

    PhysicsWorld2D& world_;
    Kind kind_;
    void* body_ = nullptr;  // b2Body
    bool hasPendingRotation_ = false;
    float pendingRotation_ = 0.0f;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<Body2D::Kind>, std::string_view name) {
    if (name == "Static") return 0;
    if (name == "Kinematic") return 1;
    if (name == "Dynamic") return 2;
    return std::nullopt;
}

}  // namespace engine
