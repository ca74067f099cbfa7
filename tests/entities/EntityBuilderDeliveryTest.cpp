/*
 * Checks a delivery that keeps the views of its target entities back until it is spawned.
 * MakeDelivery takes an entity's view down and adds it to the player's waiting delivery, making
 * one if needed. While it waits, a veto on the shared visibility event refuses the targets' views.
 * Spawn brings them back with a puff each, and destroying an undelivered delivery brings them back
 * without one, unless the town is being cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobQueueFixture.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "entities/buildings/EntityBuilderDelivery.h"
#include "entities/buildings/EntityBuilderDeliveryView.h"

namespace {

class EntityBuilderDeliveryTest : public JobQueueFixture {
protected:
    // A townsman shown at the position.
    static EntityBase* Shown(engine::Vector3 position) {
        EntityBase* entity = EntityBase::Create(Named("townsman"), position);
        entity->ViewObjectCreate();
        return entity;
    }
    std::vector<std::string> Puffs() const {
        std::vector<std::string> puffs;
        for (const testsupport::EffectSpawns::Played& played : effects.played) {
            // Name and x, cut to a whole number: a "Puff" at x 2 gives "Puff 2". Entities placed
            // at different x can therefore be told apart.
            puffs.push_back(played.name + " " + std::to_string(static_cast<int>(played.position.x)));
        }
        return puffs;
    }
};

TEST_F(EntityBuilderDeliveryTest, EntitiesJoinOneDeliveryAndAppearTogetherEachWithAPuffOnce) {
    EntityBase* first = Shown({2, 0, 0});
    EntityBase* second = Shown({5, 0, 0});
    EntityBuilderDelivery* delivery = EntityBuilderDelivery::MakeDelivery(Player::Current(), first);
    ASSERT_NE(delivery, nullptr);
    // The first delivery is still waiting, so the second entity joins it and the delivery stays
    // where the first one stood.
    EXPECT_EQ(EntityBuilderDelivery::MakeDelivery(Player::Current(), second), delivery);
    EXPECT_EQ(delivery->EntityDataActual(), EntityBuilderDelivery::DeliveryData());
    EXPECT_EQ(delivery->ViewObjectWorldPosition(), engine::Vector3(2, 0, 0)) << "where the first one stood";
    EXPECT_EQ(first->ViewObject, nullptr);
    EXPECT_EQ(second->ViewObject, nullptr);
    EXPECT_EQ(delivery->Targets.size(), 2u);

    delivery->Spawn();
    EXPECT_TRUE(delivery->IsDelivered());
    EXPECT_NE(first->ViewObject, nullptr);
    EXPECT_NE(second->ViewObject, nullptr);
    EXPECT_EQ(Puffs(), (std::vector<std::string>{"Puff 2", "Puff 5"}));
    EXPECT_TRUE(delivery->Targets.empty());

    // The first spawn has emptied the targets, so there is nothing left to show or to puff for.
    delivery->Spawn();
    EXPECT_EQ(Puffs().size(), 2u) << "a second spawn does nothing";
    EntityBuilderDelivery* next =
        EntityBuilderDelivery::MakeDelivery(Player::Current(), first, engine::Vector3(7, 0, 1));
    EXPECT_NE(next, delivery) << "a delivered delivery is never reused";
    EXPECT_EQ(next->ViewObjectWorldPosition(), engine::Vector3(7, 0, 1));
}

TEST_F(EntityBuilderDeliveryTest, WhileItWaitsOnlyTheTargetsViewsAreRefusedAndItIsNeverSaved) {
    EntityBase* target = Shown({1, 0, 1});
    EntityBase* other = EntityBase::Create(Named("townsman"), {3, 0, 3});
    EntityBuilderDelivery* delivery = EntityBuilderDelivery::MakeDelivery(Player::Current(), target);

    EXPECT_EQ(target->ViewObjectCreate(), nullptr);
    // The veto looks at the entity asked about, so one that is no target still gets its view.
    EXPECT_NE(other->ViewObjectCreate(), nullptr);
    EXPECT_TRUE(delivery->IsTemporary);
    EXPECT_EQ(SavedTown().find("\"sId\":21"), std::string::npos);
    // The counterpart to the search above: the saved text does hold an entity, so the missing 21
    // is not due to an empty save.
    EXPECT_NE(SavedTown().find("\"sId\":3"), std::string::npos);
}

TEST_F(EntityBuilderDeliveryTest, DestroyedUndeliveredItGivesItsTargetsTheirViewsBackWithoutAPuff) {
    EntityBase* target = Shown({1, 0, 1});
    EntityBuilderDelivery::MakeDelivery(Player::Current(), target)->Destroy(false, true);
    EXPECT_NE(target->ViewObject, nullptr);
    EXPECT_TRUE(effects.played.empty());
    EXPECT_TRUE(EntityBase::OnVisibilityConfirm.IsAbsent()) << "the veto is withdrawn";

    target->ViewObjectDestroy();
    EntityBase* other = Shown({4, 0, 4});
    // Clearing skips the views but still has to withdraw the veto, or it would go on being asked
    // about later entities.
    EntityBuilderDelivery::MakeDelivery(Player::Current(), other)->Destroy(true, true);
    EXPECT_EQ(other->ViewObject, nullptr) << "a town being cleared gets no views";
    EXPECT_TRUE(EntityBase::OnVisibilityConfirm.IsAbsent());
}

}  // namespace

namespace {

TEST_F(EntityBuilderDeliveryTest, TheHelicoptersCrateShowsThePictureItIsGiven) {
    EntityBuilderDelivery* delivery =
        EntityBuilderDelivery::MakeDelivery(Player::Current(), Shown({1, 0, 1}), engine::Vector3(0, 0, 0));
    ASSERT_NE(delivery->ViewObjectCreate(), nullptr) << "the delivery's own view is not held back";
    auto* view = delivery->GetViewComponentInChildren<EntityBuilderDeliveryView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->heli, nullptr);
    ASSERT_NE(view->obj, nullptr);
    const auto picture = engine::RenderAssets::SpriteAt("art/icons/workshop");
    // Checked first, because otherwise the comparison at the end could hold between two nulls.
    ASSERT_NE(picture, nullptr);
    view->SetImage(picture);
    EXPECT_EQ(view->obj->GetSprite(), picture);
}

}  // namespace
