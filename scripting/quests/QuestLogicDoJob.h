#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/EntityCategory.h"
#include "foundation/EnumInfo.h"
#include "player/Item.h"
#include "scripting/quests/QuestLogicDoJob_Objective.h"
#include "scripting/quests/QuestLogicT.h"

class ComponentJobQueueData;
class EntityData;
class EntityJob;

// Counts jobs begun, or harvests collected, at buildings: of one chosen type, or of any building.
class QuestLogicDoJob : public QuestLogicT<QuestLogicDoJob_Objective> {
public:
    // ByCategory: any building counts; ByType: one building type chosen from Entities.
    enum class SelectionKind : int32_t { ByCategory = 0, ByType = 1 };
    // BeginJob: a job is put into a queue; CollectDrop: the output of a job is collected.
    enum class JobKind : int32_t { BeginJob = 0, CollectDrop = 1 };

    // The candidate building types.
    class EntityDataList {
    public:
        static void Describe(engine::ClassBuilder<EntityDataList>& c);
        std::vector<engine::Ref<EntityData>> List;
        int32_t Count() const { return static_cast<int32_t>(List.size()); }
        engine::Ref<EntityData>& operator[](int32_t index) { return List[static_cast<size_t>(index)]; }
        const engine::Ref<EntityData>& operator[](int32_t index) const { return List[static_cast<size_t>(index)]; }
    };

    static void Describe(engine::ClassBuilder<QuestLogicDoJob>& c);

    SelectionKind QuestKind = SelectionKind::ByType;
    // Kept with the objective; the game does not read it.
    EntityCategory Category = EntityCategory::Farm;
    EntityDataList Entities;
    JobKind Job = JobKind::CollectDrop;
    // For CollectDrop: only collections while the queue's bonus is active count.
    bool RequireBonusActive = false;
    // Added to the quest's reward.
    std::vector<Item> RewardPerAction;

    QuestLogicDoJob() = default;
    QuestLogicDoJob(const QuestLogicDoJob& other);

    bool ShouldAbandon() override;
    void OnQuestBegin() override;
    void OnStart() override;
    std::optional<QuestActions::Objective> GetObjectivesInfo() override;
    void Show() override;
    const std::vector<Item>* GetBonusReward() override { return &RewardPerAction; }
    std::optional<std::string> GetObjectivesCorrect() override;

    // One more job of the building's kind; the objective completes at its count.
    void AddProgress(const EntityData* type);

protected:
    void OnGenerate() override;
    void OnEnd() override;
    void OnDisable() override;

private:
    void OnCollectDrop(ComponentJobQueueData* queue);
    void OnBeginJob(ComponentJobQueueData* queue, EntityJob* job);
    void UnsubscribeJobs();

    Callback<void(ComponentJobQueueData*)>::Token collectDrop_;
    Callback<void(ComponentJobQueueData*, EntityJob*)>::Token beginJob_;
};

ENUM_NAMES(QuestLogicDoJob::SelectionKind, ByCategory, ByType)
ENUM_NAMES(QuestLogicDoJob::JobKind, BeginJob, CollectDrop)
