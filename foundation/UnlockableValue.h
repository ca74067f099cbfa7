#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

class Player;
class QuestActionsOrder;
class QuestData;

// A gate on a feature: open once the player has reached a level, completed some quests and started others. A
// bound gate watches the player and the quests, raises OnUnlocked when it opens, is evaluated again after every
// profile load and can tell the player why it is still closed.
class UnlockableValue {
public:
    int32_t RequiredLevel = 1;
    // Quest ids that must all be complete.
    std::vector<int32_t> QuestsComplete;
    // Quest ids that must all be running or complete.
    std::vector<int32_t> QuestsStarted;
    // The player the gate watches.
    engine::Ref<Player> Owner;
    Callback<void()> OnUnlocked;
    // Evaluate again at the end of the current profile load.
    bool requiredReset = false;
    // Once open, open until Unsubscribe or a reset.
    bool isUnlocked = false;

    UnlockableValue() = default;
    // A copy is unbound: it takes the authored conditions only, never the subscriptions of the original.
    UnlockableValue(const UnlockableValue& other);
    UnlockableValue& operator=(const UnlockableValue& other);
    // Its handlers must not outlive it.
    ~UnlockableValue();

    // Binds the gate to the player and subscribes to what it still waits for; whether it is open now. False for
    // no player or one still loading. Never raises OnUnlocked.
    bool Init(Player* player);
    // Whether the gate is open; when closed and `show` is set, one floating message says why. `messageKey`
    // replaces the key of the quest message.
    bool IsUnlocked(bool show = false, const std::optional<std::string>& messageKey = std::nullopt);
    // Whether the gate is open, without subscribing or messages; binds the own player when it has no owner.
    bool IsUnlockedWithoutInit();
    // Raises OnUnlocked when the gate is open.
    void TryUnlock();
    // Unbinds the gate: closed, no subscriptions, no owner.
    void Unsubscribe();

    void OnLevelUp(Player* player);
    void OnQuestComplete(QuestActionsOrder* order);
    void OnQuestBegin(QuestActionsOrder* order, bool isNew);
    void MarkReset(Player* player, bool firstLoad);
    void DoReset(Player* player, bool firstLoad);

    static void Describe(engine::ClassBuilder<UnlockableValue>& c) {
        c.Field("RequiredLevel", &UnlockableValue::RequiredLevel)
            .Field("QuestsComplete", &UnlockableValue::QuestsComplete)
            .Field("QuestsStarted", &UnlockableValue::QuestsStarted);
    }

private:
    struct Tokens {
        Callback<void(Player*, bool)>::Token beforeLoad;
        Callback<void(Player*, bool)>::Token afterLoaded;
        Callback<void(Player*)>::Token levelUp;
        Callback<void(QuestActionsOrder*)>::Token questComplete;
        Callback<void(QuestActionsOrder*, bool)>::Token questBegin;
    };

    void RemoveSubscriptions();
    bool LevelReached() const;
    // The first quest of the list that fails its test, or the end of the list.
    std::vector<int32_t>::const_iterator FirstNotComplete() const;
    std::vector<int32_t>::const_iterator FirstNotStarted() const;
    static const QuestData* Quest(int32_t id);
    void ShowQuestMessage(int32_t questId, const std::optional<std::string>& messageKey) const;

    Tokens tokens_;
};
