#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/Spawnable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/util/CallbackList.h"

namespace engine {

class Object;

// A pool of template copies that are handed out and taken back instead of made and destroyed. It keeps one
// sub-pool per template, keyed by the template's name, whose idle instances wait inactive under the pool's object.
// Pools are found by name in a registry: authored in a scene (named by `poolName`, else by their object) or
// created at run time.
class SpawnPool : public Behaviour {
public:
    // An authored sub-pool: the template and how many instances are made ahead.
    struct Template {
        Ref<Object> object;
        int preload = 0;
        static void Describe(ClassBuilder<Template>& c) {
            c.Field("template", &Template::object).Field("preload", &Template::preload);
        }
    };

    SpawnPool() = default;
    SpawnPool(const SpawnPool& other);

    // The live pool of that name, nullptr when none.
    static SpawnPool* Find(std::string_view name);
    // A new pool on an object of its own, a root named like the pool.
    static SpawnPool* Create(std::string_view name);
    // The live pool of that name, else one authored on a root of that name that has not woken yet (and so is not
    // registered), else a new one.
    static SpawnPool& FindOrCreate(std::string_view name);

    const std::string& PoolName() const;

    // Registers a template with `preload` instances made ahead; false when the pool already knows a template of
    // that name.
    bool AddTemplate(Object& templ, int preload);
    bool HasTemplate(std::string_view name) const;
    // Idle instances of the template waiting in the pool; -1 for an unknown template.
    int IdleCount(std::string_view name) const;

    // An instance of the template (its sub-pool is made on demand) at the world position and rotation, under
    // `parent` or else the pool's object, active, with its OnSpawned notifications called.
    Object* Spawn(Object& templ, Vector3 position = {}, Quaternion rotation = {}, Object* parent = nullptr);
    // The same by the template's name; an unknown name is an error line and gives nothing.
    Object* Spawn(std::string_view templateName, Vector3 position = {}, Quaternion rotation = {},
                  Object* parent = nullptr);
    // An instance of the pool's template of that name or, when the pool has none yet, of the scene template at
    // `templatePath` of the current scene loader, which becomes the sub-pool's template; nullptr when neither
    // exists (no line: the caller names what is missing).
    Object* SpawnListed(const std::string& templateName, const std::string& templatePath, Vector3 position = {});
    // OnDespawned notifications, then deactivated and put back under the pool's object. An instance that is not
    // out of this pool (despawned already, or another pool's) is an error line and nothing changes.
    bool Despawn(Object& instance);
    // After `seconds` of game time, unless the instance was returned meanwhile (even if it went out again).
    void Despawn(Object& instance, float seconds);

    // Told of every hand-out of every pool, after the instance's own OnSpawned notifications: the pool, the
    // instance (placed and active) and its template's name. For watchers that outlive the pools they watch.
    static CallbackList<SpawnPool&, Object&, const std::string&>& AnySpawned();

    // True for an instance that this pool handed out and has not taken back.
    bool IsSpawned(const Object& instance) const;
    // The instances out of the pool, in the order they went out; destroyed ones are dropped.
    const std::vector<Ref<Object>>& Spawned();

    static void Describe(ClassBuilder<SpawnPool>& c);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Sub {
        std::string name;
        Ref<Object> templ;
        std::vector<Ref<Object>> idle;
    };
    struct Instance {
        Ref<Object> object;
        int sub = -1;
        uint32_t serial = 0;  // counts the instance's spawnings, so a late return knows whether it is still its own
        uint32_t slot = 0;    // its place in spawned_ while out
        bool out = false;
    };
    struct Delayed {
        Ref<Object> object;
        uint32_t serial = 0;
        double due = 0.0;
    };

    int SubOf(Object& templ);
    Object* MakeInstance(int sub);
    Instance* InstanceOf(const Object& object);
    const Instance* InstanceOf(const Object& object) const;
    void Notify(Object& instance, bool spawned);
    void CloseUp();

    std::string poolName_;
    std::vector<Template> templates_;
    std::vector<Sub> subs_;
    std::unordered_map<std::string, int> subByName_;
    std::unordered_map<uint32_t, Instance> instances_;  // by the instance's track index
    std::vector<Ref<Object>> spawned_;                  // empty where one was returned or destroyed
    size_t holes_ = 0;
    std::vector<Delayed> delayed_;
    // Whether a component class is a receiver, and where its receiver part lies, asked once per class: casting
    // every component of an instance (transforms and renderers included) at each spawn and despawn was most of a
    // pool's time. The offset is fixed for a most-derived class.
    struct ReceiverClass {
        const std::type_info* type;
        bool receives;
        std::ptrdiff_t offset;
    };
    std::vector<ReceiverClass> receiverClasses_;
    // Handles, since a notification may destroy a sibling; reused by every notification.
    std::vector<std::pair<Ref<Behaviour>, std::ptrdiff_t>> receivers_;
    void FindReceivers(const Object& object);
    bool registered_ = false;
};

}  // namespace engine
