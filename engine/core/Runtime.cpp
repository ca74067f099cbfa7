#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::atomic<std::thread::id>& MainThread() {
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}

// Runs a call and turns an exception that leaves it into an error line.
template <class Call>
void Guarded(Behaviour& b, const char* callback, Call&& call) {
    Ref<Behaviour> alive(&b);
    auto report = [&](std::string_view what) {
        std::string text(callback);
        text += " failed: ";
        text += what;
        Log::Write(LogLevel::Exception, text, alive.Get());
    };
    try {
        call();
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown exception");
    }
}

void GuardedHook(const char* hook, const std::function<void()>& call) {
    if (!call) return;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, std::string(hook) + " failed: " + e.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, std::string(hook) + " failed: unknown exception");
    }
}

}  // namespace

Runtime::Runtime()
    : routines_(time_),
      updates_{{}, &Behaviour::quietUpdate_, &Behaviour::updateIndex_},
      lateUpdates_{{}, &Behaviour::quietLateUpdate_, &Behaviour::lateUpdateIndex_},
      previous_(CurrentRuntime()),
      previousTime_(FrameTime::Use(&time_)) {
    CurrentRuntime() = this;
    MainThread().store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool Runtime::IsMainThread() {
    return MainThread().load(std::memory_order_relaxed) == std::this_thread::get_id();
}

Runtime::~Runtime() {
    // Retired data objects are still in data_ and go with it.
    retired_.clear();
    std::vector<Ref<Object>> roots(roots_.begin(), roots_.end());
    for (const auto& root : roots) {
        if (Object* o = root.Get()) DestroyNow(*o);
    }
    // Whatever the destroy calls made in the meantime goes without callbacks.
    while (!roots_.empty()) {
        Object* o = roots_.back();
        roots_.pop_back();
        DeleteTree(o);
    }
    while (!data_.empty())
        DestroyNow(*data_.back());
    if (CurrentRuntime() == this) CurrentRuntime() = previous_;
    FrameTime::Use(previousTime_);
}

Runtime& Runtime::Current() {
    if (Runtime* r = CurrentRuntime()) return *r;
    // Kept for the whole process; reachable, so never reported as a leak.
    static Runtime* fallback = new Runtime();
    return *fallback;
}

void Runtime::Step(float delta) {
    if (inStep_) {
        Log::Error("a frame cannot be stepped from inside a frame");
        return;
    }
    inStep_ = true;
    MainThread().store(std::this_thread::get_id(), std::memory_order_relaxed);
    time_.BeginFrame(delta);
    GuardedHook("input", inputHook_);
    GuardedHook("network", networkHook_);
    GuardedHook("scene loads", sceneHook_);
    GuardedHook("pointer events", pointerHook_);
    RunStarts();
    GuardedHook("fixed step", fixedStepHook_);
    RunPass(updates_, "Update", &Behaviour::Update);
    routines_.RunDue();
    RunStarts();
    animation_.Run(time_);
    RunPass(lateUpdates_, "LateUpdate", &Behaviour::LateUpdate);
    routines_.RunEndOfFrame();
    RunPendingDestroys();
    GuardedHook("interface", interfaceHook_);
    GuardedHook("draw", drawHook_);
    inStep_ = false;
}

void Runtime::Guard(Behaviour& behaviour, const char* callback, void (Behaviour::*method)()) {
    Guarded(behaviour, callback, [&] { (behaviour.*method)(); });
}

void Runtime::RunStarts() {
    // The queue may grow while it runs: a Start that wakes more behaviours starts them too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        startQueue_[i] = nullptr;
        b->startQueued_ = false;
        if (b->started_ || !b->live_) continue;
        b->started_ = true;
        Guard(*b, "Start", &Behaviour::Start);
    }
    startQueue_.clear();
}

void Runtime::RunPass(PassList& pass, const char* callback, void (Behaviour::*method)()) {
    CompactLive();
    ++passDepth_;
    // Behaviours enabled during the pass are appended past the end and wait for the next frame.
    auto& members = pass.members;
    const size_t count = members.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = members[i];
        if (!b || !b->started_) continue;
        Guard(*b, callback, method);
        // Still in its place, so not destroyed or disabled by the call: one whose class has no such method goes.
        if (members[i] == b && b->*pass.quiet) Leave(pass, *b);
    }
    --passDepth_;
    CompactLive();
}

void Runtime::Join(PassList& pass, Behaviour& b) {
    if (b.*pass.quiet) return;
    b.*pass.index = static_cast<uint32_t>(pass.members.size());
    pass.members.push_back(&b);
}

void Runtime::Leave(PassList& pass, Behaviour& b) {
    const uint32_t index = b.*pass.index;
    if (index == Behaviour::kNotListed) return;
    pass.members[index] = nullptr;
    b.*pass.index = Behaviour::kNotListed;
    pass.holes = true;
}

void Runtime::AddLive(Behaviour& b) {
    Join(updates_, b);
    Join(lateUpdates_, b);
    ++liveCount_;
    b.OnLiveChanged(true);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        b.startIndex_ = static_cast<uint32_t>(startQueue_.size());
        startQueue_.push_back(&b);
    }
}

void Runtime::RemoveLive(Behaviour& b) {
    Leave(updates_, b);
    Leave(lateUpdates_, b);
    --liveCount_;
    b.OnLiveChanged(false);
}

void Runtime::CompactLive() {
    if (passDepth_ > 0) return;
    Compact(updates_);
    Compact(lateUpdates_);
}

void Runtime::Compact(PassList& pass) {
    if (!pass.holes) return;
    size_t out = 0;
    for (Behaviour* b : pass.members) {
        if (!b) continue;
        b->*pass.index = static_cast<uint32_t>(out);
        pass.members[out++] = b;
    }
    pass.members.resize(out);
    pass.holes = false;
}

void Runtime::Reconcile(Behaviour& b) {
    if (b.destroying_ || !b.owner_) return;
    Object& object = *b.owner_;
    Ref<Behaviour> alive(&b);
    const bool active = object.activeInHierarchy_ && !object.destroying_;
    if (active) {
        if (!b.awake_) {
            b.awake_ = true;
            Guard(b, "Awake", &Behaviour::Awake);
            // Awake may have changed anything, itself included.
            if (alive) Reconcile(b);
            return;
        }
        if (b.enabled_ && !b.live_) {
            b.live_ = true;
            AddLive(b);
            Guard(b, "OnEnable", &Behaviour::OnEnable);
        } else if (!b.enabled_ && b.live_) {
            b.live_ = false;
            RemoveLive(b);
            Guard(b, "OnDisable", &Behaviour::OnDisable);
        }
        return;
    }
    if (b.live_) {
        b.live_ = false;
        RemoveLive(b);
        Guard(b, "OnDisable", &Behaviour::OnDisable);
        if (!alive) return;
    }
    // A host whose object went inactive ends its routines where they wait.
    if (!b.owner_->activeInHierarchy_ || b.owner_->destroying_) RoutineScheduler::StopAll(b);
}

void Runtime::Broadcast(const std::function<void(Behaviour&)>& call) {
    std::vector<Object*> tree;
    std::vector<Ref<Behaviour>> receivers;
    for (Object* root : roots_) {
        tree.clear();
        root->CollectSubtree(tree);
        for (Object* o : tree) {
            if (!o->activeInHierarchy_) continue;
            for (Behaviour* b : o->components_) {
                if (b->awake_) receivers.emplace_back(b);
            }
        }
    }
    for (const auto& ref : receivers) {
        Behaviour* b = ref.Get();
        if (b && b->awake_ && !b->destroying_ && b->owner_->activeInHierarchy_) call(*b);
    }
}

void Runtime::Pause() {
    Broadcast([](Behaviour& b) { Guarded(b, "OnApplicationPause", [&] { b.OnApplicationPause(true); }); });
}

void Runtime::Resume() {
    Broadcast([](Behaviour& b) { Guarded(b, "OnApplicationPause", [&] { b.OnApplicationPause(false); }); });
}

void Runtime::Focus(bool focused) {
    Broadcast([focused](Behaviour& b) { Guarded(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); }); });
}

void Runtime::Quit() {
    Broadcast([](Behaviour& b) { Guarded(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

namespace {
// Room left after every subtree when the scene is numbered afresh, and the share of what is left that a new child
// takes for children of its own: some six hundred objects can be added under one parent before a renumbering.
constexpr uint64_t kSceneGap = uint64_t{1} << 20;
constexpr uint64_t kChildShare = 64;
// Numbers stay below this so that a number shifted to make room for a rank still fits in 64 signed bits.
constexpr uint64_t kSceneNumberCeiling = uint64_t{1} << 46;
}  // namespace

void Runtime::NumberAppended(Object& object) {
    if (!sceneNumbered_) return;
    size_t count = 1;
    if (!object.children_.empty()) {
        numbering_.clear();
        for (Object* c : object.children_)
            numbering_.push_back({c, 0});
        while (!numbering_.empty()) {
            Object* o = numbering_.back().object;
            numbering_.pop_back();
            ++count;
            for (Object* c : o->children_)
                numbering_.push_back({c, 0});
        }
    }
    // The new subtree takes a share of the room its parent has left (at the roots, the room a fresh numbering
    // would give it) and spreads its own gaps over that; without room the whole scene is numbered again.
    uint64_t& last = object.parent_ ? object.parent_->sceneLast_ : rootsLast_;
    uint64_t limit = object.parent_ ? object.parent_->sceneLimit_ : kSceneNumberCeiling;
    uint64_t room = limit > last ? limit - last : 0;
    uint64_t block = object.parent_ ? room / kChildShare : count * (kSceneGap + 1);
    if (block < count || block >= room) {
        sceneNumbered_ = false;
        return;
    }
    last = NumberSubtree(object, last + 1, block / count - 1) - 1;
}

uint64_t Runtime::NumberSubtree(Object& top, uint64_t next, uint64_t gap) {
    // Depth first without recursion, so a deep tree costs no stack; the buffer stays for the next time.
    numbering_.clear();
    top.sceneOrder_ = next++;
    numbering_.push_back({&top, 0});
    while (!numbering_.empty()) {
        auto& [o, child] = numbering_.back();
        if (child < o->children_.size()) {
            Object* c = o->children_[child++];
            c->sceneOrder_ = next++;
            numbering_.push_back({c, 0});
            continue;
        }
        o->sceneLast_ = next - 1;
        next += gap;
        o->sceneLimit_ = next - 1;
        numbering_.pop_back();
    }
    return next;
}

void Runtime::NumberScene() {
    if (sceneNumbered_) return;
    sceneNumbered_ = true;
    uint64_t next = 0;
    for (Object* root : roots_)
        next = NumberSubtree(*root, next, kSceneGap);
    rootsLast_ = next > 0 ? next - 1 : 0;
}

Object* Runtime::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* root : roots_) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Object* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Runtime::UnloadScene() {
    std::vector<Ref<Object>> roots;
    for (Object* root : roots_) {
        if (!root->KeepAcrossScenes()) roots.emplace_back(root);
    }
    for (const auto& root : roots) {
        if (Object* o = root.Get()) DestroyNow(*o);
    }
}

void Runtime::DestroyNow(Object& object) {
    if (object.destroying_) return;
    std::vector<Object*> tree;
    object.CollectSubtree(tree);
    std::vector<Ref<Behaviour>> behaviours;
    for (Object* o : tree) {
        o->destroying_ = true;
        for (Behaviour* b : o->components_) {
            if (b->destroying_) continue;
            b->destroying_ = true;
            behaviours.emplace_back(b);
        }
    }
    // Every OnDisable of the subtree first, then every OnDestroy, as for a single behaviour.
    for (const auto& ref : behaviours) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        RoutineScheduler::ReleaseHost(*b);
        if (b->live_) {
            b->live_ = false;
            RemoveLive(*b);
            Guard(*b, "OnDisable", &Behaviour::OnDisable);
        }
    }
    for (const auto& ref : behaviours) {
        Behaviour* b = ref.Get();
        if (b && b->awake_) Guard(*b, "OnDestroy", &Behaviour::OnDestroy);
    }
    Object* parent = object.parent_;
    object.Detach();
    if (parent && !parent->destroying_) parent->NotifyChildrenChanged();
    DeleteTree(&object);
}

void Runtime::DestroyNow(Behaviour& b) {
    if (b.destroying_) return;
    b.destroying_ = true;
    Ref<Behaviour> alive(&b);
    RoutineScheduler::ReleaseHost(b);
    if (b.live_) {
        b.live_ = false;
        RemoveLive(b);
        Guard(b, "OnDisable", &Behaviour::OnDisable);
    }
    if (alive && b.awake_) Guard(b, "OnDestroy", &Behaviour::OnDestroy);
    if (!alive) return;
    auto& list = b.owner_->components_;
    list.erase(std::find(list.begin(), list.end(), &b));
    Forget(b);
}

void Runtime::Forget(Behaviour& b) {
    // Anything a callback added after the destroy began is dropped without further calls.
    RoutineScheduler::ReleaseHost(b);
    if (b.live_) {
        b.live_ = false;
        RemoveLive(b);
    }
    // By its place, not by a search: a scene unloaded before its first frame drops thousands of queued ones.
    if (b.startQueued_) startQueue_[b.startIndex_] = nullptr;
    b.ReleaseSlot();
    delete &b;
}

void Runtime::DeleteTree(Object* object) {
    object->destroying_ = true;
    std::vector<Object*> children = std::move(object->children_);
    for (Object* child : children)
        DeleteTree(child);
    std::vector<Behaviour*> components = std::move(object->components_);
    for (Behaviour* b : components) {
        b->destroying_ = true;
        Forget(*b);
    }
    object->ReleaseSlot();
    delete object;
}

DataObject* Runtime::AdoptData(std::unique_ptr<DataObject> data) {
    if (!data) return nullptr;
    DataObject* d = data.release();
    d->runtime_ = this;
    d->ownerIndex_ = data_.size();
    data_.push_back(d);
    return d;
}

void Runtime::DestroyNow(DataObject& data) {
    // Swap with the last so that removal costs the same for any of thousands of definitions.
    size_t index = data.ownerIndex_;
    data_[index] = data_.back();
    data_[index]->ownerIndex_ = index;
    data_.pop_back();
    data.ReleaseSlot();
    delete &data;
}

void Runtime::DestroyLater(Object& object) {
    if (object.destroyPending_ || object.destroying_) return;
    object.destroyPending_ = true;
    pendingDestroy_.emplace_back(&object);
}

void Runtime::DestroyLater(Behaviour& behaviour) {
    if (behaviour.destroyPending_ || behaviour.destroying_) return;
    behaviour.destroyPending_ = true;
    pendingDestroy_.emplace_back(&behaviour);
}

void Runtime::DestroyLater(DataObject& data) {
    if (data.destroyPending_) return;
    data.destroyPending_ = true;
    pendingDestroy_.emplace_back(&data);
}

void Runtime::Retire(DataObject& data) {
    if (data.TrackIndex() == 0) return;
    data.ReleaseSlot();
    data.destroyPending_ = true;
    retired_.push_back(&data);
}

void Runtime::RunPendingDestroys() {
    // Destroys asked for by OnDestroy calls made here still go this frame.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Trackable* t = pendingDestroy_[i].Get();
        if (!t) continue;
        if (auto* o = dynamic_cast<Object*>(t)) {
            DestroyNow(*o);
        } else if (auto* b = dynamic_cast<Behaviour*>(t)) {
            DestroyNow(*b);
        } else if (auto* d = dynamic_cast<DataObject*>(t)) {
            DestroyNow(*d);
        }
    }
    pendingDestroy_.clear();
    std::vector<DataObject*> retired;
    retired.swap(retired_);
    for (DataObject* data : retired)
        DestroyNow(*data);
}

void Destroy(Object* object) {
    if (object) object->GetRuntime().DestroyLater(*object);
}

void Destroy(Behaviour* behaviour) {
    if (behaviour) behaviour->Owner().GetRuntime().DestroyLater(*behaviour);
}

void Destroy(DataObject* data) {
    if (data) data->GetRuntime().DestroyLater(*data);
}

void DestroyNow(Object* object) {
    if (object) object->GetRuntime().DestroyNow(*object);
}

void DestroyNow(Behaviour* behaviour) {
    if (behaviour) behaviour->Owner().GetRuntime().DestroyNow(*behaviour);
}

void DestroyNow(DataObject* data) {
    if (data) data->GetRuntime().DestroyNow(*data);
}

void Retire(DataObject* data) {
    if (data) data->GetRuntime().Retire(*data);
}

}  // namespace engine
