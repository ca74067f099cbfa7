/*
 * Sells lootboxes for their price, swaps an owned box for generated contents, and hands out free
 * boxes by two separate random rolls. Start connects the object to the profile record, the video,
 * market reset and farm collection events, and Unwire undoes all of it. A box goes through
 * BuyLootbox, then OpenLootbox, and ClearLootbox must run before another can be opened. The open
 * box and its contents are class-wide, while the threshold behind the collection roll belongs to
 * the object and is written by market resets, by each win of that roll and by loading a profile.
 */
#include "player/LootboxController.h"

#include <array>
#include <memory>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/ArgumentError.h"
#include "foundation/InvariantNumber.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonObject.h"
#include "player/LootboxDatabase.h"
#include "player/LootboxItem.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "services/AdsVelmora.h"
#include "world/EntityView.h"

REGISTER_CLASS(LootboxController, engine::Behaviour)

namespace {

// The roll routine stays running this long after its draw, and TryGetLootbox ignores collections
// meanwhile.
constexpr float kRollPauseSeconds = 1.0f;

// Save and Load must build the same key: id 12 gives "12 PurchasedCount". A changed format would
// make old records read as 0 purchases.
std::string CountKey(const ItemData& target) {
    return InvariantNumber::Format(target.id) + " PurchasedCount";
}

}  // namespace

// Tokens, registered_ and the running roll start empty in the copy, so destroying it cannot drop
// the subscriptions of the object it was made from. The threshold starts at 0 as well.
LootboxController::LootboxController(const LootboxController& other)
    : engine::Behaviour(other),
      FreeBonusConditions(other.FreeBonusConditions),
      FreeBonusItem(other.FreeBonusItem),
      FreeBonusChangeUpgrade(other.FreeBonusChangeUpgrade),
      lootboxChanceKoef(other.lootboxChanceKoef) {}

// Covers an object destroyed without OnDestroy; after OnDestroy the tokens are already empty and
// the call has nothing left to undo.
LootboxController::~LootboxController() {
    Unwire();
}

void LootboxController::Describe(engine::ClassBuilder<LootboxController>& c) {
    c.Field("FreeBonusConditions", &LootboxController::FreeBonusConditions)
        .Field("FreeBonusItem", &LootboxController::FreeBonusItem)
        .Field("FreeBonusChangeUpgrade", &LootboxController::FreeBonusChangeUpgrade)
        .Field("lootboxChanceKoef", &LootboxController::lootboxChanceKoef);
}

// ---- wiring ----

void LootboxController::Start() {
    instance_ = this;
    ::Player* current = ::Player::Current();
    // Stays none when no player is current yet; Items() then asks for the current player on each
    // call.
    playerItems = current ? current->Items.Get() : nullptr;
    database = LootboxDatabase::instance();
    sourceObject = &Owner();
    // The open box is class-wide and can outlive an earlier controller; left in place, it would
    // make the next OpenLootbox throw.
    ClearLootbox();
    // Save and Load walk the entries of database, which is why it is set earlier in this method.
    registered_ = PlayerData::SerializationSubscribe<AnyValue>(
        RecordKey, [this](::Player* player) { return Save(player); },
        [this](::Player* player, const AnyValue& data) { Load(player, data); }, false);
    videoToken_ =
        AdsVelmora::OnVideoShown.Subscribe([this](bool success, const std::string& type, const std::string& placement) {
            GiveFreeLootbox(success, type, placement);
        });
    // A market reset sets the threshold from the current totals, which also starts collection
    // rolls for a profile whose threshold is still 0.
    resetToken_ = EntityMarket::OnReset.Subscribe([this] { CalculateLootboxKoef(); });
    // Subscribed before Init, so an unlock raised from within Init is heard too. If both roads
    // call SubscribeCollections, the second call replaces the first subscription.
    unlockedToken_ = FreeBonusConditions.OnUnlocked.Subscribe([this] { SubscribeCollections(); });
    if (FreeBonusConditions.Init(current)) SubscribeCollections();
}

void LootboxController::OnDestroy() {
    ClearLootbox();
    Unwire();
}

void LootboxController::Unwire() {
    // RecordKey is shared by the whole class, so an object that never registered must not remove
    // the registration of another.
    if (registered_) PlayerData::SerializationUnsubscribe(RecordKey);
    registered_ = false;
    FreeBonusConditions.OnUnlocked.Unsubscribe(unlockedToken_);
    FreeBonusConditions.Unsubscribe();
    EntityFarm::OnGlobalCoinsCollected.Unsubscribe(collectedToken_);
    EntityMarket::OnReset.Unsubscribe(resetToken_);
    AdsVelmora::OnVideoShown.Unsubscribe(videoToken_);
    collectedToken_ = {};
    unlockedToken_ = {};
    resetToken_ = {};
    videoToken_ = {};
    // A controller that started later has already taken this place and keeps it.
    if (instance_ == this) instance_ = nullptr;
}

void LootboxController::SubscribeCollections() {
    // The gate may open again after every profile load.
    EntityFarm::OnGlobalCoinsCollected.Unsubscribe(collectedToken_);
    collectedToken_ = EntityFarm::OnGlobalCoinsCollected.Subscribe([this](EntityFarm* farm) { TryGetLootbox(farm); });
}

// Prefers the inventory cached by Start and falls back to the current player without refreshing
// the cache. Callers must handle none.
PlayerItems* LootboxController::Items() {
    if (PlayerItems* items = playerItems.Get()) return items;
    ::Player* current = ::Player::Current();
    return current ? current->Items.Get() : nullptr;
}

// ---- buying and opening ----

int32_t LootboxController::GetLootboxCount(LootboxItem* entry) {
    const ItemData* target = entry ? entry->ItemTarget() : nullptr;
    PlayerItems* items = Items();
    if (!target || !items) return 0;
    // The cast drops a fraction: 2.7 owned counts as 2 boxes.
    return static_cast<int32_t>(items->ItemCount(target->id));
}

bool LootboxController::EnableBuyLootbox(LootboxItem* entry) {
    if (!entry) return false;
    const Item price = entry->ItemSource();
    // Decided before the inventory is looked at, so a gem price is offered even when no inventory
    // exists.
    if (price.id() == Item::GemID()) return true;
    PlayerItems* items = Items();
    return items && items->CanRemoveItem(&price);
}

// The price comes off first, and a failure there returns before a box is added or a purchase
// counted. The price formula sees the count before this purchase: with 3 bought so far it is
// computed with "FP" = 3, and only then does the count become 4.
bool LootboxController::BuyLootbox(LootboxItem* entry, bool free, bool hidden, bool countPurchase, bool /*error*/) {
    if (!entry) return false;
    PlayerItems* items = Items();
    if (!items) {
        engine::Log::Error("No player's items to buy a lootbox into");
        return false;
    }
    if (!free) {
        const Item price = entry->ItemSource();
        if (!items->RemoveItem(&price, sourceObject.Get(), PriceRemoveDisplay)) {
            if (price.id() == Item::GemID())
                LootboxesInterface::ShowBank();
            else
                engine::Log::Error("Не удаётся взять плату за покупку лутбокса.");
            return false;
        }
    }
    if (const ItemData* target = entry->ItemTarget())
        items->AddItem(target->id, 1.0, sourceObject.Get(), Method, hidden ? DisplayType::Hidden : LootboxAddDisplay);
    if (countPurchase) entry->PurchasedCount(entry->PurchasedCount() + 1);
    return true;
}

bool LootboxController::EnableOpenLootbox(LootboxItem* entry) {
    return GetLootboxCount(entry) > 0;
}

// Both throws come before the inventory is touched, so a refused call costs no box.
bool LootboxController::OpenLootbox(LootboxItem* entry, bool error) {
    if (!entry) throw ArgumentError("item", "No lootbox entry to open");
    if (const LootboxItem* opened = OpenedLootbox()) {
        const ItemData* target = opened->ItemTarget();
        throw std::logic_error("Уже есть открытый лутбокс '" + (target ? target->Name() : std::string("null")) + "'");
    }
    PlayerItems* items = Items();
    const ItemData* target = entry->ItemTarget();
    // A missing target, a missing inventory and a box that is not owned all end in the same
    // failure, with nothing opened.
    if (target && items && items->RemoveItem(target->id, 1.0, sourceObject.Get(), LootboxRemoveDisplay)) {
        openedLootbox_ = entry;
        openedLootboxItems_ = entry->GetItemsReceived(true);
        // Listeners run when the entry and its contents are already stored, but before the items
        // reach the inventory.
        Extensions::Execute(OnLootboxGenerated);
        for (const Item& item : *openedLootboxItems_)
            items->AddItem(&item, sourceObject.Get(), Method, ItemsAddDisplay);
        return true;
    }
    if (error) engine::Log::Error("Не удаётся удалить Item лутбокса из инвентаря.");
    return false;
}

// Entry and contents are dropped together. The contents become absent rather than an empty list,
// which would mean an open box that held nothing.
void LootboxController::ClearLootbox() {
    openedLootbox_ = nullptr;
    openedLootboxItems_.reset();
}

LootboxItem* LootboxController::OpenedLootbox() {
    return openedLootbox_.Get();
}

int32_t LootboxController::OpenedLootboxItemsCount() {
    return openedLootboxItems_ ? static_cast<int32_t>(openedLootboxItems_->size()) : 0;
}

// ---- free boxes ----

double LootboxController::LootboxChance() const {
    // Also keeps the division below from a zero threshold.
    if (lootboxKoef <= 0.0) return 0.0;
    // With a threshold of 1000, 1300 collected coins give (1300 - 1000) / 1000 = 0.3, and 900 give
    // -0.1, which cannot win.
    return (EntityFarmSettings::TotalCollected() - lootboxKoef) / lootboxKoef;
}

// With the default formula, 500 collected coins and 40 goods give 500 * 2 + 40 = 1040. The chance
// then starts at about -0.52 and reaches 0 when the farms have collected 1040.
void LootboxController::CalculateLootboxKoef() {
    PlayerItems* items = Items();
    const Item* goods = items ? items->Goods() : nullptr;
    const auto universal = LootboxItem::UniversalExpressionArgs();
    // The array size follows UniversalArgsCount, but the elements are listed by hand, so a new
    // universal argument must be added here too.
    const std::array<Expression::Arg, LootboxItem::UniversalArgsCount + 2> args{
        {universal[0],
         universal[1],
         universal[2],
         {"C", EntityFarmSettings::TotalCollected()},
         {"S", goods ? goods->Count() : 0.0}}};
    lootboxKoef = lootboxChanceKoef.Evaluate(args);
}

void LootboxController::TryGetLootbox(EntityFarm* farm) {
    if (lootboxKoef <= 0.0 || roll_.IsRunning()) return;
    roll_ = StartRoutineSafe(this, RollRoutine(engine::Ref<EntityFarm>(farm)));
}

// The farm is held by a handle because it may be destroyed during the frame wait. The box is then
// still given, only without a view to fly from.
engine::Routine LootboxController::RollRoutine(engine::Ref<EntityFarm> farm) {
    co_await engine::Wait::NextFrame();
    const float draw = engine::Random::Value();
    // The comparison is strict, so a chance of 0 loses even to a draw of 0.
    if (LootboxChance() > draw) {
        // Only a win moves the threshold; after a loss it stays, and the chance keeps growing with
        // the collected coins.
        CalculateLootboxKoef();
        const EntityFarm* collected = farm.Get();
        const EntityView* view = collected ? collected->ViewObject.Get() : nullptr;
        if (PlayerItems* items = Items())
            items->AddItem(FreeBonusItem, 1.0, view ? &view->Owner() : nullptr, Method, DisplayType::Message);
    }
    co_await engine::Wait::Seconds(kRollPauseSeconds);
    // Frees the handle that TryGetLootbox checks, so the next collection can roll again.
    roll_.Reset();
}

void LootboxController::GiveFreeLootbox(bool success, const std::string& /*type*/, const std::string& /*placement*/) {
    if (!success || !FreeBonusConditions.IsUnlocked()) return;
    const float level = static_cast<float>(EntityFarmSettings::GetUpgradeLevel(FreeBonusChangeUpgrade));
    // Level 0 gives 0.3, level 1 gives 0.8, and level 2 gives 1.3, which no draw up to 1 exceeds.
    // The collection threshold plays no part here and is not moved by a win.
    const float chance = level * 0.5f + 0.3f;
    if (engine::Random::Value() > chance) return;
    if (PlayerItems* items = Items()) items->AddItem(FreeBonusItem, 1.0, nullptr, Method, DisplayType::Message);
}

// ---- the record ----

AnyValue LootboxController::Save(::Player* /*player*/) {
    LootboxDatabase* catalogue = database.Get();
    if (!catalogue) return AnyValue();
    auto record = std::make_shared<JsonObject>();
    // Entries without a target have no id to build a key from and are left out of the record.
    for (LootboxItem& entry : catalogue->LootboxItems())
        if (const ItemData* target = entry.ItemTarget()) record->Set(CountKey(*target), entry.PurchasedCount());
    record->Set("ltKoef", lootboxKoef);
    return AnyValue(record);
}

void LootboxController::Load(::Player* player, const AnyValue& data) {
    // A visited friend's counts would be saved as the own ones by the next save.
    if (!player || !player->IsCurrent()) return;
    const JsonObjectPtr record = data.RefAs<JsonObject>();
    if (LootboxDatabase* catalogue = database.Get()) {
        for (LootboxItem& entry : catalogue->LootboxItems())
            if (const ItemData* target = entry.ItemTarget())
                entry.PurchasedCount(JSONHelper::Get<int32_t>(record, CountKey(*target), 0));
    }
    // A record without a threshold reads 0, which blocks collection rolls until the next market
    // reset.
    lootboxKoef = JSONHelper::Get<double>(record, "ltKoef", 0.0);
}
