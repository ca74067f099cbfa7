/*
 * Runs one quest step: it gathers rewards and window rows from the step's objectives, saves and
 * restores their progress, and decides whether a scripted scene holds the screen. Rows are built
 * afresh from the objectives and refer back to them, so skipping or showing a row acts on its
 * owner. Saved records are matched to objectives by place, which is why a hash of the step's shape
 * guards them.
 */
#include "scripting/quests/QuestActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "gui/markers/FloatingGUI.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/_PlayerExperience.h"
#include "scripting/quests/QuestActionsOrder.h"
#include "scripting/quests/QuestData.h"
#include "scripting/quests/QuestLogic.h"
#include "world/GameCamera.h"

REGISTER_CLASS(QuestActions, TutorialBase)

void QuestActions::Describe(engine::ClassBuilder<QuestActions>& c) {
    c.Field("LevelFixed", &QuestActions::LevelFixed)
        .Field("OwnerQuest", &QuestActions::OwnerQuest)
        .Field("logic", &QuestActions::logic)
        .Field("easyModeAllowed", &QuestActions::easyModeAllowed)
        .Field("WindowStatus", &QuestActions::WindowStatus)
        .Field("Skip", &QuestActions::Skip);
}

// Orders and easyMode are left out, so a copy starts with no running script and easy mode off.
QuestActions::QuestActions(const QuestActions& other)
    : TutorialBase(other),
      ISerializable<JsonObject>(other),
      LevelFixed(other.LevelFixed),
      OwnerQuest(other.OwnerQuest),
      logic(other.logic),
      easyModeAllowed(other.easyModeAllowed),
      WindowStatus(other.WindowStatus),
      Skip(other.Skip) {}

void QuestActions::SetEasyModeAllowed(bool allowed) {
    easyModeAllowed = allowed;
    // Forbidding easy mode also ends it; allowing it does not switch it on.
    if (!allowed) easyMode = false;
}

std::vector<Item> QuestActions::GetReward() {
    std::vector<Item> reward;
    if (QuestData* quest = OwnerQuest.Get()) PlayerItems::AddItemsToListWithoutDuplicates(&quest->Reward, reward);
    // An authored experience of nothing stands for what the player still lacks to the next level.
    const int32_t experience = Item::ExperienceID();
    // The fill runs before the bonuses are merged, so only the quest's own experience entry can
    // trigger it. A negative id fills nothing.
    if (experience >= 0) {
        for (Item& item : reward) {
            if (item.id() == experience && item.Count() <= 0)
                item.SetCount(_PlayerExperience::ExpNeedToLevel(Player::Current()));
        }
    }
    for (const auto& objective : logic) {
        if (!objective) continue;
        if (const std::vector<Item>* bonus = objective->GetBonusReward())
            PlayerItems::AddItemsToListWithoutDuplicates(bonus, reward);
    }
    return reward;
}

std::vector<QuestActions::Objective> QuestActions::GetObjectives() {
    std::vector<Objective> rows;
    rows.reserve(logic.size());
    for (const auto& objective : logic) {
        if (!objective) continue;
        // An objective may give no row, so a row's place can differ from its objective's place in
        // logic.
        if (std::optional<Objective> row = objective->GetObjectivesInfo()) rows.push_back(std::move(*row));
    }
    return rows;
}

bool QuestActions::IsComplete() {
    const std::vector<Objective> rows = GetObjectives();
    // Objectives that give no row are not counted and cannot hold the step back.
    return std::all_of(rows.begin(), rows.end(), [](const Objective& row) { return row.IsComplete(); });
}

bool QuestActions::IsCutsceneActive() {
    // A controller destroyed while running leaves an empty entry until the next start notice: it is passed over.
    const auto& running = TutorialBase::Active();
    auto live = std::find_if(running.begin(), running.end(), [](const engine::Ref<TutorialBase>& c) { return c; });
    if (live == running.end()) return false;
    // Unless clicks are restricted, no controller counts as a scene.
    if ((GameCamera::currentRestrictions & GameCamera::Restrictions::Clicks) == GameCamera::Restrictions::None)
        return false;
    TutorialBase* first = live->Get();
    auto* step = dynamic_cast<QuestActions*>(first);
    // A controller that is not a quest step is a scene when it is strong.
    if (!step) return !first->IsWeak();
    if (step->IsConditionalStage()) return false;
    // A weak quest step without objectives counts as a scene, a strong one does not: the opposite of a tutorial.
    return step->IsWeak();
}

void QuestActions::Show() {
    // The current stage is preferred when it is an objective; otherwise the first playing
    // objective is shown.
    if (auto* current = dynamic_cast<QuestLogic*>(currentStage())) {
        current->Show();
        return;
    }
    for (const auto& objective : logic) {
        if (objective && objective->IsPlaying()) {
            objective->Show();
            return;
        }
    }
    engine::Log::Warning("No targets or logic. Can't say what to show", this);
}

int32_t QuestActions::GetSaveHash() const {
    // Five stages with two objectives among them give 205.
    return static_cast<int32_t>(Stages.size() + 100 * logic.size());
}

int32_t QuestActions::Position() const {
    const QuestActionsOrder* script = Orders.Get();
    return script ? script->IndexOf(this) : -1;
}

JsonObjectPtr QuestActions::Serialize() {
    if (logic.empty()) return nullptr;
    auto objectives = std::make_shared<JsonArray>();
    for (const auto& objective : logic) {
        JsonObjectPtr entry = objective ? objective->Serialize() : nullptr;
        // An objective without a record still takes a null entry, so later records keep their
        // places for Deserialize.
        objectives->Add(entry ? AnyValue(entry) : AnyValue());
    }
    auto record = std::make_shared<JsonObject>();
    record->Set("d", AnyValue(objectives));
    record->Set("h", static_cast<int64_t>(GetSaveHash()));
    record->Set("l", static_cast<int64_t>(LevelFixed));
    return record;
}

void QuestActions::Deserialize(const JsonObjectPtr& data) {
    // The level is read before the shape check, so it is restored even when the objective records
    // are refused. Without a stored level the player's current one is fixed here; with no player
    // either, LevelFixed stays as it was.
    if (data && data->ContainsKey("l")) {
        JSONHelper::Get(data, "l", LevelFixed);
    } else if (const Player* player = Player::Current()) {
        LevelFixed = player->level();
    }
    JsonArrayPtr objectives = JSONHelper::Get<JsonArrayPtr>(data, "d", nullptr);
    // Without a list the objectives are left untouched, not reset.
    if (!objectives) return;
    // A missing hash reads as 0, which cannot match a step with objectives, whose hash is at least
    // 100.
    if (JSONHelper::Get<int32_t>(data, "h", 0) != GetSaveHash()) {
        engine::Log::Warning("Quest was modified. Old savedata does not work", this);
        return;
    }
    for (size_t i = 0; i < logic.size(); ++i) {
        QuestLogic* objective = logic[i].Get();
        if (!objective) continue;
        // An objective beyond the end of the saved list is given null.
        objective->Deserialize(i < objectives->Count() ? (*objectives)[i].RefAs<JsonObject>() : nullptr);
    }
}

std::string QuestActions::QuestName() const {
    const QuestData* quest = OwnerQuest.Get();
    return quest ? quest->Name() : "null";
}

std::string QuestActions::ToString() const {
    return QuestName() + " STG[" + (Orders ? std::to_string(Position()) : std::string("?")) + "]";
}

void QuestActions::OnBegin() {
    // The hook is raised before the base class begins the step, and likewise before it stops the
    // step in OnStop.
    Extensions::Execute(OnGlobalQuestActionBegin, QuestName(), Position());
    TutorialBase::OnBegin();
}

void QuestActions::OnStop() {
    // The markers shown for this step are cleared before the end hook runs.
    FloatingGUI::ClearVisible(this);
    Extensions::Execute(OnGlobalQuestActionEnd, QuestName(), Position());
    TutorialBase::OnStop();
}

QuestActions::Objective::Objective(QuestLogic* owner, std::string text, int32_t progress, int32_t maxProgress,
                                   std::optional<std::string> hint, std::string picture)
    : Owner(owner),
      Text(std::move(text)),
      Progress(progress),
      MaxProgress(maxProgress),
      icon(std::move(picture)),
      Hint(std::move(hint)) {}

QuestActions::Objective::Objective(QuestLogic* owner, std::string text, bool done, std::optional<std::string> hint,
                                   std::string picture)
    : Objective(owner, std::move(text), done ? 1 : 0, 1, std::move(hint), std::move(picture)) {}

bool QuestActions::Objective::IsComplete() const {
    // A skipped objective counts as complete whatever its progress, as does one whose maximum is
    // 0.
    return Progress >= MaxProgress || IsSkipped();
}

bool QuestActions::Objective::IsSkipped() const {
    const QuestLogic* owner = Owner.Get();
    return owner && owner->IsSkipped;
}

const std::string& QuestActions::Objective::Icon() {
    if (!icon.empty()) return icon;
    QuestLogic* owner = Owner.Get();
    auto* step = owner ? dynamic_cast<QuestActions*>(owner->Root()) : nullptr;
    // The picture is found through the owner's root step and its quest. If any link is missing,
    // icon stays empty and the next call looks again.
    if (const QuestData* quest = step ? step->OwnerQuest.Get() : nullptr) icon = quest->icon;
    return icon;
}

void QuestActions::Objective::Skip() {
    if (QuestLogic* owner = Owner.Get()) owner->Skip();
}

void QuestActions::Objective::Show() {
    if (QuestLogic* owner = Owner.Get()) owner->Show();
}

int32_t QuestActions::Objective::ScalePrice(double price) const {
    // An objective that asks for nothing has nothing left to do; dividing by its maximum would not be a number.
    const double left =
        MaxProgress > 0 ? std::clamp(static_cast<double>(MaxProgress - Progress) / MaxProgress, 0.0, 1.0) : 0.0;
    const double scaled = std::ceil(left * price);
    // The negated test also catches a price that is not a number, which a plain "less than 1"
    // would let through.
    if (!(scaled >= 1.0)) return 1;
    // The limit is applied before the cast, since converting a double outside the int32_t range is
    // undefined.
    if (scaled >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}
