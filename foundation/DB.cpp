/*
 * Copies the database references held by a DB object's fields into statics when it wakes, so they
 * can be reached without the object. Another DB waking later replaces them all.
 */
#include "foundation/DB.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/EntityDatabase.h"
#include "foundation/ItemDatabase.h"
#include "player/LootboxDatabase.h"
#include "player/PlayerExperience.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/tasks/TaskDatabase.h"

REGISTER_CLASS(DB, engine::Behaviour)

void DB::Describe(engine::ClassBuilder<DB>& c) {
    c.Field("_items", &DB::_items)
        .Field("_lootboxes", &DB::_lootboxes)
        .Field("_entities", &DB::_entities)
        .Field("_tasks", &DB::_tasks)
        .Field("_quests", &DB::_quests)
        .Field("_levelData", &DB::_levelData);
}

void DB::Awake() {
    Items = _items;
    Lootboxes = _lootboxes;
    Entities = _entities;
    Quests = _quests;
    LevelData = _levelData;
    Tasks = _tasks;
    // Copies the statics, so it has to follow their assignment.
    AllDatabases = {Items, Entities, Quests, Tasks};
}
