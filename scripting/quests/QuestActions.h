#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/EnumInfo.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"
#include "scripting/tutorial/TutorialBase.h"

class QuestActionsOrder;
class QuestData;
class QuestLogic;
namespace engine {
class Transform;
}

// One step of a quest script: a stage controller whose stages include the step's objectives.
class QuestActions : public TutorialBase, public ISerializable<JsonObject> {
public:
    enum class QuestWindowStatus : int32_t { Normal = 0, ForcedVisible = 1, ForcedHidden = 2 };
    // How the reward stage hands out the reward.
    enum class AutoCollectMode : int32_t { Manual = 0, AutoOpen = 1, AutoComplete = 2 };

    // One objective as the quest window shows it; made afresh each time an objective is asked.
    class Objective {
    public:
        engine::Ref<QuestLogic> Owner;
        std::string Text;
        int32_t Progress = 0;
        int32_t MaxProgress = 0;
        // A resource name; empty for none.
        std::string icon;
        std::optional<std::string> Hint;

        Objective(QuestLogic* owner, std::string text, int32_t progress, int32_t maxProgress,
                  std::optional<std::string> hint = std::nullopt, std::string picture = {});
        // Progress 1 of 1 when done, 0 of 1 otherwise.
        Objective(QuestLogic* owner, std::string text, bool done, std::optional<std::string> hint = std::nullopt,
                  std::string picture = {});

        bool IsComplete() const;
        bool IsSkipped() const;
        // The own picture, else the quest's, which is then kept.
        const std::string& Icon();
        void SetIcon(std::string picture) { icon = std::move(picture); }
        void Skip();
        void Show();
        // The share of the price still to do, at least 1.
        int32_t ScalePrice(double price) const;
    };

    static void Describe(engine::ClassBuilder<QuestActions>& c);

    // The quest's name and the step's position in its script (-1 without one). Hooks only: nothing listens.
    static inline Callback<void(const std::string&, int32_t)> OnGlobalQuestActionBegin;
    static inline Callback<void(const std::string&, int32_t)> OnGlobalQuestActionEnd;

    // The level that selects the objective variants; 0 or less: the player's current level.
    int32_t LevelFixed = 0;
    engine::Ref<QuestData> OwnerQuest;
    // The objectives in order, authored among the stages as well.
    std::vector<engine::Ref<QuestLogic>> logic;
    bool easyModeAllowed = false;
    QuestWindowStatus WindowStatus = QuestWindowStatus::Normal;
    // The script passes over the step without beginning it.
    bool Skip = false;
    // The script running the step; set each time it begins the step.
    engine::Ref<QuestActionsOrder> Orders;
    bool easyMode = false;

    QuestActions() = default;
    QuestActions(const QuestActions& other);

    bool EasyModeAllowed() const { return easyModeAllowed; }
    void SetEasyModeAllowed(bool allowed);
    bool EasyMode() const { return easyMode; }
    void SetEasyMode(bool value) { easyMode = value; }

    // The quest's reward as paid at this step: the definition's items merged, missing experience filled in, and
    // the objectives' bonuses. A new list; the definition is never changed.
    std::vector<Item> GetReward();
    std::vector<Objective> GetObjectives();
    // Every objective row complete; true without objectives.
    bool IsComplete();
    bool IsConditionalStage() const { return !logic.empty(); }
    std::vector<engine::Ref<QuestLogic>>& AllObjectives() { return logic; }
    std::vector<engine::Ref<QuestLogic>>& GetTasks() { return logic; }
    // Whether a scripted scene holds the screen, so that no quest and no rating window interrupts it.
    static bool IsCutsceneActive();
    // Points the player at what the step needs.
    void Show();
    void ShowObject(engine::Transform* /*target*/) {}
    // Changes when the step's shape does: stages + 100 x objectives.
    int32_t GetSaveHash() const;
    // The position in its script, -1 without one.
    int32_t Position() const;

    // {"d": objective records, "h": GetSaveHash, "l": LevelFixed}; none without objectives.
    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;

    // The quest's name, " STG[", the position or "?", "]".
    std::string ToString() const;

protected:
    void OnBegin() override;
    void OnStop() override;

private:
    std::string QuestName() const;
};

ENUM_NAMES(QuestActions::QuestWindowStatus, Normal, ForcedVisible, ForcedHidden)
ENUM_NAMES(QuestActions::AutoCollectMode, Manual, AutoOpen, AutoComplete)
