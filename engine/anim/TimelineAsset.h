#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// A cutscene as content: a duration and tracks, each bound by a director to a scene object or component and
// driven over the spans of its clips. An activation track keeps its object active while a clip covers the time;
// an animation track plays each clip's animation on its object over the clip's span. A data file of class
// TimelineAsset.
class TimelineAsset : public DataObject {
public:
    enum class TrackKind { Activation, Animation };

    struct Clip {
        float start = 0.0f;
        float duration = 1.0f;
        Ref<AnimationClip> animation;  // animation tracks
        static void Describe(ClassBuilder<Clip>& c) {
            c.Field("start", &Clip::start).Field("duration", &Clip::duration).Field("animation", &Clip::animation);
        }
        bool Covers(float time) const { return time >= start && time < start + duration; }
    };

    // A track is the source object of its output: directors bind a scene object or component to it.
    struct Track {
        std::string name;
        TrackKind kind = TrackKind::Activation;
        // The class a binding must be: "Object" for a scene object, else a component class. Activation tracks bind
        // objects; animation tracks an Animator or a ClipPlayer, or the object that has one.
        std::string bindingClass;
        std::vector<Clip> clips;
        static void Describe(ClassBuilder<Track>& c) {
            c.Field("name", &Track::name)
                .Field("kind", &Track::kind)
                .Field("bindingClass", &Track::bindingClass)
                .Field("clips", &Track::clips);
        }
    };

    float duration = 1.0f;
    std::vector<Track> tracks;

    const Track* TrackNamed(std::string_view name) const;

    static void Describe(ClassBuilder<TimelineAsset>& c);
    void OnAfterDeserialize();
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<TimelineAsset::TrackKind>, std::string_view name) {
    if (name == "Activation") return 0;
    if (name == "Animation") return 1;
    return std::nullopt;
}

}  // namespace engine
