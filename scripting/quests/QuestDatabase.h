#pragma once

#include <cstdint>

#include "foundation/Database.h"

class QuestData;

// The settings of a quest category folder (QuestDatabase::CategorySettings); quests have none of their own.
class QuestCategorySettings : public Database<>::Settings {};

// The quest definitions.
class QuestDatabase : public Database<QuestData, QuestCategorySettings> {
public:
    using CategorySettings = QuestCategorySettings;

    static QuestDatabase* Instance() { return GetInstance<QuestDatabase>(); }
    static QuestDatabase* instance() { return Instance(); }

    // None for an unknown id; every reader of a saved quest id skips the entry then.
    QuestData* Item(int32_t id) const;
};
