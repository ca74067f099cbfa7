/*
 * Takes the values as arguments and keeps them, so later farm changes leave the numbers as picked.
 */
#include "entities/farms/CollectedFarm.h"

#include "entities/farms/EntityFarm.h"
#include "foundation/ItemData.h"

CollectedFarm::CollectedFarm(EntityFarm* farm, double coinsStored, ItemData* production, double stars,
                             int32_t lootboxes)
    : Farm(farm), CoinsStored(coinsStored), Production(production), Stars(stars), Lootboxes(lootboxes) {}
