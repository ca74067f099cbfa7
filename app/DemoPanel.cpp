#include "app/DemoPanel.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DemoPanel, engine::Behaviour)

namespace {
// The panel's two clips, as content/scenes/anim.json names them.
constexpr const char* kShow = "panel_show";
constexpr const char* kHide = "panel_hide";
}  // namespace

void DemoPanel::Describe(engine::ClassBuilder<DemoPanel>& c) {
    c.Operation("AnimatorFinish", &DemoPanel::AnimatorFinish);
}

void DemoPanel::Start() {
    if (auto* player = GetComponent<engine::ClipPlayer>()) player->Play(kShow);
}

void DemoPanel::AnimatorFinish(const std::string& side) {
    ++finished_;
    if (auto* player = GetComponent<engine::ClipPlayer>()) player->CrossFade(side == "Show" ? kHide : kShow, 0.1f);
}
