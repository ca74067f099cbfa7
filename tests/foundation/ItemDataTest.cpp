/*
 * Tests how an item gets its description text, icon and hard price and when it may be produced.
 * The tests build their items and producers through the fixture and set fields on them directly.
 * Description keys and icons are kept in the ItemDescription after they are found, so a test that
 * wants a new lookup makes a new description or clears the kept value. A LogCapture records the
 * lines written meanwhile, which lets failures be checked as well as results.
 */
#include "foundation/ItemData.h"

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "gui/Language.h"
#include "player/Player.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/QuestData.h"

namespace {

class ItemDataTest : public ItemFixture {
protected:
    // The entries are set on Language itself, not on the fixture, so TearDown has to empty them
    // again. In the texts {0} is the item's name and {1} its producer's.
    void SetUp() override {
        Language::SetEntries({{"apple", "Apple"},
                              {"orchard", "Orchard"},
                              {"apple_info", "{0} grows in the {1}"},
                              {"orchard_made_apple", "The {1} made this {0}"},
                              {"plum_info", "A {0}"},
                              {"plum", "Plum"}});
    }
    void TearDown() override { Language::SetEntries({}); }
};

TEST_F(ItemDataTest, TheKeyNamesTheItemAndItsProducerAndTheTextFillsTheirLocalisedNames) {
    ItemData* apple = AddItem("apple", 0);
    AddProducer("orchard", *apple);
    ItemData* plum = AddItem("plum", 0);
    struct Case {
        ItemData* item;
        std::string tag;
        std::string key;
        std::string text;
    };
    // An empty tag uses the default pattern {0}_info. The last row's key has no language entry, so
    // the text shows the key between marks, followed by the values that would have filled it.
    const Case cases[] = {
        {apple, "", "apple_info", "Apple grows in the Orchard"},
        {apple, "{1}_made_{0}", "orchard_made_apple", "The Orchard made this Apple"},
        // Without a producer "{1}" stays, and only the item's name is a value.
        {plum, "", "plum_info", "A Plum"},
        {plum, "{1}_{0}", "{1}_plum", "#!#{1}_plum#!#, Plum"},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        ItemDescription description(ItemDescription::Type::info, c.tag);
        // Without an icon the lookup would write an error line, and the log must stay empty.
        description.Icon = "icons/any";
        EXPECT_EQ(c.item->GetDecription(description), c.text) << c.key;
        EXPECT_EQ(description.cachedTag, c.key);
    }
    EXPECT_TRUE(log.Lines().empty());
    // The key is kept: a later change of the pattern is not seen.
    EXPECT_EQ(apple->GetDecription(ItemDescription::Type::info), "Apple grows in the Orchard");
    apple->ItemDescriptions[0].Tag = "{1}_made_{0}";
    EXPECT_EQ(apple->ItemDescriptions[0].cachedTag, "apple_info");
    // This method reads the current pattern, not the kept key, and here fills in only {0}.
    EXPECT_EQ(apple->GetDescriptionTag(ItemDescription::Type::info), "{1}_made_apple");
}

TEST_F(ItemDataTest, TheIconFallsBackToTheCategoryThenTheProducerOrTheItem) {
    ItemData* apple = AddItem("apple", 0);
    auto category = std::make_shared<ItemCategorySettings>();
    apple->Settings(category);
    std::string text;
    std::string icon;

    engine::LogCapture log;
    apple->GetDecription(ItemDescription::Type::info, text, icon);
    EXPECT_EQ(icon, "");
    EXPECT_EQ(text, "Apple grows in the {1}");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Description icon for apple info not found!"}));

    apple->icon = "icons/apple";
    apple->GetDecription(ItemDescription::Type::info, text, icon);
    EXPECT_EQ(icon, "icons/apple");
    // Still one line, from the first call: a missing icon is not kept, so this call looked again
    // and found the item's own.
    EXPECT_EQ(log.Errors().size(), 1u);

    // Found once, the icon is kept; a fresh description walks the order again.
    EntityData* orchard = AddProducer("orchard", *apple);
    orchard->icon = "icons/orchard";
    apple->GetDecription(ItemDescription::Type::info, text, icon);
    EXPECT_EQ(icon, "icons/apple");
    ItemDescription fresh;
    apple->GetDecription(fresh, text, icon);
    EXPECT_EQ(icon, "icons/orchard");
    category->DefaultDescriptions[0].Icon = "icons/fruit";
    // Clearing the kept icon makes the next call walk the order again: the description's own Icon,
    // then the category's, then the producer's ahead of the item's.
    fresh.cachedIcon.clear();
    apple->GetDecription(fresh, text, icon);
    EXPECT_EQ(icon, "icons/fruit");
    fresh.Icon = "icons/own";
    fresh.cachedIcon.clear();
    apple->GetDecription(fresh, text, icon);
    EXPECT_EQ(icon, "icons/own");
}

TEST_F(ItemDataTest, ProductionWaitsForTheLevelThenForTheQuest) {
    auto* quests = engine::DataObject::Create<QuestDatabase>("quests");
    auto* quest = engine::DataObject::Create<QuestData>("harvest");
    quest->Owner(quests);
    ItemData* booster = AddItem("booster", 0);
    booster->Level = 5;

    engine::Object* object = engine::Object::Create("Player");
    auto* player = object->AddComponent<Player>();
    auto* manager = object->AddComponent<CBQuestManager>();
    player->Quests = manager;

    struct Case {
        int32_t level;
        bool required;
        bool running;
        bool complete;
        bool produced;
    };
    // The booster needs level 5, so level 4 fails even with its quest running and complete. At
    // level 5 a required quest must be running or completed, and either is enough.
    const Case cases[] = {
        {4, true, true, true, false}, {4, false, false, false, false}, {5, false, false, false, true},
        {5, true, true, false, true}, {5, true, false, true, true},    {5, true, false, false, false},
    };
    for (const Case& c : cases) {
        player->level(c.level);
        booster->QuestRequired = c.required ? quest : nullptr;
        // Both lists are emptied per row so that no quest carries over. The running quest goes
        // into one group and the completed one into another, so CanBeProduced has to look in both.
        manager->QuestsSpecial.running.clear();
        manager->QuestsStory.completed.clear();
        if (c.running) manager->QuestsSpecial.running.emplace_back(quest);
        if (c.complete) manager->QuestsStory.completed.emplace_back(quest);
        EXPECT_EQ(booster->CanBeProduced(player), c.produced)
            << c.level << " " << c.required << " " << c.running << " " << c.complete;
    }
    EXPECT_FALSE(booster->CanBeProduced(nullptr));
}

TEST_F(ItemDataTest, TheHardPriceRoundsUpTheShareOfTheBankCurrency) {
    items->bankCurrency = AddItem("gem", 0, 100);
    // 250 / 100 = 2.5 becomes 3, while an exact 200 / 100 stays 2.
    EXPECT_EQ(AddItem("sofa", 0, 250)->HardPrice(), 3);
    EXPECT_EQ(AddItem("chair", 0, 200)->HardPrice(), 2);
    EXPECT_EQ(AddItem("gift", 0, 0)->HardPrice(), 0);
}

TEST_F(ItemDataTest, WithoutAUsableBankCurrencyTheHardPriceIsZeroWithALine) {
    ItemData* sofa = AddItem("sofa", 0, 250);
    engine::LogCapture log;
    EXPECT_EQ(items->bankCurrencyId(), -1);
    EXPECT_EQ(sofa->HardPrice(), 0);
    items->bankCurrency = AddItem("gem", 0, 0);
    EXPECT_EQ(sofa->HardPrice(), 0);
    // This is above 0 and so passes the price check, but 250 / 1e-300 is about 2.5e302, far beyond
    // an integer.
    items->bankCurrency->BasicPrice = 1e-300;
    EXPECT_EQ(sofa->HardPrice(), 0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "HardPrice of sofa: the item database has no bank currency",
                                "HardPrice of sofa: the bank currency's BasicPrice is not above 0",
                                "HardPrice of sofa: the price does not fit a whole number",
                            }));
}

}  // namespace
