/*
 * Prepares keyframed clip data for playback and answers the time questions that sampling it
 * raises. After deserialization, Prepare orders events and sprite keys, resolves each curve's
 * property text to an enum value and loads its sprite frames. Curve::StepAt relies on that order
 * and on the resolved kind, so a clip filled or altered in code needs Prepare before it is
 * sampled. WrapTime folds a running time into the clip's length, and Event::Deliver calls an
 * operation on an object by name.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/Operations.h"
#include "engine/render/RenderAssets.h"

namespace engine {

ENGINE_REGISTER_CLASS(AnimationClip, DataObject)

namespace {

// Unknown has no entry, so it can only come from a failed lookup.
constexpr std::pair<std::string_view, AnimationClip::Property> kProperties[] = {
    {"localPosition.x", AnimationClip::Property::PositionX},
    {"localPosition.y", AnimationClip::Property::PositionY},
    {"localPosition.z", AnimationClip::Property::PositionZ},
    {"localScale.x", AnimationClip::Property::ScaleX},
    {"localScale.y", AnimationClip::Property::ScaleY},
    {"localScale.z", AnimationClip::Property::ScaleZ},
    {"localEulerAngles.x", AnimationClip::Property::RotationX},
    {"localEulerAngles.y", AnimationClip::Property::RotationY},
    {"localEulerAngles.z", AnimationClip::Property::RotationZ},
    {"color.r", AnimationClip::Property::ColorR},
    {"color.g", AnimationClip::Property::ColorG},
    {"color.b", AnimationClip::Property::ColorB},
    {"color.a", AnimationClip::Property::ColorA},
    {"alpha", AnimationClip::Property::Alpha},
    {"anchoredPosition.x", AnimationClip::Property::AnchoredX},
    {"anchoredPosition.y", AnimationClip::Property::AnchoredY},
    {"sizeDelta.x", AnimationClip::Property::SizeX},
    {"sizeDelta.y", AnimationClip::Property::SizeY},
    {"active", AnimationClip::Property::Active},
    {"enabled", AnimationClip::Property::Enabled},
    {"sprite", AnimationClip::Property::Sprite},
};

}  // namespace

// Exact, case-sensitive match; "color" without a channel finds nothing.
std::optional<AnimationClip::Property> AnimationClip::PropertyNamed(std::string_view name) {
    for (const auto& [text, property] : kProperties)
        if (text == name) return property;
    return std::nullopt;
}

void AnimationClip::Describe(ClassBuilder<AnimationClip>& c) {
    c.Field("length", &AnimationClip::length)
        .Field("wrapMode", &AnimationClip::wrapMode)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
}

void AnimationClip::OnAfterDeserialize() {
    Prepare();
}

void AnimationClip::Prepare() {
    // Stable, so events sharing a time keep their authored order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    for (Curve& c : curves) {
        std::optional<Property> kind = PropertyNamed(c.property);
        // A bad name costs only its own curve: it stays in the list as Unknown and the rest are
        // still prepared.
        if (!kind) Log::Error("clip curve animates an unknown property '" + c.property + "'", this);
        c.kind = kind.value_or(Property::Unknown);
        std::stable_sort(c.sprites.begin(), c.sprites.end(),
                         [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
        // Built after the sort and with nullptr for empty keys, so one index from StepAt fits both
        // lists. Clearing first lets Prepare run again.
        c.loadedSprites.clear();
        for (const SpriteKey& key : c.sprites)
            c.loadedSprites.push_back(key.sprite ? RenderAssets::SpriteFrom(*key.sprite) : nullptr);
    }
}

int AnimationClip::Event::Deliver(Object& object) const {
    return Operations::CallOnObject(object, operation,
                                    argument.empty() ? OperationArgument{} : OperationArgument::Text(argument));
}

// Index of the last key at or before the time, or -1 before the first key or without keys. With
// keys at 0, 0.5 and 1, time 0.5 gives 1 and 0.49 gives 0.
int AnimationClip::Curve::StepAt(float time) const {
    if (kind == Property::Sprite) {
        auto next = std::upper_bound(sprites.begin(), sprites.end(), time,
                                     [](float t, const SpriteKey& k) { return t < k.time; });
        return static_cast<int>(next - sprites.begin()) - 1;
    }
    // Prepare does not sort these keys; the search needs them already in time order.
    const auto& keys = curve.Keys();
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationCurve::Key& k) { return t < k.time; });
    return static_cast<int>(next - keys.begin()) - 1;
}

float AnimationClip::WrapTime(float time, WrapMode mode, float overLength) const {
    // Also keeps the divisions below from dividing by zero.
    if (overLength <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop:
            // Floor brings negative times into range too: with length 2, 5 becomes 1 and -0.5
            // becomes 1.5.
            return time - std::floor(time / overLength) * overLength;
        case WrapMode::PingPong: {
            // One period is there and back: with length 2, time 3 folds to 1.
            float t = time - std::floor(time / (2.0f * overLength)) * 2.0f * overLength;
            return t <= overLength ? t : 2.0f * overLength - t;
        }
        // Both modes hold the end time, so the result alone cannot tell them apart.
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0f, overLength);
}

}  // namespace engine
