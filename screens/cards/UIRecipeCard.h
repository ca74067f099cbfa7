#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "screens/cards/UILootboxCard.h"

class EntityFarm;
class ItemData;

// A seed of a farm's chooser. It shows the level as stored (a new seed reads 0) and the seeds gathered over the
// seeds the next level needs; a seed the farm may not grow yet shows locked.
class UIRecipeCard : public UILootboxCard {
public:
    using UILootboxCard::Init;
    void Init(const ItemData* item, const EntityFarm* farm);

    static void Describe(engine::ClassBuilder<UIRecipeCard>&) {}
};
