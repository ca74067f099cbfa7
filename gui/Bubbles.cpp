/*
 * Builds the bubbles that float over map objects and keeps them as a stack of groups under one
 * "bubble node" per carrier. The makers copy a template held by the single registered Bubbles
 * object, and ShowCustom gathers the results into a group placed first under the node, switching
 * off the group that was first before. Hiding works the other way round: a group is destroyed and
 * a neighbouring one is switched on. Timed hides and exits run as routines that hold their targets
 * weakly and also listen to the node's OnHidden, so a node that hides early finishes them at once.
 * Child index 0 is treated as the top of the stack throughout, so sibling order matters.
 */
#include "gui/Bubbles.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "engine/ui/Button.h"
#include "gui/IconBubble.h"
#include "gui/markers/BubbleNode.h"
#include "gui/markers/CoinsBubble.h"
#include "gui/markers/ConfirmBubble.h"
#include "gui/markers/ProgressBubble.h"
#include "gui/markers/TextBubble.h"
#include "visuals/Billboard.h"
#include "visuals/RandomAnimator.h"

REGISTER_CLASS(Bubbles, engine::Behaviour)

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// The arc radius ShowConfirm passes to ShowCustom, wider than the default of 2 so that the flip
// button and the pair stand further apart.
constexpr float kConfirmSpacing = 5.0f;
constexpr float kConfirmRaise = 1.15f;

}  // namespace

void Bubbles::Describe(engine::ClassBuilder<Bubbles>& c) {
    c.Field("BubbleIconPrefab", &Bubbles::BubbleIconPrefab)
        .Field("BubbleProgressPrefab", &Bubbles::BubbleProgressPrefab)
        .Field("BubbleCustomButtonPrefab", &Bubbles::BubbleCustomButtonPrefab)
        .Field("BubbleButtonIconPrefab", &Bubbles::BubbleButtonIconPrefab)
        .Field("CoinBubblePrefab", &Bubbles::CoinBubblePrefab)
        .Field("GoodsBubblePrefab", &Bubbles::GoodsBubblePrefab)
        .Field("ZzzBubblePrefab", &Bubbles::ZzzBubblePrefab)
        .Field("BubbleSmile", &Bubbles::BubbleSmile)
        .Field("BubbleShinePrefab", &Bubbles::BubbleShinePrefab)
        .Field("BubbleText", &Bubbles::BubbleText)
        .Field("BubbleDropPrefab", &Bubbles::BubbleDropPrefab)
        .Field("BubbleClock", &Bubbles::BubbleClock)
        .Field("BubbleConfirmPrefab", &Bubbles::BubbleConfirmPrefab)
        .Field("AnimalBubble", &Bubbles::AnimalBubble)
        .Field("Icons", &Bubbles::Icons);
}

// The last object to awake becomes the one the static methods use.
void Bubbles::Awake() {
    instance_ = this;
}

// Clears the registration only when it is still this object's, so an older instance destroyed late
// does not unregister a newer one.
void Bubbles::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

std::shared_ptr<engine::Sprite> Bubbles::GetSprite(::Icons kind) {
    Bubbles* bubbles = instance_.Get();
    const auto index = static_cast<size_t>(kind);
    // The sign is tested on the number itself, then the upper bound and the entry, so an unknown
    // kind or an empty table slot gives no picture.
    if (!bubbles || static_cast<int32_t>(kind) < 0 || index >= bubbles->Icons.size() || !bubbles->Icons[index])
        return nullptr;
    return engine::RenderAssets::SpriteFrom(*bubbles->Icons[index]);
}

engine::Object* Bubbles::GetShine() {
    return Template(&Bubbles::BubbleShinePrefab);
}

// ---- nodes and lookup ----

engine::Object* Bubbles::GetBubbleNode(engine::Object* root, engine::Vector3 offset) {
    // A node passed as root is returned as it is, which lets HideAll and the routines pass either
    // a carrier or its node.
    if (!root || root->Name() == kNodeName) return root;
    for (engine::Object* child : root->Children()) {
        if (child->Name() != kNodeName) continue;
        // A child that has the name but lacks the component is completed here, because OnHidden
        // and the node's routines need it.
        if (!child->GetComponent<BubbleNode>()) child->AddComponent<BubbleNode>();
        return child;
    }
    engine::Object* node = engine::Object::Create(std::string(kNodeName));
    node->AddComponent<BubbleNode>();
    engine::Transform& placed = node->GetTransform();
    Billboard::ApplyBillboardRotation(placed, nullptr, false);
    const engine::Transform& carrier = root->GetTransform();
    // The limit is on the squared length of the scale: a uniform scale of 0.01 gives 0.0003 and
    // takes the local branch, while a scale of 1 gives 3 and keeps its world size. The offset
    // counts in world units in this branch and in the carrier's own units in the other. It is used
    // only when the node is made, not when one is found.
    if (carrier.LossyScale().SqrMagnitude() > 0.001f) {
        placed.SetPosition(carrier.Position() + offset);
        node->SetParent(root, true);
    } else {
        // A carrier shrunk to nothing would squash a node kept at its world size: it takes local values instead.
        placed.SetLocalPosition(offset);
        placed.SetLocalScale(engine::Vector3::One());
        node->SetParent(root, false);
    }
    node->AddComponent<Billboard>();
    return node;
}

// Looking the node up also makes it when missing, so a carrier gets a node even from a call that
// only wants to stop routines.
BubbleNode* Bubbles::GetBubbleNodeMono(engine::Object* root) {
    engine::Object* node = GetBubbleNode(root);
    return node ? node->GetComponent<BubbleNode>() : nullptr;
}

void Bubbles::StopNodeRoutines(engine::Object* root) {
    if (BubbleNode* node = GetBubbleNodeMono(root)) node->StopAllRoutines();
}

// Finds groups that are switched off too. The search ends at the first child of that name, even if
// that child has no BubbleGroup.
BubbleGroup* Bubbles::Get(engine::Object* root, std::string_view name) {
    engine::Object* node = GetBubbleNode(root);
    if (!node) return nullptr;
    for (engine::Object* child : node->Children()) {
        if (child->Name() == name) return child->GetComponent<BubbleGroup>();
    }
    return nullptr;
}

// Takes the node itself, not the carrier, and makes nothing.
BubbleGroup* Bubbles::ShownGroup(engine::Object* node) {
    if (!node) return nullptr;
    for (engine::Object* child : node->Children()) {
        if (!child->ActiveSelf()) continue;
        if (BubbleGroup* group = child->GetComponent<BubbleGroup>()) return group;
    }
    return nullptr;
}

engine::Button* Bubbles::ConfirmOrCancel(engine::Object* root, size_t index) {
    BubbleGroup* shown = ShownGroup(GetBubbleNode(root));
    if (!shown) return nullptr;
    const std::vector<IconBubble*> icons = shown->GetBubbles<IconBubble>();
    // Only a shown group with exactly two icon bubbles counts as a choice, which also keeps the
    // index, 0 or 1, within range.
    if (icons.size() != 2) return nullptr;
    return icons[index]->GetComponent<engine::Button>();
}

// ---- making bubbles ----

engine::Object* Bubbles::Template(engine::Ref<engine::Object> Bubbles::*field) {
    // Taking the field as a member pointer puts the check for a missing Bubbles object in one
    // place for all makers.
    Bubbles* bubbles = instance_.Get();
    return bubbles ? (bubbles->*field).Get() : nullptr;
}

engine::Object* Bubbles::Copy(engine::Object* prefab) {
    if (!prefab) return nullptr;
    engine::Object* copy = engine::Object::Instantiate(*prefab);
    // The copy is switched on whatever state its template is in.
    copy->SetActive(true);
    return copy;
}

Bubble* Bubbles::BPrefab(engine::Object* prefab) {
    engine::Object* copy = Copy(prefab);
    if (!copy) return nullptr;
    if (Bubble* bubble = copy->GetComponent<Bubble>()) return bubble;
    return copy->AddComponent<Bubble>();
}

Bubble* Bubbles::BClock() {
    return MakeBubble<Bubble>(Template(&Bubbles::BubbleClock));
}

TextBubble* Bubbles::BText(float bonus) {
    TextBubble* bubble = MakeBubble<TextBubble>(Template(&Bubbles::BubbleText));
    if (bubble) bubble->Set(bonus);
    return bubble;
}

CoinsBubble* Bubbles::BCoin() {
    return MakeBubble<CoinsBubble>(Template(&Bubbles::CoinBubblePrefab));
}

CoinsBubble* Bubbles::BGood() {
    return MakeBubble<CoinsBubble>(Template(&Bubbles::GoodsBubblePrefab));
}

Bubble* Bubbles::BZzz(float period, float scale) {
    Bubble* bubble = MakeBubble<Bubble>(Template(&Bubbles::ZzzBubblePrefab));
    if (!bubble) return nullptr;
    if (RandomAnimator* animator = bubble->Owner().GetComponentInChildren<RandomAnimator>(true)) {
        // Both values go to the RandomAnimator rather than to the bubble, whose own scale
        // BubbleSetParent sets back to one when the bubble joins a group.
        animator->TriggerInterval(period);
        animator->GetTransform().SetLocalScale({scale, scale, scale});
    }
    return bubble;
}

IconBubble* Bubbles::MakeIcon(engine::Ref<engine::Object> Bubbles::*field, Picture icon, Action onClick) {
    IconBubble* bubble = MakeBubble<IconBubble>(Template(field));
    if (bubble) bubble->Set(std::move(icon.sprite), std::move(onClick));
    return bubble;
}

IconBubble* Bubbles::BIcon(Picture icon, Action onClick) {
    return MakeIcon(&Bubbles::BubbleIconPrefab, std::move(icon), std::move(onClick));
}

IconBubble* Bubbles::BButton(Picture icon, Action onClick) {
    return MakeIcon(&Bubbles::BubbleButtonIconPrefab, std::move(icon), std::move(onClick));
}

IconBubble* Bubbles::BCustom(Picture icon, Action onClick) {
    return MakeIcon(&Bubbles::BubbleCustomButtonPrefab, std::move(icon), std::move(onClick));
}

IconBubble* Bubbles::BDrop(Picture icon, Action onClick) {
    IconBubble* bubble = MakeIcon(&Bubbles::BubbleDropPrefab, std::move(icon), std::move(onClick));
    if (!bubble) return nullptr;
    if (engine::Animator* animator = bubble->GetComponent<engine::Animator>()) {
        animator->CrossFadeInFixedTime("start", 0.0f);
        // Drops made together enter their loop at different moments.
        bubble->StartRoutine(
            EnterDropState(engine::Ref<engine::Behaviour>(animator), engine::Random::Range(0.0f, 1.0f)));
    }
    return bubble;
}

// The animator is held weakly across the wait, so one destroyed in the meantime is skipped.
engine::Routine Bubbles::EnterDropState(engine::Ref<engine::Behaviour> host, float wait) {
    co_await engine::Wait::Seconds(wait);
    if (auto* animator = dynamic_cast<engine::Animator*>(host.Get())) animator->CrossFadeInFixedTime("on", 0.0f);
}

ProgressBubble* Bubbles::BProgress(Picture icon, float progress) {
    ProgressBubble* bubble = MakeBubble<ProgressBubble>(Template(&Bubbles::BubbleProgressPrefab));
    if (bubble) bubble->Set(progress, std::move(icon.sprite));
    return bubble;
}

ProgressBubble* Bubbles::BProgress(Picture icon, Callback<void(float)>& progress) {
    // The bubble stands at 0 until the callback first fires. Without a bubble nothing is
    // subscribed.
    ProgressBubble* bubble = BProgress(std::move(icon), 0.0f);
    if (!bubble) return nullptr;
    // The caller's callback may outlive the bubble: the handler holds it weakly.
    engine::Ref<ProgressBubble> held(bubble);
    progress.Subscribe([held](float value) {
        if (ProgressBubble* live = held.Get()) live->curPorgress(value);
    });
    return bubble;
}

Bubble* Bubbles::BSmile() {
    return BPrefab(Template(&Bubbles::BubbleSmile));
}

// ---- showing groups ----

BubbleGroup* Bubbles::ShowCustom(engine::Object* root, float spacing, std::vector<Bubble*> bubbles) {
    return ShowCustom(root, kUnnamed, spacing, std::move(bubbles));
}

BubbleGroup* Bubbles::ShowCustom(engine::Object* root, std::string_view name, float spacing,
                                 std::vector<Bubble*> bubbles) {
    engine::Object* node = GetBubbleNode(root);
    if (!node) return nullptr;
    // Stops only what runs on the shown group itself. A timed hide runs on the Bubbles object and
    // keeps counting while its group is covered.
    if (BubbleGroup* shown = ShownGroup(node); shown && shown->IsActiveAndEnabled()) shown->StopAllRoutines();
    // Must come before the new group is made first sibling, or index 0 would be the new group and
    // the old one would stay visible.
    DisableGroup(node, 0);

    engine::Object* groupObject = engine::Object::Create(std::string(name));
    BubbleSetParent(groupObject, node);
    groupObject->SetAsFirstSibling();
    auto* group = groupObject->AddComponent<BubbleGroup>();

    const size_t n = bubbles.size();
    // Centres the slots around straight up, 20 degrees apart: one bubble gets 0, two get -10 and
    // 10, three get -20, 0 and 20.
    float angle = (1.0f - static_cast<float>(n)) * 0.5f * bubbleSpacing;
    group->bubbles.reserve(n);
    for (Bubble* bubble : bubbles) {
        // A missing bubble is still recorded and still uses up its angle, so the others keep the
        // places they would have had.
        group->bubbles.emplace_back(bubble);
        if (bubble) {
            BubbleSetParent(&bubble->Owner(), groupObject);
            // The slots lie on a circle of radius spacing whose top is the group's origin. At -20
            // degrees and spacing 2 this gives x = -0.68 and y = -0.12. It has to follow
            // BubbleSetParent, which resets the position.
            bubble->GetTransform().SetLocalPosition(
                {std::sin(angle) * spacing, (std::cos(angle) - 1.0f) * spacing, 0.0f});
            bubble->OwnerGroup = group;
            bubble->SetRotation(angle * kRadiansToDegrees);
        }
        angle += bubbleSpacing;
    }
    return group;
}

BubbleGroup* Bubbles::ShowIcon(engine::Object* root, Picture icon, Action onConfirm) {
    return ShowCustom(root, "_icon", bubbleRadius, {BIcon(std::move(icon), std::move(onConfirm))});
}

BubbleGroup* Bubbles::ShowIcon(engine::Object* root, Picture icon, float destroyIn, Action onConfirm) {
    BubbleGroup* group = ShowIcon(root, std::move(icon), std::move(onConfirm));
    Hide(group, destroyIn);
    return group;
}

BubbleGroup* Bubbles::ShowCancel(engine::Object* root, Action onCancel) {
    // An existing group is returned with its old action, and the new onCancel is dropped. Hide the
    // old group first to bind another action.
    if (BubbleGroup* existing = Get(root, "Cancel")) return existing;
    return ShowCustom(root, "Cancel", bubbleRadius, {BButton(::Icons::cancel, std::move(onCancel))});
}

BubbleGroup* Bubbles::ShowConfirm(engine::Object* root, Action onConfirm, Action onCancel, Action doFlip) {
    // As in ShowCancel, an existing group keeps the actions it was made with.
    if (BubbleGroup* existing = Get(root, "Confirm")) return existing;
    ConfirmBubble* pair = nullptr;
    if (onConfirm || onCancel) {
        pair = MakeBubble<ConfirmBubble>(Template(&Bubbles::BubbleConfirmPrefab));
        if (pair) pair->Set(std::move(onConfirm), std::move(onCancel));
    }
    // The two slots fall at -10 and 10 degrees, which at spacing 5 is x = -0.87 and 0.87. The flip
    // button stays at -0.87 when the pair is missing.
    BubbleGroup* group =
        ShowCustom(root, "Confirm", kConfirmSpacing, {BButton(::Icons::flip, std::move(doFlip)), pair});
    if (group) {
        engine::Transform& placed = group->GetTransform();
        // Lifts the whole group along its own up direction. ShowCustom has just put it at the
        // node's origin, so the lift is applied once per group.
        placed.SetPosition(placed.Position() + placed.Up() * kConfirmRaise);
    }
    return group;
}

// The shine hangs directly on root, not in the stack of groups, so showing or hiding a group does
// not switch it.
engine::Object* Bubbles::ShowShine(engine::Object* root) {
    engine::Object* prefab = GetShine();
    if (!root || !prefab) return nullptr;
    engine::Object* shine = Copy(prefab);
    shine->SetParent(root, false);
    engine::Transform& placed = shine->GetTransform();
    placed.SetLocalPosition({0.0f, 0.0f, 0.1f});
    placed.SetLocalScale(engine::Vector3::One());
    // Set as world rotation after parenting, so the carrier's own turn does not show in the shine.
    placed.SetRotation(engine::Quaternion::Identity());
    return shine;
}

// ---- hiding ----

void Bubbles::Hide(BubbleGroup* group, float time) {
    if (group) HideGroup(&group->Owner(), time);
}

void Bubbles::Hide(engine::Object* root, std::string_view name, float time) {
    Hide(Get(root, name), time);
}

void Bubbles::Hide(engine::Object* root) {
    engine::Object* node = GetBubbleNode(root);
    if (!node || node->ChildCount() == 0) return;
    engine::DestroyNow(node->Child(0));
    // With the old first child destroyed, the next group has moved up to index 0.
    EnableGroup(node, 0);
}

void Bubbles::HideGroup(engine::Object* group, float time) {
    // A group without children is left alone, as is a null one.
    if (!group || group->ChildCount() == 0) return;
    if (time <= 0.0f) {
        // The neighbour is found from the group's index, so this must happen before the group is
        // destroyed. Hiding child 0 switches on child 1, which then becomes child 0.
        if (engine::Object* parent = group->Parent()) EnableGroup(parent, GetGroupIndex(group) + 1);
        engine::DestroyNow(group);
        return;
    }
    // Without an active Bubbles object there is nothing to run the wait, and a timed hide does not
    // take place.
    if (Bubbles* bubbles = instance_.Get(); bubbles && bubbles->IsActiveAndEnabled())
        bubbles->StartRoutine(HideLater(engine::Ref<engine::Object>(group), time));
}

engine::Routine Bubbles::HideLater(engine::Ref<engine::Object> group, float time) {
    engine::Ref<BubbleNode> node;
    Callback<void()>::Token forced;
    if (engine::Object* parent = group.Get() ? group->Parent() : nullptr) {
        node = parent->GetComponent<BubbleNode>();
        // A node that hides meanwhile takes the group with it at once.
        if (BubbleNode* live = node.Get()) forced = live->OnHidden.Subscribe([group] { HideGroup(group.Get(), 0.0f); });
    }
    co_await engine::Wait::Seconds(time);
    // Unsubscribes before hiding, so the handler cannot fire for a finished hide. If the node hid
    // earlier, the group reference is already empty and the last call does nothing.
    if (BubbleNode* live = node.Get()) live->OnHidden.Unsubscribe(forced);
    HideGroup(group.Get(), 0.0f);
}

void Bubbles::HideAll(engine::Object* root, bool useDelay) {
    engine::Object* node = GetBubbleNode(root);
    if (!node) return;
    BubbleNode* mono = node->GetComponent<BubbleNode>();
    // The delayed exit runs on the node, so an inactive node is cleared at once instead.
    if (useDelay && mono && mono->IsActiveAndEnabled()) {
        // Ends an exit already in progress, so a repeated call starts the wait afresh.
        mono->StopAllRoutines();
        mono->StartRoutine(ExitAll(engine::Ref<BubbleNode>(mono)));
        return;
    }
    // Removes children from the last to the first without switching any on, so no covered group
    // flashes up on the way.
    while (node->ChildCount() > 0)
        engine::DestroyNow(node->Child(node->ChildCount() - 1));
}

engine::Routine Bubbles::ExitAll(engine::Ref<BubbleNode> node) {
    engine::Ref<engine::Object> nodeObject(&node->Owner());
    // If the node hides during the wait, its groups go at once instead of staying until the
    // routine ends.
    const auto forced = node->OnHidden.Subscribe([nodeObject] { HideAll(nodeObject.Get(), false); });
    int animated = 0;
    for (engine::Animator* animator : node->Owner().GetComponentsInChildren<engine::Animator>(false)) {
        animator->CrossFadeInFixedTime("off", 0.0f);
        ++animated;
    }
    // Leaves one second for the "off" states to play. With no animator found there is nothing to
    // watch, and one frame is enough.
    if (animated > 0)
        co_await engine::Wait::Seconds(1.0f);
    else
        co_await engine::Wait::NextFrame();
    if (BubbleNode* live = node.Get()) live->OnHidden.Unsubscribe(forced);
    HideAll(nodeObject.Get(), false);
}

// A null node or a negative index does nothing, which covers the -1 GetGroupIndex gives for a
// group without a parent.
void Bubbles::DisableGroup(engine::Object* node, int index) {
    if (engine::Object* child = node && index >= 0 ? node->Child(static_cast<size_t>(index)) : nullptr)
        child->SetActive(false);
}

void Bubbles::EnableGroup(engine::Object* node, int index) {
    if (engine::Object* child = node && index >= 0 ? node->Child(static_cast<size_t>(index)) : nullptr)
        child->SetActive(true);
}

int Bubbles::GetGroupIndex(const engine::Object* group) {
    return group && group->Parent() ? group->SiblingIndex() : -1;
}

// Drops any earlier local placement, so a caller that wants an offset or a turn must set it
// afterwards, as ShowCustom does.
void Bubbles::BubbleSetParent(engine::Object* bubble, engine::Object* target) {
    if (!bubble) return;
    bubble->SetParent(target, false);
    engine::Transform& placed = bubble->GetTransform();
    placed.SetLocalPosition(engine::Vector3::Zero());
    placed.SetLocalRotation(engine::Quaternion::Identity());
    placed.SetLocalScale(engine::Vector3::One());
}
