#include "screens/LootboxesInterface.h"

#include "player/Item.h"
#include "player/Payment.h"

void LootboxesInterface::ShowBank() {
    Payment::ShowBank(Item::GemID());
    ++reopenRequests_;
}
