#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/DatabaseEntry.h"
#include "gui/StringLocale.h"
#include "scripting/quests/QuestDatabase.h"

class QuestActionsOrder;

// A quest definition. Code compares quests by identity and shows their titles; a quest with a script names the
// root of its script template as its order.
class QuestData : public DatabaseEntry<QuestDatabase, QuestCategorySettings> {
public:
    StringLocale Title;
    engine::Ref<QuestActionsOrder> order;

    static void Describe(engine::ClassBuilder<QuestData>& c);
};
