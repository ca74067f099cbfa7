#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "player/Item.h"
#include "scripting/quests/QuestLogic.h"

class ComponentJobQueueData;
class EntityBase;
class EntityData;
class EntityJob;
class ItemData;

// Counts jobs of one recipe, and tells the quest window when the player could start one now.
class QuestLogicUseRecipe : public QuestLogic {
public:
    static void Describe(engine::ClassBuilder<QuestLogicUseRecipe>& c);

    // Authored: the recipe's product and how many jobs.
    engine::Ref<ItemData> Item;
    int32_t Count = 0;
    // The building type that produces the item.
    engine::Ref<EntityData> producer;
    int32_t progress = 0;
    // The recipe's inputs; none until the quest begins with a producer.
    std::optional<std::vector<::Item>> recipeComponents;
    // The player owns a producer, or the item has none.
    bool gotProducer = false;

    QuestLogicUseRecipe() = default;
    QuestLogicUseRecipe(const QuestLogicUseRecipe& other);

    std::string Autoname() override;
    void OnQuestBegin() override;
    void OnQuestEnd() override;
    void OnStart() override;
    std::optional<QuestActions::Objective> GetObjectivesInfo() override;
    void Show() override;

    // The base record and "p".
    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;

    // Ready when the inputs are held, a producer is owned and the player's level allows the item.
    void SetIsReady();

protected:
    void OnEnd() override;
    void OnDisable() override;

private:
    void WaitForBuild(EntityBase* entity, bool built);
    void OnItemsChanged(int32_t id, double count, engine::Object* source);
    void CheckBegin(ComponentJobQueueData* queue, EntityJob* job);
    void Unsubscribe();

    Callback<void(EntityBase*, bool)>::Token built_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token enqueue_;
    Callback<void(int32_t, double, engine::Object*)>::Token items_;
};
