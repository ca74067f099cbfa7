/*
 * Alternates two clips by cross-fading on each finish call, keeping nothing but a tally.
 */
#include "app/DemoPanel.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DemoPanel, engine::Behaviour)

void DemoPanel::Describe(engine::ClassBuilder<DemoPanel>& c) {
    c.Operation("AnimatorFinish", &DemoPanel::AnimatorFinish);
}

void DemoPanel::Start() {
    if (auto* player = GetComponent<engine::ClipPlayer>()) player->Play("panel_show");
}

// Any side other than "Show" leads to panel_show, and the tally rises even without a clip player.
void DemoPanel::AnimatorFinish(const std::string& side) {
    ++finished_;
    if (auto* player = GetComponent<engine::ClipPlayer>())
        player->CrossFade(side == "Show" ? "panel_hide" : "panel_show", 0.1f);
}
