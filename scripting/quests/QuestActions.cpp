#include "scripting/quests/QuestActions.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/quests/QuestActionsOrder.h"

REGISTER_CLASS(QuestActions, TutorialBase)

void QuestActions::Describe(engine::ClassBuilder<QuestActions>& c) {
    c.Field("LevelFixed", &QuestActions::LevelFixed).Field("Skip", &QuestActions::Skip);
}

QuestActions::QuestActions(const QuestActions& other) : TutorialBase(other) {}
void QuestActions::SetEasyModeAllowed(bool allowed) {
    easyModeAllowed = allowed;
    if (!allowed) easyMode = false;
}
std::vector<Item> QuestActions::GetReward() { return {}; }
std::vector<QuestActions::Objective> QuestActions::GetObjectives() { return {}; }
bool QuestActions::IsComplete() { return true; }
bool QuestActions::IsCutsceneActive() { return false; }
void QuestActions::Show() {}
int32_t QuestActions::GetSaveHash() const { return 0; }
int32_t QuestActions::Position() const { return -1; }
JsonObjectPtr QuestActions::Serialize() { return nullptr; }
void QuestActions::Deserialize(const JsonObjectPtr&) {}
std::string QuestActions::ToString() const { return {}; }
void QuestActions::OnBegin() { TutorialBase::OnBegin(); }
void QuestActions::OnStop() { TutorialBase::OnStop(); }
std::string QuestActions::QuestName() const { return {}; }

QuestActions::Objective::Objective(QuestLogic*, std::string text, int32_t progress, int32_t maxProgress,
                                   std::optional<std::string> hint, std::string picture)
    : Text(std::move(text)), Progress(progress), MaxProgress(maxProgress), icon(std::move(picture)),
      Hint(std::move(hint)) {}
QuestActions::Objective::Objective(QuestLogic* owner, std::string text, bool done, std::optional<std::string> hint,
                                   std::string picture)
    : Objective(owner, std::move(text), done ? 1 : 0, 1, std::move(hint), std::move(picture)) {}
bool QuestActions::Objective::IsComplete() const { return Progress >= MaxProgress; }
bool QuestActions::Objective::IsSkipped() const { return false; }
const std::string& QuestActions::Objective::Icon() { return icon; }
void QuestActions::Objective::Skip() {}
void QuestActions::Objective::Show() {}
int32_t QuestActions::Objective::ScalePrice(double) const { return 1; }
