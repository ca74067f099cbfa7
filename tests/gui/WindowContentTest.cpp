#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"
#include "gui/GUIManager.h"
#include "gui/windows/WindowBase.h"

namespace {

// Every window of a scene, in hierarchy order.
// The windows under a window manager: the markers demo keeps the tutorial window outside one, only for its
// speech-bubble template, and nothing registers it.
std::vector<WindowBase*> WindowsOf(const std::vector<engine::Object*>& roots) {
    std::vector<WindowBase*> found;
    for (engine::Object* root : roots)
        root->GetComponentsInChildren(found, true);
    std::erase_if(found, [](WindowBase* window) {
        for (engine::Object* up = window->Owner().Parent(); up; up = up->Parent()) {
            if (up->GetComponent<GUIManager>()) return false;
        }
        return true;
    });
    return found;
}

// Each shipped scene is built and its first frames run: every window registers, none twice, and none is left
// showing after the registration's frame.
TEST(WindowContentTest, NoShippedSceneHoldsTwoWindowsOfOneClass) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope resources{shipped};
    int scenesWithWindows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TOWN_CONTENT_DIR) + "/scenes")) {
        const std::string name = "scenes/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        engine::Runtime runtime;
        engine::SceneLoader loader;
        engine::LogCapture log;
        const std::vector<engine::Object*> roots = loader.LoadScene(name);
        ASSERT_FALSE(roots.empty());
        const std::vector<WindowBase*> windows = WindowsOf(roots);
        std::map<const engine::ClassInfo*, int> perClass;
        for (WindowBase* window : windows) {
            const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOfObject(*window);
            ASSERT_NE(type, nullptr) << window->Owner().Name();
            EXPECT_EQ(++perClass[type], 1) << "a second " << type->FullName() << " on " << window->Owner().Name();
        }
        if (windows.empty()) continue;
        ++scenesWithWindows;
        for (int i = 0; i < 3; ++i)
            runtime.Step(0.05f);
        EXPECT_FALSE(GUIManager::IsInitializing());
        EXPECT_EQ(WindowBase::Registered().size(), windows.size());
        // A window opened meanwhile stays: the first tutorial speaks in its window as soon as the profile loads.
        for (WindowBase* window : windows)
            EXPECT_FALSE(window->Owner().ActiveSelf() && !window->IsOpened()) << window->Owner().Name();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    EXPECT_GE(scenesWithWindows, 2) << "the main scene and the windows demo";
}

// The windows demo binds its normal window to the producers and its popup to the apple farm; the main scene's
// manager binds only the screens' own windows, the market's to the market, the daily window to the daily
// building, the producer window to the producers, the town-name window to the town sign, and the boiler window to
// the boilers and the rain tower, so that elsewhere the screens bring their own links.
TEST(WindowContentTest, OnlyTheWindowsDemoBindsSampleWindowsToEntities) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope resources{shipped};
    const engine::ClassRegistry& classes = engine::ClassRegistry::Global();
    for (const char* scene : {"scenes/windows.json", "scenes/main.json"}) {
        SCOPED_TRACE(scene);
        engine::Runtime runtime;
        engine::SceneLoader loader;
        ASSERT_FALSE(loader.LoadScene(scene).empty());
        GUIManager* manager = GUIManager::Instance();
        ASSERT_NE(manager, nullptr);
        if (std::string(scene) == "scenes/main.json") {
            const std::pair<const char*, const char*> own[] = {{"UIMarket", "EntityMarket"},
                                                               {"UIDailyBonus", "EntityDaily"},
                                                               {"UIProducerWindow", "EntityProducer"},
                                                               {"UICityBillboard", "EntityCityBillboard"}};
            ASSERT_EQ(manager->BehaviourLinks.size(), std::size(own));
            for (size_t i = 0; i < std::size(own); ++i) {
                EXPECT_EQ(manager->BehaviourLinks[i].Type.Type(), classes.Find(own[i].first));
                EXPECT_EQ(manager->BehaviourLinks[i].Behaviour.Type(), classes.Find(own[i].second));
            }
            // The boiler window is bound to its buildings by definition.
            const char* boilers[] = {"boiler", "boiler_extra", "rain_tower"};
            ASSERT_EQ(manager->EntityLinks.size(), std::size(boilers));
            for (size_t i = 0; i < std::size(boilers); ++i) {
                EXPECT_EQ(manager->EntityLinks[i].Type.Type(), classes.Find("UIBoiler"));
                ASSERT_TRUE(manager->EntityLinks[i].Entity);
                EXPECT_EQ(manager->EntityLinks[i].Entity->Name(), boilers[i]);
            }
            continue;
        }
        ASSERT_EQ(manager->BehaviourLinks.size(), 1u);
        EXPECT_EQ(manager->BehaviourLinks[0].Type.Type(), classes.Find("NormalWindow"));
        EXPECT_EQ(manager->BehaviourLinks[0].Behaviour.Type(), classes.Find("EntityProducer"));
        ASSERT_EQ(manager->EntityLinks.size(), 1u);
        EXPECT_EQ(manager->EntityLinks[0].Type.Type(), classes.Find("PopupWindow"));
        ASSERT_TRUE(manager->EntityLinks[0].Entity);
        EXPECT_EQ(manager->EntityLinks[0].Entity->Name(), "farm_apple");
    }
}

}  // namespace
