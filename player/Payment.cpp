#include "player/Payment.h"

#include "player/IBank.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

bool Payment::didPaid_ = false;
engine::RoutineHandle Payment::didPaidRoutine_;
engine::Ref<engine::Behaviour> Payment::didPaidHost_;
engine::Ref<engine::Behaviour> Payment::bankWindow_;

void Payment::Pay(const Item* item, const Action& accepted, const Action& declined, engine::Object* source) {
    const std::vector<Item> items = item ? std::vector<Item>{*item} : std::vector<Item>{};
    Pay(&items, accepted, declined, source);
}

void Payment::Pay(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                  engine::Object* source) {
    Pay(items, accepted, declined, source, true);
}

void Payment::Pay(const Item* item, const Action& accepted, const Action& declined, engine::Object* source,
                  bool showDialog) {
    const std::vector<Item> items = item ? std::vector<Item>{*item} : std::vector<Item>{};
    Pay(&items, accepted, declined, source, showDialog);
}

void Payment::Pay(const std::vector<Item>* items, const Action& accepted, const Action& declined,
                  engine::Object* source, bool /*showDialog*/) {
    Player* player = Player::Current();
    PlayerItems* owned = player ? player->Items.Get() : nullptr;
    if (owned && owned->CanRemoveItems(items) && owned->RemoveItems(items, source)) {
        if (accepted) accepted();
        return;
    }
    if (declined) declined();
}

void Payment::TryPay(const std::vector<Item>*, const Item&, const Action&, const Action& declined, engine::Object*) {
    if (declined) declined();
}

void Payment::PurchaseShortage(const Item*, const Action&, const Action& declined, engine::Object*, bool) {
    if (declined) declined();
}

void Payment::PurchaseShortage(const std::vector<Item>*, const Action&, const Action& declined, engine::Object*, bool) {
    if (declined) declined();
}

void Payment::TryPurchaseShortage(const std::vector<Item>*, const Item&, const Action&, const Action& declined,
                                  engine::Object*) {
    if (declined) declined();
}

void Payment::ShowBuyDialog(const std::vector<Item>&, Action, Action decline, const Item&) {
    if (decline) decline();
}

void Payment::ShowBank(int32_t) {}

IBank* Payment::BankWindow() {
    return dynamic_cast<IBank*>(bankWindow_.Get());
}

void Payment::DidPaid(bool value) {
    didPaid_ = value;
}
