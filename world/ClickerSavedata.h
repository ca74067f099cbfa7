#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/JsonObject.h"
#include "player/PlayerStored.h"
#include "world/clicker/ClickerManager.h"

// The player's clicker timers: one restore timer per group that was tapped or started, and the groups whose
// first-time marker was seen. Every ten seconds of the engine clock the timers that ran out bring their groups
// back. A timer is saved as the time it has left, and counts on from the load minus the time the game was
// closed, so neither a visit to a friend's town nor the start of a run puts it out of step.
class ClickerSavedata : public PlayerStored {
public:
    static constexpr const char* NameShort = "cms";
    static constexpr const char* NameFull = "Clickers";
    // Seconds of the engine clock between two checks.
    static constexpr double CheckInterval = 10.0;

    using GroupHandle = std::weak_ptr<ClickerManager::ClickerGroup>;

    // One group's timer.
    class ClickInfo {
    public:
        // The moment of a freed timer: available, and skipped by the check.
        static constexpr double Freed = -1.0;

        GroupHandle Group;
        // The moment of the engine clock from which the group is available again.
        double NextDecrease = Freed;

        // A moment of 0 or less becomes the group's StartTime.
        ClickInfo(GroupHandle group, double nextDecrease);
        // Restarts the timer from now.
        void AddClick();
        void FreeClick() { NextDecrease = Freed; }
    };

    std::vector<ClickInfo> clicksList;
    double lastCheck = 0.0;
    std::vector<GroupHandle> groupsInfo;

    // Restarts the group's timer (matched by id), or starts a new one.
    void AddClick(ClickerManager::ClickerGroup* group);
    // A first timer due at StartTime, unless the group has one.
    void AddStartClicker(ClickerManager::ClickerGroup* group);
    // Decided by the first timer of this very group: none or a freed one means available.
    bool IsAvailable(const ClickerManager::ClickerGroup* group) const;
    // Whether the group's first-time marker is still to be seen.
    bool NeedShowArrow(const ClickerManager::ClickerGroup* group) const;
    void ArrowHide(ClickerManager::ClickerGroup* group);

    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;

    // The ten-second check, on the own player's part only.
    void Check();

    static void Describe(engine::ClassBuilder<ClickerSavedata>& c) { DescribeNames(c); }

protected:
    void Update() override;

private:
    // The manager's shared handle of the group; empty for a group no manager holds.
    static GroupHandle Handle(ClickerManager::ClickerGroup* group);
    static ClickerManager::ClickerGroup* Get(const GroupHandle& handle);
    ClickInfo* FindById(int32_t id);
    // Seconds from the loaded profile's save time to now, on the local clock.
    double SecondsSinceSave() const;
};
