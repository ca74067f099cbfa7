/*
 * Evaluates a gate made of a required level and two quest lists, and keeps it current through
 * static player and quest events. Init binds a player and subscribes to the load events and to
 * whichever conditions are still unmet. Each condition's handler tests its own condition again,
 * drops its subscription once that is met and calls TryUnlock, which tests all three. An open
 * result latches in isUnlocked, so later queries skip the tests. A profile load arms requiredReset
 * through MarkReset, and DoReset then unbinds the gate and binds it again.
 */
#include "foundation/UnlockableValue.h"

#include <algorithm>

#include "foundation/Extensions.h"
#include "gui/Language.h"
#include "player/Player.h"
#include "player/PlayerExperience.h"
#include "screens/hud/SoaringText.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/QuestData.h"
#include "scripting/quests/QuestDatabase.h"

namespace {

constexpr float kMessageSeconds = 1.0f;

// Null for no player. Both quest tests then count every listed quest as failing, while an empty
// list still passes.
CBQuestManager* QuestsOf(const Player* player) {
    return player ? player->Quests.Get() : nullptr;
}

}  // namespace

UnlockableValue::UnlockableValue(const UnlockableValue& other)
    : RequiredLevel(other.RequiredLevel), QuestsComplete(other.QuestsComplete), QuestsStarted(other.QuestsStarted) {}

UnlockableValue& UnlockableValue::operator=(const UnlockableValue& other) {
    if (this == &other) return *this;
    // Unbinds first, so handlers subscribed for the old conditions do not run against the new
    // ones. OnUnlocked keeps its own subscribers.
    Unsubscribe();
    RequiredLevel = other.RequiredLevel;
    QuestsComplete = other.QuestsComplete;
    QuestsStarted = other.QuestsStarted;
    requiredReset = false;
    return *this;
}

UnlockableValue::~UnlockableValue() {
    RemoveSubscriptions();
}

const QuestData* UnlockableValue::Quest(int32_t id) {
    const QuestDatabase* quests = QuestDatabase::Instance();
    return quests ? (*quests)[id] : nullptr;
}

bool UnlockableValue::LevelReached() const {
    const Player* owner = Owner.Get();
    return owner && owner->level() >= RequiredLevel;
}

std::vector<int32_t>::const_iterator UnlockableValue::FirstNotComplete() const {
    const CBQuestManager* manager = QuestsOf(Owner.Get());
    return std::find_if(QuestsComplete.begin(), QuestsComplete.end(),
                        [manager](int32_t id) { return !manager || !manager->IsComplete(Quest(id)); });
}

std::vector<int32_t>::const_iterator UnlockableValue::FirstNotStarted() const {
    const CBQuestManager* manager = QuestsOf(Owner.Get());
    return std::find_if(QuestsStarted.begin(), QuestsStarted.end(),
                        [manager](int32_t id) { return !manager || !manager->IsPlayingOrComplete(Quest(id)); });
}

bool UnlockableValue::Init(Player* player) {
    if (!player) return false;
    // Bound again without Unsubscribe: the handlers already subscribed must not be subscribed twice.
    RemoveSubscriptions();
    Owner = player;
    const CBQuestManager* manager = QuestsOf(player);
    const bool ready = player->LoadingPhase >= Player::LoadPhase::BeforeDeserialize && manager && manager->IsLoaded();
    isUnlocked = ready;
    // A gate bound too early is armed here, so the next OnAfterLoaded evaluates it even if
    // OnBeforeLoad was raised before this call.
    requiredReset = !ready;

    // Subscribed ahead of the early return, because a gate that is not ready relies on afterLoaded
    // to be bound again.
    tokens_.beforeLoad = Player::OnBeforeLoad.Subscribe([this](Player* p, bool first) { MarkReset(p, first); });
    tokens_.afterLoaded = Player::OnAfterLoaded.Subscribe([this](Player* p, bool first) { DoReset(p, first); });
    if (!ready) return false;

    // isUnlocked is true at this point and each unmet condition clears it. The tests do not stop
    // at the first failure, so every unmet condition gets its subscription: level 3 of 5 with a
    // listed quest unfinished subscribes both levelUp and questComplete.
    if (!LevelReached()) {
        tokens_.levelUp = Player::OnLevelUp.Subscribe([this](Player* p) { OnLevelUp(p); });
        isUnlocked = false;
    }
    if (FirstNotComplete() != QuestsComplete.end()) {
        tokens_.questComplete =
            CBQuestManager::OnQuestComplete.Subscribe([this](QuestActionsOrder* o) { OnQuestComplete(o); });
        isUnlocked = false;
    }
    if (FirstNotStarted() != QuestsStarted.end()) {
        tokens_.questBegin = CBQuestManager::OnQuestBegin.Subscribe(
            [this](QuestActionsOrder* o, bool isNew) { OnQuestBegin(o, isNew); });
        isUnlocked = false;
        return false;
    }
    return isUnlocked;
}

bool UnlockableValue::IsUnlocked(bool show, const std::optional<std::string>& messageKey) {
    if (isUnlocked) return true;
    if (show) {
        const PlayerExperience* table = PlayerExperience::instance();
        const size_t levels = table ? table->levels.size() : 0;
        // A required level above the table's size, such as 60 with 50 entries, gives this message
        // instead of the level number. Without a table the size is 0, so any positive level ends
        // here.
        if (RequiredLevel > 0 && levels < static_cast<size_t>(RequiredLevel)) {
            SoaringText::Show(Language::Get("coming_soon"), kMessageSeconds);
            return false;
        }
    }
    if (!LevelReached()) {
        if (show) SoaringText::Show(RequiredLevel, kMessageSeconds);
        return false;
    }
    if (const auto quest = FirstNotComplete(); quest != QuestsComplete.end()) {
        if (show) ShowQuestMessage(*quest, messageKey);
        return false;
    }
    if (const auto quest = FirstNotStarted(); quest != QuestsStarted.end()) {
        if (show) ShowQuestMessage(*quest, messageKey);
        return false;
    }
    // Latched without raising OnUnlocked; that is left to TryUnlock and DoReset.
    isUnlocked = true;
    return true;
}

void UnlockableValue::ShowQuestMessage(int32_t questId, const std::optional<std::string>& messageKey) const {
    const QuestData* quest = Quest(questId);
    const std::optional<std::string> titleKey = quest ? quest->Title.Tag() : std::nullopt;
    std::string key;
    // A caller's key is used as given. Otherwise the nameless text is chosen when the quest is not
    // found, its title has no tag or the language lacks that tag.
    if (messageKey)
        key = *messageKey;
    else
        key = titleKey && Language::Has(*titleKey) ? "quest_required" : "quest_required_noname";
    const std::string title = quest ? quest->Title.Text().value_or("") : "";
    SoaringText::Show(Language::Get(key, {title}), kMessageSeconds);
}

bool UnlockableValue::IsUnlockedWithoutInit() {
    if (isUnlocked) return true;
    // Sets the owner only. No handler is subscribed, so the caller has to ask again to notice a
    // change.
    if (!Owner) Owner = Player::Current();
    if (!LevelReached() || FirstNotComplete() != QuestsComplete.end() || FirstNotStarted() != QuestsStarted.end())
        return false;
    isUnlocked = true;
    return true;
}

void UnlockableValue::TryUnlock() {
    // With level and started quests both pending, the first handler to be satisfied finds the gate
    // still closed and stays silent; the second one opens it and raises OnUnlocked.
    if (IsUnlocked(false)) Extensions::Execute(OnUnlocked);
}

void UnlockableValue::RemoveSubscriptions() {
    Player::OnBeforeLoad.Unsubscribe(tokens_.beforeLoad);
    Player::OnAfterLoaded.Unsubscribe(tokens_.afterLoaded);
    Player::OnLevelUp.Unsubscribe(tokens_.levelUp);
    CBQuestManager::OnQuestComplete.Unsubscribe(tokens_.questComplete);
    CBQuestManager::OnQuestBegin.Unsubscribe(tokens_.questBegin);
    tokens_ = {};
}

void UnlockableValue::Unsubscribe() {
    isUnlocked = false;
    RemoveSubscriptions();
    Owner = nullptr;
}

void UnlockableValue::OnLevelUp(Player* player) {
    // The event is shared by all players, so another player's level is ignored. The subscription
    // stays until the required level is reached.
    if (!player || player != Owner.Get() || !LevelReached()) return;
    Player::OnLevelUp.Unsubscribe(tokens_.levelUp);
    tokens_.levelUp = {};
    TryUnlock();
}

void UnlockableValue::OnQuestComplete(QuestActionsOrder*) {
    // Tests the whole list instead of reading the order, so the sequence in which the quests are
    // completed does not matter.
    if (FirstNotComplete() != QuestsComplete.end()) return;
    CBQuestManager::OnQuestComplete.Unsubscribe(tokens_.questComplete);
    tokens_.questComplete = {};
    TryUnlock();
}

void UnlockableValue::OnQuestBegin(QuestActionsOrder*, bool isNew) {
    // A quest resumed from a save is left to the load's reset.
    if (!isNew || FirstNotStarted() != QuestsStarted.end()) return;
    CBQuestManager::OnQuestBegin.Unsubscribe(tokens_.questBegin);
    tokens_.questBegin = {};
    TryUnlock();
}

void UnlockableValue::MarkReset(Player*, bool) {
    requiredReset = true;
}

void UnlockableValue::DoReset(Player*, bool) {
    if (!requiredReset) return;
    // Read before Unsubscribe, which clears Owner. Init does not announce an open gate, so that is
    // done here, even for one that was already open before the load.
    Player* owner = Owner.Get();
    Unsubscribe();
    Init(owner);
    if (isUnlocked) Extensions::Execute(OnUnlocked);
}
