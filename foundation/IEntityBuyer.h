#pragma once

#include <cstdint>

class EntityData;
class Player;

// What the purchase rules of entity definitions know of a player: its level and how many entities of a definition
// it owns. A player of none means the current player. The rules read only these two facts, so they can be asked
// of a stand-in player in tests and of the real one in the game.
class IEntityBuyer {
public:
    virtual ~IEntityBuyer() = default;

    virtual int32_t GetLevel(const Player* player) const = 0;
    virtual int32_t GetCount(const Player* player, const EntityData& definition) const = 0;

    // The facts in use: the installed ones, else the player's own.
    static const IEntityBuyer& Get();
    // Installs other facts (none: the player's own again) and gives back the ones installed before.
    static const IEntityBuyer* Use(const IEntityBuyer* buyer);
};
