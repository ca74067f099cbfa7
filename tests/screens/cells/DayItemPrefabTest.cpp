/*
 * Checks a reward cell for one day that has nothing but its required parts, built by hand in the
 * fixture. Show fills in the day, the reward's count and the tick, and Active switches the
 * revealed panel and reports it back. The tests call both more than once on the same cell, so
 * state left by an earlier call would be noticed.
 */
#include "screens/cells/DayItemPrefab.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "tests/support/LanguageStart.h"

namespace {

// A day cell authored with only its required parts: no reward icon, no shine, no toggle on the background.
class DayItemPrefabTest : public ::testing::Test {
protected:
    // The language is started first, since the day's label is a worded text. The cell's fields are
    // filled only after the component has been added.
    DayItemPrefabTest() {
        testsupport::StartLanguage();
        engine::Object* root = engine::Object::Create("Day");
        cell = root->AddComponent<DayItemPrefab>();
        const auto part = [root](const char* name) { return engine::Object::Create(name, root); };
        cell->countText = part("Count")->AddComponent<engine::Text>();
        cell->dayText = part("Day")->AddComponent<engine::Text>();
        cell->tick = part("Tick")->AddComponent<engine::UIImage>();
        cell->bg = part("Background")->AddComponent<engine::UIImage>();
        cell->activePanel = part("Revealed");
    }

    // Members are built in this order before the constructor's body and destroyed in reverse, so
    // the content and preference scopes are in place before the runtime exists and outlast it.
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{content};
    engine::MemoryPreferenceStore prefs;
    engine::PreferenceScope prefScope{prefs};
    engine::Runtime runtime;
    DayItemPrefab* cell = nullptr;
};

TEST_F(DayItemPrefabTest, ACellWithoutItsOptionalPartsIsFilledAllTheSame) {
    // Days count from zero but are labelled from one: day 3 reads "Day 4". The last argument
    // decides the tick.
    cell->Show(3, 1, Item(-1, 7), true);
    EXPECT_EQ(cell->myDay, 3);
    EXPECT_EQ(cell->myReward.Count(), 7);
    EXPECT_EQ(cell->countText->GetText(), "7");
    EXPECT_EQ(cell->dayText->GetText(), "Day 4");
    EXPECT_TRUE(cell->tick->Enabled());
    // The same cell is filled again: a fraction keeps its decimal, and the tick set by the first
    // call has to go.
    cell->Show(0, 1, Item(-1, 2.5), false);
    EXPECT_EQ(cell->countText->GetText(), "2.5");
    EXPECT_FALSE(cell->tick->Enabled());
}

TEST_F(DayItemPrefabTest, ActiveIsWhetherTheRevealedPanelShows) {
    cell->Active(false);
    EXPECT_FALSE(cell->Active());
    EXPECT_FALSE(cell->activePanel->ActiveSelf());
    cell->Active(true);
    EXPECT_TRUE(cell->Active());
    // Active reads the panel and not a remembered flag, so without a panel setting true is
    // accepted but still reads back as false.
    cell->activePanel = nullptr;
    cell->Active(true);
    EXPECT_FALSE(cell->Active()) << "no panel, never revealed";
}

}  // namespace
