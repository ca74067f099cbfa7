/*
 * Checks the lookup that tells who can supply an item. It draws on two sources: entities in the
 * town whose recipes make the item, and the hints in ShowMeSettings::marks, which tie an item to a
 * definition. A test sets its hints, makes entities, runs frames so that their views get built,
 * and compares what comes back for a filter of kinds. The marks are static and outlive a test, so
 * the fixture empties them before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TownFixture.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/ShowMeSettings.h"
#include "gui/Icons.h"

namespace {

using ProducerType = ExtensionsProducers::ProducerType;

// The shipped content in an emptied town: the sawmill (definition 0) makes item 7, nothing makes item 3; the hints are
// set by the tests, the fountain (definition 1) being what they point at.
class ProducersLookupTest : public TownFixture {
protected:
    // Nothing makes item 3, so whatever a lookup of it returns must come from the hints.
    static constexpr int32_t kPlanks = 7, kUnmade = 3;

    ProducersLookupTest() {
        ShowMeSettings::marks.clear();
        LoadFixtureScene();
        // The placements go, so only what a test makes is in the town.
        const EntitiesController::EntityList placed = Own().GetEntities();
        // Loops over a copy, since Destroy takes entities out of the registry's own list.
        for (const engine::Ref<EntityBase>& entity : placed)
            entity->Destroy(false, true);
        Frames(1);
    }
    ~ProducersLookupTest() override { ShowMeSettings::marks.clear(); }

    static ItemData* ItemOf(int32_t id) { return (*ItemDatabase::instance())[id]; }
    static std::vector<int32_t> Kinds(const std::vector<ExtensionsProducers::Producer>& found) {
        std::vector<int32_t> kinds;
        for (const auto& producer : found)
            kinds.push_back(static_cast<int32_t>(producer.Type));
        return kinds;
    }
    EntityBase* Made(const char* definition) { return EntityBase::Create(Named(definition), {}); }
};

TEST_F(ProducersLookupTest, NoHintsAndNoProducersGiveNothing) {
    Made("sawmill");
    Frames(2);
    EXPECT_TRUE(Extensions::GetProducers(ItemOf(kUnmade)).empty());
    EXPECT_TRUE(Extensions::GetProducerTypes(ItemOf(kUnmade)).empty());
    EXPECT_TRUE(Extensions::GetProducers(ItemOf(kPlanks), ProducerType::Clicker).empty())
        << "without Entity the producers are not looked at";
}

TEST_F(ProducersLookupTest, TheProducerPassListsShownClickableProducers) {
    EntityBase* shown = Made("sawmill");
    EntityBase* blocked = Made("sawmill");
    Frames(2);
    // Made after the frames have run, so it still has no view when the lookup comes.
    EntityBase* unbuilt = Made("sawmill");
    const int blocker = 0;
    blocked->GetData<ComponentMapObjectData>()->IsClickableSet(&blocker, false, 0);

    std::vector<ExtensionsProducers::Producer> found = Extensions::GetProducers(ItemOf(kPlanks));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Object, shown->ViewGameObject());
    EXPECT_EQ(found[0].Type, ProducerType::Entity);
    EXPECT_EQ(unbuilt->ViewGameObject(), nullptr);
    EXPECT_EQ(Extensions::GetProducerTypes(Item(kPlanks, 1)).size(), 1u);
}

TEST_F(ProducersLookupTest, AHintListsEveryClickableTargetWithAllItsKindsViewOrNot) {
    // A mark is a definition number with a set of kinds: fountains count as both Clicker and NPC
    // for item 3.
    ShowMeSettings::marks[kUnmade] = {{1, ProducerType::Clicker | ProducerType::NPC}};
    Made("fountain");
    Frames(2);
    EntityBase* unbuilt = Made("fountain");
    std::vector<ExtensionsProducers::Producer> found = Extensions::GetProducers(ItemOf(kUnmade), ProducerType::Clicker);
    // One kind in common with the filter is enough, and the whole set comes back: asking for
    // Clicker gives 10, which is Clicker | NPC. SpawnZone is 4 and shares no bit with 10, so the
    // lookup below is empty.
    EXPECT_EQ(Kinds(found), (std::vector<int32_t>{10, 10}));
    EXPECT_NE(found[0].Object, nullptr);
    EXPECT_EQ(found[1].Object, nullptr) << unbuilt->name() << " has no view yet";
    EXPECT_TRUE(Extensions::GetProducers(ItemOf(kUnmade), ProducerType::SpawnZone).empty());
}

TEST_F(ProducersLookupTest, AnItemTakesSpawnZonesByDefaultAndADefinitionDoesNot) {
    ShowMeSettings::marks[kUnmade] = {{1, ProducerType::SpawnZone}};
    Made("fountain");
    Frames(2);
    // The two overloads differ in their default filter: the one for ItemData leaves out SpawnZone,
    // the one for Item includes it and returns its value, 4.
    EXPECT_TRUE(Extensions::GetProducers(ItemOf(kUnmade)).empty());
    EXPECT_EQ(Kinds(Extensions::GetProducers(Item(kUnmade, 1))), (std::vector<int32_t>{4}));
}

TEST_F(ProducersLookupTest, AnEntityFoundByBothPassesIsListedTwice) {
    ShowMeSettings::marks[kPlanks] = {{0, ProducerType::Entity}};
    Made("sawmill");
    Frames(2);
    // One entry comes from the recipe and one from the hint. The passes are not merged, so a
    // caller that counts entries counts this sawmill twice.
    EXPECT_EQ(Kinds(Extensions::GetProducers(ItemOf(kPlanks))), (std::vector<int32_t>{1, 1}));
}

class BubbleIconsTest : public TownFixture {};

TEST_F(BubbleIconsTest, TheMainScenesIconTableGivesEachKindItsPicture) {
    EXPECT_EQ(Extensions::GetSprite(Icons::wip), nullptr) << "no bubbles object yet";
    LoadMainScene();
    std::shared_ptr<engine::Sprite> wip = Extensions::GetSprite(Icons::wip);
    std::shared_ptr<engine::Sprite> basket = Extensions::GetSprite(Icons::basket_start);
    ASSERT_NE(wip, nullptr);
    ASSERT_NE(basket, nullptr);
    EXPECT_NE(wip, basket);
    // Even noone has a picture, so a null result means that the table is missing or the value lies
    // beyond it.
    EXPECT_NE(Extensions::GetSprite(Icons::noone), nullptr) << "every kind has its picture";
    EXPECT_EQ(Extensions::GetSprite(static_cast<Icons>(40)), nullptr) << "beyond the table";
}

}  // namespace
