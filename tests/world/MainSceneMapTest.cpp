/*
 * Loads the main scene additively through the scene manager and runs frames until the outskirts
 * scene, which loads in the background, is there as well. The map that came with the scene is then
 * checked, together with the grid rectangle caught from a static event. The subscription has to
 * come before the load, because the map raises that event while starting up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "../entities/TownFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/SceneManager.h"
#include "gui/GUIManager.h"
#include "world/Map.h"
#include "world/map/SelectionHighlight.h"

namespace {

class MainSceneMapTest : public TownFixture {};

// The main scene as the game loads it, through the scene manager.
TEST_F(MainSceneMapTest, TheMainSceneLoadsItsOutskirtsInTheBackgroundAndSetsTheMapsBorders) {
    std::vector<float> rect;
    Map::onGridUpdate.Subscribe([&](engine::Vector3 c, float w, float h, float yaw) { rect = {c.x, c.z, w, h, yaw}; });
    if (GUIManager* manager = GUIManager::Instance()) engine::DestroyNow(&manager->Owner());
    engine::SceneManager scenes(*runtime);
    ASSERT_NE(scenes.Load("main", engine::SceneManager::Mode::Additive), nullptr);
    EXPECT_TRUE(scenes.IsLoadedOrLoading("outskirts"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Frames let the load finish and the sleep gives its background work time. After 20 seconds
    // the loop gives up, and the null check below fails the test instead of letting it hang.
    while (!scenes.SceneByName("outskirts") && std::chrono::steady_clock::now() < until) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames(3);
    const engine::SceneManager::Scene* outskirts = scenes.SceneByName("outskirts");
    ASSERT_NE(outskirts, nullptr);
    ASSERT_EQ(outskirts->Roots().size(), 1u);
    EXPECT_EQ(outskirts->Roots()[0]->Name(), "Outskirts");
    EXPECT_EQ(outskirts->Roots()[0]->ChildCount(), 2u);

    ASSERT_NE(Map::instance(), nullptr);
    EXPECT_EQ(Map::instance()->currentMode(), Map::MapControlMode::Normal);
    EXPECT_EQ(rect, (std::vector<float>{0, 0.5f, 24, 20, 0})) << "the border's box";
    EXPECT_NE(SelectionHighlight::instance(), nullptr);
    // The handler holds a reference to the local rect, so it must leave the static event before
    // this scope ends.
    Map::onGridUpdate.Clear();
    runtime->UnloadScene();
}

}  // namespace
