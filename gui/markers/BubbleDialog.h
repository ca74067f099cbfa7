#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Callback.h"
#include "gui/markers/Bubble.h"
#include "scripting/tutorial/ITutorialStageController.h"

class EntityBase;

namespace engine {
class Transform;
}

// The tutorial's speech bubble over an entity: it speaks a line, slides sideways as its entity crosses the screen,
// and hands control back to its stage (onNext) exactly once as it closes, is given a new line or is destroyed.
class BubbleDialog : public Bubble, public engine::IPointerClickHandler {
public:
    // Within this of its target position the bubble stays put.
    static constexpr float kFollowDeadZone = 0.3f;
    static constexpr float kFollowSpeed = 10.0f;
    static constexpr float kHideDelay = 0.01f;

    using Action = std::function<void()>;

    engine::Ref<engine::Text> Text;
    // Plays "Show" and "Hide"; the end of "Hide" calls AnimatorFinish.
    engine::Ref<engine::ClipPlayer> Anims;
    engine::Ref<engine::Button> NextButton;
    // Enabled with the next button, so the bubble takes pointer input only then.
    engine::Ref<engine::GraphicRaycaster> Raycaster;
    // Carried; nothing reads it.
    engine::Ref<engine::Object> CameraTarget;
    // The part that slides sideways.
    engine::Ref<engine::RectTransform> MoveableBubble;
    Action onNext;
    bool isClosing = false;
    // Sideways, -0.5 to 0.5.
    float currentPos = 0.0f;

    // Every dialog that exists, in order of creation.
    static const std::vector<engine::Ref<BubbleDialog>>& Opened() { return opened_; }

    ITutorialStageController* OwnerTutorial() const { return ownerTutorial_.Get(); }

    // None for a missing entity or node. The entity's view is made when it has none.
    static BubbleDialog* Show(EntityBase* entity, ITutorialStageController* owner, const std::string& text,
                              bool closeOnAnyClick, bool showButton, Action next);
    static BubbleDialog* Show(engine::Object* node, ITutorialStageController* owner, const std::string& text,
                              bool closeOnAnyClick, bool showButton, Action next);
    // The entity that speaks: the given one, unless a speaker template names another of the shown town.
    static EntityBase* GetTarget(EntityBase* entity, const engine::Object* speakerTemplate);
    // Closes, newest first, the dialogs of that owner, or every dialog for none.
    static void Hide(ITutorialStageController* owner);

    void Init(ITutorialStageController* owner, const std::string& text, bool closeOnAnyClick, bool showButton,
              Action next);
    void Close();
    void Close(ITutorialStageController* controller);
    void CloseOnAnyClick(engine::Transform* target, bool clicksEnabled);
    // A click that ends a drag is no click.
    void OnPointerClick(engine::PointerEventData& data) override;
    void AnimatorFinish();
    // -1 at the screen's left edge, 0 in the middle, +1 at the right edge.
    float GetDesiredPos() const;
    void SetPosition(float p);

    static void Describe(engine::ClassBuilder<BubbleDialog>& c);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DropOwner();
    void DropAnyClick();

    static inline std::vector<engine::Ref<BubbleDialog>> opened_;
    engine::Ref<ITutorialStageController> ownerTutorial_;
    ITutorialStageController::StopEvent::Token ownerStop_;
    Callback<void(engine::Transform*, bool)>::Token anyClick_;
    bool anyClickOn_ = false;
};
