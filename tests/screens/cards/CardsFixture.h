#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../entities/FarmFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/GUIManager.h"
#include "player/Item.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "screens/cards/UILootboxCardFlipable.h"
#include "screens/cards/UIRecipeCard.h"
#include "screens/cards/UIRecipeSelector.h"
#include "tests/support/DailyReward.h"
#include "world/GameCamera.h"

// The main scene's town with its windows, on a stepped clock of 0.02 s frames, the pointer scripted through the
// input queue as a player's finger. Seeds: apple (id 5, tags seed and fruit) and pear (id 6, tags seed and rare);
// a seed level L needs 4 + 2 L seeds.
class CardsFixture : public FarmFixture {
protected:
    static constexpr float kFrame = 0.02f;

    CardsFixture() : FarmFixture(Town::Main) {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        EntityFarmSettings::seedLevels.clear();
        engine::AudioSystem::Main().ClearRecord();
    }
    ~CardsFixture() override {
        engine::Input::Reset();
        UILootboxCardFlipable::OnFlipped.Clear();
    }

    static ItemData* Seed(int32_t id) { return ::Item::Get(id); }
    static void SetLevel(int32_t id, int32_t level) { EntityFarmSettings::seedLevels[id] = level; }
    static void Lock(int32_t id) { EntityFarmSettings::seedLevels.erase(id); }
    // The seed at that level (-1: locked) with that many seeds, fewer than the level needs; no event of a found
    // seed is raised.
    static void SetSeed(int32_t id, int32_t level, double count) {
        SetLevel(id, level < 0 ? 0 : level);
        OwnItems().RemoveItem(id, Owned(id));
        if (count > 0) OwnItems().AddItem(id, count, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        if (level < 0) Lock(id);
    }

    // Where an interface element stands on the screen.
    static engine::Vector2 CentreOf(const engine::Object& object) {
        const auto* rect = object.GetComponent<engine::RectTransform>();
        EXPECT_NE(rect, nullptr) << object.Name();
        if (!rect) return {};
        return engine::RectTransformUtility::ScreenRect(*rect, GUIManager::Camera()).Center();
    }
    // A press and a release a frame later, and a frame for the release to be handled.
    void Tap(engine::Vector2 at) {
        engine::Input::PressAt(at);
        Step(1);
        engine::Input::ReleaseAt(at);
        Step(1);
    }
    void Tap(const engine::Object& object) { Tap(CentreOf(object)); }
    void Step(int frames) { Frames(frames, kFrame); }

    // The names of the sounds played since the last question.
    static std::vector<std::string> TakeSounds() {
        std::vector<std::string> names;
        for (const auto& record : engine::AudioSystem::Main().Played())
            names.push_back(record.item);
        engine::AudioSystem::Main().ClearRecord();
        return names;
    }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    static UIRecipeSelector& Selector() { return *UIRecipeSelector::instance(); }
    static UICardUpgradeMessage& Message() { return *UICardUpgradeMessage::instance(); }
    // The chooser's shown cards, in list order.
    static std::vector<UIRecipeCard*> ShownCards() {
        std::vector<UIRecipeCard*> shown;
        for (GUIItem* item : Selector().RecipeList->Items()) {
            auto* card = dynamic_cast<UIRecipeCard*>(item);
            if (card && card->Owner().ActiveSelf()) shown.push_back(card);
        }
        return shown;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : "<none>"; }

    // The town's daily window would open over the cards two seconds in.
    testsupport::DailyTakenOnOpen dailyTaken;
};
