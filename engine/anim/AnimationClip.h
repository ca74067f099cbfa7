#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/DataObject.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

class Object;
class Sprite;

// An authored animation: a length, a wrap mode, curves that each drive one property of an object below the
// animated one, and events at set times. A content data file of class AnimationClip.
class AnimationClip : public DataObject {
public:
    enum class WrapMode { Once, Loop, PingPong, ClampForever };

    // What a curve drives. The stepped ones (Active, Enabled, Sprite) take the last key at or before the time.
    enum class Property {
        PositionX,
        PositionY,
        PositionZ,
        ScaleX,
        ScaleY,
        ScaleZ,
        RotationX,  // local Euler angles in degrees
        RotationY,
        RotationZ,
        ColorR,  // of the object's colour target (see ColorTarget)
        ColorG,
        ColorB,
        ColorA,
        Alpha,      // of the object's alpha target: a canvas group, a graphic or a sprite renderer
        AnchoredX,  // of the object's interface rectangle
        AnchoredY,
        SizeX,  // the rectangle's size delta
        SizeY,
        Active,   // the object's own active flag: on above 0.5
        Enabled,  // the enabled flag of the object's first component of class `component`
        Sprite,   // the sprite renderer's sprite, from `sprites`
        Unknown,
    };

    struct SpriteKey {
        float time = 0.0f;
        std::shared_ptr<const Asset> sprite;
        static void Describe(ClassBuilder<SpriteKey>& c) {
            c.Field("time", &SpriteKey::time).Field("sprite", &SpriteKey::sprite);
        }
    };

    struct Curve {
        std::string path;  // below the animated object, "" for itself
        std::string property;
        std::string component;  // the class for Enabled
        AnimationCurve curve;
        std::vector<SpriteKey> sprites;

        Property kind = Property::Unknown;  // worked out at load
        std::vector<std::shared_ptr<engine::Sprite>> loadedSprites;

        static void Describe(ClassBuilder<Curve>& c) {
            c.Field("path", &Curve::path)
                .Field("property", &Curve::property)
                .Field("component", &Curve::component)
                .Field("curve", &Curve::curve)
                .Field("sprites", &Curve::sprites);
        }
        bool Stepped() const {
            return kind == Property::Active || kind == Property::Enabled || kind == Property::Sprite;
        }
        // The stepped value's key index at a time, -1 before the first.
        int StepAt(float time) const;
    };

    // Calls the named operation (see ClassBuilder::Operation) on every component of the animated object that
    // declares it, with the text argument, or with none when it is empty.
    struct Event {
        float time = 0.0f;
        std::string operation;
        std::string argument;
        // Hands the event to the object's components; answers how many took it.
        int Deliver(Object& object) const;
        static void Describe(ClassBuilder<Event>& c) {
            c.Field("time", &Event::time).Field("operation", &Event::operation).Field("argument", &Event::argument);
        }
    };

    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<Curve> curves;
    std::vector<Event> events;  // sorted by time at load

    // The clip's time for a playhead that has run `time` seconds under the wrap mode: wrapped, turned or held, over
    // the clip's own length or over the one given (a clip player's state may play a clip over a length of its own).
    float WrapTime(float time, WrapMode mode) const { return WrapTime(time, mode, length); }
    float WrapTime(float time, WrapMode mode, float overLength) const;

    // Calls `fire` for every event the playhead reaches moving from `from` to `to` (seconds since the clip began)
    // under the wrap mode, in the order it meets them: once per loop, both ways of a ping-pong, backwards when `to`
    // lies before `from`, and an event at `from` itself only with includeFrom. Stops at the first call that answers
    // false, and answers false then.
    template <class Fire>
    bool EventsBetween(float from, float to, bool includeFrom, WrapMode mode, Fire&& fire) const {
        return EventsBetween(from, to, includeFrom, mode, length, std::forward<Fire>(fire));
    }
    template <class Fire>
    bool EventsBetween(float from, float to, bool includeFrom, WrapMode mode, float overLength, Fire&& fire) const;

    static std::optional<Property> PropertyNamed(std::string_view name);

    static void Describe(ClassBuilder<AnimationClip>& c);
    void OnAfterDeserialize();
    // Works out the curves' kinds again after code changed them.
    void Prepare();
};

template <class Fire>
bool AnimationClip::EventsBetween(float from, float to, bool includeFrom, WrapMode mode, float overLength,
                                  Fire&& fire) const {
    // A frame long enough to loop a short clip more often than this fires no more of its events.
    constexpr int kMaxCyclesPerStep = 64;
    if (events.empty()) return true;
    const bool back = to < from;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && overLength > 0.0f;
    const float period = mode == WrapMode::PingPong ? 2.0f * overLength : overLength;
    const int fromCycle = repeats ? static_cast<int>(std::floor(from / period)) : 0;
    const int toCycle = repeats ? static_cast<int>(std::floor(to / period)) : 0;
    auto reached = [&](float at) {
        if (back) return (at < from || (includeFrom && at == from)) && at >= to;
        return (at > from || (includeFrom && at == from)) && at <= to;
    };
    // The way out of a cycle meets its events in time order, the way back of a ping-pong in reverse order;
    // playing backwards meets both the other way round.
    auto out = [&](const Event& e, float base) {
        if (e.time > overLength && !repeats) return true;
        return !reached(base + e.time) || fire(e);
    };
    auto home = [&](const Event& e, float base) {
        if (mode != WrapMode::PingPong || e.time >= overLength || e.time <= 0.0f) return true;
        return !reached(base + 2.0f * overLength - e.time) || fire(e);
    };
    const int cycles = std::min(std::abs(toCycle - fromCycle), kMaxCyclesPerStep);
    for (int i = 0; i <= cycles; ++i) {
        const int cycle = back ? fromCycle - i : fromCycle + i;
        const float base = repeats ? static_cast<float>(cycle) * period : 0.0f;
        if (!back) {
            for (const Event& e : events)
                if (!out(e, base)) return false;
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (!home(*it, base)) return false;
        } else {
            for (const Event& e : events)
                if (!home(e, base)) return false;
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (!out(*it, base)) return false;
        }
    }
    return true;
}

inline std::optional<int64_t> ReadEnumName(std::type_identity<AnimationClip::WrapMode>, std::string_view name) {
    if (name == "Once") return 0;
    if (name == "Loop") return 1;
    if (name == "PingPong") return 2;
    if (name == "ClampForever") return 3;
    return std::nullopt;
}

}  // namespace engine
