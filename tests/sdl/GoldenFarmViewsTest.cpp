#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../entities/FarmFixture.h"
#include "engine/display/Screen.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "tests/support/GoldenPicture.h"

namespace {

using Mode = EntityFarmView::Mode;
constexpr int kWidth = 360, kHeight = 640;

// The starting town's three farms at half the phone's size: the apple farm seeded and holding coins, the orchard
// growing pears halfway through its cycle, the grove still for sale; the town's market values their candies.
class GoldenFarmViewsTest : public FarmFixture {
protected:
    GoldenFarmViewsTest() : FarmFixture(Town::Main) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::FrameStages::Install(*runtime, &drawer, &list);
    }
    ~GoldenFarmViewsTest() override {
        EntityFarmView::CurrentMode(Mode::Normal);
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    EntityFarm* Farm(const char* name) {
        for (const auto& entity : Own().GetEntities(Named(name)))
            return dynamic_cast<EntityFarm*>(entity.Get());
        return nullptr;
    }
    // The views' decorations are read in the background, and a frame lands every read done by then. Each frame
    // runs only once every read is done, so the effects of the purchases stand at the same frame in the picture
    // however long the reads took.
    static void AwaitReads() {
        for (int wait = 0; wait < 5000 && EntityFarmView::LoadsReading() > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Settle() {
        for (int i = 0; i < 500 && EntityFarmView::LoadsRunning() > 0; ++i) {
            AwaitReads();
            Frames(1);
        }
        Frames(20);
    }
    void Expect(const char* name) {
        ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight),
                            std::string(TOWN_FIXTURES_DIR "/render/") + name + ".png", name);
    }

    engine::SceneDrawer drawer;
    engine::DrawList list;
};

TEST_F(GoldenFarmViewsTest, TheFarmViewsInTheNormalTheUpgradeAndTheMarketMode) {
    EntityFarm* apple = Farm("farm_apple");
    EntityFarm* orchard = Farm("farm_orchard");
    ASSERT_NE(apple, nullptr);
    ASSERT_NE(orchard, nullptr);
    ASSERT_TRUE(apple->Buy());
    apple->SetRecipe(kApple);
    apple->AddIncome(1250);
    ASSERT_TRUE(orchard->Buy());
    orchard->SetRecipe(kPear);
    ASSERT_NE(EntityMarket::Instance(), nullptr) << "the starting town's market values the candies";
    AwaitReads();
    Ticks(5);
    Settle();
    // Buying the first farm finds its seed, whose message would stand over the views; its fading backdrop is gone
    // half a second after it closes.
    if (UICardUpgradeMessage* message = UICardUpgradeMessage::instance()) message->CloseNow();
    Frames(30);
    Expect("golden_farm_views_normal");

    EntityFarmView::CurrentMode(Mode::Upgrade);
    Frames(40);
    Expect("golden_farm_views_upgrade");

    EntityFarmView::CurrentMode(Mode::Market);
    Frames(5);
    Expect("golden_farm_views_market");
}

}  // namespace
