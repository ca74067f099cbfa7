/*
 * Keeps class-wide lists of pointers by owner, by target and by visibility, and decides from them
 * which pointer objects are switched on. HandBegin, ArrowShow and FrameShow hide the owner's
 * previous pointer, take one from the pool, aim it and pass it to Register, which lists it,
 * anchors it and asks for the focus. Focus sets IsActive, visibility sets IsVisible, and Refresh
 * turns both flags into what a target shows, so changed flags need a refresh. Removal runs in the
 * opposite order: out of the lists, back through the element's Hide, then the focus is released.
 */
#include "gui/markers/FloatingGUI.h"

#include <algorithm>
#include <string>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "gui/markers/FloatingElement.h"
#include "gui/markers/FloatingFrame.h"
#include "scripting/tutorial/TutorialHand.h"
#include "world/GameCamera.h"

REGISTER_CLASS(FloatingGUI, engine::Behaviour)

namespace {

constexpr std::string_view kPool = "gui";
constexpr std::string_view kHand = "FloatingHand";
constexpr std::string_view kArrow = "FloatingArrow";
constexpr std::string_view kFrame = "FloatingFrame";
constexpr float kHandScale = 0.5f;

// Finds the first entry with the key in list order, or end(); callers must test for end() before
// using it.
template <class List, class Key>
auto FindKey(List& list, const Key& key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == key; });
}

// None is no hand, so SetActive may ask this while nothing has the focus.
bool IsHand(const FloatingElement* element) {
    return dynamic_cast<const TutorialHand*>(element) != nullptr;
}

// Turns the pointer about the screen's axis.
void Turn(FloatingElement& element, float degrees) {
    engine::Transform& transform = element.GetTransform();
    // The turn is added to the rotation the pointer already has: one standing at 30 degrees about
    // z and turned by 45 ends at 75.
    transform.SetLocalRotation(transform.LocalRotation() * engine::Quaternion::Euler(0.0f, 0.0f, degrees));
}

}  // namespace

void FloatingGUI::Awake() {
    instance_ = this;
}

void FloatingGUI::OnDestroy() {
    // An instance destroyed after another one's Awake must not clear the newer handle. The static
    // lists are not emptied here.
    if (instance_ == this) instance_ = nullptr;
}

FloatingGUI::OwnerKey FloatingGUI::KeyOf(const engine::Trackable* owner) {
    if (!owner) return {};
    return {owner->TrackIndex(), owner->TrackGeneration()};
}

// No owner and the game camera itself give the same key, so they share one pointer and one
// visibility entry. Lookups by owner go through here rather than KeyOf, or they would miss what
// was registered for the camera.
FloatingGUI::OwnerKey FloatingGUI::OwnerOf(const engine::Trackable* owner) {
    return KeyOf(owner ? owner : GameCamera::Instance());
}

// The result points into Shown, so it holds only until an entry is added or erased there.
FloatingGUI::ShownEntry* FloatingGUI::FindShown(const engine::Object& target) {
    const OwnerKey key = KeyOf(&target);
    for (ShownEntry& entry : Shown) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// ---- showing ----

FloatingElement* FloatingGUI::Take(std::string_view name, engine::Transform& target, engine::Vector3 offset,
                                   Easing::EaseFunction easing, const engine::Vector4* padding) {
    engine::SpawnPool* pool = engine::SpawnPool::Find(kPool);
    if (!pool) {
        engine::Log::Error("the pointer pool \"gui\" is missing");
        return nullptr;
    }
    engine::Object* object = pool->Spawn(name);
    if (!object) return nullptr;
    auto* element = object->GetComponent<FloatingElement>();
    if (!element) {
        engine::Log::Error("the pointer template \"" + std::string(name) + "\" has no floating element");
        // The object has already left the pool, so it has to go back before the call gives up on
        // it.
        pool->Despawn(*object);
        return nullptr;
    }
    // The scale is assigned, not multiplied, so a hand taken from the pool repeatedly stays at 0.5
    // instead of shrinking to 0.25.
    if (name == kHand) object->GetTransform().SetLocalScale({kHandScale, kHandScale, kHandScale});
    element->Show();
    if (padding) {
        if (auto* frame = dynamic_cast<FloatingFrame*>(element)) frame->Padding = *padding;
    }
    element->Set(&target, offset, easing);
    return element;
}

void FloatingGUI::HandBegin(const engine::Trackable* owner, engine::Transform* target, Easing::EaseFunction easing,
                            engine::Vector3 offset) {
    Hide(owner);
    if (!target) return;
    FloatingElement* hand = Take(kHand, *target, offset, easing, nullptr);
    if (!hand) return;
    // Registration comes before the append, because HandAppend looks the pointer up by owner and
    // calls HandBegin when it finds none; in the other order the two would keep calling each
    // other.
    Register(OwnerOf(owner), target, hand);
    HandAppend(owner, target, easing, offset);
}

void FloatingGUI::HandAppend(const engine::Trackable* owner, engine::Transform* target, Easing::EaseFunction easing,
                             engine::Vector3 offset) {
    FloatingElement* element = Get(owner);
    if (!element) {
        HandBegin(owner, target, easing, offset);
        return;
    }
    // The extra target goes to the element alone. The pointer stays anchored where it was
    // registered, so the choice of one pointer per target still counts it under its first target.
    if (target) element->Add(target, offset, easing);
}

void FloatingGUI::HandAppend(const engine::Trackable* owner, const EntityBase* entity, Easing::EaseFunction easing,
                             engine::Vector3 offset) {
    if (!entity) {
        // The cast picks the Transform overload. An existing pointer is then left as it is, while
        // an owner without one ends in HandBegin, which stops at the missing target.
        HandAppend(owner, static_cast<engine::Transform*>(nullptr), easing, offset);
        return;
    }
    HandAppend(owner, entity->ViewObjectTransform(), easing, EntityOffset(*entity, offset));
}

void FloatingGUI::ArrowShow(const engine::Trackable* owner, engine::Transform* target, engine::Vector3 offset,
                            float rotation) {
    Hide(owner);
    if (!target) return;
    FloatingElement* arrow = Take(kArrow, *target, offset, &Easing::linear, nullptr);
    if (!arrow) return;
    Turn(*arrow, rotation);
    Register(OwnerOf(owner), target, arrow);
}

void FloatingGUI::ArrowShow(const engine::Trackable* owner, const EntityBase* entity, engine::Vector3 offset,
                            float rotation) {
    if (!entity) {
        // With no entity this only hides the owner's pointer, since the Transform overload returns
        // right after Hide.
        ArrowShow(owner, static_cast<engine::Transform*>(nullptr));
        return;
    }
    ArrowShow(owner, entity->ViewObjectTransform(), EntityOffset(*entity, offset), rotation);
}

void FloatingGUI::FrameShow(const engine::Trackable* owner, engine::Transform* target, engine::Vector3 offset,
                            engine::Vector4 padding, float rotation) {
    Hide(owner);
    if (!target) return;
    FloatingElement* frame = Take(kFrame, *target, offset, &Easing::linear, &padding);
    if (!frame) return;
    Turn(*frame, rotation);
    Register(OwnerOf(owner), target, frame);
}

void FloatingGUI::FrameShow(const engine::Trackable* owner, const EntityBase* entity, engine::Vector3 offset,
                            engine::Vector4 padding, float rotation) {
    if (!entity) {
        Hide(owner);
        return;
    }
    FrameShow(owner, entity->ViewObjectTransform(), offset, padding, rotation);
}

engine::Vector3 FloatingGUI::EntityOffset(const EntityBase& entity, engine::Vector3 offset) {
    const auto* map = entity.GetData<ComponentMapObjectData>();
    if (!map) return offset;
    engine::Vector3 size = map->MapSize();
    if (const ComponentMapObjectSettings* settings = map->Settings())
        size = engine::Vector3::Max(size, settings->WorldSize());
    // With size 3, an offset of 2 becomes max(2, 6) = 6, while -1 stays max(-1, -3) = -1. A size
    // below 1 does not shrink a positive offset: 2 at size 0.5 gives max(2, 1) = 2.
    return engine::Vector3::Max(offset, engine::Vector3::Scale(offset, size));
}

// ---- registration ----

void FloatingGUI::Hide(const engine::Trackable* owner) {
    if (FloatingElement* element = Get(owner)) Hide(owner, element->Target(), element);
}

void FloatingGUI::Show(const engine::Trackable* owner, engine::Transform* anchorTarget, FloatingElement* element) {
    if (element) Register(OwnerOf(owner), anchorTarget, element);
}

void FloatingGUI::Register(OwnerKey owner, engine::Transform* anchorTarget, FloatingElement* element) {
    // Listed before SetActive runs below, since that call resets IsActive only on pointers found
    // in Spawns.
    Spawns.emplace_back(owner, element);
    // The visibility entry belongs to the owner and outlasts its pointers, so a pointer made for
    // an owner hidden earlier starts out invisible.
    auto visibility = FindKey(Visibility, owner);
    element->IsVisible = visibility == Visibility.end() || visibility->second;
    if (anchorTarget) {
        ShownEntry* entry = FindShown(anchorTarget->Owner());
        if (!entry) {
            engine::Object& target = anchorTarget->Owner();
            entry = &Shown.emplace_back(ShownEntry{&target, KeyOf(&target), {}});
        }
        entry->anchor.Items.emplace_back(element);
        Refresh(entry->anchor);
    }
    // Runs last because it refreshes the anchors, and the new pointer must already be in one to be
    // switched on or off.
    SetActive(element);
}

void FloatingGUI::Hide(const engine::Trackable* owner, engine::Transform* /*anchorTarget*/, FloatingElement* element) {
    Remove(OwnerOf(owner), element);
}

// The element leaves every anchor that holds it, not only its first target's: once that target is gone the
// element's first target is another one, and an anchor still holding the returned element would hand it back a
// second time at the clean-up, after the pool has given it to somebody else.
void FloatingGUI::Remove(OwnerKey owner, FloatingElement* element) {
    auto spawn = FindKey(Spawns, owner);
    if (spawn != Spawns.end()) Spawns.erase(spawn);
    if (!element) return;
    // Walking backwards lets an entry be erased without skipping any: only positions already
    // visited move.
    for (size_t i = Shown.size(); i-- > 0;) {
        std::vector<engine::Ref<FloatingElement>>& items = Shown[i].anchor.Items;
        if (std::erase_if(items, [&](const auto& item) { return item.Get() == element; }) == 0) continue;
        if (items.empty())
            Shown.erase(Shown.begin() + static_cast<std::ptrdiff_t>(i));
        else
            Refresh(Shown[i].anchor);
    }
    // Read before the element's Hide, so the answer does not depend on what Hide does to the
    // handle. SetActive comes after the element has left Spawns and the anchors, otherwise its
    // refresh could switch on a pointer that was just returned.
    const bool hadFocus = active.Get() == element;
    element->Hide();
    if (hadFocus) SetActive();
}

FloatingElement* FloatingGUI::Get(const engine::Trackable* owner) {
    auto spawn = FindKey(Spawns, OwnerOf(owner));
    return spawn == Spawns.end() ? nullptr : spawn->second.Get();
}

engine::Transform* FloatingGUI::GetTarget(const engine::Trackable* owner) {
    FloatingElement* element = Get(owner);
    return element ? element->Target() : nullptr;
}

bool FloatingGUI::DoesExists(const engine::Trackable* owner) {
    return Get(owner) != nullptr;
}

// ---- visibility ----

bool FloatingGUI::IsVisible(const engine::Trackable* owner) {
    auto entry = FindKey(Visibility, OwnerOf(owner));
    return entry == Visibility.end() || entry->second;
}

void FloatingGUI::SetVisible(const engine::Trackable* owner, bool visible) {
    const OwnerKey key = OwnerOf(owner);
    auto entry = FindKey(Visibility, key);
    if (entry == Visibility.end())
        Visibility.emplace_back(key, visible);
    else
        entry->second = visible;
    // The entry serves later pointers; the current one carries its own copy of the flag, which has
    // to be changed too.
    if (FloatingElement* element = Get(owner)) element->IsVisible = visible;
    RefreshAnchors();
}

void FloatingGUI::ClearVisible(const engine::Trackable* owner) {
    auto entry = FindKey(Visibility, OwnerOf(owner));
    if (entry != Visibility.end()) Visibility.erase(entry);
}

// ---- focus ----

void FloatingGUI::SetActive(const engine::Trackable* owner) {
    if (FloatingElement* element = Get(owner)) SetActive(element);
}

void FloatingGUI::SetActive(FloatingElement* element) {
    FloatingElement* focused = active.Get();
    if (!element || focused == element) return;
    // A focused hand gives way only to another hand. An arrow registered meanwhile is marked
    // inactive and stays hidden until the hand is removed, when SetActive() marks all registered
    // pointers active again.
    if (IsHand(focused) && !IsHand(element)) {
        element->IsActive = false;
        RefreshAnchors();
        return;
    }
    for (const auto& spawn : Spawns) {
        if (FloatingElement* registered = spawn.second.Get()) registered->IsActive = false;
    }
    element->IsActive = true;
    active = element;
    RefreshAnchors();
}

// Without a focus each registered pointer counts as active, so every target shows its first
// visible one, rather than one pointer showing overall.
void FloatingGUI::SetActive() {
    active = nullptr;
    for (const auto& spawn : Spawns) {
        if (FloatingElement* registered = spawn.second.Get()) registered->IsActive = true;
    }
    RefreshAnchors();
}

void FloatingGUI::RefreshAnchors() {
    for (const ShownEntry& entry : Shown)
        Refresh(entry.anchor);
}

// One pointer per target: the first that is both in focus and visible.
void FloatingGUI::Refresh(const Anchor& anchor) {
    bool shown = false;
    for (const auto& item : anchor) {
        FloatingElement* element = item.Get();
        if (!element) continue;
        // Later items are switched off explicitly once one shows. With an invisible arrow followed
        // by two active, visible frames, only the first frame is on.
        const bool show = !shown && element->IsActive && element->IsVisible;
        shown = shown || show;
        element->Owner().SetActive(show);
    }
}

// ---- clean-up ----

// A returned pointer must not stay reachable through its owner: the pool hands it to the next owner that asks,
// and a later Hide of the old owner would take it from the new one.
void FloatingGUI::CheckUnused() {
    // Collects the pointers first and returns them only after the lists no longer mention them. A
    // hand anchored on a lost target is returned even if targets appended later still exist.
    std::vector<engine::Ref<FloatingElement>> returned;
    for (size_t i = Shown.size(); i-- > 0;) {
        if (Shown[i].target) continue;
        returned.insert(returned.end(), Shown[i].anchor.Items.begin(), Shown[i].anchor.Items.end());
        Shown.erase(Shown.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (returned.empty()) return;
    bool hadFocus = false;
    for (const auto& item : returned) {
        // Also drops owners whose pointer no longer exists, though only in a pass that returns
        // something.
        std::erase_if(Spawns, [&](const auto& spawn) { return !spawn.second || spawn.second.Get() == item.Get(); });
        // The test on the item keeps an empty handle from matching an empty focus, which would
        // reset the focus for nothing.
        hadFocus = hadFocus || (item && active.Get() == item.Get());
    }
    for (const auto& item : returned) {
        if (FloatingElement* element = item.Get()) element->Hide();
    }
    if (hadFocus) SetActive();
}
