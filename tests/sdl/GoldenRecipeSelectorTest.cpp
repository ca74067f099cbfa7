#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../entities/FarmFixture.h"
#include "engine/display/Screen.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "screens/cards/UIRecipeSelector.h"
#include "tests/support/GoldenPicture.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The seed chooser of the starting town's orchard at half the phone's size: the apple seed at level 1 with three
// of its six seeds, the pear seed not found yet.
class GoldenRecipeSelectorTest : public FarmFixture {
protected:
    GoldenRecipeSelectorTest() : FarmFixture(Town::Main) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::FrameStages::Install(*runtime, &drawer, &list);
    }
    ~GoldenRecipeSelectorTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    // The farm views read their decorations in the background; every frame waits for them, so the picture does
    // not depend on how fast the reads were.
    void Frame() {
        for (int wait = 0; wait < 5000 && EntityFarmView::LoadsReading() > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }

    engine::SceneDrawer drawer;
    engine::DrawList list;
};

TEST_F(GoldenRecipeSelectorTest, TheChooserShowsAnUnlockedAndALockedSeedCard) {
    EntityFarm* orchard = nullptr;
    for (const auto& entity : Own().GetEntities(Named("farm_orchard")))
        orchard = dynamic_cast<EntityFarm*>(entity.Get());
    ASSERT_NE(orchard, nullptr);
    EntityFarmSettings::seedLevels.clear();
    EntityFarmSettings::seedLevels[kApple] = 1;
    OwnItems().AddItem(kApple, 3, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_TRUE(UIRecipeSelector::instance()->Open(orchard));
    for (int i = 0; i < 60; ++i)
        Frame();
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), TOWN_FIXTURES_DIR "/render/golden_recipe_selector.png",
                        "golden_recipe_selector");
}

}  // namespace
