#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "scripting/QuestData.h"

// The player's quest state: the story list and the special list. So far each list only knows which quests it has
// completed and which it is running, which is what item and gate rules ask of it.
class CBQuestManager : public engine::Behaviour {
public:
    class QuestList {
    public:
        std::vector<engine::Ref<QuestData>> completed;
        std::vector<engine::Ref<QuestData>> running;

        bool IsComplete(const QuestData* quest) const;
        // The list's running order for the quest, none when it does not run it. Until quest orders exist the
        // running quest stands for its order.
        const QuestData* GetActive(const QuestData* quest) const;
    };

    QuestList QuestsStory;
    QuestList QuestsSpecial;

    // The story list, then the special list.
    std::array<const QuestList*, 2> AllQuests() const { return {&QuestsStory, &QuestsSpecial}; }
    std::array<QuestList*, 2> AllQuests() { return {&QuestsStory, &QuestsSpecial}; }

    bool IsComplete(const QuestData* quest) const;
    bool IsPlayingOrComplete(const QuestData* quest) const;
};
