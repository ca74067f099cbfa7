#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"
#include "scripting/tutorial/ITutorialStageController.h"

class QuestActions;
class QuestData;

// A quest's script: its steps, played one after the other. The authored script is a template that never runs; the
// quest manager plays a copy made by Instantiate and destroys it when it stops. The next step begins inside the
// stop notice of the previous one, so a step counts as done however it stopped.
class QuestActionsOrder : public engine::Behaviour, public ISerializable<JsonObject> {
public:
    static void Describe(engine::ClassBuilder<QuestActionsOrder>& c);

    // Script name, step position, step name. Hooks only: nothing listens.
    static inline Callback<void(const std::string&, int32_t, const std::string&)> onGlobalActionBegin;
    static inline Callback<void(const std::string&, int32_t, const std::string&)> onGlobalActionEnd;
    // What the objectives hear: a script began its first step (once per script object), a script stopped.
    static inline Callback<void(QuestActionsOrder*)> OnQuestBegin;
    static inline Callback<void(QuestActionsOrder*)> OnQuestComplete;

    engine::Ref<QuestData> OwnerQuest;
    // Authored: the steps in playing order.
    std::vector<engine::Ref<QuestActions>> Acts;
    // After the script has begun a step, with the step that runs then (none when the script moved on meanwhile).
    Callback<void(QuestActions*)> OnStartEvent;
    Callback<void()> OnStopEvent;
    // The running step's position, or the next one to begin.
    int32_t stage = 0;
    engine::Ref<QuestActions> active;
    // The quest is settled: its reward was taken, or it was abandoned; a script stopping with it pays nothing.
    bool IsComplete = false;
    bool isStarted = false;
    // The last read was given a record; cleared by Stop.
    bool IsLoaded = false;

    QuestActionsOrder() = default;
    // A copy is a script that has not run: the authored fields only.
    QuestActionsOrder(const QuestActionsOrder& other);

    QuestActions* Active() const;

    // Begins the step at `stage`, passing over skipped ones; does nothing while a step runs.
    void Begin();
    void Stop();
    // Tears the script down without the consequences of its stop notice.
    void Destroy();
    // A running copy of this template, inactive and without a parent: the caller places and activates it before
    // its Begin. The copy plays the very objective variants this template chose.
    QuestActionsOrder* Instantiate() const;

    // {"s", "cmp" when set, "da": one entry per step or null}; none while no step runs.
    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;

    // The step's position in Acts, -1 when it is not one of them.
    int32_t IndexOf(const QuestActions* step) const;

private:
    void OnStepStopped(QuestActions* step);
    ITutorialStageController::StopEvent::Token stepStop_;
};
