/*
 * Runs the roulette's economy: it refills the spin chips over time, values the prizes, grants the
 * won one and keeps a prize that could not be granted. Loading a profile sets the chip timer and
 * the pending prize in OnDeserialize, then OnAfterLoaded tops up the chips and starts the tick.
 * Spending chips starts the tick again through OnItemsUpdated, and OnTick stops it once the chips
 * are full. UpdateReward has to run before GiveReward, because the item amounts granted are the
 * ones it stored in the prizes.
 */
#include "player/RouletteSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/JSONHelper.h"
#include "player/DisplayType.h"
#include "player/FarmsRewards.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "player/PlayerItems.h"
#include "screens/hud/ItemDropInterface.h"

REGISTER_CLASS(RouletteSettings, engine::Behaviour)

namespace {

constexpr const char* kRecordKey = "rlt";

PlayerItems* CurrentItems() {
    Player* player = Player::Current();
    return player ? player->Items.Get() : nullptr;
}

}  // namespace

void RouletteSettings::Describe(engine::ClassBuilder<RouletteSettings>& c) {
    c.Field("_buyPrice", &RouletteSettings::_buyPrice)
        .Field("_adsPrice", &RouletteSettings::_adsPrice)
        .Field("RouletteReward", &RouletteSettings::RouletteReward)
        .Field("_chipsItemData", &RouletteSettings::_chipsItemData)
        .Field("maxChipsCount", &RouletteSettings::maxChipsCount)
        .Field("refreshTime", &RouletteSettings::refreshTime);
}

// ---- start-up ----

void RouletteSettings::Start() {
    instance_ = this;
    // Read before the parts, so the chip timer is known when the items load.
    registered_ = PlayerData::SerializationSubscribe<AnyValue>(
        kRecordKey, [this](Player* player) { return AnyValue(OnSerialize(player)); },
        [this](Player* player, const AnyValue& stored) { OnDeserialize(player, stored); }, true);
    itemsToken_ = PlayerItems::ItemsUpdatedEventGlobal.Subscribe(
        [this](Player* player, int32_t id, double count) { OnItemsUpdated(player, id, count); });
    afterLoadedToken_ =
        Player::OnAfterLoaded.Subscribe([this](Player* player, bool firstLoad) { OnAfterLoaded(player, firstLoad); });
}

void RouletteSettings::OnDestroy() {
    // Only the object whose registration was accepted removes it; another one would take away a
    // handler that is not its own.
    if (registered_) PlayerData::SerializationUnsubscribe(kRecordKey);
    PlayerItems::ItemsUpdatedEventGlobal.Unsubscribe(itemsToken_);
    Player::OnAfterLoaded.Unsubscribe(afterLoadedToken_);
    UnsubscribeTick();
    if (instance_.Get() == this) instance_ = nullptr;
}

// The search through the scene roots lets prices be asked for before Start has run, and its result
// is remembered for later calls.
RouletteSettings* RouletteSettings::Instance() {
    if (RouletteSettings* remembered = instance_.Get()) return remembered;
    for (engine::Object* root : engine::Runtime::Current().Roots()) {
        if (RouletteSettings* found = root->GetComponentInChildren<RouletteSettings>(true)) {
            instance_ = found;
            return found;
        }
    }
    return nullptr;
}

// ---- prices ----

Item RouletteSettings::Price() {
    const RouletteSettings* settings = Instance();
    return settings ? settings->_buyPrice : Item(-1, 0.0);
}

Item RouletteSettings::AdsPrice() {
    const RouletteSettings* settings = Instance();
    return settings ? settings->_adsPrice : Item(-1, 0.0);
}

bool RouletteSettings::AdsEnabled() {
    PlayerItems* items = CurrentItems();
    const Item price = AdsPrice();
    return items && items->CanRemoveItem(&price);
}

std::string RouletteSettings::SecToAddChips() {
    const RouletteSettings* settings = Instance();
    int64_t left = 0;
    // A start of -1 leaves the time at 0. With a start of 1000, a period of 7200 and a clock at
    // 3200, 5000 seconds are left; the lower bound keeps an overdue chip from showing a negative
    // time.
    if (settings && settings->startTime_ >= 0)
        left = std::max<int64_t>(0, settings->startTime_ + settings->refreshTime - Clocks::time);
    return Clocks::SecToTime(static_cast<float>(left));
}

// ---- chips ----

Item* RouletteSettings::ChipsItem() {
    PlayerItems* items = CurrentItems();
    return items ? items->GetItemForced(_chipsItemData) : nullptr;
}

int32_t RouletteSettings::ChipsOwned() {
    PlayerItems* items = CurrentItems();
    return items ? static_cast<int32_t>(std::floor(items->ItemCount(_chipsItemData))) : 0;
}

void RouletteSettings::AddChips(int32_t count) {
    PlayerItems* items = CurrentItems();
    if (!items) return;
    const int32_t owned = ChipsOwned();
    const int32_t added = owned + count <= maxChipsCount ? count : maxChipsCount - owned;
    // A count already over the maximum must not turn into taking chips away.
    if (added <= 0) return;
    items->AddItem(_chipsItemData, added, &Owner(), PlayerItems::ProcessMethod::Reject, DisplayType::Normal);
}

void RouletteSettings::RefreshChipsTimer() {
    const int64_t now = Clocks::time;
    if (startTime_ < 0) startTime_ = now;
    const int64_t elapsed = now - startTime_;
    // A period that has just run out, with elapsed equal to refreshTime, is left to OnTick, which
    // adds its chip when no time remains.
    if (refreshTime <= 0 || elapsed <= refreshTime) return;
    // With refreshTime 7200 and 16000 seconds elapsed, 2 periods have passed: up to 2 chips are
    // added and the start moves on by 14400, leaving 1600 seconds counted towards the next chip.
    const int64_t periods = elapsed / refreshTime;
    // When the chips are full or over the maximum the smaller number is 0 or less, and AddChips
    // ignores it. Taking the minimum in 64 bits also keeps a long absence from overflowing the
    // cast.
    AddChips(static_cast<int32_t>(std::min<int64_t>(periods, maxChipsCount - ChipsOwned())));
    startTime_ += periods * refreshTime;
}

void RouletteSettings::CutChips() {
    PlayerItems* items = CurrentItems();
    PlayerItems::Storage* storage = items ? items->GetStorage(_chipsItemData) : nullptr;
    Item* chips = storage ? storage->GetItem(_chipsItemData) : nullptr;
    if (!chips || chips->Count() <= maxChipsCount) return;
    // The storage counts what its entries hold, so it gives back the chips that go.
    if (!chips->IsWeightless()) storage->CurrentAmount(storage->CurrentAmount() - (chips->Count() - maxChipsCount));
    chips->SetCount(maxChipsCount);
}

void RouletteSettings::SubscribeTick() {
    // Both a load and a spent chip subscribe, so the earlier subscription goes first; otherwise
    // its token would be overwritten and it could no longer be removed.
    UnsubscribeTick();
    tickToken_ = Clocks::OnTick.Subscribe([this] { OnTick(); });
}

void RouletteSettings::UnsubscribeTick() {
    if (tickToken_.IsSet()) Clocks::OnTick.Unsubscribe(tickToken_);
    tickToken_ = {};
}

void RouletteSettings::OnTick() {
    if (ChipsOwned() >= maxChipsCount) {
        // With -1 the next spent chip starts a whole new period instead of counting from the old
        // start.
        startTime_ = -1;
        Extensions::Execute(OnChipsTimerUpdated, int64_t{0});
        UnsubscribeTick();
        return;
    }
    const int64_t now = Clocks::time;
    const int64_t left = startTime_ + refreshTime - now;
    if (left <= 0) {
        AddChips(1);
        startTime_ = now;
    }
    Extensions::Execute(OnChipsTimerUpdated, left);
}

void RouletteSettings::OnItemsUpdated(Player* /*player*/, int32_t id, double count) {
    // Gains are ignored, including those from AddChips, so among item changes only spending wakes
    // the timer. A timer already running keeps its start, so spending a second chip does not lose
    // the progress made.
    if (id != _chipsItemData || count >= 0) return;
    RefreshChipsTimer();
    SubscribeTick();
}

void RouletteSettings::OnAfterLoaded(Player* /*player*/, bool /*firstLoad*/) {
    SubscribeTick();
    if (PlayerItems* items = CurrentItems(); items && IsFirst && ChipsOwned() <= 0)
        items->AddItem(_chipsItemData, kStartingChips, &Owner(), PlayerItems::ProcessMethod::NoCheck,
                       DisplayType::Hidden);
    CutChips();
    // Cleared even when no chips were given, so a player who arrived with chips does not get the
    // starting ones after running out later.
    IsFirst = false;
    RefreshChipsTimer();
    FarmsRewards::UpdateFarmsList();
}

// ---- prizes ----

void RouletteSettings::UpdateReward() {
    PlayerItems* items = CurrentItems();
    for (::RouletteReward& reward : RouletteReward) {
        switch (reward.type()) {
            case RouletteRewardTypes::coin:
                currentCount = FarmsRewards::MaxCoinIncome();
                currentRewardCount = currentCount * reward.Count();
                reward.Text = DoubleShortenedHelper::ToStringShortened(currentRewardCount);
                break;
            case RouletteRewardTypes::star: {
                const Item* goods = items ? items->Goods() : nullptr;
                currentCount = goods ? goods->Count() : 0.0;
                // The minimums below hang on the authored count being exactly 1 or 2: a share of
                // 0.4 becomes 1 for the first, and one of 2.5 becomes 3 for the second. Other
                // percentages have no minimum.
                currentRewardCount = FarmsRewards::Percent(static_cast<float>(currentCount), reward.Count());
                // Small towns still win something worth the spin.
                if (reward.Count() == 1.0f && currentRewardCount < 1.0) currentRewardCount = 1.0;
                if (reward.Count() == 2.0f && currentRewardCount < 3.0) currentRewardCount = 3.0;
                reward.Text = DoubleShortenedHelper::ToStringShortened(currentRewardCount);
                break;
            }
            case RouletteRewardTypes::ruby:
                // Set here and followed by continue, because the shared assignment after the
                // switch would store the value of the coin or star prize handled before.
                reward.CurrentCount = reward.Count();
                continue;
            case RouletteRewardTypes::time:
                continue;
        }
        reward.CurrentCount = currentRewardCount;
    }
}

bool RouletteSettings::GiveReward(::RouletteReward* reward) {
    if (!reward) return false;
    if (reward->type() == RouletteRewardTypes::time) {
        if (!EntityFarmSettings::ApplyNextUpgrade(reward->Upgrade(), false)) {
            engine::Log::Error("The roulette prize cannot raise the upgrade \"" + reward->upgrade +
                                   "\": it has no further level, so the prize is dropped",
                               this);
            if (IndexOf(reward) == pendingIndex_) ClearPendingReward();
            return false;
        }
        ItemDropInterface::Show(nullptr, true, reward->Icon, reward->Text, [] {
            if (EntityFarmSettings* rules = EntityFarmSettings::Instance()) rules->AnimationXMult();
        });
    } else {
        PlayerItems* items = CurrentItems();
        if (!items || !items->AddItem(reward->_rewardItem, reward->CurrentCount, &Owner(),
                                      PlayerItems::ProcessMethod::Reject, DisplayType::Popup)) {
            engine::Log::Error("The storage cannot take the roulette prize " +
                                   Item(reward->_rewardItem, reward->CurrentCount).ToString() +
                                   "; it waits to be taken later",
                               this);
            // A prize already pending keeps its price: a spin paid with AdsPrice must not be
            // recorded as paid with Price after a second failed try.
            if (IndexOf(reward) != pendingIndex_) SetPendingReward(reward, Price());
            return false;
        }
    }
    ClearPendingReward();
    return true;
}

::RouletteReward* RouletteSettings::GetReward(const JsonObjectPtr& record) {
    if (!record) return nullptr;
    const auto type = JSONHelper::Get<RouletteRewardTypes>(record, "t", RouletteRewardTypes::coin);
    const int32_t index = JSONHelper::Get<int32_t>(record, "i", -1);
    // Type and index must agree, because the list may have been reordered since the save. For type
    // 2, index 4 and count 5, when sector 4 now holds a coin prize, the first ruby prize with
    // count 5 is returned.
    if (index >= 0 && static_cast<size_t>(index) < RouletteReward.size() && RouletteReward[index].type() == type)
        return &RouletteReward[index];
    // Counts are written as floats, so a count like 1.5 finds its prize again.
    const float count = JSONHelper::Get<float>(record, "c", 0.0f);
    for (::RouletteReward& reward : RouletteReward)
        if (reward.type() == type && reward.Count() == count) return &reward;
    return nullptr;
}

// ---- the prize won but not yet taken ----

int32_t RouletteSettings::IndexOf(const ::RouletteReward* reward) const {
    // Compares addresses, not contents, so two equal prizes keep separate places and a copy of a
    // prize gives -1.
    for (size_t i = 0; i < RouletteReward.size(); ++i)
        if (&RouletteReward[i] == reward) return static_cast<int32_t>(i);
    return -1;
}

void RouletteSettings::SetPendingReward(const ::RouletteReward* reward, const Item& price) {
    pendingIndex_ = IndexOf(reward);
    pendingPrice_ = pendingIndex_ >= 0 ? price : Item();
}

::RouletteReward* RouletteSettings::PendingReward() {
    return pendingIndex_ >= 0 && static_cast<size_t>(pendingIndex_) < RouletteReward.size()
               ? &RouletteReward[pendingIndex_]
               : nullptr;
}

void RouletteSettings::ClearPendingReward() {
    pendingIndex_ = -1;
    pendingPrice_ = Item();
}

// ---- the profile's record ----

JsonObjectPtr RouletteSettings::OnSerialize(Player* /*player*/) {
    auto record = std::make_shared<JsonObject>();
    record->Set("t", startTime_);
    record->Set("f", IsFirst);
    if (const ::RouletteReward* pending = PendingReward()) {
        JsonObjectPtr prize = pending->Serialize();
        // The prize does not know its own place, so the index is added here; it lets GetReward
        // tell apart two prizes of equal type and count.
        prize->Set("i", pendingIndex_);
        Item price = pendingPrice_;
        prize->Set("p", price.Serialize());
        record->Set("r", prize);
    }
    return record;
}

void RouletteSettings::OnDeserialize(Player* player, const AnyValue& stored) {
    // Another player's load must not replace the own chip timer and pending prize.
    if (!player || !player->IsCurrent()) return;
    const JsonObjectPtr record = stored.RefAs<JsonObject>();
    startTime_ = JSONHelper::Get<int64_t>(record, "t", int64_t{Clocks::time});
    IsFirst = JSONHelper::Get<bool>(record, "f", true);
    // Cleared first, so a prize from the profile loaded before does not survive when this record
    // has none.
    ClearPendingReward();
    const JsonObjectPtr prize = JSONHelper::Get<JsonObjectPtr>(record, "r", nullptr);
    if (const ::RouletteReward* reward = GetReward(prize)) {
        const JsonObjectPtr price = JSONHelper::Get<JsonObjectPtr>(prize, "p", nullptr);
        SetPendingReward(reward, price ? Item(price) : Price());
    }
}
