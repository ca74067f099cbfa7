/*
 * Hands out copies of template objects and takes them back for reuse. Spawn finds or makes the
 * template's entry in subs_, takes an idle copy or makes one, records it as out, places it and
 * then tells its Spawnable receivers; Despawn runs the other way and ends in the idle list. The
 * record in instances_ links an object to its sub-pool, its place in spawned_ and its hand-out
 * count, which Update checks for delayed returns. Awake enters the pool in the shared registry and
 * OnDestroy takes it out.
 */
#include "engine/anim/SpawnPool.h"

#include <algorithm>

#include "engine/anim/Spawnable.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

ENGINE_REGISTER_CLASS(SpawnPool, Behaviour)

namespace {

std::vector<Ref<SpawnPool>>& Registry() {
    static std::vector<Ref<SpawnPool>> pools;
    return pools;
}

}  // namespace

// Only authored fields are copied; sub-pools, instances and the registry entry start afresh.
SpawnPool::SpawnPool(const SpawnPool& other)
    : Behaviour(other), poolName_(other.poolName_), templates_(other.templates_) {}

void SpawnPool::Describe(ClassBuilder<SpawnPool>& c) {
    c.Field("poolName", &SpawnPool::poolName_).Field("templates", &SpawnPool::templates_);
}

SpawnPool* SpawnPool::Find(std::string_view name) {
    auto& pools = Registry();
    std::erase_if(pools, [](const Ref<SpawnPool>& p) { return !p; });
    for (const auto& pool : pools)
        if (pool->PoolName() == name) return pool.Get();
    return nullptr;
}

SpawnPool* SpawnPool::Create(std::string_view name) {
    Object* object = Object::Create(std::string(name));
    auto* pool = object->AddComponent<SpawnPool>();
    pool->poolName_ = std::string(name);
    return pool;
}

SpawnPool& SpawnPool::FindOrCreate(std::string_view name) {
    if (SpawnPool* found = Find(name)) return *found;
    for (Object* root : Runtime::Current().Roots()) {
        if (root->Name() != name) continue;
        if (auto* authored = root->GetComponent<SpawnPool>()) return *authored;
    }
    return *Create(name);
}

Object* SpawnPool::SpawnListed(const std::string& templateName, const std::string& templatePath, Vector3 position) {
    if (HasTemplate(templateName)) return Spawn(templateName, position);
    if (Object* templ = SceneLoader::Current().Template(templatePath)) return Spawn(*templ, position);
    return nullptr;
}

const std::string& SpawnPool::PoolName() const {
    return poolName_.empty() ? Name() : poolName_;
}

void SpawnPool::Awake() {
    if (!registered_) {
        registered_ = true;
        Registry().emplace_back(this);
    }
    for (const Template& t : templates_) {
        if (!t.object) {
            Log::Error("pool template is missing", this);
            continue;
        }
        AddTemplate(*t.object, t.preload);
    }
}

bool SpawnPool::AddTemplate(Object& templ, int preload) {
    // The first template of a name wins: a later one is refused and its preload count is ignored.
    if (subByName_.contains(templ.Name())) return false;
    const int sub = SubOf(templ);
    for (int i = 0; i < preload; ++i)
        subs_[sub].idle.emplace_back(MakeInstance(sub));
    return true;
}

bool SpawnPool::HasTemplate(std::string_view name) const {
    return subByName_.contains(std::string(name));
}

int SpawnPool::IdleCount(std::string_view name) const {
    auto it = subByName_.find(std::string(name));
    if (it == subByName_.end()) return -1;
    const auto& idle = subs_[it->second].idle;
    return static_cast<int>(std::count_if(idle.begin(), idle.end(), [](const Ref<Object>& o) { return bool(o); }));
}

// The name is the key, so another object of the same name gets the existing sub-pool and copies of
// its first template. subs_ only grows, which keeps stored indexes valid.
int SpawnPool::SubOf(Object& templ) {
    auto it = subByName_.find(templ.Name());
    if (it != subByName_.end()) return it->second;
    const int sub = static_cast<int>(subs_.size());
    subs_.push_back({templ.Name(), Ref<Object>(&templ), {}});
    subByName_.emplace(templ.Name(), sub);
    return sub;
}

Object* SpawnPool::MakeInstance(int sub) {
    Object* templ = subs_[sub].templ.Get();
    if (!templ) return nullptr;
    Object* copy = Object::Instantiate(*templ, &Owner());
    copy->SetActive(false);
    instances_[copy->TrackIndex()] = Instance{Ref<Object>(copy), sub, 0, false};
    return copy;
}

SpawnPool::Instance* SpawnPool::InstanceOf(const Object& object) {
    auto it = instances_.find(object.TrackIndex());
    // Records are not removed when a copy is destroyed, so the handle must also lead to this very
    // object.
    if (it == instances_.end() || it->second.object.Get() != &object) return nullptr;
    return &it->second;
}

const SpawnPool::Instance* SpawnPool::InstanceOf(const Object& object) const {
    return const_cast<SpawnPool*>(this)->InstanceOf(object);
}

Object* SpawnPool::Spawn(Object& templ, Vector3 position, Quaternion rotation, Object* parent) {
    const int sub = SubOf(templ);
    Object* instance = nullptr;
    auto& idle = subs_[sub].idle;
    // The most recently returned copy goes out first. Copies destroyed while idle are empty
    // handles and are discarded here.
    while (!instance && !idle.empty()) {
        instance = idle.back().Get();
        idle.pop_back();
    }
    if (!instance) instance = MakeInstance(sub);
    if (!instance) return nullptr;
    Instance& record = *InstanceOf(*instance);
    record.out = true;
    // Each hand-out gets a new number, so a delayed return requested during hand-out 1 does
    // nothing once the object is in hand-out 2.
    ++record.serial;
    record.slot = static_cast<uint32_t>(spawned_.size());
    spawned_.emplace_back(instance);
    Object* under = parent ? parent : &Owner();
    instance->SetParent(under, false);
    Transform& t = instance->GetTransform();
    // Under an unmoved parent (the pool's object, as a rule) the world placement is the local one, and the
    // inverse of the parent's matrix is not needed.
    if (under->GetTransform().LocalToWorld() == Matrix4x4::Identity()) {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    } else {
        t.SetPosition(position);
        t.SetRotation(rotation);
    }
    instance->SetActive(true);
    Ref<Object> alive(instance);
    Notify(*instance, true);
    // A receiver may have destroyed the instance, and then the watchers are not called. The name
    // is looked up by index only now, since receivers may add sub-pools and move the elements of
    // subs_.
    if (alive && !AnySpawned().Empty()) AnySpawned().Call(*this, *instance, subs_[sub].name);
    return instance;
}

Object* SpawnPool::Spawn(std::string_view templateName, Vector3 position, Quaternion rotation, Object* parent) {
    auto it = subByName_.find(std::string(templateName));
    Object* templ = it != subByName_.end() ? subs_[it->second].templ.Get() : nullptr;
    if (!templ) {
        Log::Error("pool " + PoolName() + " has no template " + std::string(templateName), this);
        return nullptr;
    }
    return Spawn(*templ, position, rotation, parent);
}

bool SpawnPool::Despawn(Object& instance) {
    Instance* record = InstanceOf(instance);
    if (!record || !record->out) {
        Log::Error(instance.Name() + " is not out of pool " + PoolName(), this);
        return false;
    }
    // Cleared before the notifications, so a receiver that despawns the same instance again gets
    // the error line, not a second return.
    record->out = false;
    const int sub = record->sub;
    // Its place is left empty, and the list closes up once half of it is empty, so a return costs no search.
    spawned_[record->slot].Reset();
    // With four entries, the first two returns give 2 and 4, not above 4; the third gives 6 and
    // closes up.
    if (++holes_ * 2 > spawned_.size()) CloseUp();
    Ref<Object> alive(&instance);
    Notify(instance, false);
    if (!alive) return true;
    instance.SetActive(false);
    instance.SetParent(&Owner(), true);
    // It joins the idle list only after its notifications, so a receiver that spawns from the same
    // template meanwhile cannot be given this one.
    subs_[sub].idle.emplace_back(&instance);
    return true;
}

void SpawnPool::Despawn(Object& instance, float seconds) {
    const Instance* record = InstanceOf(instance);
    if (!record || !record->out) {
        Log::Error(instance.Name() + " is not out of pool " + PoolName(), this);
        return;
    }
    // Several requests may wait for one hand-out: the first to fall due returns the instance, and
    // the others then do nothing.
    delayed_.push_back({Ref<Object>(&instance), record->serial, Owner().GetRuntime().Time().Time() + seconds});
}

void SpawnPool::Update() {
    if (delayed_.empty()) return;
    const double now = Owner().GetRuntime().Time().Time();
    for (size_t i = 0; i < delayed_.size();) {
        // Copied and erased before Despawn, because receivers may add delayed returns and move the
        // vector's storage. After an erase i stays put, since the next entry has moved into its
        // place.
        Delayed d = delayed_[i];
        if (d.due > now + 1e-9) {
            ++i;
            continue;
        }
        delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        Object* object = d.object.Get();
        const Instance* record = object ? InstanceOf(*object) : nullptr;
        if (record && record->out && record->serial == d.serial) Despawn(*object);
    }
}

CallbackList<SpawnPool&, Object&, const std::string&>& SpawnPool::AnySpawned() {
    static CallbackList<SpawnPool&, Object&, const std::string&> watchers;
    return watchers;
}

bool SpawnPool::IsSpawned(const Object& instance) const {
    const Instance* record = InstanceOf(instance);
    return record && record->out;
}

const std::vector<Ref<Object>>& SpawnPool::Spawned() {
    CloseUp();
    // This is the pool's own list, so a loop that spawns or despawns while walking it needs a
    // copy.
    return spawned_;
}

void SpawnPool::CloseUp() {
    size_t out = 0;
    for (const Ref<Object>& o : spawned_) {
        Object* object = o.Get();
        if (!object) continue;
        // out never passes the entry being read, so the list is packed in place. A, empty, C
        // becomes A, C, and C's slot goes from 2 to 1.
        InstanceOf(*object)->slot = static_cast<uint32_t>(out);
        spawned_[out++] = o;
    }
    spawned_.resize(out);
    holes_ = 0;
}

void SpawnPool::FindReceivers(const Object& object) {
    for (Behaviour* b : object.Components()) {
        const std::type_info* type = &typeid(*b);
        // The pointer test is the quick one; comparing by value covers a type with several
        // type_info objects, as can happen across shared libraries.
        auto known = std::find_if(receiverClasses_.begin(), receiverClasses_.end(),
                                  [&](const ReceiverClass& c) { return c.type == type || *c.type == *type; });
        if (known == receiverClasses_.end()) {
            Spawnable* s = dynamic_cast<Spawnable*>(b);
            // The Spawnable part may not start where the Behaviour part does, so the distance is
            // kept and Notify adds it to the Behaviour pointer instead of casting again.
            const std::ptrdiff_t offset = s ? reinterpret_cast<char*>(s) - reinterpret_cast<char*>(b) : 0;
            known = receiverClasses_.insert(receiverClasses_.end(), {type, s != nullptr, offset});
        }
        if (known->receives) receivers_.emplace_back(Ref<Behaviour>(b), known->offset);
    }
    for (const Object* child : object.Children())
        FindReceivers(*child);
}

void SpawnPool::Notify(Object& instance, bool spawned) {
    // In the order GetComponentsInChildren gives, inactive children included. A receiver that spawns or despawns
    // from this pool notifies past this notification's own entries, which stay in place.
    const size_t first = receivers_.size();
    FindReceivers(instance);
    const size_t end = receivers_.size();
    // Read by index, because a nested notification may grow receivers_ and move it. If this call
    // holds entries 0 to 2, a nested one uses 3 onward and cuts back to 3.
    for (size_t i = first; i < end; ++i) {
        Behaviour* b = receivers_[i].first.Get();
        if (!b) continue;
        auto* s = reinterpret_cast<Spawnable*>(reinterpret_cast<char*>(b) + receivers_[i].second);
        if (spawned) {
            s->OnSpawned(*this);
        } else {
            s->OnDespawned(*this);
        }
    }
    receivers_.resize(first);
}

void SpawnPool::OnDestroy() {
    // The idle ones go with the pool's object; those out of it go too.
    std::vector<Ref<Object>> out = spawned_;
    // A copy is walked, since code run by a destroy may return other instances and change
    // spawned_.
    for (const auto& o : out)
        if (Object* object = o.Get()) DestroyNow(object);
    spawned_.clear();
    holes_ = 0;
    auto& pools = Registry();
    std::erase_if(pools, [this](const Ref<SpawnPool>& p) { return !p || p.Get() == this; });
}

}  // namespace engine
