#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"
#include "scripting/quests/QuestActions.h"
#include "scripting/tutorial/TutorialPrefab.h"

class EntityBase;
class EntityData;
class ItemData;
class QuestActionsOrder;
namespace engine {
class Object;
}

// An objective: the measurable part of a quest step, and a linear branch that may hold stages of its own. It
// counts from the moment its quest begins, not only while it is the step's current stage, so work done earlier
// in the quest is already counted when its turn comes; as a stage it waits until its count is reached.
//
// Every handler an objective puts on a static notice (the quest, job, item, build and level-up notices) is taken
// off by its disabling hook, and one that still meets a destroyed objective does nothing: the quest manager
// destroys running copies when they stop.
class QuestLogic : public TutorialPrefab, public ISerializable<JsonObject> {
public:
    static void Describe(engine::ClassBuilder<QuestLogic>& c);

    // The relays of every objective's own two notices.
    static inline Callback<void(QuestLogic*)> OnGlobalProgressUpdate;
    static inline Callback<void(QuestLogic*, bool)> OnGlobalProgressReady;

    // Raised when the progress changed; subscribe through OnProgressUpdate.
    Callback<void()> onProgressUpdate;
    // Raised when the ready flag changed.
    Callback<void(bool)> OnProgressReady;
    // The last read of saved data was given a record.
    bool IsLoaded = false;
    // The objective could be advanced now (the quest window shows a marker).
    bool isProgressReady = false;
    // Skipped objectives count as complete.
    bool IsSkipped = false;

    QuestLogic();
    QuestLogic(const QuestLogic& other);

    Callback<void()>& OnProgressUpdate() { return onProgressUpdate; }

    // The root when that is a quest step, else none.
    QuestActions* OwnerActions();
    // Ready and not yet complete.
    bool IsProgressReady() const;
    // A change is stored and announced.
    void SetIsProgressReady(bool ready);
    void Skip();
    // Ends the quest without reward: it is recorded complete and pays nothing.
    void Abandon();
    // Where the item comes from: "made by" and its producer, else the item's own hint; none for no item.
    static std::optional<std::string> GetItemHint(const ItemData* item);

    // ---- pointing: an arrow on the own entity nearest the screen's centre; the show-shop flag is not read ----
    void ShowObject(const std::vector<engine::Ref<EntityData>>& types, bool showShop = false);
    void ShowObject(const std::vector<EntityBase*>& entities, bool showShop = false);
    void ShowObject(const EntityData* type, bool showShop = false);
    // These three show nothing.
    void ShowObject(EntityBase* entity, bool showShop = false);
    void ShowObject(engine::Object* target, bool showShop = false);
    void ShowObject(const std::vector<engine::Ref<engine::Object>>& targets, bool showShop = false);

    // ---- the objective's own operations, in their slot order ----
    // {"skp": true} when skipped, else {}.
    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;
    // The step that holds the objective stopped.
    virtual void OnOwnerEnd() {}
    virtual void OnQuestEnd() {}
    virtual void OnQuestBegin();
    // Hands the chosen variant record to an objective of the same kind.
    virtual void CopyObjectiveTo(QuestLogic* /*destination*/) {}
    virtual void OnStart() = 0;
    // The row of the quest window; none for an objective without one.
    virtual std::optional<QuestActions::Objective> GetObjectivesInfo() = 0;
    // Points the player at the objective's place.
    virtual void Show() = 0;
    virtual void InitObjectives(bool /*forced*/) {}
    // The quest cannot be played: it is abandoned when the objective begins.
    virtual bool ShouldAbandon() { return false; }
    // An authoring check: what is wrong, the empty text when all is well; none when the kind does not check.
    virtual std::optional<std::string> GetObjectivesCorrect() { return std::nullopt; }
    // Items added to the quest's reward; none without.
    virtual const std::vector<Item>* GetBonusReward() { return nullptr; }
    virtual bool Refresh() { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool ContinueOnEmpty() override { return false; }
    void OnBegin() override;
    void OnEnd() override;

    // The script that plays the objective's step: a notice about another quest is not ours.
    bool IsOwnScript(const QuestActionsOrder* script);

private:
    void RelayProgress();
    void UnbindQuest();

    Callback<void()>::Token relayUpdate_;
    Callback<void(bool)>::Token relayReady_;
    // Bound as an objective of a quest step when it was last enabled.
    bool inQuest_ = false;
    engine::Ref<ITutorialStageController> boundRoot_;
    ITutorialStageController::StopEvent::Token rootStop_;
    Callback<void(QuestActionsOrder*)>::Token questBegin_;
    Callback<void(QuestActionsOrder*)>::Token questComplete_;
};
