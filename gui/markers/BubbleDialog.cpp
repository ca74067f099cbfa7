/*
 * Puts a line of text into a bubble at a node, reusing the node's open dialog when there is one,
 * and tracks the open dialogs in a shared list. Both Show overloads end in Init, which rebinds the
 * stop and click subscriptions, sets the text and swaps the continuation. Closing runs that
 * continuation, then plays the hide clip or hides the group directly. Destruction also runs a
 * continuation that is still held. In between, Update eases the bubble sideways towards its screen
 * position.
 */
#include "gui/markers/BubbleDialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"
#include "gui/Bubbles.h"
#include "player/Player.h"
#include "scripting/tutorial/UITutorialInterface.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"

REGISTER_CLASS(BubbleDialog, Bubble)

namespace {

// The clips of the bubble's player.
constexpr std::string_view kShowClip = "Show";
constexpr std::string_view kHideClip = "Hide";

}  // namespace

void BubbleDialog::Describe(engine::ClassBuilder<BubbleDialog>& c) {
    c.Field("Text", &BubbleDialog::Text)
        .Field("Anims", &BubbleDialog::Anims)
        .Field("NextButton", &BubbleDialog::NextButton)
        .Field("Raycaster", &BubbleDialog::Raycaster)
        .Field("CameraTarget", &BubbleDialog::CameraTarget)
        .Field("MoveableBubble", &BubbleDialog::MoveableBubble);
    // Close is overloaded, so the cast picks the version without arguments.
    c.Operation("Close", static_cast<void (BubbleDialog::*)()>(&BubbleDialog::Close))
        .Operation("AnimatorFinish", &BubbleDialog::AnimatorFinish);
}

// ---- showing ----

BubbleDialog* BubbleDialog::Show(EntityBase* entity, ITutorialStageController* owner, const std::string& text,
                                 bool closeOnAnyClick, bool showButton, Action next) {
    if (!entity) return nullptr;
    if (!entity->ViewObject.Get()) entity->ViewObjectCreate();
    return Show(entity->BubbleNode(), owner, text, closeOnAnyClick, showButton, std::move(next));
}

BubbleDialog* BubbleDialog::Show(engine::Object* node, ITutorialStageController* owner, const std::string& text,
                                 bool closeOnAnyClick, bool showButton, Action next) {
    if (!node) return nullptr;
    node->SetActive(true);
    BubbleDialog* dialog = nullptr;
    // A dialog already in the front slot of the node's "dlg" group is given the new line, so
    // successive lines share one bubble.
    if (BubbleGroup* group = Bubbles::Get(node, "dlg"); group && !group->bubbles.empty())
        dialog = dynamic_cast<BubbleDialog*>(group->bubbles.front().Get());
    if (!dialog) {
        Bubble* made = Bubbles::BPrefab(UITutorialInterface::DialogBubblePrefab.Get());
        dialog = dynamic_cast<BubbleDialog*>(made);
        if (!dialog) {
            // A template without a BubbleDialog has already produced an object, which must go or
            // it would be left behind.
            if (made) engine::DestroyNow(&made->Owner());
            return nullptr;
        }
        Bubbles::ShowCustom(node, "dlg", Bubbles::bubbleRadius, {dialog});
    }
    dialog->Init(owner, text, closeOnAnyClick, showButton, std::move(next));
    return dialog;
}

namespace {

// The definitions are read apart from the scenes, so a scene's reference to an entity template may be another
// loader's instance of the same file; each instance keeps the root name of its file.
bool BuiltFrom(const EntityBase* entity, const engine::Object* speakerTemplate) {
    const EntityData* data = entity ? entity->GetEntityData() : nullptr;
    const engine::Object* prefab = data ? data->prefab.Get() : nullptr;
    return prefab && (prefab == speakerTemplate || prefab->Name() == speakerTemplate->Name());
}

}  // namespace

// The given entity wins if it matches the template itself; otherwise the first match in the shown
// town speaks. With no player, no entities or no match, the given entity is returned, so a line
// still has a speaker.
EntityBase* BubbleDialog::GetTarget(EntityBase* entity, const engine::Object* speakerTemplate) {
    if (!speakerTemplate) return entity;
    if (BuiltFrom(entity, speakerTemplate)) return entity;
    const ::Player* shown = ::Player::Active();
    const EntitiesController* entities = shown ? shown->Entities.Get() : nullptr;
    if (!entities) return entity;
    EntityBase* speaker = entities->GetEntity(
        [speakerTemplate](EntityBase* candidate) { return BuiltFrom(candidate, speakerTemplate); });
    return speaker ? speaker : entity;
}

void BubbleDialog::Hide(ITutorialStageController* owner) {
    // Closing may destroy dialogs and so shorten the list: a copy is walked.
    const std::vector<engine::Ref<BubbleDialog>> opened = opened_;
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
        BubbleDialog* dialog = it->Get();
        // An entry whose dialog was destroyed by an earlier closing in this walk yields null and
        // is passed over.
        if (dialog && (!owner || dialog->OwnerTutorial() == owner)) dialog->Close();
    }
}

// ---- life ----

void BubbleDialog::Awake() {
    opened_.emplace_back(this);
    if (engine::ClipPlayer* anims = Anims.Get()) anims->Play(kShowClip);
}

void BubbleDialog::OnDestroy() {
    std::erase_if(opened_, [this](const engine::Ref<BubbleDialog>& entry) {
        return entry.Get() == this || entry.Get() == nullptr;
    });
    DropOwner();
    DropAnyClick();
    // The continuation runs last, when this dialog is off the list and unsubscribed, so a Hide
    // called from it no longer finds this one.
    if (Action next = std::exchange(onNext, nullptr)) next();
}

void BubbleDialog::DropOwner() {
    // An owner that is already gone needs no unsubscribing; only the token is reset.
    if (ITutorialStageController* owner = ownerTutorial_.Get()) owner->OnStopEvent().Unsubscribe(ownerStop_);
    ownerStop_ = {};
}

void BubbleDialog::DropAnyClick() {
    if (anyClickOn_) GameCamera::OnClick.Unsubscribe(anyClick_);
    anyClick_ = {};
    anyClickOn_ = false;
}

void BubbleDialog::Init(ITutorialStageController* owner, const std::string& text, bool closeOnAnyClick, bool showButton,
                        Action next) {
    DropOwner();
    ownerTutorial_ = owner;
    engine::Ref<BubbleDialog> self(this);
    if (owner) {
        // The callback holds a Ref instead of a bare pointer, so a stop that arrives after the
        // dialog is destroyed does nothing.
        ownerStop_ = owner->OnStopEvent().Subscribe([self](ITutorialStageController* stopped) {
            if (BubbleDialog* dialog = self.Get()) dialog->Close(stopped);
        });
    }
    // A dialog caught while closing is revived: the running clip is stopped before "Show" starts,
    // so the end of "Hide" does not take the new line away.
    if (isClosing) {
        isClosing = false;
        if (engine::ClipPlayer* anims = Anims.Get()) {
            anims->Stop();
            anims->Play(kShowClip);
        }
    }
    if (engine::Button* button = NextButton.Get()) button->Owner().SetActive(showButton);
    if (engine::GraphicRaycaster* raycaster = Raycaster.Get()) raycaster->SetEnabled(showButton);
    // Without this, a reused dialog would keep closing on any click even when the new line does
    // not ask for it.
    DropAnyClick();
    if (closeOnAnyClick) {
        anyClick_ = GameCamera::OnClick.Subscribe([self](engine::Transform* target, bool clicksEnabled) {
            if (BubbleDialog* dialog = self.Get()) dialog->CloseOnAnyClick(target, clicksEnabled);
        });
        anyClickOn_ = true;
    }
    isClosing = false;
    if (engine::Text* label = Text.Get()) label->SetText(text);
    // Places the bubble at once; gliding there is left to Update.
    SetPosition(GetDesiredPos());
    // The replaced line's continuation runs before the new one is kept.
    if (Action previous = std::exchange(onNext, nullptr)) previous();
    onNext = std::move(next);
}

// ---- closing ----

void BubbleDialog::Close() {
    if (isClosing) return;
    engine::Ref<BubbleDialog> self(this);
    // The continuation is emptied before it runs, so a nested Close or the destruction cannot run
    // it twice. It may destroy the dialog, hence the check through self afterwards.
    if (Action next = std::exchange(onNext, nullptr)) next();
    BubbleDialog* dialog = self.Get();
    if (!dialog) return;
    dialog->isClosing = true;
    engine::ClipPlayer* anims = dialog->Anims.Get();
    // AnimatorFinish is called at the end of "Hide", so where that clip cannot play the group is
    // hidden from here.
    if (!dialog->Owner().ActiveInHierarchy() || !anims || !anims->GetState(kHideClip)) {
        Bubbles::Hide(dialog->OwnerGroup.Get(), kHideDelay);
    } else {
        anims->Play(kHideClip);
    }
}

void BubbleDialog::Close(ITutorialStageController* controller) {
    // A null controller closes nothing, not even a dialog without an owner.
    if (controller && controller == OwnerTutorial()) Close();
}

void BubbleDialog::CloseOnAnyClick(engine::Transform* /*target*/, bool /*clicksEnabled*/) {
    Close();
}

void BubbleDialog::OnPointerClick(engine::PointerEventData& data) {
    if (!data.dragging) Close();
}

void BubbleDialog::AnimatorFinish() {
    Bubbles::Hide(OwnerGroup.Get(), kHideDelay);
}

// ---- sideways follow ----

float BubbleDialog::GetDesiredPos() const {
    const GameCamera* game = GameCamera::Instance();
    const engine::Camera* camera = game ? game->Camera() : nullptr;
    const int width = engine::Screen::Width();
    if (!camera || width <= 0) return 0.0f;
    const float x = camera->WorldToScreenPoint(GetTransform().Position()).x;
    // On a screen 1920 wide, x = 1440 gives (0.75 - 0.5) * 2 = 0.5.
    return (x / static_cast<float>(width) - 0.5f) * 2.0f;
}

void BubbleDialog::SetPosition(float p) {
    currentPos = std::clamp(p, -0.5f, 0.5f);
    engine::RectTransform* moving = MoveableBubble.Get();
    if (!moving) return;
    const engine::RectTransform* parent = moving->ParentRect();
    const float width = parent ? parent->GetRect().width : 0.0f;
    engine::Vector2 anchored = moving->AnchoredPosition();
    // The part shifts against the position: with a parent 200 wide, -0.5 gives 0, 0 gives -100 and
    // 0.5 gives -200.
    anchored.x = (-0.5f - currentPos) * width;
    moving->SetAnchoredPosition(anchored);
}

void BubbleDialog::Update() {
    const float desired = GetDesiredPos();
    // The square root softens the follow near the dead zone. From 0 towards 0.55, the excess is
    // 0.25 and the step 0.5; with a frame of 0.02 s the fraction is 0.1, so the bubble moves to
    // 0.055.
    const float step = std::min(std::sqrt(std::max(0.0f, std::abs(desired - currentPos) - kFollowDeadZone)), 1.0f);
    if (step <= 0.0f) return;
    // The cap at 1 keeps a long frame from overshooting the target.
    const float fraction = std::min(step * kFollowSpeed * Owner().GetRuntime().Time().Delta(), 1.0f);
    SetPosition(currentPos + (desired - currentPos) * fraction);
}
