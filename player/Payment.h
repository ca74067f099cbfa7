#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "player/Item.h"

namespace engine {
class Object;
}
class IBank;

// Takes prices from the own player's storages; every charge to the player comes through here. A shortage of
// goods is offered for gems in a dialog; a short currency, or too few gems for the shortage, opens the bank
// instead. Accepted runs only once the price has really been taken, declined whenever nothing was.
class Payment {
public:
    using Action = std::function<void()>;

    // The dialog is offered unless the price is exactly one entry of a currency.
    static void Pay(const Item* item, const Action& accepted, const Action& declined, engine::Object* source = nullptr);
    static void Pay(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                    engine::Object* source = nullptr);
    static void Pay(const Item* item, const Action& accepted, const Action& declined, engine::Object* source,
                    bool showDialog);
    // Owned items are taken at once; a short currency opens the bank on it; a short good is priced in gems and,
    // with showDialog, offered in the buy dialog, otherwise bought at once.
    static void Pay(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                    engine::Object* source, bool showDialog);

    // Takes the gem price of the shortage, then what the player owns of each entry.
    static void TryPay(const std::vector<Item>* items, const Item& price, const Action& accepted,
                       const Action& declined, engine::Object* source);

    // Buys only what is missing, for gems, into the storages; the caller then takes the goods itself.
    static void PurchaseShortage(const Item* item, const Action& accepted, const Action& declined,
                                 engine::Object* source, bool showDialog);
    static void PurchaseShortage(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                                 engine::Object* source, bool showDialog);
    static void TryPurchaseShortage(const std::vector<Item>* shortage, const Item& price, const Action& accepted,
                                    const Action& declined, engine::Object* source);

    // The dialog that offers the short items for the gem price; cancelling it runs decline.
    static void ShowBuyDialog(const std::vector<Item>& items, Action accept, Action decline, const Item& price);

    // The special offer window when the running offer sells the item, else the bank on the item's page.
    static void ShowBank(int32_t itemId);
    // The first window that is a bank, looked up once; none when no such window has woken.
    static IBank* BankWindow();

    // True from a gem payment until half a second later.
    static bool DidPaid() { return didPaid_; }
    static void DidPaid(bool value);

private:
    static constexpr float DidPaidSeconds = 0.5f;
    static engine::Routine ClearDidPaid();

    static bool didPaid_;
    static engine::RoutineHandle didPaidRoutine_;
    static engine::Ref<engine::Behaviour> didPaidHost_;
    static engine::Ref<engine::Behaviour> bankWindow_;
};
