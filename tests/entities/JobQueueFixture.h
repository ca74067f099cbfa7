#pragma once

#include <string>
#include <vector>

#include "TownFixture.h"
#include "entities/EntityBase.h"
#include "entities/buildings/EntityProducer.h"
#include "entities/components/ComponentJobQueue.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "foundation/Clocks.h"
#include "foundation/ItemData.h"
#include "player/PlayerItems.h"
#include "tests/support/Dialog.h"

// The placements town of the shipped content, with the game clock under the test's hand. The sawmill makes one
// plank (item 7) in 60 s from 10 coins and an apple seed, with 1 slot of 4; the workshop makes a booster (item 10)
// in 300 s from 2 planks and opens a 60 s bonus period of 25 coins after each job.
class JobQueueFixture : public TownFixture {
protected:
    JobQueueFixture() {
        ResetQueueShared();
        LoadFixtureScene();
        testsupport::AddDialog();
    }
    ~JobQueueFixture() override { ResetQueueShared(); }

    static void ResetQueueShared() {
        ComponentJobQueueData::OnGlobalProduceEnqueue.Clear();
        ComponentJobQueueData::OnGlobalProduceBegin.Clear();
        ComponentJobQueueData::OnGlobalProduceFinish.Clear();
        ComponentJobQueueData::OnGlobalDropUpdate.Clear();
        ComponentJobQueueData::OnGlobalDropClaimed.Clear();
        ComponentJobQueueData::OnGlobalDropsClaimed.Clear();
        for (auto* event : {&EntityProducer::OnReady, &EntityProducer::OnCollect, &EntityProducer::OnIdle,
                            &EntityProducer::OnStart, &EntityProducer::OnBonusEnd})
            event->Clear();
        EntityProducer::OnTryCollect.Clear();
    }

    static ItemData* Def(int32_t id) { return ::Item::Get(id); }
    static EntityBase* Made(const char* definition) { return EntityBase::Create(Named(definition), {}); }
    static ComponentJobQueueData* QueueOf(EntityBase* entity) {
        return entity ? entity->GetData<ComponentJobQueueData>() : nullptr;
    }
    static ComponentJobQueueData* NewQueue(const char* definition = "sawmill") { return QueueOf(Made(definition)); }
    static PlayerItems& OwnItems() { return *Player::Current()->Items; }
    static double Owned(int32_t id) { return OwnItems().ItemCount(id); }
    // The clock moves on and every queue gets its per-second update.
    void Pass(double seconds) {
        calendar.AdvanceSeconds(seconds);
        Frames(1);
        Own().ForceUpdate();
    }
    static std::vector<int64_t> Ends(const ComponentJobQueueData* queue) {
        std::vector<int64_t> ends;
        if (const auto* jobs = queue->GetJobs()) {
            for (const auto& job : *jobs)
                ends.push_back(job->endingTime - Clocks::time);
        }
        return ends;
    }
    // "id x count" per drop, oldest first.
    static std::vector<std::string> Drops(const ComponentJobQueueData* queue) {
        std::vector<std::string> drops;
        for (const auto& drop : queue->GetDrop())
            drops.push_back(std::to_string(drop->ID()) + " x" + std::to_string(static_cast<int>(drop->Count)));
        return drops;
    }
};
