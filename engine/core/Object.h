#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

class Runtime;

// A scene object: a name, an active flag, a layer, a tag, a transform, an ordered child list and an
// ordered list of components (behaviours). The runtime owns every object; code holds them through
// Ref<Object> across frames and destroys them with engine::Destroy or engine::DestroyNow.
//
// Child order is kept exactly as built and changed only by re-parenting and sibling moves, since
// game data (the save order of the player's parts) depends on it.
class Object final : public Trackable, public LogContext {
public:
    // A new active object at the end of the parent's children (or of the scene's roots).
    static Object* Create(std::string name = "Object", Object* parent = nullptr);
    // A copy of the original's whole tree with its components, at the end of the parent's children.
    // The copy is named like the original and starts inactive; activating it wakes its behaviours.
    // Handles (Ref) inside the copied behaviours that pointed into the original tree point into the copy.
    static Object* Instantiate(const Object& original, Object* parent = nullptr);

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string LogName() const override { return name_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Runtime& GetRuntime() const { return *runtime_; }

    // True while its destruction runs (OnDisable, OnDestroy of its behaviours).
    bool IsDestroying() const { return destroying_; }
    // True once engine::Destroy asked for it to go at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }
    // Roots kept this way survive Runtime::UnloadScene.
    void SetKeepAcrossScenes(bool keep) { keepAcrossScenes_ = keep; }
    bool KeepAcrossScenes() const { return keepAcrossScenes_; }

    // ---- hierarchy ----
    Object* Parent() const { return parent_; }
    // A number that sorts objects as a depth-first walk of the whole scene meets them: roots in scene order, each
    // object before its children, children in child order. Sorting by it keeps the scene's order without walking
    // the scene. The numbers have gaps, so that objects added at the end of a child list fit in without numbering
    // the scene again; moving objects among their siblings or a subtree to another parent renumbers, once, at the
    // next ask. Compare numbers of one runtime only.
    uint64_t SceneOrder() const;
    // Moves this object to the end of the new parent's children (nullptr: to the roots). With
    // keepWorldPlacement the world position, rotation and scale stay; otherwise the local ones do. An object
    // being destroyed is not moved, nor is anything moved under one (error line).
    void SetParent(Object* parent, bool keepWorldPlacement = true);
    const std::vector<Object*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    // nullptr past the end.
    Object* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int SiblingIndex() const;
    // Moves this object within its siblings; out-of-range indices go to the nearest end.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True for the object itself and for every descendant of it.
    bool IsChildOf(const Object& ancestor) const;
    // A descendant by a path of child names separated by '/', inactive ones included; nullptr when absent.
    Object* Find(std::string_view path) const;
    // The first descendant (depth first, in child order) with that name, inactive ones included.
    Object* FindInDescendants(std::string_view name) const;

    // ---- components ----
    // Adds a component. On an object active in the hierarchy its Awake and OnEnable run at once;
    // otherwise they run when the object becomes active.
    template <class T, class... Args>
    requires std::is_base_of_v<Behaviour, T> T* AddComponent(Args&&... args) {
        BehaviourCopier copier = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) copier = &CopyBehaviour<T>;
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...), copier));
    }
    // Adds a component made elsewhere (a class factory). Without a copier the component can still be
    // copied when it overrides Behaviour::Clone.
    Behaviour* AddComponent(std::unique_ptr<Behaviour> component, BehaviourCopier copier = nullptr);

    // Every component, in the order they were added.
    const std::vector<Behaviour*>& Components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (Behaviour* b : components_) {
            if (auto* t = dynamic_cast<T*>(b)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (Behaviour* b : components_) {
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object first, then its descendants depth first in child order. Inactive objects are
    // skipped (with their subtrees) unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Object* child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Object* child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->parent_) {
            if (includeInactive || o->activeInHierarchy_) o->GetComponents(out);
        }
    }

private:
    friend class Runtime;
    friend class Behaviour;
    Object(Runtime& runtime, std::string name);

    std::vector<Object*>& SiblingList() const;
    void Attach(Object* parent);  // appends to the parent's children or the roots
    void Detach();                // removes from them
    void PropagateActivation();
    void CollectSubtree(std::vector<Object*>& out);
    void NotifyParentChanged();
    void NotifyChildrenChanged();
    Object* CopyTree(Object* parent, RefBase::Remap& remap, bool root) const;

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool destroyPending_ = false;
    bool keepAcrossScenes_ = false;
    // The subtree's numbers run from sceneOrder_ to sceneLast_; up to sceneLimit_ they are free for new children.
    uint64_t sceneOrder_ = 0;
    uint64_t sceneLast_ = 0;
    uint64_t sceneLimit_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;       // owned
    std::vector<Behaviour*> components_;  // owned
    Transform transform_{*this};
};

}  // namespace engine

namespace engine {

template <class T>
T* Behaviour::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
