/*
 * Counts jobs begun or drops collected at buildings until the chosen variant's count is reached.
 * OnGenerate gives the variant a building type the player can use, OnQuestBegin subscribes to the
 * one job notice that fits Job, and both handlers end in AddProgress, which raises the count and
 * completes the objective. Counting starts with the quest, so OnStart checks for work already
 * done. The subscriptions are taken off when the stage ends and when the objective is disabled.
 */
#include "scripting/quests/QuestLogicDoJob.h"

#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "foundation/EntityData.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "scripting/quests/QuestData.h"

REGISTER_CLASS(QuestLogicDoJob, QuestLogic)
REGISTER_ROOT_CLASS(QuestLogicDoJob::EntityDataList)

void QuestLogicDoJob::EntityDataList::Describe(engine::ClassBuilder<EntityDataList>& c) {
    c.Field("List", &EntityDataList::List);
}

void QuestLogicDoJob::Describe(engine::ClassBuilder<QuestLogicDoJob>& c) {
    DescribeVariants(c);
    c.Field("QuestKind", &QuestLogicDoJob::QuestKind)
        .Field("Category", &QuestLogicDoJob::Category)
        .Field("Entities", &QuestLogicDoJob::Entities)
        .Field("Job", &QuestLogicDoJob::Job)
        .Field("RequireBonusActive", &QuestLogicDoJob::RequireBonusActive)
        .Field("RewardPerAction", &QuestLogicDoJob::RewardPerAction);
    c.Constant("Name", "Quests/DoJob")
        .Constant("Description", "Counts jobs begun, or harvests collected, at one building type or at any building");
}

// Only authored settings are copied here; the job subscriptions stay empty, so a copy counts
// nothing until its own OnQuestBegin.
QuestLogicDoJob::QuestLogicDoJob(const QuestLogicDoJob& other)
    : QuestLogicT<QuestLogicDoJob_Objective>(other),
      QuestKind(other.QuestKind),
      Category(other.Category),
      Entities(other.Entities),
      Job(other.Job),
      RequireBonusActive(other.RequireBonusActive),
      RewardPerAction(other.RewardPerAction) {}

// Picks the building type for the current variant, at random among those open to the player.
void QuestLogicDoJob::OnGenerate() {
    if (!obj) {
        engine::Log::Error("Objective in DoJob is Null for " + name(), this);
        return;
    }
    // This kind accepts any building, so there is no type to pick.
    if (QuestKind == SelectionKind::ByCategory) return;
    const Player* player = Player::Current();
    const EntitiesController* registry = player ? player->Entities.Get() : nullptr;
    // Without a player the level is 0, which leaves only types whose minimum level is 0 or less.
    const int32_t level = player ? player->level() : 0;
    std::vector<EntityData*> candidates;
    for (int32_t i = Entities.Count(); i-- > 0;) {
        EntityData* type = Entities[i].Get();
        if (!type) {
            engine::Log::Error("Entity for DoJob Quest is not specified! " + name(), this);
            continue;
        }
        // A type already owned qualifies whatever its level. At level 5, with minimum levels 3, 8
        // and 8 and one of the level 8 types owned, two candidates remain.
        if (level >= type->GetMinLevel() || (registry && registry->GetEntity(type))) candidates.push_back(type);
    }
    obj->Generate(Extensions::GetRandom(candidates, nullptr));
}

// A ByType objective none of whose types was ever a candidate has no target, and a ByCategory one never gets one.
bool QuestLogicDoJob::ShouldAbandon() {
    // A count of 0 or less marks a variant that was given no target. Having no variant at all does
    // not abandon the quest.
    return obj && obj->Count <= 0;
}

void QuestLogicDoJob::OnQuestBegin() {
    // The base call prepares the variant before any job can be counted against it.
    QuestLogicT<QuestLogicDoJob_Objective>::OnQuestBegin();
    // Taking off the old handlers first keeps a second call from subscribing twice, which would
    // count each job double.
    UnsubscribeJobs();
    engine::Ref<QuestLogicDoJob> self(this);
    if (Job == JobKind::CollectDrop) {
        collectDrop_ = ComponentJobQueueData::OnGlobalDropsClaimed.Subscribe([self](ComponentJobQueueData* queue) {
            if (self) self->OnCollectDrop(queue);
        });
    } else {
        // The job kinds exclude each other: only one of the two tokens is set, and a begun job is
        // not counted again when its drops are collected.
        beginJob_ = ComponentJobQueueData::OnGlobalProduceEnqueue.Subscribe(
            [self](ComponentJobQueueData* queue, EntityJob* job) {
                if (self) self->OnBeginJob(queue, job);
            });
    }
}

// Clears both tokens without asking which is in use, so it may be called repeatedly, as OnEnd
// followed by OnDisable does.
void QuestLogicDoJob::UnsubscribeJobs() {
    ComponentJobQueueData::OnGlobalDropsClaimed.Unsubscribe(collectDrop_);
    ComponentJobQueueData::OnGlobalProduceEnqueue.Unsubscribe(beginJob_);
    collectDrop_ = {};
    beginJob_ = {};
}

void QuestLogicDoJob::OnEnd() {
    QuestLogicT<QuestLogicDoJob_Objective>::OnEnd();
    UnsubscribeJobs();
}

void QuestLogicDoJob::OnDisable() {
    // Done before the base unbinds, so no job is counted while the objective is being taken down.
    UnsubscribeJobs();
    QuestLogicT<QuestLogicDoJob_Objective>::OnDisable();
}

// With a count of 3 and three jobs done during earlier steps, the objective completes the moment
// its turn comes. Otherwise it waits for AddProgress.
void QuestLogicDoJob::OnStart() {
    if (obj && obj->Progress >= obj->Count) Complete();
}

void QuestLogicDoJob::OnCollectDrop(ComponentJobQueueData* queue) {
    // When the bonus is required, drops claimed from a queue without an active one do not count.
    if (!queue || (RequireBonusActive && !queue->BonusActive)) return;
    EntityBase* entity = queue->Entity();
    AddProgress(entity ? entity->GetEntityData() : nullptr);
}

void QuestLogicDoJob::OnBeginJob(ComponentJobQueueData* queue, EntityJob* /*job*/) {
    EntityBase* entity = queue ? queue->Entity() : nullptr;
    // A queue or entity that is missing becomes a null type, which AddProgress ignores.
    AddProgress(entity ? entity->GetEntityData() : nullptr);
}

void QuestLogicDoJob::AddProgress(const EntityData* type) {
    if (!type || !obj) return;
    // Types are compared by identity, so a different definition does not count even if it looks
    // alike. ByCategory skips this test.
    if (QuestKind == SelectionKind::ByType && type != obj->EntityType.Get()) return;
    ++obj->Progress;
    // Announced before completion, so listeners see the last step of the count, 4 to 5 of 5 for
    // example, while the objective is still open.
    Extensions::Execute(onProgressUpdate);
    if (obj->Progress >= obj->Count) Complete();
}

std::optional<QuestActions::Objective> QuestLogicDoJob::GetObjectivesInfo() {
    if (QuestKind == SelectionKind::ByCategory) return std::nullopt;
    const EntityData* type = obj ? obj->EntityType.Get() : nullptr;
    // The job kind is part of the text key, for instance "QuestDoJob_BeginJob", so each kind needs
    // its own localized entry.
    const std::string key = std::string("QuestDoJob_") + (Job == JobKind::BeginJob ? "BeginJob" : "CollectDrop");
    const std::string typeName = type ? Extensions::CapitalLocalize(type->Name()) : "null";
    std::string text = Extensions::Localize(key, {typeName});
    std::string hint = Extensions::Localize(type ? type->Name() + "_info" : "null");
    // Without a variant the row waits, unfinished, for the level that brings one.
    const int32_t progress = obj ? obj->Progress : 0;
    const int32_t count = obj ? obj->Count : 1;
    return QuestActions::Objective(this, std::move(text), progress, count, std::move(hint),
                                   type ? type->Icon() : std::string());
}

void QuestLogicDoJob::Show() {
    // Without one chosen type there is no single building to point at.
    if (QuestKind != SelectionKind::ByType || !obj || !obj->EntityType) return;
    ShowObject(obj->EntityType.Get());
}

// Compares the authored types with the quest's level: a type of minimum level 6 in a quest of
// level 4 is reported, as the player may not have it yet. An empty list is reported on its own.
std::optional<std::string> QuestLogicDoJob::GetObjectivesCorrect() {
    QuestActions* step = OwnerActions();
    if (!step || QuestKind != SelectionKind::ByType) return std::nullopt;
    if (Entities.Count() == 0) return std::string("Entities are not specified!");
    const QuestData* quest = step->OwnerQuest.Get();
    // With no quest attached the level counts as 0, so each type with a minimum level above 0 is
    // reported.
    const int32_t questLevel = quest ? quest->Level : 0;
    std::string problems;
    // Runs from the last entry to the first, so the problems are listed in that order while the
    // positions named stay those of the list.
    for (int32_t i = Entities.Count(); i-- > 0;) {
        const EntityData* type = Entities[i].Get();
        if (!type) {
            problems += "Entity at position " + std::to_string(i) + " is not specified!\n";
        } else if (type->GetMinLevel() > questLevel) {
            problems += "Entity " + type->Name() + " got level " + std::to_string(type->GetMinLevel()) +
                        " while quest got level " + std::to_string(questLevel) + "\n";
        }
    }
    return problems;
}
