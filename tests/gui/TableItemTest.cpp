/*
 * Checks the icons that show a building's waiting drops and let the player claim them. Setting
 * drops on a job queue makes the table hand them to its icons in order and hide the rest. A claim
 * on an icon moves a drop, or one unit of it, into the player's storage, or puts it back when that
 * fails. Other tests cover sprite scale, the touch box, long presses and taps. Most tests build a
 * small two-icon board for a sawmill, while one uses the view of a building that is already
 * placed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/EntityDrop.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/windows/TableItem.h"
#include "screens/tables/ItemTableController.h"
#include "tests/entities/JobQueueFixture.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"

namespace {

using engine::Vector3;

// The sprite has a size but no texture. Each call makes a new object, so two pictures of equal
// size still count as different sprites.
std::shared_ptr<engine::Sprite> Picture(float width, float height) {
    return std::make_shared<engine::Sprite>("picture", nullptr, engine::Rect(0, 0, width, height));
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A board of two icons on a building's view, shown for the building.
class TableItemTest : public JobQueueFixture {
protected:
    TableItemTest() {
        // The town's reset let go of the manager's handlers; they come back as it is enabled again.
        GUIManager::Instance()->SetEnabled(false);
        // Done before the building is made, so the manager's handlers are back in place for what
        // follows.
        GUIManager::Instance()->SetEnabled(true);
        mill = Made("sawmill");
    }

    ItemTableController* Board(EntityBase* building) {
        engine::Object* board = engine::Object::Create("Table");
        // The board stays inactive until the view knows its building and the icons and table are
        // attached, so no component is enabled on a half-built board.
        board->SetActive(false);
        board->AddComponent<EntityView>()->Entity = building;
        for (const char* name : {"First", "Second"}) {
            engine::Object* icon = engine::Object::Create(name, board);
            icon->AddComponent<engine::SpriteRenderer>();
            icon->AddComponent<TableItem>();
        }
        auto* table = board->AddComponent<ItemTableController>();
        board->SetActive(true);
        // The icons are collected before they are made clickable, since the table passes that
        // setting on to the icons it knows.
        table->FindIcons();
        table->IsClickable(true);
        Frames(1);
        return table;
    }
    static TableItem* Icon(ItemTableController* table, size_t i) { return table->icons.at(i).Get(); }
    static std::shared_ptr<EntityDrop> Planks(double count) { return std::make_shared<EntityDrop>(Def(kPlank), count); }
    // Takes the list by reference and passes its address on, so callers can write the drops in
    // braces; that temporary list lives until the call ends.
    static void GiveDrops(ComponentJobQueueData* queue, const ComponentJobQueueData::DropList& drops) {
        queue->SetDrop(&drops);
    }

    EntityBase* mill = nullptr;
};

TEST_F(TableItemTest, TheSawmillsViewCarriesATableOfThreeIconsThatShowsItsDrops) {
    EntityBase* placed = Own().GetEntityByID(kOwner);
    ASSERT_TRUE(placed && placed->ViewObject);
    auto* table = placed->ViewObject->GetComponent<ItemTableController>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->icons.size(), 3u);
    // The table has found the queue of its own building without being told.
    EXPECT_EQ(table->Data, QueueOf(placed));
    for (const auto& icon : table->icons)
        EXPECT_FALSE(icon->IsActiveAndEnabled()) << "nothing to show yet";
    // One drop of two planks fills one icon: the count is the amount in a drop, not the number of
    // icons.
    GiveDrops(QueueOf(placed), {Planks(2)});
    EXPECT_TRUE(table->icons[0]->IsActiveAndEnabled());
    ASSERT_NE(table->icons[0]->Drop(), nullptr);
    EXPECT_EQ(table->icons[0]->Drop()->ID(), kPlank);
    EXPECT_FALSE(table->icons[1]->IsActiveAndEnabled());
    EXPECT_TRUE(table->icons[0]->IsClickable());
}

TEST_F(TableItemTest, SettingNoneHidesTheIconAndForgetsTheDropOnlyWhenAsked) {
    TableItem* icon = Icon(Board(mill), 0);
    const auto drop = Planks(2);
    icon->Set(drop, Picture(128, 128));
    EXPECT_TRUE(icon->IsActiveAndEnabled());
    EXPECT_EQ(icon->Drop(), drop);
    // The flag decides whether the drop is forgotten. With false the icon is hidden but still
    // holds the drop.
    icon->Set(nullptr, false);
    EXPECT_FALSE(icon->IsActiveAndEnabled());
    EXPECT_EQ(icon->Drop(), drop);
    icon->Set(nullptr, true);
    EXPECT_EQ(icon->Drop(), nullptr);
}

TEST_F(TableItemTest, AWideSpriteScalesToItsLargerSideAndTheTouchBoxStaysHalfAUnitInFront) {
    TableItem* icon = Icon(Board(mill), 0);
    ASSERT_TRUE(icon->IsClickable()) << "the table makes its icons clickable";
    const auto wide = Picture(256, 128);
    icon->Set(wide, true);
    ExpectNear(icon->GetTransform().LocalScale(), {0.2f, 0.2f, 0.2f}, "scale");
    ASSERT_NE(icon->collider.Get(), nullptr);
    // The box is measured in the icon's own scaled space, so its numbers are divided by the scale.
    // At 0.2, 2.5 is half a unit wide and high, 5.0 is one unit deep, and the centre at -2.5 lies
    // half a unit in front.
    ExpectNear(icon->collider->Size(), {2.5f, 2.5f, 5.0f}, "size");
    ExpectNear(icon->collider->Center(), {0.0f, 0.0f, -2.5f}, "centre");
    EXPECT_TRUE(icon->collider->IsTrigger());

    // Scale and box are set to 1 by hand as markers; setting the same sprite again would show if
    // either were recomputed.
    icon->GetTransform().SetLocalScale({1, 1, 1});
    icon->collider->SetSize({1, 1, 1});
    icon->Set(wide, true);
    ExpectNear(icon->GetTransform().LocalScale(), {1, 1, 1}, "the sprite already shown changes no scale");
    ExpectNear(icon->collider->Size(), {1, 1, 1}, "nor the box");

    icon->AutoScale(false);
    // A new sprite of another size, so the unchanged scale is due to the switched-off automatic
    // scaling and not to the sprite being the same.
    icon->Set(Picture(64, 32), true);
    ExpectNear(icon->GetTransform().LocalScale(), {1, 1, 1}, "without auto scale");
    ExpectNear(icon->collider->Size(), {1, 1, 1}, "the box follows only the automatic scale");
}

TEST_F(TableItemTest, ClickableAddsATriggerBoxAndForgetsTheDropAndFalseDestroysTheBoxAtOnce) {
    TableItem* icon = Icon(Board(mill), 0);
    icon->IsClickable(false);
    // No frame runs between the call and this check, so a removal put off to the end of the frame
    // would fail.
    EXPECT_EQ(icon->GetComponent<engine::BoxCollider>(), nullptr) << "at once";
    EXPECT_EQ(icon->collider.Get(), nullptr);

    icon->Set(Planks(1), Picture(128, 128));
    // Making the icon clickable clears its drop but not its sprite, so a drop has to be set after
    // this call.
    icon->IsClickable(true);
    engine::BoxCollider* box = icon->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(icon->collider.Get(), box);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(icon->Drop(), nullptr);
    EXPECT_TRUE(icon->IsActiveAndEnabled()) << "it still has its sprite";
    ExpectNear(box->Size(), {1, 1, 1}, "the box keeps its size until a new sprite");
}

TEST_F(TableItemTest, TheTableShowsTheQueuesDropsInOrderAndHidesTheRest) {
    ItemTableController* table = Board(mill);
    ComponentJobQueueData* queue = QueueOf(mill);
    EXPECT_EQ(table->Data, queue);
    const auto first = Planks(3);
    // One drop for two icons: the second has nothing to show and must be hidden.
    GiveDrops(queue, {first});
    EXPECT_EQ(Icon(table, 0)->Drop(), first);
    EXPECT_FALSE(Icon(table, 1)->IsActiveAndEnabled());
    EXPECT_EQ(Icon(table, 0)->Owner.Get(), table);
}

TEST_F(TableItemTest, AClaimTakesTheWholeDropOrOneUnitAndAFullStorageLeavesTheDropOnTheIcon) {
    ItemTableController* table = Board(mill);
    ComponentJobQueueData* queue = QueueOf(mill);
    TableItem* icon = Icon(table, 0);
    EXPECT_FALSE(icon->TryClaim()) << "no drop";

    GiveDrops(queue, {Planks(3)});
    table->SplitDrop = true;
    // Taken before the first claim; both totals below are measured from here.
    const double planks = Owned(kPlank);
    EXPECT_TRUE(icon->TryClaim());
    EXPECT_EQ(Owned(kPlank), planks + 1);
    table->SplitDrop = false;
    // After the split claim, two of the three planks are left in the queue. They are set on the
    // icon again, and the whole claim brings the total to three more than at the start.
    icon->Set(queue->GetDrop().at(0));
    EXPECT_TRUE(icon->TryClaim());
    EXPECT_EQ(Owned(kPlank), planks + 3);
    EXPECT_FALSE(queue->GotDrop());

    const auto waiting = Planks(2);
    GiveDrops(queue, {waiting});
    // NoCheck adds boosters up to the storage's full capacity without testing for room, so the
    // planks no longer fit and the claim has to fail.
    OwnItems().AddItem(kBooster, OwnItems().GetStorage(kPlank)->MaxCapacity(), nullptr,
                       PlayerItems::ProcessMethod::NoCheck);
    EXPECT_FALSE(icon->TryClaim());
    // The very same drop object must be back on the icon, and the queue must still list it.
    EXPECT_EQ(icon->Drop(), waiting) << "restored";
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"7 x2"});
}

TEST_F(TableItemTest, AnotherTownsBuildingKeepsItsDrop) {
    // This building lives in a registry of its own, apart from the player's town, and that alone
    // must stop the claim.
    EntityBase* foreign = EntityBase::Create(Named("sawmill"), {}, std::nullopt, BareRegistry("Friend Town"));
    ItemTableController* table = Board(foreign);
    GiveDrops(QueueOf(foreign), {Planks(2)});
    TableItem* icon = Icon(table, 0);
    // Remembered before the claim, so the check below shows that the icon holds the same drop and
    // not an equal copy.
    const auto shown = icon->Drop();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(icon->TryClaim());
    EXPECT_EQ(icon->Drop(), shown);
    EXPECT_EQ(Drops(QueueOf(foreign)), std::vector<std::string>{"7 x2"});
}

TEST_F(TableItemTest, ALongPressOnAnIconGoesToItsTableWhileTheIconIsEnabled) {
    ItemTableController* table = Board(mill);
    TableItem* icon = Icon(table, 0);
    icon->Set(Planks(1), Picture(128, 128));
    const auto transfer = [](engine::Transform* start, bool isLongPress) {
        // The handlers may replace the target, so a local copy goes in and comes back; with no
        // change, the starting transform is returned.
        engine::Transform* target = start;
        Extensions::Execute(GameCamera::ClickTransfer, target, isLongPress);
        return target;
    };
    EXPECT_EQ(transfer(&icon->GetTransform(), true), &table->GetTransform());
    EXPECT_EQ(transfer(&icon->GetTransform(), false), &icon->GetTransform()) << "a short press stays";
    // Disables just the component, not its object. The icon must then stop redirecting presses,
    // even long ones.
    icon->SetEnabled(false);
    EXPECT_EQ(transfer(&icon->GetTransform(), true), &icon->GetTransform());
}

TEST_F(TableItemTest, ATapOnAnIconSelectsItsBuilding) {
    ItemTableController* table = Board(mill);
    std::vector<bool> taps;
    mill->GetData<ComponentMapObjectData>()->OnSelectSecond.Subscribe(
        [&](bool isCurrent) { taps.push_back(isCurrent); });
    std::vector<TableItem*> announced;
    // The event is static and the handler refers to a local list, so it has to be unsubscribed
    // before the test ends.
    const auto token = TableItem::OnClick.Subscribe([&](TableItem* item) { announced.push_back(item); });
    // The map in Normal mode lets selections through.
    const auto normal = MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return true; });
    // One tap does two things: it announces the icon itself and selects the building behind it,
    // which reports true once.
    Icon(table, 0)->OnTap();
    TableItem::OnClick.Unsubscribe(token);
    MapObject::onMapObjectSelect.Unsubscribe(normal);
    EXPECT_EQ(announced, std::vector<TableItem*>{Icon(table, 0)});
    EXPECT_EQ(taps, std::vector<bool>{true});
}

}  // namespace
