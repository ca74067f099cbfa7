/*
 * Checks that an entity's puff plays above its position by half the height of its map size, and
 * that a null entity plays nothing.
 */
#include <gtest/gtest.h>

#include "../MapTownFixture.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "world/clicker/ClickerObjectBase.h"

namespace {

class ClickerPuffTest : public MapTownFixture {};

TEST_F(ClickerPuffTest, AnEntitysPuffRisesByHalfItsFootprintsHeight) {
    if (!Player::Current()) LoadFixtureScene();
    EntityBase* entity = EntityBase::Create(Named("fountain"), {4.5f, 0, 4.5f});
    auto* data = entity->GetData<ComponentMapObjectData>();
    ASSERT_NE(data, nullptr);
    // Only the height counts: 3 / 2 raises the puff by 1.5, while the width and depth of 2 shift
    // nothing.
    data->CustomMapSize = engine::Vector3(2, 3, 2);
    Frames(2);
    const engine::Vector3 at = entity->ViewObjectWorldPosition();
    ClickerObjectBase::PlayPuff(entity, "Puff");
    ClickerObjectBase::PlayPuff(nullptr, "Puff");
    ASSERT_EQ(effects.played.size(), 1u);
    EXPECT_EQ(effects.played[0].name, "Puff");
    EXPECT_EQ(effects.played[0].position, at + engine::Vector3(0, 1.5f, 0));
}

}  // namespace
