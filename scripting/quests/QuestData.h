#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/DatabaseEntry.h"
#include "gui/StringLocale.h"
#include "player/Item.h"
#include "scripting/quests/QuestDatabase.h"

class QuestActions;
class QuestActionsOrder;
namespace engine {
class Object;
}

// A quest definition: what it is called, what it needs and pays, and the template of the script that plays it.
// Read-only at run time, except that its script template's objective variants are chosen in memory.
class QuestData : public DatabaseEntry<QuestDatabase, QuestCategorySettings> {
public:
    StringLocale Title;
    StringLocale Description;
    // The quest giver shown in the quest window.
    engine::Ref<engine::Object> GiverPrefab;
    // The lowest level at which it may be offered; with LevelBinding the one level.
    int32_t Level = 1;
    // Complete before this one is offered; empty slots are ignored.
    std::vector<engine::Ref<QuestData>> RequiredQuests;
    // An experience entry of 0 or less in the claimed reward stands for the experience still missing.
    std::vector<Item> Reward;
    bool UsePending = true;
    // Played only at exactly its Level; at any other it is recorded complete unplayed.
    bool LevelBinding = false;
    // Kept with the definition; nothing of the quests uses it.
    engine::Ref<engine::Object> holder;
    // The script template.
    engine::Ref<QuestActionsOrder> order;

    engine::Object* Holder() const;
    QuestActionsOrder* Order() const;
    // The steps of the script template; empty without one.
    const std::vector<engine::Ref<QuestActions>>& Stages() const;
    // None outside the list.
    QuestActions* GetStage(int32_t position) const;

    static void Describe(engine::ClassBuilder<QuestData>& c);
};
