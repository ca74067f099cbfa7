#pragma once

#include <cstdint>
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

// An animation state machine as content: typed parameters with defaults, and layers of states joined by
// transitions that fire on parameter conditions and exit times. A data file of class AnimatorController, shared
// by every Animator that plays it and never changed by them.
class AnimatorController : public DataObject {
public:
    // The numbers are the ones code compares parameter types with.
    enum class ParameterType { Float = 1, Integer = 3, Bool = 4, Trigger = 9 };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
        int32_t hash = 0;  // worked out at load
        static void Describe(ClassBuilder<Parameter>& c) {
            c.Field("name", &Parameter::name)
                .Field("type", &Parameter::type)
                .Field("defaultFloat", &Parameter::defaultFloat)
                .Field("defaultInt", &Parameter::defaultInt)
                .Field("defaultBool", &Parameter::defaultBool);
        }
    };

    // If and IfNot test a boolean or a trigger; the others compare an integer or a float with the threshold.
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
        int parameterIndex = -1;  // worked out at load
        static void Describe(ClassBuilder<Condition>& c) {
            c.Field("parameter", &Condition::parameter)
                .Field("mode", &Condition::mode)
                .Field("threshold", &Condition::threshold);
        }
    };

    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalised time of the source state
        float duration = 0.0f;  // of the blend, in the source state's lengths unless fixedDuration
        bool fixedDuration = false;
        int fromState = -1;  // worked out at load; -1 for any state
        int toState = -1;
        static void Describe(ClassBuilder<Transition>& c) {
            c.Field("from", &Transition::from)
                .Field("to", &Transition::to)
                .Field("conditions", &Transition::conditions)
                .Field("hasExitTime", &Transition::hasExitTime)
                .Field("exitTime", &Transition::exitTime)
                .Field("duration", &Transition::duration)
                .Field("fixedDuration", &Transition::fixedDuration);
        }
    };

    struct State {
        std::string name;
        std::string tag;
        Ref<AnimationClip> clip;  // none: a bare length that poses nothing
        float length = 1.0f;      // without a clip
        bool loop = false;        // without a clip; a clip loops by its wrap mode
        float speed = 1.0f;
        std::string speedParameter;  // a float parameter the speed is multiplied by, empty for none
        int32_t nameHash = 0;        // worked out at load
        int32_t tagHash = 0;
        int speedParameterIndex = -1;
        static void Describe(ClassBuilder<State>& c) {
            c.Field("name", &State::name)
                .Field("tag", &State::tag)
                .Field("clip", &State::clip)
                .Field("length", &State::length)
                .Field("loop", &State::loop)
                .Field("speed", &State::speed)
                .Field("speedParameter", &State::speedParameter);
        }
        float Length() const { return clip ? clip->length : length; }
        bool Loops() const {
            if (!clip) return loop;
            return clip->wrapMode == AnimationClip::WrapMode::Loop ||
                   clip->wrapMode == AnimationClip::WrapMode::PingPong;
        }
    };

    struct Layer {
        std::string name;
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int defaultIndex = 0;  // worked out at load
        static void Describe(ClassBuilder<Layer>& c) {
            c.Field("name", &Layer::name)
                .Field("defaultState", &Layer::defaultState)
                .Field("states", &Layer::states)
                .Field("transitions", &Layer::transitions);
        }
        int StateIndex(int32_t hash) const;
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int ParameterIndex(int32_t hash) const;

    static void Describe(ClassBuilder<AnimatorController>& c);
    void OnAfterDeserialize();
    // Works out the names again after code built or changed the controller; unknown names are error lines.
    void Prepare();
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<AnimatorController::ParameterType>,
                                           std::string_view name) {
    if (name == "Float") return 1;
    if (name == "Integer" || name == "Int") return 3;
    if (name == "Bool") return 4;
    if (name == "Trigger") return 9;
    return std::nullopt;
}

inline std::optional<int64_t> ReadEnumName(std::type_identity<AnimatorController::ConditionMode>,
                                           std::string_view name) {
    constexpr std::string_view names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<int64_t>(i);
    return std::nullopt;
}

}  // namespace engine
