/*
 * Checks scene signs that show themselves, hide or play an animation in answer to static events.
 * The tests find the signs in the loaded main scene, adjust their conditions by hand or raise the
 * events directly, and then read the active flag or the animator state. The farms gate also keeps
 * its state in the player profile, so its tests feed records through OnDeserialize or send the
 * whole profile through a save and load.
 */
#include <gtest/gtest.h>

#include <string>

#include "../entities/TownFixture.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/JsonObject.h"
#include "player/PlayerData.h"
#include "player/PlayerItems.h"
#include "world/views/ConditionVisible.h"
#include "world/views/FarmsConditionVisible.h"
#include "world/views/StoreUpgradeViewer.h"

namespace {

// The main scene's three progress signs: a flag from level 2, a gate shown from three active farms and a crane
// that answers the goods storage.
class ConditionObjectsTest : public TownFixture {
protected:
    void SetUp() override { LoadMainScene(); }

    engine::Object* Sign(const char* name) const { return runtime->Find(std::string("Progress Signs/") + name); }
    // The own profile saved and loaded again.
    void Reload() {
        Player* own = Player::Current();
        ASSERT_TRUE(own->Save(true));
        own->Load(std::nullopt, false);
        // Six frames run before Loaded is read, which leaves room for work the load spreads over
        // frames. A failed ASSERT leaves Reload alone; the calling test goes on.
        Frames(6);
        ASSERT_TRUE(own->Loaded());
    }
    static AnyValue Record(const char* json) { return AnyValue(JsonObject::FromJson(json)); }
};

TEST_F(ConditionObjectsTest, AGateIsEvaluatedAfterEveryLoadAndShowsItselfWhenItOpens) {
    engine::Object* flag = Sign("Level Flag");
    ASSERT_NE(flag, nullptr);
    auto* visible = flag->GetComponent<ConditionVisible>();
    ASSERT_NE(visible, nullptr);
    EXPECT_FALSE(flag->ActiveSelf()) << "a new player is below level 2";
    Extensions::Execute(visible->Conditions.OnUnlocked);
    EXPECT_TRUE(flag->ActiveSelf());

    // A new player already meets level 1, so the flag is active both before and after the reload.
    // The handler below looks in the middle of the load, which is how the test tells a flag that
    // was hidden and evaluated again from one that was left alone.
    visible->Conditions.RequiredLevel = 1;
    bool hiddenBeforeLoad = false;
    auto token = Player::OnBeforeLoad.Subscribe([&](Player*, bool) { hiddenBeforeLoad = !flag->ActiveSelf(); });
    Reload();
    Player::OnBeforeLoad.Unsubscribe(token);
    EXPECT_TRUE(hiddenBeforeLoad);
    EXPECT_TRUE(flag->ActiveSelf()) << "open at once after the load";
}

TEST_F(ConditionObjectsTest, AFarmsGateMovesOneWayAndIsRememberedInTheProfile) {
    engine::Object* gate = Sign("FarmsGate");
    ASSERT_NE(gate, nullptr);
    auto* farms = gate->GetComponent<FarmsConditionVisible>();
    ASSERT_NE(farms, nullptr);
    const int32_t active = EntityFarmSettings::ActiveUpgradeableCount();

    // One more than the farms active now keeps the condition unmet. Further down the count equals
    // the active farms and the gate opens, so the threshold is inclusive.
    farms->Count = active + 1;
    farms->OnDeserialize(Player::Current(), Record(R"({"e": false})"));
    EXPECT_FALSE(gate->ActiveSelf()) << "hidden until the count is reached";
    EXPECT_FALSE(farms->Enable);
    farms->Count = active;
    // The event carries no farm, so the recount has to work from the farm totals and not from the
    // argument.
    Extensions::Execute(EntityFarm::OnGlobalRecipeSet, static_cast<EntityFarm*>(nullptr));
    EXPECT_TRUE(gate->ActiveSelf()) << "counted again when a farm gets a seed";
    EXPECT_EQ(JsonObject::ToJson(farms->OnSerialize(Player::Current()).RefAs<JsonObject>()), R"({"e":true})");

    farms->Count = active + 100;
    Extensions::Execute(EntityFarm::OnGlobalRecipeSet, static_cast<EntityFarm*>(nullptr));
    EXPECT_TRUE(gate->ActiveSelf()) << "once shown it stays";

    // Count is still a hundred out of reach here, so Enable can come back true only from the saved
    // record.
    Reload();
    EXPECT_TRUE(farms->Enable) << "read back as shown, without counting";
    EXPECT_TRUE(gate->ActiveSelf());
}

TEST_F(ConditionObjectsTest, AFriendsCustomDataDoesNotChangeAFarmsGate) {
    auto* farms = Sign("FarmsGate")->GetComponent<FarmsConditionVisible>();
    // A thousand farms are out of reach, so Enable depends on the records alone.
    farms->Count = 1000;
    farms->OnDeserialize(Player::Current(), Record(R"({"e": false})"));
    Player* friendTown = Player::Create();
    farms->OnDeserialize(friendTown, Record(R"({"e": true})"));
    EXPECT_FALSE(farms->Enable);
    EXPECT_FALSE(farms->Owner().ActiveSelf());
    farms->OnDeserialize(Player::Current(), AnyValue());
    EXPECT_FALSE(farms->Enable) << "no entry reads as not shown";
}

TEST_F(ConditionObjectsTest, ASecondGateOfTheSameNameSaysItIsNotSaved) {
    // The capture has to exist before the twin's component is added, because that is when the
    // error is logged.
    engine::LogCapture logs;
    engine::Object* twin = engine::Object::Create("FarmsGate");
    twin->AddComponent<FarmsConditionVisible>();
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_NE(logs.Errors()[0].find("\"FarmsGate\""), std::string::npos) << logs.Errors()[0];
    // Destroying the twin must not take the first gate's profile entry with it, although both go
    // by the same object name.
    engine::DestroyNow(twin);
    EXPECT_NE(PlayerData::Get()->currentData, nullptr);
    auto* first = Sign("FarmsGate")->GetComponent<FarmsConditionVisible>();
    // Zero is met by any number of farms, so the check passes whatever the town holds.
    first->Count = 0;
    first->CheckCounts(nullptr, false);
    EXPECT_TRUE(PlayerData::Get<AnyValue>("FarmsGate", true).RefAs<JsonObject>() != nullptr)
        << "the first registration is still there";
}

TEST_F(ConditionObjectsTest, TheCranePlaysOnlyForAStorageOfItsKind) {
    engine::Object* crane = Sign("Storage Crane");
    ASSERT_NE(crane, nullptr);
    auto* viewer = crane->GetComponent<StoreUpgradeViewer>();
    ASSERT_NE(viewer, nullptr);
    engine::Animator* machine = viewer->TargetAnimatior.Get();
    ASSERT_NE(machine, nullptr);
    // The two storages differ in their StorageName, so the crane has to decide by that. The food
    // storage goes first, while the animator has not yet reached "up"; afterwards a wrong reaction
    // could not be seen.
    PlayerItems::Storage other;
    other.StorageName = StringLocale("storage_food");
    Extensions::Execute(PlayerItems::Storage::OnStorageUpdate, &other, static_cast<MapObject*>(nullptr));
    EXPECT_FALSE(machine->CurrentState(0).IsName("up"));
    PlayerItems::Storage goods;
    goods.StorageName = StringLocale("storage_goods");
    Extensions::Execute(PlayerItems::Storage::OnStorageUpdate, &goods, static_cast<MapObject*>(nullptr));
    EXPECT_TRUE(machine->CurrentState(0).IsName("up"));

    // The HUD's storage counter listens as well.
    const size_t listeners = PlayerItems::Storage::OnStorageUpdate.Count();
    crane->SetActive(false);
    EXPECT_EQ(PlayerItems::Storage::OnStorageUpdate.Count(), listeners - 1) << "a disabled crane stops listening";
}

}  // namespace
