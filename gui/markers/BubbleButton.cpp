#include "gui/markers/BubbleButton.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassRegistry.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"
#include "world/MapObject.h"

REGISTER_CLASS(BubbleButton, Bubble)

void BubbleButton::Describe(engine::ClassBuilder<BubbleButton>& c) {
    c.Field("onClick", &BubbleButton::onClick).Field("soundReaction", &BubbleButton::soundReaction);
    c.Annotate(SoundAttribute{"soundReaction"});
    c.Operation("OnTap", &BubbleButton::OnTap);
}

void BubbleButton::OnPointerClick(engine::PointerEventData& /*data*/) {
    OnTap();
}

void BubbleButton::OnTap() {
    // The sound is this bubble's, even when the tap ends up destroying it.
    const std::string sound = soundReaction;
    if (HasClick()) {
        onClick.Invoke();
    } else if (MapObject* map = Owner().GetComponentInParent<MapObject>(true)) {
        // Tapping the bubble is tapping its object: every clickable part there takes it.
        std::vector<engine::Ref<engine::Behaviour>> targets;
        for (engine::Behaviour* part : map->Owner().Components()) {
            if (dynamic_cast<IClickable*>(part)) targets.emplace_back(part);
        }
        for (const engine::Ref<engine::Behaviour>& target : targets) {
            engine::Behaviour* part = target.Get();
            if (part && part->IsActiveAndEnabled()) dynamic_cast<IClickable*>(part)->OnTap();
        }
    }
    if (!sound.empty()) SoundManager::Play(sound);
}
