#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "player/KeepsJson.h"
#include "player/PlayerStored.h"
#include "scripting/quests/QuestActionsOrder.h"
#include "scripting/quests/QuestData.h"

// The player's quest state, stored under "qm": the story list and the special list. So far each list only knows
// its authored quests, which it has completed and which it is running, which is what item and gate rules and the
// buildings that start quests ask of it, and the part keeps its saved JSON as it was read.
class CBQuestManager : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "qm";
    static constexpr const char* NameFull = "Quests";
    static void Describe(engine::ClassBuilder<CBQuestManager>& c);

    class QuestList {
    public:
        // Authored: the list's quests in their order.
        std::vector<engine::Ref<QuestData>> quests;
        std::vector<engine::Ref<QuestData>> completed;
        std::vector<engine::Ref<QuestData>> running;

        static void Describe(engine::ClassBuilder<QuestList>& c) { c.Field("quests", &QuestList::quests); }

        bool Contains(const QuestData* quest) const;

        bool IsComplete(const QuestData* quest) const;
        // The list's running order for the quest, none when it does not run it. Until quest orders exist the
        // running quest stands for its order.
        const QuestData* GetActive(const QuestData* quest) const;
    };

    QuestList QuestsStory;
    QuestList QuestsSpecial;
    // The running copies of quest scripts, in the order they began.
    std::vector<engine::Ref<QuestActionsOrder>> activeQuests;

    // Raised for the quests of any player: a quest's order that begins, with whether it is new rather than
    // resumed from a save; the order of a quest that completed.
    static inline Callback<void(QuestActionsOrder*, bool)> OnQuestBegin;
    static inline Callback<void(QuestActionsOrder*)> OnQuestComplete;

    // The story list, then the special list.
    std::array<const QuestList*, 2> AllQuests() const { return {&QuestsStory, &QuestsSpecial}; }
    std::array<QuestList*, 2> AllQuests() { return {&QuestsStory, &QuestsSpecial}; }

    bool IsComplete(const QuestData* quest) const;
    // By the quest's id; false for an id that names no quest.
    bool IsComplete(int32_t questId) const;
    // Whether the current player has completed every quest of the list; true for an empty list.
    static bool CompletedByCurrent(const std::vector<int32_t>& questIds);
    bool IsPlayingOrComplete(const QuestData* quest) const;
    // Whether a running copy of the quest's script plays it.
    bool IsPlaying(const QuestData* quest) const;
    // Starts the quest on the spot in the list that holds it (the story list first, the special list when none
    // does): true when it began, false for none or a quest that list already runs. Level, requirements and
    // completion are not asked, so a complete quest is played again. A quest whose script has steps plays a copy
    // of it, placed under the manager, until the copy stops; a script without steps runs its window stages at once
    // and completes.
    bool QuestBegin(QuestData* quest);

    // The player's quest state has been read from the profile.
    bool IsLoaded() const { return loaded_; }

    void Deserialize(const JsonObjectPtr& data) override;

private:
    void RunOrder(QuestList& list, QuestData& quest, QuestActionsOrder& order);
    void PlayCopy(QuestList& list, QuestData& quest, QuestActionsOrder& order);
    // The copy stopped: the quest is complete in its list, and the copy goes at the end of the frame, since its
    // own stop notice is still running.
    void CopyStopped(QuestList& list, QuestData& quest, QuestActionsOrder& copy);
    static void RecordComplete(QuestList& list, QuestData& quest);

    bool loaded_ = false;
};
