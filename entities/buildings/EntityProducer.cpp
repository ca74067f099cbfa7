/*
 * Connects a building's job queue to its look, its class-wide events and its owner's items. Init
 * finds the queue, map and animator data and subscribes to the queue, so later starts and finishes
 * reach the animator and the static callbacks from there. StartJob turns components from the
 * owner's items into a queued job; TryCollect claims finished drops and leaves their visual
 * effects to WaitAndDrop. Init must run first: while the queue is null the building answers as
 * idle and refuses to start or collect.
 */
#include "entities/buildings/EntityProducer.h"

#include <memory>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "entities/components/ComponentAnimatorData.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "gui/IconBubble.h"
#include "player/ItemCraftData.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(EntityProducer, EntityBase)

void EntityProducer::Init() {
    EntityBase::Init();
    jobs = GetData<ComponentJobQueueData>();
    map = GetData<ComponentMapObjectData>();
    anim = GetData<ComponentAnimatorData>();
    if (!jobs) return;
    // The animator handlers come first, so the look has changed when the event handlers run.
    if (anim && UseAnimator) {
        jobs->OnProduceBegin.Subscribe([this](ComponentJobQueueData*, EntityJob*) { SwitchAnimator("start"); });
        jobs->OnProduceFinish.Subscribe([this](ComponentJobQueueData* queue, EntityJob*) {
            // The working look stays while the queue still has a job, so "end" plays after the
            // last one and not between two jobs.
            if (!queue->GotJob()) SwitchAnimator("end");
        });
    }
    const ComponentJobQueueSettings* settings = jobs->Settings();
    if (settings && settings->UseBonusTime) {
        jobs->OnBonusEnd.Subscribe([this] { Extensions::Execute(OnBonusEnd, this); });
    }
    jobs->OnProduceBegin.Subscribe([this](ComponentJobQueueData*, EntityJob*) { Extensions::Execute(OnStart, this); });
    jobs->OnProduceFinish.Subscribe([this](ComponentJobQueueData*, EntityJob*) { Extensions::Execute(OnReady, this); });
}

void EntityProducer::OnViewEnable() {
    // A new view has missed the events raised before it existed, so the standing state is
    // announced again. A building with both a drop and a running job gets OnReady and the "start"
    // state.
    if (IsReady()) Extensions::Execute(OnReady, this);
    if (IsIdle()) Extensions::Execute(OnIdle, this);
    if (IsWorking()) SwitchAnimator("start");
}

bool EntityProducer::IsReady() const {
    return jobs && jobs->GotDrop();
}

bool EntityProducer::IsWorking() const {
    return jobs && jobs->GotJob();
}

bool EntityProducer::IsIdle() {
    return !IsWorking() && !IsReady();
}

ComponentJobQueueData::DropList EntityProducer::GetDrop() const {
    return jobs ? jobs->GetDrop() : ComponentJobQueueData::DropList();
}

bool EntityProducer::CanStart(const ItemCraftData* recipe) {
    PlayerItems* items = OwnItems();
    return recipe && items && items->CanRemoveItems(&recipe->Components);
}

bool EntityProducer::StartJob() {
    const ComponentJobQueueSettings* settings = jobs ? jobs->Settings() : nullptr;
    const bool any = settings && !settings->RecipeList.empty();
    return StartJob(any ? &settings->RecipeList.front() : static_cast<const ItemCraftData*>(nullptr));
}

bool EntityProducer::StartJob(ItemData* item) {
    if (!item) {
        engine::Log::Error("Item does not exists");
        return false;
    }
    return StartJob(item->GetRecipe(GetEntityData()));
}

bool EntityProducer::StartJob(const ItemCraftData* recipe) {
    if (!recipe) {
        engine::Log::Error("Reciece is null for " + name());
        return false;
    }
    PlayerItems* items = OwnItems();
    // Checked before RemoveItems, so no components are taken when there is no queue to receive the
    // job.
    if (!jobs || !items) return false;
    if (items->RemoveItems(&recipe->Components, ViewGameObject(), DisplayType::Normal)) {
        Bounce();
        jobs->AddJob(recipe);
        return true;
    }
    // The dialog may answer after the building is gone, and the recipe is kept as it was asked for.
    engine::Ref<EntityProducer> self(this);
    const ItemCraftData asked(*recipe);
    Payment::Pay(
        &recipe->Components,
        [self, asked] {
            EntityProducer* producer = self.Get();
            if (!producer || !producer->jobs) return;
            producer->jobs->AddJob(&asked);
            SoundManager::Play("pop");
        },
        nullptr, ViewGameObject());
    // False even though the payment may still queue the job, so a caller must not read it as a
    // final refusal.
    return false;
}

bool EntityProducer::DropIsFull() {
    if (!IsReady()) return false;
    // Drops and queued jobs share the slots: with 3 slots, 2 drops and 1 job give 3 >= 3, which is
    // full. Without a drop the answer is false, however many jobs wait.
    const size_t queued = jobs->GetJobs() ? jobs->GetJobs()->size() : 0;
    return queued + jobs->drop->size() >= jobs->GetQueueSlots();
}

bool EntityProducer::TryCollect(EntityDrop* drop) {
    if (!IsReady() || !Extensions::Execute(OnTryCollect, this, Extensions::FuncMode::Any, true)) return false;
    // Item effects raised by the claim are gathered between Begin and End for WaitAndDrop to play
    // later. End comes before the claimed check, so a refused claim does not leave the delay open.
    PlayerItems::EffectDelayBegin();
    const bool claimed = drop ? jobs->ClaimDrop(drop, false, DisplayType::Drop, true)
                              : jobs->ClaimDropAll(true, nullptr, DisplayType::Drop);
    PlayerItems::EffectStackPtr stack = PlayerItems::EffectDelayEnd();
    if (!claimed) return false;
    engine::Behaviour::StartRoutineSafe(Controller.Get(), WaitAndDrop(stack));
    Bounce();
    Extensions::Execute(OnCollect, this);
    Extensions::Execute(OnIdle, this);
    return true;
}

engine::Routine EntityProducer::WaitAndDrop(PlayerItems::EffectStackPtr stack) {
    // The building may go while the routine waits; only the handle is looked at afterwards.
    engine::Ref<EntityProducer> self(this);
    co_await engine::Wait::Seconds(0.4f);
    if (!stack) co_return;
    EntityProducer* producer = self.Get();
    // When the building is gone or has no bubble node, the updates keep the source they already
    // had and are still played for the current player.
    if (engine::Object* node = producer ? producer->BubbleNode() : nullptr) PointAtBubbles(*stack, *node);
    ::Player* current = ::Player::Current();
    if (PlayerItems* items = current ? current->Items.Get() : nullptr) items->EffectDelayExecute(stack);
}

void EntityProducer::PointAtBubbles(PlayerItems::EffectStack& stack, engine::Object& node) {
    const std::vector<IconBubble*> bubbles = node.GetComponentsInChildren<IconBubble>(false);
    for (PlayerItems::OnItemUpdateStack& update : stack) {
        const ItemData* item = ::Item::Get(update.ID);
        if (!item) continue;
        // An item without an icon gets null here and falls back to the node; the icon test below
        // keeps it from matching a bubble that has no sprite either.
        const std::shared_ptr<engine::Sprite> icon =
            item->icon.empty() ? nullptr : engine::RenderAssets::SpriteAt(item->icon);
        engine::Object* source = &node;
        for (IconBubble* bubble : bubbles) {
            // This compares pointers, not pictures: a match needs the bubble to hold the very
            // sprite object that SpriteAt returned.
            if (icon && bubble->GetSprite() == icon) {
                source = &bubble->Owner();
                break;
            }
        }
        update.Object = source;
    }
}

PlayerItems* EntityProducer::OwnItems() const {
    ::Player* owner = Player();
    return owner ? owner->Items.Get() : nullptr;
}

void EntityProducer::Bounce() const {
    if (map) map->Pump();
}

void EntityProducer::SwitchAnimator(const char* state) const {
    if (anim) anim->SwitchToState(state);
}
