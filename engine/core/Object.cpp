/*
 * Builds, copies and rearranges the tree of scene objects and tells their behaviours about it. An
 * attached object sits in one sibling list, either its parent's children or the runtime's roots.
 * Changes of activity or parent go through PropagateActivation, which settles the flags of a whole
 * subtree before the runtime reconciles its behaviours. Walks that run callbacks use snapshots of
 * Refs, because a callback may change the lists or destroy what is in them.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <deque>

#include "engine/core/Runtime.h"

namespace engine {

Object::Object(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Object::~Object() = default;

Object* Object::Create(std::string name, Object* parent) {
    // A child joins its parent's runtime, which need not be the current one.
    Runtime& runtime = parent ? parent->GetRuntime() : Runtime::Current();
    auto* object = new Object(runtime, std::move(name));
    object->Attach(parent);
    runtime.NumberAppended(*object);
    // A new object has no behaviours yet, so the flag can be set directly without an activation
    // walk.
    object->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    if (parent) parent->NotifyChildrenChanged();
    return object;
}

Object* Object::Instantiate(const Object& original, Object* parent) {
    Object* copy;
    {
        RefBase::Remap remap;
        copy = original.CopyTree(parent, remap, true);
        // Apply waits until the whole tree is mapped, so a reference to an object copied late is
        // known as well. The scope ends the remap before any callback runs below.
        remap.Apply();
    }
    copy->runtime_->NumberAppended(*copy);
    if (parent) parent->NotifyChildrenChanged();
    return copy;
}

Object* Object::CopyTree(Object* parent, RefBase::Remap& remap, bool root) const {
    auto* copy = new Object(parent ? parent->GetRuntime() : *runtime_, name_);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    // Only the root of the copy is made inactive; the rest keep their own flags for when it wakes.
    copy->activeSelf_ = !root && activeSelf_;
    copy->activeInHierarchy_ = false;
    copy->transform_.localPosition_ = transform_.localPosition_;
    copy->transform_.localRotation_ = transform_.localRotation_;
    copy->transform_.localScale_ = transform_.localScale_;
    // The root goes into the scene only once its tree is complete: a parent inside the original would otherwise
    // take the copy as one more child to copy, for ever.
    if (!root) copy->Attach(parent);
    remap.Map(*this, *copy);
    for (const Behaviour* b : components_) {
        std::unique_ptr<Behaviour> c = b->Clone();
        if (!c) {
            // A component that cannot be copied is dropped, and the rest of the tree is still
            // copied.
            Log::Error("cannot copy a component: it has neither a copy constructor nor a Clone", this);
            continue;
        }
        remap.Map(*b, *c);
        // Behaviour's copy constructor leaves the copier empty, so it is carried over here;
        // otherwise a copy of this copy would fail.
        if (!c->copier_) c->copier_ = b->copier_;
        c->owner_ = copy;
        copy->components_.push_back(c.release());
    }
    for (const Object* child : children_)
        child->CopyTree(copy, remap, false);
    if (root) copy->Attach(parent);
    return copy;
}

std::vector<Object*>& Object::SiblingList() const {
    // The list depends on parent_, so parent_ must be set before an insertion and still be
    // unchanged during a removal.
    return parent_ ? parent_->children_ : runtime_->roots_;
}

void Object::Attach(Object* parent) {
    parent_ = parent;
    SiblingList().push_back(this);
}

void Object::Detach() {
    // What stays keeps its order, so the numbers need nothing here.
    auto& list = SiblingList();
    list.erase(std::find(list.begin(), list.end(), this));
    // From here until Attach the object is in no list, although SiblingList already names the
    // roots.
    parent_ = nullptr;
}

uint64_t Object::SceneOrder() const {
    // Numbers are brought up to date on demand, so several reorderings can share one renumbering.
    runtime_->NumberScene();
    return sceneOrder_;
}

void Object::CollectSubtree(std::vector<Object*>& out) {
    // Parents come before their children, an order PropagateActivation relies on when it
    // recomputes flags.
    out.push_back(this);
    for (Object* child : children_)
        child->CollectSubtree(out);
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActivation();
}

namespace {

// Buffers for activation walks and notifications, one pair per nesting level (an OnEnable may activate another
// object), kept between calls so that pooled objects go in and out without an allocation once warm. A deque, so that a
// deeper level never moves the buffers of the levels above it.
struct ActivationBuffers {
    std::vector<Object*> tree;
    std::vector<Ref<Behaviour>> behaviours;
};

class ActivationLease {
public:
    ActivationLease() {
        if (depth_ == pool_.size()) pool_.emplace_back();
        buffers_ = &pool_[depth_++];
    }
    ~ActivationLease() {
        // Clearing drops the entries but keeps the capacity for the next lease at this level.
        buffers_->tree.clear();
        buffers_->behaviours.clear();
        --depth_;
    }
    ActivationLease(const ActivationLease&) = delete;
    ActivationLease& operator=(const ActivationLease&) = delete;
    ActivationBuffers& operator*() { return *buffers_; }

private:
    // The pool and depth are shared by all leases, which must end in the reverse of the order they
    // began; scoped locals ensure this.
    static inline std::deque<ActivationBuffers> pool_;
    static inline size_t depth_ = 0;
    ActivationBuffers* buffers_;
};

}  // namespace

void Object::PropagateActivation() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // If this object's effective state is unchanged, nothing below it changes either. Setting an
    // object active under an inactive parent stops here, and the walk happens when the parent
    // wakes.
    if (now == activeInHierarchy_) return;
    ActivationLease lease;
    std::vector<Object*>& tree = (*lease).tree;
    CollectSubtree(tree);
    // Every flag first, so that callbacks see the whole subtree in its new state.
    for (Object* o : tree)
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    std::vector<Ref<Behaviour>>& behaviours = (*lease).behaviours;
    for (Object* o : tree)
        behaviours.insert(behaviours.end(), o->components_.begin(), o->components_.end());
    for (const auto& ref : behaviours) {
        // An earlier callback may have destroyed this behaviour, in which case the Ref reads as
        // null and is skipped.
        if (Behaviour* b = ref.Get()) runtime_->Reconcile(*b);
    }
}

void Object::SetParent(Object* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    if (destroying_) {
        Log::Error("cannot move an object that is being destroyed", this);
        return;
    }
    if (parent && parent->destroying_) {
        Log::Error("cannot move an object under one that is being destroyed", this);
        return;
    }
    // IsChildOf counts the object itself, so this also refuses making an object its own parent.
    // Either case would turn the tree into a loop.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot move an object under itself or one of its descendants", this);
        return;
    }
    // World placement is read before the move, while the old parent chain still applies.
    Vector3 position = transform_.Position();
    Quaternion rotation = transform_.Rotation();
    Vector3 scale = transform_.LossyScale();
    Object* old = parent_;
    Detach();
    Attach(parent);
    runtime_->NumberAppended(*this);
    ++runtime_->reparentCount_;
    transform_.stale_ = false;
    transform_.MarkStale();
    if (keepWorldPlacement) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        Vector3 parentScale = parent ? parent->transform_.LossyScale() : Vector3::One();
        // The new parent's scale is divided out: a world scale of 6 under a parent of 2 gives a
        // local 3. On an axis where the parent's scale is zero, the world value is used as it is.
        auto divide = [](float s, float by) { return by != 0.0f ? s / by : s; };
        transform_.SetLocalScale(
            {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
    }
    // Activity is settled before the notifications, so they reach behaviours according to their
    // state under the new parent.
    PropagateActivation();
    NotifyParentChanged();
    if (old && !old->destroying_) old->NotifyChildrenChanged();
    if (parent) parent->NotifyChildrenChanged();
}

int Object::SiblingIndex() const {
    const auto& list = SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Object::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int from = SiblingIndex();
    // Out-of-range indices go to the nearest end. The list holds at least this object, so the
    // upper bound is not below 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    if (from < to) {
        // Rotating moves one entry and keeps the order of the others: A B C D with from 0 and to 2
        // becomes B C A D.
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    } else {
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }
    // A reorder can change the scene order of whole subtrees, so the numbering is marked out of
    // date.
    runtime_->sceneNumbered_ = false;
    if (parent_) parent_->NotifyChildrenChanged();
}

void Object::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

Object* Object::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Object* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // A trailing slash leaves an empty rest and is ignored, so "a/" finds the same object as
        // "a". A leading slash asks for a child with an empty name.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Object* next = nullptr;
        for (const Object* child : at->children_) {
            if (child->name_ == name) {
                next = child;
                // Among children of the same name the first one wins, and the search does not go
                // back to try another if the rest of the path fails there.
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Object*>(at);
}

Object* Object::FindInDescendants(std::string_view name) const {
    for (Object* child : children_) {
        if (child->name_ == name) return child;
        // The search goes depth first, so a match deep under an earlier child comes before a later
        // sibling.
        if (Object* found = child->FindInDescendants(name)) return found;
    }
    return nullptr;
}

Behaviour* Object::AddComponent(std::unique_ptr<Behaviour> component, BehaviourCopier copier) {
    if (!component) return nullptr;
    Behaviour* b = component.release();
    b->owner_ = this;
    if (copier) b->copier_ = copier;
    components_.push_back(b);
    // Owner, copier and list entry are in place first, because Reconcile may wake the behaviour at
    // once and its callbacks can use them.
    runtime_->Reconcile(*b);
    return b;
}

namespace {

void Notify(const std::vector<Behaviour*>& components, Runtime& runtime, const char* callback,
            void (Behaviour::*method)()) {
    ActivationLease lease;
    std::vector<Ref<Behaviour>>& snapshot = (*lease).behaviours;
    // The snapshot lets a callback add or remove components without disturbing this loop.
    snapshot.assign(components.begin(), components.end());
    for (const auto& ref : snapshot) {
        Behaviour* b = ref.Get();
        // These conditions are checked just before each call, since an earlier callback may have
        // deactivated the object or destroyed the behaviour.
        if (b && b->IsAwake() && b->Owner().ActiveInHierarchy()) runtime.Guard(*b, callback, method);
    }
}

}  // namespace

void Object::NotifyParentChanged() {
    Notify(components_, *runtime_, "OnTransformParentChanged", &Behaviour::OnTransformParentChanged);
}

void Object::NotifyChildrenChanged() {
    Notify(components_, *runtime_, "OnTransformChildrenChanged", &Behaviour::OnTransformChildrenChanged);
}

}  // namespace engine
