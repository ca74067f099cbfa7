/*
 * Counts queued jobs whose product is the authored item and completes once the count is reached;
 * apart from that it keeps a ready flag that tells whether such a job could be started now.
 * OnQuestBegin finds the producer and recipe and subscribes to the events: queued jobs drive
 * progress, while item changes and a finished building drive the flag through SetIsReady. Progress
 * goes into saved data; the producer and inputs are looked up again when the quest begins.
 * Unsubscribe releases the listeners when the objective ends or is disabled.
 */
#include "scripting/quests/QuestLogicUseRecipe.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/buildings/EntityBuilder.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "entities/components/EntityJob.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "foundation/JSONHelper.h"
#include "player/ItemCraftData.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/hud/SoaringText.h"

REGISTER_CLASS(QuestLogicUseRecipe, QuestLogic)

void QuestLogicUseRecipe::Describe(engine::ClassBuilder<QuestLogicUseRecipe>& c) {
    c.Field("Item", &QuestLogicUseRecipe::Item).Field("Count", &QuestLogicUseRecipe::Count);
    c.Constant("Name", "Quests/UseRecipe").Constant("Description", "Counts jobs of one recipe at its producer");
}

// Only the authored fields: what the quest found and counted belongs to the objective that ran.
QuestLogicUseRecipe::QuestLogicUseRecipe(const QuestLogicUseRecipe& other)
    : QuestLogic(other), Item(other.Item), Count(other.Count) {}

std::string QuestLogicUseRecipe::Autoname() {
    return "Use Recipe: " + (Item ? Item->Name() : std::string("null"));
}

void QuestLogicUseRecipe::OnQuestBegin() {
    QuestLogic::OnQuestBegin();
    // A repeated begin first drops the old listeners, or one queued job would be counted twice.
    Unsubscribe();
    const EntityDatabase* entities = EntityDatabase::instance();
    producer = Item && entities ? entities->GetProducer(Item->id) : nullptr;
    engine::Ref<QuestLogicUseRecipe> self(this);
    if (producer) {
        const auto* settings = producer->GetSettings<ComponentJobQueueSettings>();
        const ItemCraftData* recipe = settings ? settings->GetRecipe(Item->id) : nullptr;
        if (recipe) recipeComponents = recipe->Components;
        const Player* player = Player::Current();
        const EntitiesController* registry = player ? player->Entities.Get() : nullptr;
        // Construction is listened for only while no building of the producer's type is owned.
        gotProducer = registry && registry->GetEntity(producer.Get());
        if (!gotProducer) {
            built_ = EntityBuilder::OnGlobalBuilt.Subscribe([self](EntityBase* entity, bool built) {
                if (self) self->WaitForBuild(entity, built);
            });
        }
    } else {
        gotProducer = true;
    }
    enqueue_ =
        ComponentJobQueueData::OnGlobalProduceEnqueue.Subscribe([self](ComponentJobQueueData* queue, EntityJob* job) {
            if (self) self->CheckBegin(queue, job);
        });
    // Without known inputs the flag stays false whatever the player holds, so item changes need no
    // listener.
    if (recipeComponents) {
        items_ = PlayerItems::OnGlobalItemsUpdate.Subscribe([self](int32_t id, double count, engine::Object* source) {
            if (self) self->OnItemsChanged(id, count, source);
        });
    }
    // The events report only later changes, so the present state is checked once here.
    SetIsReady();
}

void QuestLogicUseRecipe::SetIsReady() {
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    // The order matters: items is non-null only with a player, so player->level() is reached only
    // when both exist, and Item is tested before its Level is read.
    const bool ready = recipeComponents && gotProducer && items && items->CanRemoveItems(&*recipeComponents) && Item &&
                       player->level() >= Item->Level;
    SetIsProgressReady(ready);
}

// A declined payment ends the construction without a building, so only a finished one counts.
void QuestLogicUseRecipe::WaitForBuild(EntityBase* entity, bool built) {
    if (!built || !entity || !producer || entity->GetEntityData() != producer.Get()) return;
    gotProducer = true;
    // One building is enough; until the next begin gotProducer stays true.
    EntityBuilder::OnGlobalBuilt.Unsubscribe(built_);
    built_ = {};
    SetIsReady();
}

void QuestLogicUseRecipe::OnItemsChanged(int32_t id, double /*count*/, engine::Object* /*source*/) {
    if (!recipeComponents) return;
    // With inputs 3 and 7, a change to item 5 is ignored and one to item 7 rechecks the flag.
    const bool input = std::any_of(recipeComponents->begin(), recipeComponents->end(),
                                   [id](const ::Item& component) { return component.id() == id; });
    if (input) SetIsReady();
}

void QuestLogicUseRecipe::CheckBegin(ComponentJobQueueData* /*queue*/, EntityJob* job) {
    if (!job || !Item || job->AsItem() != Item.Get()) return;
    // With a Count of 3, the third matching job raises progress from 2 to 3: onProgressUpdate runs
    // first, then the objective completes.
    ++progress;
    Extensions::Execute(onProgressUpdate);
    if (progress >= Count) Complete();
}

void QuestLogicUseRecipe::OnStart() {
    // Progress restored from saved data may already reach Count, and then no further job is needed
    // to complete.
    if (progress >= Count) Complete();
}

void QuestLogicUseRecipe::Unsubscribe() {
    ComponentJobQueueData::OnGlobalProduceEnqueue.Unsubscribe(enqueue_);
    PlayerItems::OnGlobalItemsUpdate.Unsubscribe(items_);
    EntityBuilder::OnGlobalBuilt.Unsubscribe(built_);
    enqueue_ = {};
    items_ = {};
    built_ = {};
}

void QuestLogicUseRecipe::OnEnd() {
    TutorialPrefab::OnEnd();
    Unsubscribe();
}

void QuestLogicUseRecipe::OnDisable() {
    Unsubscribe();
    QuestLogic::OnDisable();
}

void QuestLogicUseRecipe::OnQuestEnd() {
    // Without inputs SetIsReady yields false; the next begin looks both up again. Progress is
    // kept.
    recipeComponents.reset();
    producer = nullptr;
}

std::optional<QuestActions::Objective> QuestLogicUseRecipe::GetObjectivesInfo() {
    std::string text = Extensions::Localize("QuestUseRecipe") + ": " +
                       (Item ? Extensions::CapitalLocalize(Item->Name()) : std::string("null"));
    return QuestActions::Objective(this, std::move(text), progress, Count, GetItemHint(Item.Get()),
                                   Item ? Item->Icon() : std::string());
}

void QuestLogicUseRecipe::Show() {
    if (producer) {
        ShowObject(producer.Get());
        return;
    }
    if (SoaringText* floating = SoaringText::instance())
        floating->Init(Extensions::Localize("QuestProducerNotFound"), 1.0f);
}

JsonObjectPtr QuestLogicUseRecipe::Serialize() {
    JsonObjectPtr json = QuestLogic::Serialize();
    json->Set("p", AnyValue(progress));
    return json;
}

void QuestLogicUseRecipe::Deserialize(const JsonObjectPtr& data) {
    QuestLogic::Deserialize(data);
    // A record without "p" sets progress to zero, replacing what was counted before.
    progress = JSONHelper::Get<int32_t>(data, "p", 0);
}
