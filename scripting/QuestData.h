#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "foundation/DatabaseEntry.h"
#include "gui/StringLocale.h"
#include "scripting/QuestDatabase.h"

// A quest definition. Code compares quests by identity and shows their titles; the quest scripts come with the
// quest work.
class QuestData : public DatabaseEntry<QuestDatabase, QuestCategorySettings> {
public:
    StringLocale Title;

    static void Describe(engine::ClassBuilder<QuestData>& c) { c.Field("Title", &QuestData::Title); }
};
