#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/reflect/ClassBuilder.h"
#include "visuals/Easing.h"

namespace engine {
class Object;
class Trackable;
class Transform;
}  // namespace engine
class EntityBase;
class FloatingElement;

// The pointers the tutorial and the quests show: a hand, an arrow or a frame, each belonging to an owner (any
// object; none stands for the game camera). An owner has at most one pointer; the newest pointer takes the focus
// so that it alone shows, except that a hand keeps it against any other kind; of several pointers on one target
// one shows at a time; owners can be made invisible. Everything is class-wide: the behaviour in the scene only
// marks that the registry is there.
//
// Owners are told apart by identity and never looked into; a destroyed owner never matches a new one. Targets are
// held by weak handle, so one that no longer exists reads as none.
class FloatingGUI : public engine::Behaviour {
public:
    // An owner's identity: its tracking slot and that slot's generation.
    struct OwnerKey {
        uint32_t index = 0;
        uint32_t generation = 0;
        bool operator==(const OwnerKey&) const = default;
    };

    // The pointers anchored on one target, in the order they were anchored.
    struct Anchor {
        std::vector<engine::Ref<FloatingElement>> Items;
        size_t Count() const { return Items.size(); }
        auto begin() const { return Items.begin(); }
        auto end() const { return Items.end(); }
    };

    struct ShownEntry {
        engine::Ref<engine::Object> target;
        OwnerKey key;  // the target's identity, kept for after it is gone
        Anchor anchor;
    };

    static FloatingGUI* instance() { return instance_.Get(); }

    // The pointer of each owner, in the order they were registered.
    static inline std::vector<std::pair<OwnerKey, engine::Ref<FloatingElement>>> Spawns;
    // Owners made visible or invisible; an owner without an entry is visible.
    static inline std::vector<std::pair<OwnerKey, bool>> Visibility;
    // The pointers anchored on each target.
    static inline std::vector<ShownEntry> Shown;
    // The pointer with the focus.
    static inline engine::Ref<FloatingElement> active;

    // A new hand on the target in place of the owner's pointer; it holds the target twice, so that a hand with one
    // target presses in place. No target only hides.
    static void HandBegin(const engine::Trackable* owner, engine::Transform* target,
                          Easing::EaseFunction easing = nullptr, engine::Vector3 offset = {});
    // One more target for the owner's pointer; a hand begins when the owner has none.
    static void HandAppend(const engine::Trackable* owner, engine::Transform* target,
                           Easing::EaseFunction easing = nullptr, engine::Vector3 offset = {});
    // The entity's view, the offset grown with the building's size.
    static void HandAppend(const engine::Trackable* owner, const EntityBase* entity,
                           Easing::EaseFunction easing = nullptr, engine::Vector3 offset = {});
    // An arrow in place of the owner's pointer, turned by `rotation` degrees about the screen's axis.
    static void ArrowShow(const engine::Trackable* owner, engine::Transform* target, engine::Vector3 offset = {},
                          float rotation = 0.0f);
    static void ArrowShow(const engine::Trackable* owner, const EntityBase* entity, engine::Vector3 offset = {},
                          float rotation = 0.0f);
    // A frame around the target in place of the owner's pointer; padding is left, bottom, right, top.
    static void FrameShow(const engine::Trackable* owner, engine::Transform* target, engine::Vector3 offset,
                          engine::Vector4 padding, float rotation = 0.0f);
    // Around the entity's view, the offset as it is.
    static void FrameShow(const engine::Trackable* owner, const EntityBase* entity, engine::Vector3 offset,
                          engine::Vector4 padding, float rotation = 0.0f);

    // The owner's pointer goes back to its pool.
    static void Hide(const engine::Trackable* owner);
    // Registers the element as the owner's pointer, anchored on the target, and gives it the focus.
    static void Show(const engine::Trackable* owner, engine::Transform* anchorTarget, FloatingElement* element);
    static void Hide(const engine::Trackable* owner, engine::Transform* anchorTarget, FloatingElement* element);

    static FloatingElement* Get(const engine::Trackable* owner);
    // The first target of the owner's pointer.
    static engine::Transform* GetTarget(const engine::Trackable* owner);
    static bool DoesExists(const engine::Trackable* owner);

    static bool IsVisible(const engine::Trackable* owner);
    static void SetVisible(const engine::Trackable* owner, bool visible);
    // Forgets the owner's entry; its current pointer keeps its flag.
    static void ClearVisible(const engine::Trackable* owner);

    static void SetActive(const engine::Trackable* owner);
    static void SetActive(FloatingElement* element);
    // No pointer has the focus.
    static void SetActive();

    // Returns the pointers whose anchor target is gone, and forgets their owners.
    static void CheckUnused();

    // An entity's offset grows with its size on each axis, the larger of its footprint and its world size, but
    // never below the offset itself, so that negative offsets keep their value.
    static engine::Vector3 EntityOffset(const EntityBase& entity, engine::Vector3 offset);

    static void Describe(engine::ClassBuilder<FloatingGUI>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static OwnerKey KeyOf(const engine::Trackable* owner);
    // An owner of none is the game camera.
    static OwnerKey OwnerOf(const engine::Trackable* owner);
    static ShownEntry* FindShown(const engine::Object& target);
    // The pointer from the pool "gui", shown and pointing at the target, or none.
    static FloatingElement* Take(std::string_view name, engine::Transform& target, engine::Vector3 offset,
                                 Easing::EaseFunction easing, const engine::Vector4* padding);
    static void Register(OwnerKey owner, engine::Transform* anchorTarget, FloatingElement* element);
    static void Remove(OwnerKey owner, FloatingElement* element);
    static void RefreshAnchors();
    static void Refresh(const Anchor& anchor);

    static inline engine::Ref<FloatingGUI> instance_;
};
