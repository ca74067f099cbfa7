#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../entities/JobQueueFixture.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/time/Random.h"
#include "player/Player.h"
#include "scripting/quests/QuestActions.h"
#include "scripting/quests/QuestActionsOrder.h"
#include "scripting/quests/QuestData.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/quests/QuestLogic.h"
#include "scripting/quests/QuestLogicDoJob.h"
#include "scripting/quests/QuestLogicUseRecipe.h"
#include "scripting/tutorial/TutorialActionPause.h"

// A quest script built as the content builds one: the script on the root, one step below it, and the step's
// stages below the step, the objective among them.
namespace questkit {

struct Script {
    QuestActionsOrder* order = nullptr;
    QuestActions* step = nullptr;
    QuestLogic* objective = nullptr;
    TutorialActionPause* before = nullptr;
};

// An inactive script whose one step holds the objective of kind K, authored by `author`; with `waitFirst` a
// pause stands before the objective, so that the objective is not the current stage when the quest begins.
template <class K>
Script Make(QuestData* quest, const std::function<void(K&)>& author, bool waitFirst = false) {
    Script script;
    engine::Object* root = engine::Object::Create("Quest");
    root->SetActive(false);
    script.order = root->AddComponent<QuestActionsOrder>();
    engine::Object* stepObject = engine::Object::Create("Step", root);
    script.step = stepObject->AddComponent<QuestActions>();
    if (waitFirst) {
        script.before = engine::Object::Create("Wait", stepObject)->AddComponent<TutorialActionPause>();
        script.step->Stages.emplace_back(script.before);
    }
    auto* objective = engine::Object::Create("Objective", stepObject)->AddComponent<K>();
    author(*objective);
    script.objective = objective;
    script.step->Stages.emplace_back(objective);
    script.step->logic.emplace_back(objective);
    script.step->OwnerQuest = quest;
    script.order->OwnerQuest = quest;
    script.order->Acts.emplace_back(script.step);
    return script;
}
// Active, so that the objective has bound itself, and begun.
inline void Play(const Script& script) {
    script.order->Owner().SetActive(true);
    script.order->Begin();
}

}  // namespace questkit

// The placements town (sawmill 0 as placement 41, workshop 2 as 43), a quest for the scripts, and a scripted
// random source that answers the draws.
class QuestObjectiveFixture : public JobQueueFixture {
protected:
    using Script = questkit::Script;

    QuestObjectiveFixture() {
        auto* database = engine::DataObject::Create<QuestDatabase>("quests");
        quest = engine::DataObject::Create<QuestData>("quest_test");
        quest->Owner(database);
        began = QuestActionsOrder::OnQuestBegin.Subscribe([this](QuestActionsOrder*) { ++questBegun; });
        completed = QuestActionsOrder::OnQuestComplete.Subscribe([this](QuestActionsOrder*) { ++questCompleted; });
    }
    ~QuestObjectiveFixture() override {
        QuestActionsOrder::OnQuestBegin.Unsubscribe(began);
        QuestActionsOrder::OnQuestComplete.Unsubscribe(completed);
    }

    template <class K>
    Script Make(const std::function<void(K&)>& author, bool waitFirst = false) {
        return questkit::Make<K>(quest, author, waitFirst);
    }
    static void Play(const Script& script) { questkit::Play(script); }

    static QuestLogicDoJob_Objective Variant(int32_t level, float koef, int32_t minAdd, int32_t maxAdd) {
        QuestLogicDoJob_Objective variant;
        variant.Level = level;
        variant.Koef = koef;
        variant.MinAdd = minAdd;
        variant.MaxAdd = maxAdd;
        return variant;
    }
    static void AddVariant(QuestLogicDoJob& objective, const QuestLogicDoJob_Objective& variant) {
        objective.Objectives.push_back(std::make_shared<QuestLogicDoJob_Objective>(variant));
    }
    // A job of the item at the entity's queue, which has slots to spare.
    static void StartJob(EntityBase* entity, int32_t itemId) {
        ComponentJobQueueData* queue = QueueOf(entity);
        ASSERT_NE(queue, nullptr);
        queue->SetSlotCount(4);
        ASSERT_TRUE(queue->AddJob(1, itemId, 1.0));
    }
    static EntityBase* Placed(uint16_t id) { return Own().GetEntityByID(id); }
    // A workshop of its own, the placed one belonging to the sawmill.
    EntityBase* Workshop() {
        if (!workshop) workshop = EntityBase::Create(Named("workshop"), {8, 0, 8});
        return workshop;
    }
    EntityBase* workshop = nullptr;

    QuestData* quest = nullptr;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    Callback<void(QuestActionsOrder*)>::Token began;
    Callback<void(QuestActionsOrder*)>::Token completed;
    int questBegun = 0;
    int questCompleted = 0;
};
