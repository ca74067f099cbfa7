/*
 * Common behaviour of quest objectives: when they count, how they end and how they point at
 * buildings. OnEnable binds the objective to its root's stop notice and, inside a quest step, to
 * the static begin and end notices of scripts, which lead to OnQuestBegin and OnQuestEnd. When its
 * turn as a stage comes, OnBegin either abandons the quest or hands over to the derived OnStart.
 * Outside a quest step, enabling and disabling take the place of the quest's begin and end.
 */
#include "scripting/quests/QuestLogic.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "foundation/JSONHelper.h"
#include "gui/markers/FloatingGUI.h"
#include "player/Player.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/QuestActionsOrder.h"
#include "world/GameCamera.h"

REGISTER_CLASS(QuestLogic, TutorialPrefab)

void QuestLogic::Describe(engine::ClassBuilder<QuestLogic>& c) {
    c.Abstract();
}

QuestLogic::QuestLogic() {
    RelayProgress();
}

// A copy is an objective nobody has counted with: its notices and bindings are its own.
QuestLogic::QuestLogic(const QuestLogic& other) : TutorialPrefab(other) {
    RelayProgress();
}

// Both constructors call this, since the handlers capture this object and a copy needs relays that
// name the copy.
void QuestLogic::RelayProgress() {
    relayUpdate_ = onProgressUpdate.Subscribe([this] { Extensions::Execute(OnGlobalProgressUpdate, this); });
    relayReady_ =
        OnProgressReady.Subscribe([this](bool ready) { Extensions::Execute(OnGlobalProgressReady, this, ready); });
}

QuestActions* QuestLogic::OwnerActions() {
    return dynamic_cast<QuestActions*>(Root());
}

bool QuestLogic::IsProgressReady() const {
    return isProgressReady && !IsComplete();
}

void QuestLogic::SetIsProgressReady(bool ready) {
    // Setting the same value again raises nothing, so listeners hear real changes only.
    if (ready == isProgressReady) return;
    isProgressReady = ready;
    Extensions::Execute(OnProgressReady, ready);
}

void QuestLogic::Skip() {
    if (IsSkipped) return;
    // Set before Complete, so whatever reacts to the completion already sees the objective as
    // skipped.
    IsSkipped = true;
    Complete();
}

void QuestLogic::Abandon() {
    // The script's stop lets the quest manager destroy the copy this objective belongs to.
    engine::Ref<QuestLogic> self(this);
    if (QuestActions* step = OwnerActions()) {
        engine::Ref<QuestActions> held(step);
        if (QuestActionsOrder* script = step->Orders.Get()) {
            // Must be set before Stop: the stop notice goes out inside that call, and its
            // listeners read the flag to decide that nothing is paid.
            script->IsComplete = true;
            script->Stop();
        }
        // Reaches a step that has no script or was not the one its script was running; a step
        // destroyed along with the script is passed over.
        if (held) held->Stop();
    }
    if (self) self->Complete();
}

// An item with a producer gives the localized "made_by" text, a space and the producer's name; an
// item named "plank" without one gives the text under "plank_info".
std::optional<std::string> QuestLogic::GetItemHint(const ItemData* item) {
    if (!item) return std::nullopt;
    const EntityDatabase* entities = EntityDatabase::instance();
    if (const EntityData* producer = entities ? entities->GetProducer(item->id) : nullptr)
        return Extensions::Localize("made_by") + " " + Extensions::CapitalLocalize(producer->Name());
    return Extensions::Localize(item->Name() + "_info");
}

// ---- pointing ----

void QuestLogic::ShowObject(const std::vector<engine::Ref<EntityData>>& types, bool showShop) {
    const Player* player = Player::Current();
    const EntitiesController* registry = player ? player->Entities.Get() : nullptr;
    if (!registry) return;
    std::vector<EntityBase*> owned;
    for (const engine::Ref<EntityData>& type : types) {
        if (!type) continue;
        for (const engine::Ref<EntityBase>& entity : registry->GetEntities(type.Get())) {
            if (entity) owned.push_back(entity.Get());
        }
    }
    if (!owned.empty()) ShowObject(owned, showShop);
}

void QuestLogic::ShowObject(const EntityData* type, bool showShop) {
    if (!type) return;
    // The cast only satisfies the reference type of the list; the overload called uses the type
    // for a lookup.
    ShowObject(std::vector<engine::Ref<EntityData>>{engine::Ref<EntityData>(const_cast<EntityData*>(type))}, showShop);
}

void QuestLogic::ShowObject(const std::vector<EntityBase*>& entities, bool /*showShop*/) {
    if (entities.empty()) return;
    // The step owns the pointer, so that its stop takes the arrow away; one pointer per step at a time.
    const auto* owner = dynamic_cast<const engine::Trackable*>(Root());
    if (FloatingGUI::DoesExists(owner)) return;
    const GameCamera* camera = GameCamera::Instance();
    // Without a camera there is no nearest to measure, so the first entity is taken.
    EntityBase* nearest = camera ? camera->FindNearest(entities) : entities.front();
    if (!nearest) return;
    // The arrow stands at the top of the entity: its map height when the settings are known,
    // otherwise 1.
    float height = 1.0f;
    if (const auto* map = nearest->GetData<ComponentMapObjectData>()) {
        if (const ComponentMapObjectSettings* settings = map->Settings()) height = settings->WorldSize().y;
    }
    FloatingGUI::ArrowShow(owner, nearest->ViewObjectTransform(), engine::Vector3{0.0f, height, 0.0f}, 0.0f);
}

void QuestLogic::ShowObject(EntityBase* /*entity*/, bool /*showShop*/) {}
void QuestLogic::ShowObject(engine::Object* /*target*/, bool /*showShop*/) {}
void QuestLogic::ShowObject(const std::vector<engine::Ref<engine::Object>>& /*targets*/, bool /*showShop*/) {}

// ---- records ----

JsonObjectPtr QuestLogic::Serialize() {
    auto json = std::make_shared<JsonObject>();
    if (IsSkipped) json->Set("skp", AnyValue(true));
    // Returned even when empty, so an unskipped objective still has a record and reads back with
    // IsLoaded set.
    return json;
}

void QuestLogic::Deserialize(const JsonObjectPtr& data) {
    IsLoaded = data != nullptr;
    IsSkipped = JSONHelper::Get<bool>(data, "skp", false);
}

// ---- the quest binding ----

void QuestLogic::OnQuestBegin() {
    InitObjectives(false);
}

// The script notices are static and reach the objectives of every quest, so each one checks that
// its own step is in the script's list.
bool QuestLogic::IsOwnScript(const QuestActionsOrder* script) {
    QuestActions* step = OwnerActions();
    return script && step && script->IndexOf(step) >= 0;
}

void QuestLogic::OnEnable() {
    TutorialPrefab::OnEnable();
    engine::Ref<QuestLogic> self(this);
    if (ITutorialStageController* root = Root()) {
        // The root is remembered so that UnbindQuest takes the handler off the very object it was
        // put on, without asking for the root again.
        boundRoot_ = root;
        rootStop_ = root->OnStopEvent().Subscribe([self](ITutorialStageController*) {
            if (self) self->OnOwnerEnd();
        });
    }
    QuestActions* step = OwnerActions();
    inQuest_ = step != nullptr;
    // No quest will announce a begin here, so counting starts at once; UnbindQuest makes the
    // matching OnQuestEnd call.
    if (!step) {
        OnQuestBegin();
        return;
    }
    questBegin_ = QuestActionsOrder::OnQuestBegin.Subscribe([self](QuestActionsOrder* script) {
        if (self && self->IsOwnScript(script)) self->OnQuestBegin();
    });
    questComplete_ = QuestActionsOrder::OnQuestComplete.Subscribe([self](QuestActionsOrder* script) {
        if (self && self->IsOwnScript(script)) self->OnQuestEnd();
    });
    // Enabled while its quest already runs: it counts from now.
    const Player* player = Player::Current();
    const CBQuestManager* quests = player ? player->Quests.Get() : nullptr;
    // The begin notice goes out once per script, so an objective enabled after it would otherwise
    // wait in vain.
    if (quests && quests->IsPlaying(step->OwnerQuest.Get())) OnQuestBegin();
}

void QuestLogic::OnDisable() {
    UnbindQuest();
    TutorialPrefab::OnDisable();
}

// The value of inQuest_ stored by OnEnable decides the branch, so the unbinding mirrors the
// binding even if the root has changed since.
void QuestLogic::UnbindQuest() {
    if (ITutorialStageController* root = boundRoot_.Get()) root->OnStopEvent().Unsubscribe(rootStop_);
    boundRoot_ = nullptr;
    rootStop_ = {};
    if (!inQuest_) {
        OnQuestEnd();
        return;
    }
    QuestActionsOrder::OnQuestBegin.Unsubscribe(questBegin_);
    QuestActionsOrder::OnQuestComplete.Unsubscribe(questComplete_);
    questBegin_ = {};
    questComplete_ = {};
}

// ---- as a stage of its step ----

void QuestLogic::OnBegin() {
    InitObjectives(false);
    // Asked after the init, because a derived answer can depend on the variant the init chose.
    if (ShouldAbandon()) {
        Abandon();
    } else {
        OnStart();
    }
}

void QuestLogic::OnEnd() {
    TutorialPrefab::OnEnd();
    // A finished stage can no longer be advanced, so its marker is withdrawn.
    SetIsProgressReady(false);
}
