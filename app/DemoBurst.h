#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// The animation demo's bursts: at each click an effect from the pool plays where the pointer is and goes back to
// the pool after `lifetime` seconds; every `interval` seconds one plays at the object besides.
class DemoBurst : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<DemoBurst>& c);

protected:
    void Update() override;

private:
    void Burst(engine::Vector3 at);

    std::string pool_ = "particles";
    engine::Ref<engine::Object> effect_;
    float lifetime_ = 1.0f;
    float interval_ = 1.5f;
    float wait_ = 0.0f;
};
