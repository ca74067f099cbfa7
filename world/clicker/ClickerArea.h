#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "world/clicker/ClickerManager.h"

namespace engine {
class Object;
}
class ClickerObject;

// One place on the town map where clicker collectibles appear: the groups that may spawn here, each with the box
// its collectibles are placed and move in, and the collectibles alive here, up to MaxCount.
class ClickerArea : public engine::Behaviour {
public:
    // One group's entry in the area.
    class ClickerGroup {
    public:
        explicit ClickerGroup(ClickerArea* area);
        ClickerGroup(ClickerArea* area, int32_t groupId, const engine::Bounds& box, bool hasBox, int32_t disabledArea);
        ClickerGroup(ClickerArea* area, ClickerManager::PrefabGroup* group, const engine::Bounds& box, bool hasBox,
                     int32_t disabledArea);

        // The manager's group of the entry's id, looked up once.
        std::shared_ptr<ClickerManager::PrefabGroup> Group();
        void SetGroup(ClickerManager::PrefabGroup* group);
        int32_t GroupIndex() const { return groupIndex; }
        bool HasCollider() const { return Collider.has_value(); }
        // Only for an entry with a box.
        const engine::Bounds& GetCollider() const { return *Collider; }

        engine::Ref<ClickerArea> owner;
        std::weak_ptr<ClickerManager::PrefabGroup> cached;
        int32_t groupIndex = -1;
        // Centre and size.
        std::optional<engine::Bounds> Collider;
        int32_t DisabledArea = -1;
    };

    // The stored form of one entry.
    struct Savedata {
        int32_t GroupIndex = -1;
        engine::Bounds Collider;
        int32_t DisabledArea = -1;
        bool GotDisabledArea = false;
        bool GotCollider = false;

        Savedata() = default;
        explicit Savedata(const ClickerGroup* group);

        static void Describe(engine::ClassBuilder<Savedata>& c);
    };

    // One (entry, description) pair the area may spawn. Both live as long as the area's entries and the
    // manager's groups, which are read once and never change.
    struct ParsedInfo {
        ClickerGroup* Group = nullptr;
        ClickerManager::ClickerObjectInfo* Info = nullptr;
    };

    engine::Ref<ClickerManager> owner;
    int32_t index = -1;
    int32_t MaxCount = 5;
    bool UseSpawnPoint = true;
    std::vector<engine::Ref<engine::Object>> points;
    std::vector<Savedata> groupIndexes;
    std::vector<ClickerGroup> Groups;

    // The manager (the engine's Owner is the area's object).
    ClickerManager* Manager() const { return owner.Get(); }
    // Given out by the manager on first read.
    int32_t Index();
    int32_t Count() const { return objects ? static_cast<int32_t>(objects->size()) : 0; }
    // The collectibles alive here, in spawn order.
    std::vector<ClickerObject*> Objects() const;
    bool IsFilling() const;
    const std::vector<ParsedInfo>* Info() const { return info ? &*info : nullptr; }

    void Activate(bool onlyOne);
    // Spawns one collectible of the pair; none when the pool gave nothing.
    ClickerObject* Activate(const ParsedInfo& pair);
    void Deactivate(ClickerObject* obj);
    // Despawns every collectible and stops the fill routine.
    void Clear();

    void OnAfterDeserialize();
    static void Describe(engine::ClassBuilder<ClickerArea>& c);

    // How long the fill routine waits before each spawn.
    static constexpr float FillWaitMin = 0.5f;
    static constexpr float FillWaitMax = 2.0f;
    // Redraws of a random place that lies too close to a collectible already here; the next draw is taken.
    static constexpr int PlaceRedraws = 4;

private:
    engine::Routine Fill();
    engine::Vector3 PlaceFor(const engine::Bounds& box);
    void BuildInfo();

    std::optional<std::vector<ParsedInfo>> info;
    std::optional<std::vector<engine::Ref<ClickerObject>>> objects;
    engine::RoutineHandle activationRoutine;
};
