/*
 * Covers the static table of marks that ShowMeSettings components fill when they wake, looked up
 * by item id. Wake prepares a component with its rows and activates it; the tests then query
 * GetMarks by item or by id, with or without a mask of kinds. The table is shared between
 * components and tests, so the fixture empties it before and after a test.
 */
#include "foundation/ShowMeSettings.h"

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "engine/core/Object.h"

namespace {

using Kind = ExtensionsProducers::ProducerType;

class ShowMeSettingsTest : public ItemFixture {
protected:
    void SetUp() override { ShowMeSettings::marks.clear(); }
    void TearDown() override { ShowMeSettings::marks.clear(); }

    ShowMeSettings* Wake(std::vector<ShowMeSettings::ItemSetting> rows) {
        engine::Object* object = engine::Object::Create("Hints");
        // The object stays inactive until the rows are assigned, so that the component already has
        // them when activation wakes it.
        object->SetActive(false);
        auto* hints = object->AddComponent<ShowMeSettings>();
        hints->settings = std::move(rows);
        object->SetActive(true);
        return hints;
    }
};

TEST_F(ShowMeSettingsTest, MarksAnswerByKind) {
    ItemData* plank = AddItem("plank", 0);
    ItemData* stone = AddItem("stone", 0);
    EntityData* a = AddProducer("sawmill", *plank);
    EntityData* b = AddProducer("forest", *plank);
    Wake({{plank->id, a->id, Kind::Entity}, {plank->id, b->id, Kind::Clicker}, {plank->id, 42, Kind::NPC}});

    EXPECT_EQ(ShowMeSettings::GetMarks(plank).size(), 3u);
    // Kinds combine as bit flags, and the answers keep the order in which the rows were added.
    EXPECT_EQ(ShowMeSettings::GetMarks(plank, Kind::Entity | Kind::Clicker), (std::vector<EntityData*>{a, b}));
    EXPECT_EQ(ShowMeSettings::GetMarks(plank->id, Kind::Clicker), (std::vector<EntityData*>{b}));
    // A mark whose id names no definition still answers, as nothing.
    EXPECT_EQ(ShowMeSettings::GetMarks(plank, Kind::Everything), (std::vector<EntityData*>{a, b, nullptr}));
    // The addresses are compared: an item without marks and a null item both get a reference to
    // the one shared empty list.
    EXPECT_EQ(&ShowMeSettings::GetMarks(stone), &ShowMeSettings::nullList);
    EXPECT_EQ(&ShowMeSettings::GetMarks(nullptr), &ShowMeSettings::nullList);
    EXPECT_TRUE(ShowMeSettings::GetMarks(stone, Kind::Everything).empty());
    EXPECT_TRUE(ShowMeSettings::GetMarks(static_cast<const ItemData*>(nullptr), Kind::Everything).empty());
}

TEST_F(ShowMeSettingsTest, EveryWakeAddsItsRows) {
    Wake({{3, 0, Kind::Entity}});
    Wake({{3, 1, Kind::SpawnZone}});
    ASSERT_EQ(ShowMeSettings::GetMarks(3).size(), 2u);
    EXPECT_EQ(ShowMeSettings::GetMarks(3)[1].target, 1);
    EXPECT_EQ(static_cast<int32_t>(Kind::Everything), 63);
    EXPECT_EQ(static_cast<int32_t>(Kind::RandomSources), 20);
}

}  // namespace
