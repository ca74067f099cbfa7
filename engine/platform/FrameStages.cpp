/*
 * Connects input, 2D physics, sound and drawing to the runtime's frame hooks. The hooks keep plain
 * pointers to the runtime, drawer and list, so these must stay alive as long as the hooks can run.
 */
#include "engine/platform/FrameStages.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/CanvasDrawer.h"

namespace engine {

void FrameStages::Install(Runtime& runtime, SceneDrawer* drawer, DrawList* list,
                          std::function<void(DrawList&)> present) {
    runtime.SetInputHook([] { Input::BeginFrame(); });
    if (drawer) CanvasDrawer::Install(*drawer);
    Runtime* r = &runtime;
    runtime.SetFixedStepHook([r] { Physics2D::RunFixedSteps(r->Time().Delta()); });
    runtime.SetDrawHook([r, drawer, list, present = std::move(present)] {
        AudioSystem::Main().Update(r->Time().UnscaledDelta());
        // Checked after the sound update, so sounds advance even with nothing to draw.
        if (!drawer || !list) return;
        drawer->Draw(*r, *list);
        if (present) present(*list);
    });
}

}  // namespace engine
