/*
 * Decides when clicker collectibles appear on the map and what a tap on one pays. Player loading
 * and quest completion drive Activate, which passes unlocked groups on to the areas linked to
 * them; the areas do the spawning from the pool prepared here. A tap comes back through DoClick,
 * which asks the listeners, pays a reward and then releases the collectible from its group, area
 * and timers. CurrentReward is one scratch list shared by all groups, so UpdateReward must run for
 * a group right before its reward is drawn.
 */
#include "world/clicker/ClickerManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/time/Random.h"
#include "foundation/ExtensionsCallbacks.h"
#include "player/FarmsRewards.h"
#include "player/Player.h"
#include "player/PlayerExperience.h"
#include "player/PlayerItems.h"
#include "scripting/CBQuestManager.h"
#include "world/ClickerSavedata.h"
#include "world/clicker/ClickerArea.h"
#include "world/clicker/ClickerObject.h"

REGISTER_CLASS(ClickerManager, engine::Behaviour)
REGISTER_ROOT_CLASS(ClickerManager::ClickerGroup)
REGISTER_CLASS(ClickerManager::PrefabGroup, ClickerManager::ClickerGroup)

namespace {

// The own player's timers; none before a player exists.
ClickerSavedata* Timers() {
    Player* player = Player::Current();
    return player ? player->Clickers.Get() : nullptr;
}

}  // namespace

// ---- descriptions and groups ----

void ClickerManager::ClickerObjectInfo::Describe(engine::ClassBuilder<ClickerObjectInfo>& c) {
    c.Field("ObjectMode", &ClickerObjectInfo::ObjectMode)
        .Field("Postfix", &ClickerObjectInfo::Postfix)
        .Field("Object", &ClickerObjectInfo::Object)
        .Field("Item", &ClickerObjectInfo::Item)
        .Field("Icon", &ClickerObjectInfo::iconAsset);
}

void ClickerManager::ClickerObjectInfo::OnAfterDeserialize() {
    if (iconAsset) Icon = engine::RenderAssets::SpriteFrom(*iconAsset);
    iconAsset.reset();
}

void ClickerManager::ClickerGroup::Describe(engine::ClassBuilder<ClickerGroup>& c) {
    c.Field("index", &ClickerGroup::index)
        .Field("name", &ClickerGroup::name)
        .Field("MaxCount", &ClickerGroup::MaxCount)
        .Field("Conditions", &ClickerGroup::Conditions)
        .Field("RestoreSpeed", &ClickerGroup::RestoreSpeed)
        .Field("StartTime", &ClickerGroup::StartTime)
        .Field("ClickerReward", &ClickerGroup::ClickerReward);
}

// Zero and below mean no id yet; the owner gives one on first read. Without an owner the value is
// returned as stored.
int32_t ClickerManager::ClickerGroup::Index() {
    if (index <= 0 && Owner) index = Owner->GetNextGroupId();
    return index;
}

std::string ClickerManager::ClickerGroup::Name() const {
    return name.empty() ? Autoname() : name;
}

void ClickerManager::ClickerGroup::SetName(const std::string& value) {
    name = value == Autoname() ? std::string() : value;
}

// The last check goes through HaveReward, which refills the manager's CurrentReward, so asking
// overwrites the rewards worked out for another group. With no player there are no timers, and
// that check is passed over.
bool ClickerManager::ClickerGroup::IsUnlocked() {
    if (!IsUnlockedWithoutInit()) return false;
    if (ClickerSavedata* timers = Timers(); timers && !timers->IsAvailable(this)) return false;
    ClickerManager* manager = Owner ? Owner.Get() : Instance();
    return manager && manager->HaveReward(this);
}

// ---- the formula table ----

double ClickerManager::ClickerGroup::ExpressionCache::Evaluate(int32_t level, int32_t unlockLevel) {
    if (!exp || expressionPrevExp != Expression) {
        exp = std::make_unique<::Expression>(Expression);
        expressionPrevExp = Expression;
    }
    // The formula takes only the arguments it names.
    const ::Expression::Arg args[] = {{"L", static_cast<double>(level)}, {"U", static_cast<double>(unlockLevel)}};
    const std::optional<double> value = exp->TryEvaluate(args);
    // A failed, infinite or NaN result becomes -1, so Refresh does not cast such a value to
    // int32_t.
    return value && std::isfinite(*value) ? *value : -1.0;
}

void ClickerManager::ClickerGroup::ExpressionCache::Refresh(int32_t unlockLevel) {
    const PlayerExperience* experience = PlayerExperience::instance();
    // The level table sets the length; without one the old length stays, or 20 for a first run.
    // Each value is floored: 4.7 at level 3 is stored as 4 in values[2].
    size_t length = values.empty() ? 20 : values.size();
    if (experience && !experience->levels.empty()) length = experience->levels.size();
    values.assign(length, 0);
    for (size_t level = length; level >= 1; --level)
        values[level - 1] = static_cast<int32_t>(std::floor(Evaluate(static_cast<int32_t>(level), unlockLevel)));
}

int32_t ClickerManager::ClickerGroup::ExpressionCache::ValueFor(int32_t level) const {
    if (values.empty()) return -1;
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    // Levels count from 1 and are held to the table: with 20 values, level 0 reads values[0] and
    // level 25 reads values[19].
    return values[static_cast<size_t>(std::clamp(level - 1, 0, last))];
}

int32_t ClickerManager::ClickerGroup::ExpressionCache::Value() const {
    const Player* player = Player::Current();
    return ValueFor(player ? player->level() : Player::LevelDefault);
}

const engine::AnimationCurve& ClickerManager::ClickerGroup::ExpressionCache::GetCurve() {
    // The keys come from values and are built once per formula text, so a new formula needs its
    // Refresh before the curve is read.
    if (expressionPrevCurve != Expression) {
        expressionPrevCurve = Expression;
        std::vector<engine::AnimationCurve::Key> keys;
        keys.reserve(values.size() * 2);
        for (size_t e = 0; e < values.size(); ++e) {
            const float value = static_cast<float>(values[e]);
            // Flat slopes both ways hold each level's value up to the next level.
            if (e > 0) keys.push_back({static_cast<float>(e) + 0.999f, value, 0.0f, 0.0f});
            keys.push_back({static_cast<float>(e + 1), value, 0.0f, 0.0f});
        }
        curve.SetKeys(std::move(keys));
    }
    return curve;
}

// ---- the manager ----

ClickerManager::ClickerManager() {
    indexList.reserve(32);
}

ClickerManager::~ClickerManager() {
    Unsubscribe();
}

void ClickerManager::Describe(engine::ClassBuilder<ClickerManager>& c) {
    c.Field("maxId", &ClickerManager::maxId)
        .Field("maxGroup", &ClickerManager::maxGroup)
        .Field("areas", &ClickerManager::areas)
        .Field("temps", &ClickerManager::temps)
        .Field("_tempsLinksSaved", &ClickerManager::_tempsLinksSaved)
        .Field("DefaultObject", &ClickerManager::DefaultObject);
}

ClickerManager* ClickerManager::Instance() {
    // Until Awake has set the instance, the roots are searched and the first manager found is
    // remembered.
    if (instance) return instance.Get();
    for (engine::Object* root : engine::Runtime::Current().Roots()) {
        if (ClickerManager* found = root->GetComponentInChildren<ClickerManager>(true)) {
            instance = found;
            return found;
        }
    }
    return nullptr;
}

void ClickerManager::OnAfterDeserialize() {
    for (auto& group : temps) {
        if (!group) continue;
        if (!group->Owner) group->Owner = this;
        for (ClickerObjectInfo& info : group->Clickers)
            info.OnAfterDeserialize();
    }
}

void ClickerManager::Awake() {
    instance = this;
    OnAfterDeserialize();
    Subscribe();
}

void ClickerManager::Start() {
    PreparePool();
    ReportBrokenRewards();
}

void ClickerManager::OnDestroy() {
    Unsubscribe();
    if (instance.Get() == this) instance = nullptr;
}

void ClickerManager::Subscribe() {
    // A default token means not subscribed, and the first token stands for all three. The handlers
    // capture this, so they must be removed before the manager goes, which OnDestroy and the
    // destructor both see to.
    if (beforeLoadToken != Callback<void(Player*, bool)>::Token()) return;
    beforeLoadToken =
        Player::OnBeforeLoad.Subscribe([this](Player* player, bool firstLoad) { DoClear(player, firstLoad); });
    // Loading counts as a start, so groups with a StartTime go to the timers first; a finished
    // quest skips that delay.
    afterLoadedToken = Player::OnAfterLoaded.Subscribe([this](Player*, bool) { Activate(true); });
    questCompleteToken = CBQuestManager::OnQuestComplete.Subscribe([this](QuestActionsOrder*) { Activate(false); });
}

void ClickerManager::Unsubscribe() {
    // A manager that never woke holds no subscription.
    if (beforeLoadToken == Callback<void(Player*, bool)>::Token()) return;
    Player::OnBeforeLoad.Unsubscribe(beforeLoadToken);
    Player::OnAfterLoaded.Unsubscribe(afterLoadedToken);
    CBQuestManager::OnQuestComplete.Unsubscribe(questCompleteToken);
    beforeLoadToken = {};
    afterLoadedToken = {};
    questCompleteToken = {};
}

void ClickerManager::PreparePool() {
    engine::SpawnPool* found = &engine::SpawnPool::FindOrCreate(PoolName);
    pool = found;
    for (auto& group : temps) {
        if (!group) continue;
        for (ClickerObjectInfo& info : group->Clickers) {
            ClickerObject* templ = info.Object ? info.Object.Get() : DefaultObject.Get();
            // The pool is asked by name and ClickerArea spawns by the same name, so a second
            // template with a name already listed is not added.
            if (!templ || found->HasTemplate(templ->Owner().Name())) continue;
            found->AddTemplate(templ->Owner(), 2);
        }
    }
}

engine::SpawnPool* ClickerManager::Pool() {
    if (!pool) PreparePool();
    return pool.Get();
}

void ClickerManager::ReportBrokenRewards() const {
    for (const auto& group : temps) {
        if (!group) continue;
        for (const ::ClickerReward& reward : group->ClickerReward) {
            if (reward.RewardItem()) continue;
            engine::Log::Error("The clicker group '" + group->Name() + "' has a reward of item " +
                                   std::to_string(reward._rewardItem) + ", which is no item",
                               this);
        }
    }
}

// Reading Index() gives an id to an area that has none, so a search can also change areas. No
// match gives null.
ClickerArea* ClickerManager::operator[](int32_t index) {
    for (auto& area : areas)
        if (area && area->Index() == index) return area.Get();
    return nullptr;
}

// Built on first use from the saved links. A link to an unknown group is dropped, while an unknown
// area stays in the list as an empty entry, so users test each link. Keys are plain group pointers
// that do not keep the groups alive.
ClickerManager::LinkMap& ClickerManager::Group2Areas() {
    if (!group2Areas) {
        LinkMap built;
        for (const TempLinkElem& link : _tempsLinksSaved) {
            const std::shared_ptr<PrefabGroup> group = FindGroup<PrefabGroup>(link.GroupId);
            if (!group) continue;
            AreaLinks linked(link.AreaId.size());
            for (size_t k = 0; k < link.AreaId.size(); ++k)
                linked[k] = (*this)[link.AreaId[k]];
            built.emplace(group.get(), std::move(linked));
        }
        group2Areas = std::move(built);
    }
    return *group2Areas;
}

void ClickerManager::SetGroup2Areas(LinkMap links) {
    group2Areas = std::move(links);
}

// ---- activation ----

void ClickerManager::Activate(bool isStart) {
    for (size_t i = 0; i < temps.size(); ++i)
        if (PrefabGroup* group = temps[i].get()) Activate(group, isStart);
}

void ClickerManager::Activate(PrefabGroup* group, bool isStart) {
    if (!group || !group->IsUnlocked()) return;
    // A delayed group goes to the timers instead of spawning now; without a player it is passed
    // over.
    if (isStart && group->StartTime > 0.0f) {
        if (ClickerSavedata* timers = Timers()) timers->AddStartClicker(group);
        return;
    }
    auto found = Group2Areas().find(group);
    if (found == Group2Areas().end() || found->second.empty()) return;
    // A copy, as an area's activation may read the links again.
    const AreaLinks linked = found->second;
    // Draws the areas in random order, each once. Three links give {2, 1, 0}; drawing position 1
    // visits linked[1] and leaves {2, 0}.
    indexList.clear();
    for (int32_t k = static_cast<int32_t>(linked.size()) - 1; k >= 0; --k)
        indexList.push_back(k);
    while (!indexList.empty()) {
        const int k = engine::Random::Range(0, static_cast<int>(indexList.size()));
        // The area draws from the pairs of all its entries, so what appears need not belong to
        // this group.
        if (ClickerArea* area = linked[static_cast<size_t>(indexList[static_cast<size_t>(k)])].Get())
            area->Activate(false);
        indexList.erase(indexList.begin() + k);
    }
}

void ClickerManager::ActivateAuto(ClickerGroup* group) {
    if (auto* prefab = dynamic_cast<PrefabGroup*>(group)) Activate(prefab, false);
}

void ClickerManager::ActivateOne(PrefabGroup* group) {
    if (!group || !group->IsUnlocked()) return;
    auto found = Group2Areas().find(group);
    if (found == Group2Areas().end() || found->second.empty()) return;
    const AreaLinks& linked = found->second;
    // One link is drawn without a second try: an empty entry, or an area already full, adds
    // nothing this time.
    ClickerArea* area = linked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(linked.size())))].Get();
    if (area) area->Activate(true);
}

// ---- rewards ----

bool ClickerManager::HaveReward(ClickerGroup* group) {
    if (!group || group->ClickerReward.empty()) return false;
    UpdateReward(group->ClickerReward);
    return !CurrentReward.empty();
}

// Works in two passes: counts first, then the list of rewards that pay. With an income of 50, a
// Count of 0.1 gives 5 and is listed, while 0.01 gives 0.5 and is left out, as a count below one
// pays nothing. The list holds pointers into the vector passed in, so they end when that vector is
// resized or destroyed.
void ClickerManager::UpdateReward(std::vector<::ClickerReward>& rewards) {
    for (::ClickerReward& reward : rewards) {
        if (!reward.IsUnlock()) {
            reward.CurrentCount = 0.0;
            continue;
        }
        switch (reward.type()) {
            case ClickerRewardTypes::coin_income_max:
                reward.CurrentCount = FarmsRewards::MaxCoinIncome() * reward.Count();
                break;
            case ClickerRewardTypes::item:
                reward.CurrentCount = reward.Count();
                break;
            case ClickerRewardTypes::star_income_min:
                reward.CurrentCount = FarmsRewards::MinStarIncome();
                break;
        }
    }
    CurrentReward.clear();
    for (::ClickerReward& reward : rewards)
        if (reward.CurrentCount >= 1.0 && reward.IsUnlock()) CurrentReward.push_back(&reward);
}

std::optional<Item> ClickerManager::GetRewardItem() {
    if (CurrentReward.empty()) return std::nullopt;
    const ::ClickerReward* reward =
        CurrentReward[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(CurrentReward.size())))];
    return Item(reward->_rewardItem, reward->CurrentCount);
}

bool ClickerManager::CollectReward(ClickerObject* object) {
    PrefabGroup* group = object ? object->Group() : nullptr;
    // A group without rewards counts as collected, so the tap goes through and nothing is added.
    if (!group || group->ClickerReward.empty()) return true;
    UpdateReward(group->ClickerReward);
    // When no reward pays, the tap falls back to the minimum coin income.
    const Item item = GetRewardItem().value_or(Item(Item::CoinID(), FarmsRewards::MinCoinIncome()));
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    const bool added =
        items && items->AddItem(&item, &object->Owner(), PlayerItems::ProcessMethod::Reject, DisplayType::Normal);
    if (!added) {
        engine::Log::Warning("The clicker reward of group '" + group->Name() + "' was refused: " + item.ToString(),
                             this);
    }
    return added;
}

// ---- taps ----

void ClickerManager::Deactivate(ClickerGroup* group) {
    // DoClear may have set the count to zero already, and a later release must not push it below.
    if (group) group->Usages = std::max(group->Usages - 1, 0);
}

bool ClickerManager::DoClick(ClickerObject* object) {
    PrefabGroup* group = object ? object->Group() : nullptr;
    if (!group) return false;
    // Listeners are asked first so that a veto comes before anything is paid, and Release comes
    // last because it is not taken back once the timers have the click.
    if (!ExtensionsCallbacks::Execute(OnClicked, group, object->Info(), &object->Owner(),
                                      ExtensionsCallbacks::FuncMode::All, true))
        return false;
    // A reward the items refused leaves the collectible where it is, as a vetoed tap does.
    if (!CollectReward(object)) return false;
    Release(*object, *group);
    return true;
}

// Lets the collectible go without asking listeners or paying; the timers still get a click, just
// as after a paid tap.
bool ClickerManager::Hide(ClickerObject* object) {
    PrefabGroup* group = object ? object->Group() : nullptr;
    if (!group) return false;
    Release(*object, *group);
    return true;
}

// Undoes what ClickerArea::Activate recorded, the group's use and the area's entry, then hands the
// click to the timers. It does not call the object's Despawn.
void ClickerManager::Release(ClickerObject& object, PrefabGroup& group) {
    Deactivate(&group);
    if (ClickerArea* area = object.Area()) area->Deactivate(&object);
    if (ClickerSavedata* timers = Timers()) timers->AddClick(&group);
}

// Runs before a player loads: uses go to zero and the areas stop their fills and despawn what they
// hold, so the Activate(true) after the load begins with empty areas.
void ClickerManager::DoClear(Player* /*player*/, bool /*firstLoad*/) {
    for (auto& group : temps)
        if (group) group->Usages = 0;
    for (auto& area : areas)
        if (area) area->Clear();
}
