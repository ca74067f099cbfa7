#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {
class Text;
}

// A number that counts up to its new value. Its count routine lives as long as the object and picks up new values
// as they come, so a value set while it counts joins the count under way.
class CounterTextAnimated : public engine::Behaviour {
public:
    using Finished = std::function<void(engine::Text*)>;
    static constexpr float UPDATE_DELTA_TIME = 0.015f;

    engine::Ref<engine::Text> text;
    double prevValue = 0.0;
    double newValue = 0.0;

    void SetWithoutAnimation(double value);
    void Set(double value, Finished callback);
    // A count under way takes the values and keeps its own callback.
    void Set(double previous, double value, Finished callback);
    bool IsCounting() const { return routine_.IsRunning(); }

    static void Describe(engine::ClassBuilder<CounterTextAnimated>&) {}

protected:
    void Awake() override;

private:
    engine::Routine Count(Finished callback);
    void Show(double value);

    engine::RoutineHandle routine_;
};
