#include "app/DemoPanel.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DemoPanel, engine::Behaviour)

void DemoPanel::Describe(engine::ClassBuilder<DemoPanel>&) {}

void DemoPanel::Start() {
    if (auto* player = GetComponent<engine::ClipPlayer>()) player->Play("panel_show");
}

void DemoPanel::OnClipEvent(std::string_view operation, std::string_view argument) {
    if (operation != "AnimatorFinish") return;
    ++finished_;
    if (auto* player = GetComponent<engine::ClipPlayer>())
        player->CrossFade(argument == "Show" ? "panel_hide" : "panel_show", 0.1f);
}
