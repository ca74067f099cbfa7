#pragma once

class CBQuestManager;
class QuestData;

// Moves a player's quests the way a played script does, for tests that need no script: the quest state changes in the
// story list and the quest events are raised as the quest manager raises them, carrying no script.
class QuestTestHelper {
public:
    // The quest runs; `isNew` false stands for progress resumed from a save.
    static void Begin(CBQuestManager& quests, QuestData* quest, bool isNew = true);
    static void Resume(CBQuestManager& quests, QuestData* quest) { Begin(quests, quest, false); }
    // The quest stops running and counts as complete.
    static void Complete(CBQuestManager& quests, QuestData* quest);
};
