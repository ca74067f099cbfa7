#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../entities/FarmFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/display/Screen.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "entities/components/ComponentJobQueueData.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "screens/tables/ItemTableController.h"
#include "tests/support/GoldenPicture.h"
#include "world/GameCamera.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

// The starting town's bakery at half the phone's size, with two goods waiting over its roof and a third growing.
class GoldenBakeryTableTest : public FarmFixture {
protected:
    static constexpr uint16_t kBakery = 21;

    GoldenBakeryTableTest() : FarmFixture(Town::Main) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::FrameStages::Install(*runtime, &drawer, &list);
    }
    ~GoldenBakeryTableTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    // The views' decorations are read in the background; every frame waits for the reads, so the picture stands at
    // the same frame however long they took.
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
    void Pass(double seconds) {
        calendar.AdvanceSeconds(seconds);
        AwaitReads();
        Frames(1);
        Own().ForceUpdate();
    }

    engine::SceneDrawer drawer;
    engine::DrawList list;
};

TEST_F(GoldenBakeryTableTest, TwoGoodsWaitAndOneGrowsOverTheBakery) {
    EntityBase* bakery = Own().GetEntityByID(kBakery);
    ASSERT_TRUE(bakery && bakery->ViewObject);
    auto* table = bakery->ViewObject->GetComponent<ItemTableController>();
    ASSERT_NE(table, nullptr);
    ComponentJobQueueData* queue = bakery->GetData<ComponentJobQueueData>();
    queue->SetSlotCount(4);
    queue->AddJob(1, kPlank, 1);
    queue->AddJob(1, kBooster, 1);
    queue->AddJob(60, kPlank, 1);
    Pass(1);
    Pass(1);
    Pass(20);
    ASSERT_EQ(queue->GetDrop().size(), 2u);
    ASSERT_NE(queue->GetCurrentJob(), nullptr);
    AwaitReads();
    Settle();
    if (UICardUpgradeMessage* message = UICardUpgradeMessage::instance()) message->CloseNow();
    // The waiting jump starts afresh, so the picture is taken in its first wait and every icon stands at rest.
    table->AnimStop();
    table->AnimStart();
    // Nearer the bakery, so the goods over its roof fill the picture.
    GameCamera* camera = GameCamera::Instance();
    ASSERT_TRUE(camera && camera->Camera());
    engine::Transform& eye = camera->Camera()->GetTransform();
    const engine::Vector3 focus = bakery->ViewObject->GetTransform().Position();
    eye.SetPosition(focus + eye.Forward() * -30.0f + engine::Vector3{0, 1.5f, 0});
    camera->Camera()->SetOrthographicSize(3.5f);
    Frames(30);
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight),
                        std::string(TOWN_FIXTURES_DIR "/render/golden_bakery_table.png"), "golden_bakery_table");
}

}  // namespace
