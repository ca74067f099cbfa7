/*
 * Plays a quest's steps in list order. Begin looks for the next playable step from stage onward,
 * subscribes to its stop notice and starts it; that notice runs OnStepStopped, which advances
 * stage and calls Begin again, until no step is left and Begin calls Stop. The members stage,
 * active and stepStop_ describe the running step, so the order in which they change around each
 * notice matters. Instantiate turns a template into a playable copy, and Serialize and Deserialize
 * carry the position and the records of the steps.
 */
#include "scripting/quests/QuestActionsOrder.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "scripting/quests/QuestActions.h"
#include "scripting/quests/QuestData.h"
#include "scripting/quests/QuestLogic.h"

REGISTER_CLASS(QuestActionsOrder, engine::Behaviour)

void QuestActionsOrder::Describe(engine::ClassBuilder<QuestActionsOrder>& c) {
    c.Field("OwnerQuest", &QuestActionsOrder::OwnerQuest).Field("Acts", &QuestActionsOrder::Acts);
}

// A new authored field must be listed here too, or a copied script would hold its default instead
// of the template's value.
QuestActionsOrder::QuestActionsOrder(const QuestActionsOrder& other)
    : engine::Behaviour(other), ISerializable<JsonObject>(other), OwnerQuest(other.OwnerQuest), Acts(other.Acts) {}

QuestActions* QuestActionsOrder::Active() const {
    return active.Get();
}

int32_t QuestActionsOrder::IndexOf(const QuestActions* step) const {
    // A slot whose step is gone also reads as null, so a null argument would otherwise match it.
    if (!step) return -1;
    for (size_t i = 0; i < Acts.size(); ++i) {
        if (Acts[i].Get() == step) return static_cast<int32_t>(i);
    }
    return -1;
}

void QuestActionsOrder::Begin() {
    if (active) return;
    QuestActions* step = nullptr;
    // With four steps, stage at 1, step 1 skipped and step 2 gone, the loop leaves stage at 3. A
    // stage outside the list finds no step and ends the script below.
    while (stage >= 0 && static_cast<size_t>(stage) < Acts.size()) {
        QuestActions* candidate = Acts[static_cast<size_t>(stage)].Get();
        // A step gone from the list is passed over as a skipped one would be.
        if (candidate && !candidate->Skip) {
            step = candidate;
            break;
        }
        ++stage;
    }
    if (!step) {
        Stop();
        return;
    }
    // Set before the notices go out, so a handler that calls Begin again returns at the check
    // above.
    active = step;
    if (!isStarted) {
        isStarted = true;
        Extensions::Execute(OnQuestBegin, this);
    }
    Extensions::Execute(onGlobalActionBegin, Name(), stage, step->Name());
    engine::Ref<QuestActionsOrder> self(this);
    engine::Ref<QuestActions> begun(step);
    // Subscribed before the step begins: a step that stops inside its own Begin would otherwise go
    // unheard and the script would never move on.
    stepStop_ = step->OnStopEvent().Subscribe([self, begun](ITutorialStageController*) {
        if (self && begun) self->OnStepStopped(begun.Get());
    });
    step->Orders = this;
    step->Begin();
    // When the step stopped inside its Begin, a nested Begin has already announced its successor,
    // and this call announces that same successor once more.
    Extensions::Execute(OnStartEvent, active.Get());
}

void QuestActionsOrder::OnStepStopped(QuestActions* step) {
    step->OnStopEvent().Unsubscribe(stepStop_);
    stepStop_ = {};
    // Sent before stage moves, so listeners get the position of the step that ended: 1 for the
    // second step, after which stage becomes 2.
    if (QuestActions* running = active.Get()) Extensions::Execute(onGlobalActionEnd, Name(), stage, running->Name());
    ++stage;
    // Begin returns at once while active is set, so it has to be cleared first.
    active = nullptr;
    Begin();
}

void QuestActionsOrder::Stop() {
    stage = 0;
    IsLoaded = false;
    if (QuestActions* running = active.Get()) {
        // Must precede the step's Stop, whose notice would otherwise reach OnStepStopped and begin
        // the next step of a script that is ending.
        running->OnStopEvent().Unsubscribe(stepStop_);
        stepStop_ = {};
        running->Stop();
        Extensions::Execute(onGlobalActionEnd, Name(), 0, running->Name());
    } else {
        Extensions::Execute(onGlobalActionEnd, Name(), 0, std::string());
    }
    active = nullptr;
    Extensions::Execute(OnStopEvent);
    Extensions::Execute(OnQuestComplete, this);
}

void QuestActionsOrder::Destroy() {
    // Drops only this script's own listeners; Stop still raises the static OnQuestComplete, so the
    // objectives hear the end.
    OnStopEvent.Clear();
    Stop();
    engine::DestroyNow(&Owner());
}

QuestActionsOrder* QuestActionsOrder::Instantiate() const {
    engine::Object* object = engine::Object::Instantiate(Owner());
    auto* copy = object->GetComponent<QuestActionsOrder>();
    if (!copy) return nullptr;
    // From the last step and objective to the first: the copy's objective makes its variants afresh, then takes
    // the variant this template chose, the very record and not a copy of it.
    for (size_t s = Acts.size(); s-- > 0;) {
        QuestActions* original = Acts[s].Get();
        QuestActions* step = s < copy->Acts.size() ? copy->Acts[s].Get() : nullptr;
        // Steps are paired by position; a pair with either side gone is passed over.
        if (!original || !step) continue;
        for (size_t o = original->logic.size(); o-- > 0;) {
            QuestLogic* from = original->logic[o].Get();
            QuestLogic* to = o < step->logic.size() ? step->logic[o].Get() : nullptr;
            if (!from || !to) continue;
            // The forced init comes before the handover, as one made afterwards could replace the
            // variant just taken.
            to->InitObjectives(true);
            from->CopyObjectiveTo(to);
        }
    }
    return copy;
}

JsonObjectPtr QuestActionsOrder::Serialize() {
    if (!active) return nullptr;
    auto record = std::make_shared<JsonObject>();
    record->Set("s", static_cast<int64_t>(stage));
    if (IsComplete) record->Set("cmp", true);
    auto steps = std::make_shared<JsonArray>();
    for (const auto& step : Acts) {
        JsonObjectPtr entry = step ? step->Serialize() : nullptr;
        // A step without a record still adds an empty entry, which keeps entry i belonging to
        // Acts[i] when read back.
        steps->Add(entry ? AnyValue(entry) : AnyValue());
    }
    record->Set("da", AnyValue(steps));
    return record;
}

// Restores state only and starts nothing; a later Begin resumes from the stage read here.
void QuestActionsOrder::Deserialize(const JsonObjectPtr& data) {
    IsLoaded = data != nullptr;
    stage = JSONHelper::Get<int32_t>(data, "s", 0);
    IsComplete = JSONHelper::Get<bool>(data, "cmp", false);
    if (!data) return;
    // An older save kept only the running step's record.
    if (JsonObjectPtr older = JSONHelper::Get<JsonObjectPtr>(data, "d", nullptr)) {
        if (stage >= 0 && static_cast<size_t>(stage) < Acts.size()) {
            if (QuestActions* step = Acts[static_cast<size_t>(stage)].Get()) step->Deserialize(older);
        }
    }
    if (JsonArrayPtr steps = JSONHelper::Get<JsonArrayPtr>(data, "da", nullptr)) {
        // Stops at the shorter list: five saved entries and three steps read three.
        for (size_t i = 0; i < steps->Count() && i < Acts.size(); ++i) {
            if (QuestActions* step = Acts[i].Get()) step->Deserialize((*steps)[i].RefAs<JsonObject>());
        }
    }
}
