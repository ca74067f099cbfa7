#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// The animation demo's panel: its clip player shows it, and the end event of each clip (the named operation
// "AnimatorFinish" with the clip's side) starts the other, so it comes and goes for as long as the demo runs.
class DemoPanel : public engine::Behaviour {
public:
    int Finished() const { return finished_; }
    void AnimatorFinish(const std::string& side);

    static void Describe(engine::ClassBuilder<DemoPanel>& c);

protected:
    void Start() override;

private:
    int finished_ = 0;
};
