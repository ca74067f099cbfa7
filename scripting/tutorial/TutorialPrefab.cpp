/*
 * Runs a list of child stages in order as a single stage of its owner. Begin copies the list and
 * begins the first stage; TryContinue ends the current stage, steps the index and begins the next
 * incomplete one, or completes the branch past the end. End closes whatever is still current and
 * puts the copied list back. The calls can nest, since a stage may complete inside its own Begin.
 */
#include "scripting/tutorial/TutorialPrefab.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "scripting/quests/QuestActions.h"
#include "scripting/quests/QuestData.h"
#include "scripting/tutorial/StageList.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/TutorialBase.h"
#include "scripting/tutorial/TutorialStageDialog.h"
#include "scripting/tutorial/TutorialStageDialogClose.h"
#include "world/GameCamera.h"

REGISTER_CLASS(TutorialPrefab, TutorialAction)

void TutorialPrefab::Describe(engine::ClassBuilder<TutorialPrefab>& c) {
    DescribeBranch(c);
    c.Constant("Name", "Branch/Linear");
}

TutorialPrefab::TutorialPrefab(const TutorialPrefab& other) : TutorialBranch<TutorialStage>(other) {}

void TutorialPrefab::Begin() {
    // Copied before the start event and OnBegin, so stages added by either count as additions of
    // this run and are destroyed in End.
    sourceStages = Stages;
    Extensions::Execute(onStartEvent_, this);
    OnBegin();
    if (Stages.empty() && ContinueOnEmpty()) {
        TryContinue();
        return;
    }
    // Index and pause are set before the stage begins, because a stage completing at once
    // re-enters TryContinue, which reads both.
    stageIndex = 0;
    paused = false;
    if (TutorialStage* first = currentStage()) first->StageBegin();
}

// The current stage is ended whether or not it reported completion; stages already complete are passed over
// without being begun or ended.
void TutorialPrefab::TryContinue() {
    // Once a stage has been passed over, the index stands on one that has not begun, so the next
    // round must not end it.
    bool passingOver = false;
    while (true) {
        if (!paused) {
            TutorialStage* current = passingOver ? nullptr : currentStage();
            if (current) {
                current->StageEnd();
                OnStageChanged(current);
                ++stageIndex;
            }
            // After the last of three stages the index is 3. If OnStageChangedLast appends a
            // fourth, index 3 is valid again and that stage begins below; otherwise the branch
            // completes.
            if (stageIndex == static_cast<int32_t>(Stages.size())) {
                StateRes answer = OnStageChangedLast();
                while (answer == StateRes::Repeat)
                    answer = OnStageChangedLast();
                if (answer == StateRes::Stop) {
                    // The next TryContinue ends nothing and does not ask again: it begins a stage
                    // added meanwhile at this index, or completes.
                    paused = true;
                    return;
                }
            }
        }
        paused = false;
        if (stageIndex < 0 || stageIndex >= static_cast<int32_t>(Stages.size())) {
            stageIndex = -1;
            Complete();
            return;
        }
        TutorialStage* next = currentStage();
        if (next && !next->IsComplete()) {
            next->StageBegin();
            return;
        }
        ++stageIndex;
        passingOver = true;
    }
}

void TutorialPrefab::StateChange(TutorialStage* stage) {
    if (TutorialStage* current = currentStage()) {
        current->StageEnd();
        OnStageChanged(current);
    }
    // A stage not in this list gives -1, so the jump completes the branch.
    stageIndex = IndexOf(stage);
    StageList::ResetAfter(Stages, stageIndex);
    if (TutorialStage* target = currentStage()) {
        target->StageBegin();
    } else {
        stageIndex = -1;
        Complete();
    }
}

void TutorialPrefab::End() {
    if (TutorialStage* current = currentStage()) current->StageEnd();
    GameCamera::Disallow(this);
    GameCamera::Unblock(this);
    OnEnd();
    Extensions::Execute(onStopEvent_, this);
    stageIndex = -1;
    // Set only between Begin and End; a parallel branch also ends children that never began, and
    // those have nothing to restore.
    if (!sourceStages) return;
    // The stages added during the run go, from the last to the first; the authored list comes back.
    for (size_t i = Stages.size(); i-- > 0;) {
        engine::Ref<TutorialStage> stage = Stages[i];
        bool authored = std::find(sourceStages->begin(), sourceStages->end(), stage) != sourceStages->end();
        if (stage && !authored) stage->Destroy();
    }
    Stages = std::move(*sourceStages);
    sourceStages.reset();
}

int32_t TutorialPrefab::GetCost() {
    // While playing, the authored list decides, so a branch authored empty and filled in OnBegin
    // still costs 2.
    bool held = IsPlaying() ? sourceStages && !sourceStages->empty() : !Stages.empty();
    return held ? TutorialBranch<TutorialStage>::GetCost() : 2;
}

TutorialActionPause* TutorialPrefab::AddPause() {
    return AddStage<TutorialActionPause>();
}

TutorialStage* TutorialPrefab::AddDialog(const StringLocale& text, bool hideNextButton,
                                        UITutorialInterface::TutorialPosition position, bool doNotWait,
                                        engine::Object* speakerObject) {
    if (!_StringLocale::IsAssigned(text)) {
        auto* close = AddStage<TutorialStageDialogClose>();
        if (close) close->Weak = true;
        return close;
    }
    auto* dialog = AddStage<TutorialStageDialog>();
    if (!dialog) return nullptr;
    dialog->Text = text;
    dialog->HideNextButton = hideNextButton;
    dialog->Position = position;
    dialog->DoNotWait = doNotWait;
    dialog->SpeakerObject = speakerObject;
    return dialog;
}

std::string TutorialPrefab::instanceName() {
    if (auto* step = dynamic_cast<QuestActions*>(Root())) {
        const QuestData* quest = step->OwnerQuest.Get();
        // Quest 12 at position 3 gives "12_3_" followed by Autoname(); a missing quest gives -1 as
        // its number.
        return std::to_string(quest ? quest->id : -1) + "_" + std::to_string(step->Position()) + "_" + Autoname();
    }
    if (auto* root = dynamic_cast<TutorialBase*>(Root())) return root->Name().substr(0, 4) + "_" + Autoname();
    return name();
}
