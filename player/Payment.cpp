#include "player/Payment.h"

#include "player/Player.h"
#include "player/PlayerItems.h"

void Payment::Pay(const std::vector<Item>* items, const std::function<void()>& accepted,
                  const std::function<void()>& declined, engine::Object* source, bool /*showDialog*/) {
    Player* player = Player::Current();
    PlayerItems* owned = player ? player->Items.Get() : nullptr;
    if (owned && owned->CanRemoveItems(items) && owned->RemoveItems(items, source)) {
        if (accepted) accepted();
        return;
    }
    if (declined) declined();
}
