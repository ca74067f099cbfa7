/*
 * Loads the cells demo scene and checks it in two stages: what is wired right after loading, while
 * the producer window is still hidden, and what is on show after sixty frames, when the window has
 * opened on the sawmill. Objects are reached by their path in the scene, so renaming or moving one
 * there breaks the lookup. Recipes, requirement marks and language buttons are then read from the
 * same running scene.
 */
#include <gtest/gtest.h>

#include "entities/EntitiesController.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "player/Player.h"
#include "screens/cells/DragItemPrefab.h"
#include "screens/cells/MarkedItemPrefab.h"
#include "screens/cells/UIProducerWindow.h"
#include "screens/hud/CheckBoxButton.h"
#include "screens/hud/LanguageToggleButton.h"
#include "screens/hud/UISpeedUpButton.h"
#include "tests/support/DemoScene.h"
#include "tests/support/LanguageStart.h"

namespace {

class CellsSceneTest : public testsupport::DemoScene {
protected:
    // Runs before a test's body, so a language is set up by the time the scene loads.
    CellsSceneTest() { testsupport::StartLanguage(); }
    // Gives null for a path that leads nowhere, so callers assert the pointer before they use it.
    template <class T>
    T* Find(const char* path) {
        engine::Object* object = runtime.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
};

TEST_F(CellsSceneTest, TheDemoOpensTheSawmillsRecipesWithAMarkerAndShowsBothRequirementsAndTheLanguages) {
    Load("cells", 1);
    auto* marker = Find<UISpeedUpButton>("GUI/Producer/Speed Up");
    auto* window = Find<UIProducerWindow>("GUI/Producer");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(marker->TargetWindows.size(), 1u) << "found when the scene loaded, the window still hidden";
    EXPECT_EQ(marker->TargetWindows[0].Get(), window);

    Frames(60);
    ExpectNoErrors();
    // Must hold before the recipe cells are read below.
    ASSERT_TRUE(window->IsOpened());
    EntityBase* sawmill = Player::Current()->Entities->GetEntity("sawmill");
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(UISpeedUpButton::Current(), marker);
    // GotTarget takes a collection of entities, hence an array of one.
    EntityBase* asked[] = {sawmill};
    EXPECT_TRUE(UISpeedUpButton::GotTarget(asked));

    auto* plank = window->RecipeList->GetItem<DragItemPrefab>(0, false);
    auto* crate = window->RecipeList->GetItem<DragItemPrefab>(1, false);
    ASSERT_TRUE(plank && crate);
    EXPECT_TRUE(plank->Active());
    EXPECT_FALSE(crate->Active()) << "one recipe above the demo player's level";
    EXPECT_EQ(crate->NeedLevelText->GetText(), "4");

    auto* list = Find<GUIList>("GUI/Cells/Requirements");
    ASSERT_NE(list, nullptr);
    // The two requirements cover both outcomes: the first is met and carries its mark, the second
    // is not.
    auto* met = list->GetItem<MarkedItemPrefab>(0, false);
    auto* unmet = list->GetItem<MarkedItemPrefab>(1, false);
    ASSERT_TRUE(met && unmet);
    EXPECT_TRUE(met->Mark->ActiveSelf());
    EXPECT_FALSE(unmet->Mark->ActiveSelf());

    auto* english = Find<LanguageToggleButton>("GUI/Cells/English");
    auto* russian = Find<LanguageToggleButton>("GUI/Cells/Russian");
    ASSERT_TRUE(english && russian);
    EXPECT_EQ(english->activeText->GetText(), "En_gb");
    EXPECT_EQ(russian->passiveText->GetText(), "Ru");
    // Compared with the current language instead of a fixed value, so the check holds whichever
    // language was started.
    EXPECT_EQ(english->okImage->Enabled(), Language::CurrentLanguage() == LanguageCode::EN_GB);
    EXPECT_NE(Find<CheckBoxButton>("GUI/Cells/Check Box"), nullptr);
}

}  // namespace
