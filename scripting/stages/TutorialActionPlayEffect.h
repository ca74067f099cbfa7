#pragma once

#include <optional>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

// Plays a pooled particle effect at the first target, or at an authored point, and completes.
class TutorialActionPlayEffect : public TutorialAction {
public:
    // How long a played effect stays out of its pool.
    static constexpr float kStay = 4.0f;

    std::string EffectName = "Puff";
    std::string PoolName = "particles";
    bool atTarget = true;
    engine::Vector3 position;

    static void Describe(engine::ClassBuilder<TutorialActionPlayEffect>& c);
    std::string Autoname() override;

protected:
    void Begin() override;

private:
    // None when the effect is to be played at the targets and there are none.
    std::optional<engine::Vector3> Point();
    void Play(engine::Vector3 point);
};
