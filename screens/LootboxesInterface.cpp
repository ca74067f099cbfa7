/*
 * Sends the player to the bank for the gem item and counts each such request class-wide.
 */
#include "screens/LootboxesInterface.h"

#include "engine/reflect/ClassRegistry.h"
#include "player/Item.h"
#include "player/Payment.h"

REGISTER_CLASS(LootboxesInterface, WindowBase)

void LootboxesInterface::ShowBank() {
    Payment::ShowBank(Item::GemID());
    ++reopenRequests_;
}
