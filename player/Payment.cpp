/*
 * Takes a price from the player's inventory and, when it falls short, sells the missing part for
 * gems or sends the player to the bank. Pay spends the whole price, while PurchaseShortage only
 * fills up what is missing and leaves the spending to its caller. Both work out a gem price and
 * pass through BuyShortage, which calls the matching Try method at once or from the buy dialog.
 * The Try methods take the gems first and touch the items only after that succeeds. A class-wide
 * flag marks a recent gem payment for a limited time.
 */
#include "player/Payment.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/routine/Wait.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "gui/UIDialog.h"
#include "player/BankBundles.h"
#include "player/GamePricing.h"
#include "player/IBank.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/SpecialOffers.h"
#include "player/VirtualGood.h"
#include "screens/shop/UISuperOfferInterface.h"

bool Payment::didPaid_ = false;
engine::RoutineHandle Payment::didPaidRoutine_;
// The player whose routine runs the countdown. It is kept because the current player may have
// changed by the time the routine has to be stopped.
engine::Ref<engine::Behaviour> Payment::didPaidHost_;
engine::Ref<engine::Behaviour> Payment::bankWindow_;

namespace {

constexpr const char* kVideoPlacement = "item";

// Either callback may be left empty by the caller.
void Run(const Payment::Action& action) {
    if (action) action();
}

PlayerItems* OwnItems() {
    Player* player = Player::Current();
    return player ? player->Items.Get() : nullptr;
}

// An item without data or settings counts as an ordinary good, not as a currency.
bool IsCurrency(const Item& item) {
    const ItemData* data = item.Data();
    const auto settings = data ? data->Settings() : nullptr;
    return settings && settings->IsCurrency;
}

// No item becomes an empty list, so the overloads for one item can share the list code.
std::vector<Item> ListOf(const Item* item) {
    return item ? std::vector<Item>{*item} : std::vector<Item>{};
}

// The dialog is the road for everything but exactly one entry of a currency.
bool WantsDialog(const std::vector<Item>* items) {
    return !items || items->size() != 1 || !IsCurrency(items->front());
}

// Prices only the missing part: with 6 of 10 owned, the gems cover 4.
Item GemPriceOf(const std::vector<Item>& shortage) {
    return Item(Item::Gem(), GamePricing::ItemPrice(&shortage));
}

// Takes the gem price and gives the items it was taken from. Too few gems open the bank on gems; a removal that
// fails anyway takes nothing. Either way declined runs and none is given.
PlayerItems* TakeGemPrice(const Item& price, const Payment::Action& declined, engine::Object* source) {
    PlayerItems* owned = OwnItems();
    if (!owned || !owned->CanRemoveItem(&price)) {
        Payment::ShowBank(Item::GemID());
        Run(declined);
        return nullptr;
    }
    if (!owned->RemoveItem(&price, source, DisplayType::Normal)) {
        engine::Log::Error("Payment of " + price.ToString() + " failed although it was owned", owned);
        Run(declined);
        return nullptr;
    }
    // Reached only once gems are really gone; a price paid fully from the inventory does not set
    // the flag.
    Payment::DidPaid(true);
    return owned;
}

// Buys the shortage for the gem price: in the buy dialog, after the open windows close, or at once.
void BuyShortage(const std::vector<Item>& shortage, const Item& gemPrice, bool showDialog,
                 const std::function<void()>& buy, const Payment::Action& declined) {
    if (!showDialog) {
        buy();
        return;
    }
    // Closing comes first, so that it cannot take the new dialog down with the old windows.
    GUIManager::CloseAllWindows(false);
    Payment::ShowBuyDialog(shortage, buy, declined, gemPrice);
}

}  // namespace

void Payment::Pay(const Item* item, const Action& accepted, const Action& declined, engine::Object* source) {
    const std::vector<Item> items = ListOf(item);
    Pay(&items, accepted, declined, source);
}

void Payment::Pay(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                  engine::Object* source) {
    Pay(items, accepted, declined, source, WantsDialog(items));
}

void Payment::Pay(const Item* item, const Action& accepted, const Action& declined, engine::Object* source,
                  bool showDialog) {
    const std::vector<Item> items = ListOf(item);
    Pay(&items, accepted, declined, source, showDialog);
}

void Payment::Pay(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                  engine::Object* source, bool showDialog) {
    PlayerItems* owned = OwnItems();
    if (!owned) {
        engine::Log::Error("Payment without an own player's items");
        Run(declined);
        return;
    }
    // No value means that everything is owned; otherwise the list holds the missing amounts.
    const std::optional<std::vector<Item>> shortage = owned->NotEnought(items);
    if (!shortage) {
        if (owned->RemoveItems(items, source, DisplayType::Normal)) {
            Run(accepted);
        } else {
            engine::Log::Error("Payment failed: the price could not be taken although it was owned", owned);
            Run(declined);
        }
        return;
    }
    // The last currency of the shortage names the bank page.
    const auto currency = std::find_if(shortage->rbegin(), shortage->rend(), IsCurrency);
    // A missing currency is not sold for gems here. The bank opens, declined runs and nothing has
    // been taken, so the caller has to start the payment again.
    if (currency != shortage->rend()) {
        ShowBank(currency->id());
        Run(declined);
        return;
    }
    const Item gemPrice = GemPriceOf(*shortage);
    const engine::Ref<engine::Object> from(source);
    // The dialog may answer long after this call has returned, so the lambda owns copies of the
    // list, the price and both callbacks. The source is held by a handle that reads as none if the
    // object is gone by then.
    BuyShortage(
        *shortage, gemPrice, showDialog,
        [all = items ? *items : std::vector<Item>{}, gemPrice, accepted, declined, from] {
            TryPay(&all, gemPrice, accepted, declined, from.Get());
        },
        declined);
}

void Payment::TryPay(const std::vector<Item>* items, const Item& price, const Action& accepted, const Action& declined,
                     engine::Object* source) {
    // Gems are taken before the items, so a declined gem payment leaves the inventory untouched.
    PlayerItems* owned = TakeGemPrice(price, declined, source);
    if (!owned) return;
    if (items)
        for (const Item& entry : *items) {
            // For a price of 10 with 6 owned, the gems have paid for 4 and min(6, 10) = 6 are
            // removed here. The amount is read again at this point, because it may have changed
            // while the dialog was open.
            const double part = std::min(owned->ItemCount(entry.id()), entry.Count());
            if (part > 0) owned->RemoveItem(entry.id(), part, source, DisplayType::Normal);
        }
    Run(accepted);
}

void Payment::PurchaseShortage(const Item* item, const Action& accepted, const Action& declined, engine::Object* source,
                               bool showDialog) {
    const std::vector<Item> items = ListOf(item);
    PurchaseShortage(&items, accepted, declined, source, showDialog);
}

void Payment::PurchaseShortage(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                               engine::Object* source, bool showDialog) {
    PlayerItems* owned = OwnItems();
    const std::optional<std::vector<Item>> shortage = owned ? owned->NotEnought(items) : std::nullopt;
    // With nothing missing, accepted runs straight away and the items stay in the inventory.
    if (!shortage) {
        Run(accepted);
        return;
    }
    const Item gemPrice = GemPriceOf(*shortage);
    const engine::Ref<engine::Object> from(source);
    BuyShortage(
        *shortage, gemPrice, showDialog,
        [missing = *shortage, gemPrice, accepted, declined, from] {
            TryPurchaseShortage(&missing, gemPrice, accepted, declined, from.Get());
        },
        declined);
}

void Payment::TryPurchaseShortage(const std::vector<Item>* shortage, const Item& price, const Action& accepted,
                                  const Action& declined, engine::Object* source) {
    PlayerItems* owned = TakeGemPrice(price, declined, source);
    if (!owned) return;
    // Only the missing amounts are added: with 6 of 10 owned, 4 arrive and the caller finds the
    // full 10 to spend.
    if (shortage)
        for (const Item& entry : *shortage)
            owned->AddItem(&entry, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    Run(accepted);
}

void Payment::ShowBuyDialog(const std::vector<Item>& items, Action accept, Action decline, const Item& price) {
    std::vector<UIDialog::Record> records;
    records.push_back(std::make_shared<UIDialog::Label>(Language::Get("naw_text")));
    records.push_back(std::make_shared<UIDialog::ItemList>(items, std::string()));
    // Only the first good that is not a currency gets a video button, for a single unit whatever
    // amount is missing. A list of currencies alone gets none.
    const auto good = std::find_if(items.begin(), items.end(), [](const Item& item) { return !IsCurrency(item); });
    if (good != items.end())
        records.push_back(std::make_shared<UIDialog::VideoButton>(Item(good->id(), 1.0), kVideoPlacement));
    records.push_back(
        std::make_shared<UIDialogButton::ButtonDefault>(Language::Get("naw_button"), std::move(accept), false, price));
    UIDialog::Show(Language::Get("naw_title"), std::move(decline), std::move(records));
}

void Payment::ShowBank(int32_t itemId) {
    // A running offer takes precedence over the bank, but only if its main pack contains the
    // wanted item.
    if (SpecialOffers::Offer) {
        const VirtualGood* pack = BankBundles::getByTag(SpecialOffers::Offer->MainTag);
        if (pack && pack->Contains(itemId)) {
            GUIManager::OpenWindow<UISuperOfferInterface>();
            return;
        }
    }
    IBank* bank = BankWindow();
    if (!bank) {
        engine::Log::Error("No bank window to open for item " + InvariantNumber::Format(itemId));
        return;
    }
    bank->Open(itemId);
}

IBank* Payment::BankWindow() {
    // A cached window that was destroyed is looked up afresh.
    if (!bankWindow_) {
        const std::vector<IBank*> banks = GUIManager::GetWindows<IBank>();
        // Held as a Behaviour so that the handle can tell when the window is destroyed; the cast
        // below turns it back into the bank interface.
        if (!banks.empty()) bankWindow_ = dynamic_cast<engine::Behaviour*>(banks.front());
    }
    return dynamic_cast<IBank*>(bankWindow_.Get());
}

// Setting the flag restarts the countdown, so a second payment gets the full time again. Clearing
// it leaves a running countdown alone, which then merely clears the flag once more.
void Payment::DidPaid(bool value) {
    didPaid_ = value;
    if (!value) return;
    // Without this stop, the countdown of an earlier payment would clear the flag too soon for the
    // new one.
    if (engine::Behaviour* host = didPaidHost_.Get()) host->StopRoutine(didPaidRoutine_);
    didPaidRoutine_.Reset();
    didPaidHost_ = nullptr;
    Player* player = Player::Current();
    if (!player) return;
    didPaidHost_ = player;
    didPaidRoutine_ = player->StartRoutine(ClearDidPaid());
}

engine::Routine Payment::ClearDidPaid() {
    co_await engine::Wait::Seconds(DidPaidSeconds);
    didPaid_ = false;
    // Forgets the finished routine, so that the next payment does not try to stop it.
    didPaidRoutine_.Reset();
    didPaidHost_ = nullptr;
}
