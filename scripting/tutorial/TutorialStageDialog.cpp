/*
 * Shows one tutorial line and decides when its stage is over. Begin resolves the speaker and the
 * text, then goes to SpeakOverHead for a bubble or to SpeakInWindow for the tutorial window. A
 * waiting stage hands over its NextOf continuation and completes when that runs; the others
 * complete as the last act of Begin. Since Complete can run End synchronously, the camera
 * permission is registered before it.
 */
#include "scripting/tutorial/TutorialStageDialog.h"

#include <memory>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "gui/GUIManager.h"
#include "gui/markers/BubbleDialog.h"
#include "gui/markers/BubbleNode.h"
#include "world/GameCamera.h"

REGISTER_CLASS(TutorialStageDialog, TutorialAction)

void TutorialStageDialog::Describe(engine::ClassBuilder<TutorialStageDialog>& c) {
    c.Field("Text", &TutorialStageDialog::Text)
        .Field("data", &TutorialStageDialog::data)
        .Field("HideNextButton", &TutorialStageDialog::HideNextButton)
        .Field("Position", &TutorialStageDialog::Position)
        .Field("DoNotWait", &TutorialStageDialog::DoNotWait)
        .Field("CloseOnAnyClick", &TutorialStageDialog::CloseOnAnyClick)
        .Field("SpeakerObject", &TutorialStageDialog::SpeakerObject);
    c.Constant("Name", "Windows/Dialog");
}

std::string TutorialStageDialog::Autoname() {
    if (_StringLocale::IsAssigned(Text)) return "Dialog: " + *Text.tag;
    return TutorialAction::Autoname();
}

std::function<void()> TutorialStageDialog::NextOf(TutorialStageDialog* stage) {
    if (!stage) return nullptr;
    engine::Ref<TutorialStageDialog> held(stage);
    const uint32_t run = stage->run_;
    // If the line of run 1 is still on screen while the stage plays run 2, the captured 1 differs
    // from run_ and the press does nothing; without the number it would end run 2.
    return [held, run] {
        TutorialStageDialog* alive = held.Get();
        if (alive && alive->IsPlaying() && alive->run_ == run) alive->OnNext();
    };
}

void TutorialStageDialog::Begin() {
    ++run_;
    EntityList* targets = Targets();
    EntityBase* first = targets && !targets->empty() ? targets->front().Get() : nullptr;
    EntityBase* speaker = BubbleDialog::GetTarget(first, SpeakerObject.Get());
    const std::string line = Text.InsertData(data).value_or(std::string());

    if (Position == TutorialPosition::OverHead) {
        UITutorialInterface::Hide(true);
        if (!GUIManager::AnyWindowsOpened(true, true, true)) {
            SpeakOverHead(speaker, line);
            return;
        }
        // A bubble would sit under the open window: this stage speaks from the window from now on.
        Position = TutorialPosition::TopLeft;
    }
    SpeakInWindow(speaker, line);
}

void TutorialStageDialog::SpeakOverHead(EntityBase* speaker, const std::string& line) {
    engine::Ref<TutorialStageDialog> self(this);
    std::function<void()> next = DoNotWait ? nullptr : NextOf(this);
    BubbleDialog* bubble = nullptr;
    if (speaker) {
        bubble = BubbleDialog::Show(speaker, Root(), line, CloseOnAnyClick, !HideNextButton, std::move(next));
    } else {
        // Without a speaking entity the first UI target serves, by its own BubbleNode or else one
        // among its children.
        ObjectList* ui = UITargets();
        engine::Object* target = ui && !ui->empty() ? ui->front().Get() : nullptr;
        BubbleNode* node = target ? target->GetComponent<BubbleNode>() : nullptr;
        if (target && !node) node = target->GetComponentInChildren<BubbleNode>(true);
        if (node) bubble = BubbleDialog::Show(&node->Owner(), Root(), line, CloseOnAnyClick, !HideNextButton, next);
    }
    if (!self) return;
    // Nothing to speak over (or no bubble template): waiting would stall the tutorial.
    if (!bubble) {
        Complete();
        return;
    }
    GameCamera::Allow(this, GameCamera::Restrictions::None, nullptr,
                      std::make_shared<ObjectList>(ObjectList{engine::Ref<engine::Object>(&bubble->Owner())}));
    // Completing before Allow would leave the permission behind, as End's Disallow would already
    // have run. With HideNextButton alone a continuation was handed over too, but it does nothing
    // once the stage stops playing.
    if (DoNotWait || HideNextButton) Complete();
}

void TutorialStageDialog::SpeakInWindow(EntityBase* speaker, const std::string& line) {
    engine::Ref<TutorialStageDialog> self(this);
    // A null root would hide the bubbles of every tutorial, so without a root none are hidden.
    if (ITutorialStageController* root = Root()) BubbleDialog::Hide(root);
    engine::Trackable* who = speaker ? static_cast<engine::Trackable*>(speaker) : SpeakerObject.Get();
    if (HideNextButton) {
        UITutorialInterface::Show(line, nullptr, Position, false, who, false);
        if (self) Complete();
        return;
    }
    // DoNotWait acts twice here: it withholds the continuation, which hides the button, and as
    // forceButton it then makes a map tap close the line.
    UITutorialInterface::Show(line, DoNotWait ? nullptr : NextOf(this), Position, DoNotWait, who, CloseOnAnyClick);
    // Show runs the replaced line's continuation, which can complete another stage and lead to the
    // end of this one, so no member is read before this check.
    if (!self) return;
    if (DoNotWait) {
        Complete();
        return;
    }
    ObjectList allowed;
    if (UITutorialInterface* window = UITutorialInterface::instance.Get()) allowed.emplace_back(&window->Owner());
    GameCamera::Allow(this, GameCamera::Restrictions::None, nullptr, std::make_shared<ObjectList>(std::move(allowed)));
}

void TutorialStageDialog::End() {
    GameCamera::Disallow(this);
}
