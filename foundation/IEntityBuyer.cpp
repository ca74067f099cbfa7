#include "foundation/IEntityBuyer.h"

#include "entities/EntitiesController.h"
#include "player/Player.h"

namespace {

// The player's own facts; without any player the level is 0, so nothing is reached. A player's count of a definition
// is the number of that definition's entities in the player's registry.
class PlayerFacts final : public IEntityBuyer {
public:
    int32_t GetLevel(const Player* player) const override {
        const Player* buyer = player ? player : Player::Current();
        return buyer ? buyer->level() : 0;
    }
    int32_t GetCount(const Player* player, const EntityData& definition) const override {
        const Player* buyer = player ? player : Player::Current();
        const EntitiesController* registry = buyer ? buyer->Entities.Get() : nullptr;
        return registry ? static_cast<int32_t>(registry->GetEntities(&definition).size()) : 0;
    }
};

const IEntityBuyer*& Installed() {
    static const IEntityBuyer* installed = nullptr;
    return installed;
}

}  // namespace

const IEntityBuyer& IEntityBuyer::Get() {
    static const PlayerFacts own;
    const IEntityBuyer* installed = Installed();
    return installed ? *installed : own;
}

const IEntityBuyer* IEntityBuyer::Use(const IEntityBuyer* buyer) {
    const IEntityBuyer* previous = Installed();
    Installed() = buyer;
    return previous;
}
