#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"

class Tutorial;

// The tutorial demo's driver: once the own town stands on screen it hands the scene tutorial of its key the
// first building of each listed definition and the interface object at `Button` as its targets, stops the town's
// own running tutorials, begins it, and moves it on every `StepSeconds` when the player does not, until it
// reaches a pause. Each stage's name goes to the log as it begins.
class DemoTutorialPointers : public engine::Behaviour {
public:
    std::string SavegameKey;
    std::vector<std::string> Buildings;
    std::string Button;
    float StepSeconds = 4.0f;

    static void Describe(engine::ClassBuilder<DemoTutorialPointers>& c);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Drive();
    bool TownShown() const;
    Tutorial* FindTutorial() const;
    void HandTargets(Tutorial& tutorial);

    Callback<void(class TutorialBase*, int32_t)>::Token moved_;
};
