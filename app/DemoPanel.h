#pragma once

#include <string_view>

#include "engine/anim/ClipEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// The animation demo's panel: its clip player shows it, and the end event of each clip starts the other, so it
// comes and goes for as long as the demo runs.
class DemoPanel : public engine::Behaviour, public engine::ClipEventReceiver {
public:
    int Finished() const { return finished_; }
    void OnClipEvent(std::string_view operation, std::string_view argument) override;

    static void Describe(engine::ClassBuilder<DemoPanel>& c);

protected:
    void Start() override;

private:
    int finished_ = 0;
};
