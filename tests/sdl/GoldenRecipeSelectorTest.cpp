#include <gtest/gtest.h>

#include "screens/cards/UIRecipeSelector.h"
#include "tests/sdl/MainSceneShot.h"

namespace {

// The seed chooser of the starting town's orchard: the apple seed at level 1 with three of its six seeds, the pear
// seed not found yet.
using GoldenRecipeSelectorTest = MainSceneShot;

TEST_F(GoldenRecipeSelectorTest, TheChooserShowsAnUnlockedAndALockedSeedCard) {
    EntityFarm* orchard = nullptr;
    for (const auto& entity : Own().GetEntities(Named("farm_orchard")))
        orchard = dynamic_cast<EntityFarm*>(entity.Get());
    ASSERT_NE(orchard, nullptr);
    EntityFarmSettings::seedLevels.clear();
    EntityFarmSettings::seedLevels[kApple] = 1;
    OwnItems().AddItem(kApple, 3, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    Settle(10);
    ASSERT_TRUE(UIRecipeSelector::instance()->Open(orchard));
    Settle(60);
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_recipe_selector.png", "golden_recipe_selector");
}

}  // namespace
