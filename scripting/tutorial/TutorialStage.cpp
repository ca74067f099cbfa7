/*
 * Carries the life cycle that tutorial stages share: a controller calls StageBegin, the kind's
 * Begin does the work, and Complete or a delayed routine hands control back through the owner's
 * TryContinue, which in a linear branch leads to StageEnd. The owner link also supplies the root
 * and the target lists. Frame updates come from Tutorials::OnUpdate and last only while the
 * subscription token is set.
 */
#include "scripting/tutorial/TutorialStage.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "scripting/tutorial/TutorialStageView.h"
#include "scripting/tutorial/Tutorials.h"

REGISTER_CLASS(TutorialStage, engine::Behaviour)

void TutorialStage::Describe(engine::ClassBuilder<TutorialStage>& c) {
    c.Field("customName", &TutorialStage::customName).Field("View", &TutorialStage::View);
    c.Constant("Name", "").Constant("Description", "");
}

// A copy starts as a stage nobody has run: its owner links it when enabled.
TutorialStage::TutorialStage(const TutorialStage& other)
    : engine::Behaviour(other), customName(other.customName), View(other.View) {}

// Passes the question up one owner at a time until a controller answers for itself; a missing
// owner on the way gives none.
ITutorialStageController* TutorialStage::Root() {
    ITutorialStageController* owner = GetOwner();
    return owner ? owner->Root() : nullptr;
}

TutorialStage::EntityList* TutorialStage::Targets() {
    ITutorialStageController* owner = GetOwner();
    return owner ? owner->Targets() : nullptr;
}

TutorialStage::ObjectList* TutorialStage::UITargets() {
    ITutorialStageController* owner = GetOwner();
    return owner ? owner->UITargets() : nullptr;
}

void TutorialStage::ResetComplete() {
    isComplete_ = false;
}

std::string TutorialStage::KindName() const {
    const engine::ClassInfo* kind = engine::ClassRegistry::Global().ClassOfObject(*this);
    if (!kind) return {};
    return Extensions::GetStaticFieldValue<std::string>(kind, "Name").value_or(std::string());
}

// "Branch/Linear" gives "Linear"; a path without a slash is returned whole.
std::string TutorialStage::Autoname() {
    std::string kind = KindName();
    size_t slash = kind.rfind('/');
    return slash == std::string::npos ? kind : kind.substr(slash + 1);
}

std::string TutorialStage::name() {
    return customName.empty() ? Autoname() : customName;
}

void TutorialStage::StageBegin() {
    isComplete_ = false;
    isPlaying_ = true;
    // Raised before Begin, because Begin may complete the stage and start the next one before it
    // returns; listeners thus hear of the stages in the order they begin.
    Extensions::Execute(OnStageBegin, this);
    Begin();
}

// Marks completion before calling End, so a Complete made from End returns at once and cannot move
// the owner on a second time.
void TutorialStage::StageEnd() {
    isComplete_ = true;
    isPlaying_ = false;
    DisableUpdate();
    End();
}

void TutorialStage::Complete() {
    if (isComplete_) return;
    // Set before the owner is told, because a parallel branch counts its finished children by this
    // flag inside TryContinue.
    isComplete_ = true;
    ITutorialStageController* owner = GetOwner();
    if (!owner) {
        engine::Log::Error("Owner is not assigned: " + name(), this);
        owner = RecoverOwner();
        if (!owner) {
            engine::Log::Error("Owner not found in components!", this);
            return;
        }
        SetOwner(owner);
    }
    // When another stage is current only the flag remains, and a linear branch passes over this
    // stage on reaching it.
    TutorialStage* current = owner->currentStage();
    if (current == this || current == nullptr) owner->TryContinue();
}

ITutorialStageController* TutorialStage::RecoverOwner() {
    for (engine::Behaviour* component : Owner().Components()) {
        auto* controller = dynamic_cast<ITutorialStageController*>(component);
        if (!controller) continue;
        std::vector<TutorialStage*> stages = controller->GetStages();
        if (std::find(stages.begin(), stages.end(), this) != stages.end()) return controller;
    }
    return nullptr;
}

void TutorialStage::CompleteDelayed(float seconds) {
    if (isComplete_) return;
    Player* player = Player::Current();
    if (!player || !player->IsActiveAndEnabled()) return;
    player->StartRoutine(DelayedCompletion(engine::Ref<TutorialStage>(this), seconds));
}

engine::Routine TutorialStage::DelayedCompletion(engine::Ref<TutorialStage> stage, float seconds) {
    // With the flag up, a Complete made during the wait returns at once instead of moving the
    // owner on early.
    stage->isComplete_ = true;
    if (seconds < 0.0f) {
        co_await engine::Wait::NextFrame();
    } else {
        co_await engine::Wait::Seconds(seconds);
    }
    // The stage, or the controller that ran it, may have gone meanwhile (a branch's End, a quest leaving).
    if (!stage) co_return;
    if (ITutorialStageController* owner = stage->GetOwner()) owner->TryContinue();
}

void TutorialStage::EnableUpdate() {
    if (update_.IsSet()) return;
    engine::Ref<TutorialStage> self(this);
    update_ = Tutorials::OnUpdate.Subscribe([self] {
        // A stage that ended (or went) during this frame's raising is still in the list being walked.
        if (TutorialStage* stage = self.Get(); stage && stage->update_.IsSet()) stage->StageUpdate();
    });
}

void TutorialStage::DisableUpdate() {
    if (!update_.IsSet()) return;
    Tutorials::OnUpdate.Unsubscribe(update_);
    // The empty token also tells a handler still being walked not to run StageUpdate any more.
    update_ = {};
}

void TutorialStage::Destroy() {
    engine::DestroyNow(this);
}

void TutorialStage::OnDestroy() {
    DisableUpdate();
    OnStageDestroy();
}
