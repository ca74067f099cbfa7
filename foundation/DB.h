#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Database.h"

class ItemDatabase;
class LootboxDatabase;
class EntityDatabase;
class TaskDatabase;
class QuestDatabase;
class PlayerExperience;

// The content registry of the main scene: publishes the game's databases when its object wakes.
class DB : public engine::Behaviour {
public:
    engine::Ref<ItemDatabase> _items;
    engine::Ref<LootboxDatabase> _lootboxes;
    engine::Ref<EntityDatabase> _entities;
    engine::Ref<TaskDatabase> _tasks;
    engine::Ref<QuestDatabase> _quests;
    engine::Ref<PlayerExperience> _levelData;

    static inline engine::Ref<ItemDatabase> Items;
    static inline engine::Ref<LootboxDatabase> Lootboxes;
    static inline engine::Ref<EntityDatabase> Entities;
    static inline engine::Ref<QuestDatabase> Quests;
    static inline engine::Ref<PlayerExperience> LevelData;
    static inline engine::Ref<TaskDatabase> Tasks;
    // Empty until DB wakes; then exactly Items, Entities, Quests, Tasks.
    static inline std::vector<engine::Ref<Database<>>> AllDatabases;

    static void Describe(engine::ClassBuilder<DB>& c);

protected:
    void Awake() override;
};
