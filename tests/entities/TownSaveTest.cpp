/*
 * Checks what a town writes into a save and what it makes of one. Some tests feed a JSON text to a
 * bare registry, write it out, and read that text into a second registry, which must write the
 * same again. The others store a profile or start without one, load a scene, and look at the
 * entities, the number lists or the "en" entry of the save map. BeforeDeserialize comes before
 * Deserialize with the same data. Between two runs in one test, EndRun empties the shared save map
 * while the stored profile stays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TownFixture.h"
#include "engine/log/Log.h"
#include "entities/EntityBase.h"
#include "entities/EntityHelper.h"
#include "entities/ResetEntities.h"
#include "world/EntityCityBillboard.h"

namespace {

// An entity's ID is twice its local number, plus one if it is a placement: local 23 gives 47 for
// the placed mayor, local 10 gives 20 for the first entity made in the game. In a save "max" and
// "fid" hold local numbers, while "rem" holds whole IDs of placements.
class TownSaveTest : public TownFixture {
protected:
    static EntityBase* At(uint16_t id) { return Own().GetEntityByID(id); }
    // A missing entity gives "none", so a comparison fails with a readable text instead of a null
    // access.
    static std::string Saved(uint16_t id) {
        EntityBase* entity = At(id);
        return entity ? entity->Serialize()->ToJson() : "none";
    }
};

// A record without its number takes one from the free list, which may lie above "max"; the next number must rise
// above it, or the save would read back to another text (found by the fuzz target of the entities part).
TEST_F(TownSaveTest, ANumberTakenFromTheFreeListRaisesTheNextNumberSoTheSaveReadsBackTheSame) {
    const JsonObjectPtr saved = JsonObject::FromJson(FixtureText("entities/en_free_number_above_max.json"));
    EntitiesController* town = BareRegistry();
    town->BeforeDeserialize(saved);
    town->Deserialize(saved);
    EXPECT_EQ(Ids(*town), (std::vector<uint16_t>{22}));
    const std::string first = town->Serialize()->ToJson();
    // ID 22 is local number 11, so the next number has to be written as 12. A result of 0 from
    // rfind with position 0 means that the text starts with this.
    EXPECT_EQ(first.rfind(R"({"max":12,)", 0), 0u) << first;
    EXPECT_NE(first.find(R"("fid":[12])"), std::string::npos) << first;
    EntitiesController* again = BareRegistry("Again");
    const JsonObjectPtr written = JsonObject::FromJson(first);
    again->BeforeDeserialize(written);
    again->Deserialize(written);
    // Compared with the first text written, not with the fixture, because reading may repair what
    // the fixture holds; from then on the text must stay the same.
    EXPECT_EQ(again->Serialize()->ToJson(), first);
}

// A record under a placement's number that no placement holds still makes its entity; the save must then keep
// its definition, or the next load would drop it (found by the fuzz target of the entities part).
TEST_F(TownSaveTest, AnEntityUnderAPlacementNumberWithoutAPlacementKeepsItsDefinitionInTheSave) {
    const JsonObjectPtr saved =
        JsonObject::FromJson(FixtureText("entities/en_placement_number_without_placement.json"));
    EntitiesController* town = BareRegistry();
    town->BeforeDeserialize(saved);
    town->Deserialize(saved);
    ASSERT_EQ(Ids(*town), (std::vector<uint16_t>{71}));
    const std::string first = town->Serialize()->ToJson();
    // A placement's record normally leaves out "sId", since the placement supplies the definition.
    // The bare registry has no placement 71 to ask, so the record must carry it.
    EXPECT_NE(first.find(R"({"eId":71,"sId":2)"), std::string::npos) << first;
    EntitiesController* again = BareRegistry("Again");
    const JsonObjectPtr written = JsonObject::FromJson(first);
    again->BeforeDeserialize(written);
    again->Deserialize(written);
    EXPECT_EQ(Ids(*again), (std::vector<uint16_t>{71}));
    EXPECT_EQ(again->Serialize()->ToJson(), first);
}

// Records without their numbers take the next ones, which must be none that another record holds: otherwise two
// entities share a number and the next load merges them into one (found by the fuzz target of the entities part).
TEST_F(TownSaveTest, RecordsWithoutTheirNumbersGetNumbersNoOtherRecordHolds) {
    const JsonObjectPtr saved = JsonObject::FromJson(FixtureText("entities/en_records_without_numbers.json"));
    EntitiesController* town = BareRegistry();
    town->BeforeDeserialize(saved);
    town->Deserialize(saved);
    // These are local numbers 11, 10 and 12, all different, in the order in which the registry
    // lists the entities.
    EXPECT_EQ(Ids(*town), (std::vector<uint16_t>{22, 20, 24}));
    const std::string first = town->Serialize()->ToJson();
    EntitiesController* again = BareRegistry("Again");
    const JsonObjectPtr written = JsonObject::FromJson(first);
    again->BeforeDeserialize(written);
    again->Deserialize(written);
    EXPECT_EQ(Ids(*again), (std::vector<uint16_t>{22, 20, 24}));
    EXPECT_EQ(again->Serialize()->ToJson(), first);
}

// The fixture's job saved with a count of 0 reads as a job of one (long over, so it has become a drop of one),
// and its save reads back the same in a fresh registry.
TEST_F(TownSaveTest, AJobSavedWithNoGoodsSavesAndReadsBackTheSame) {
    const JsonObjectPtr saved = JsonObject::FromJson(FixtureText("entities/en_job_of_no_goods.json"));
    EntitiesController* town = BareRegistry();
    town->BeforeDeserialize(saved);
    town->Deserialize(saved);
    const std::string first = town->Serialize()->ToJson();
    EXPECT_NE(first.find(R"("dr":[{"i":7,"c":1}])"), std::string::npos) << first;
    EntitiesController* again = BareRegistry("Again");
    const JsonObjectPtr written = JsonObject::FromJson(first);
    again->BeforeDeserialize(written);
    again->Deserialize(written);
    // The second registry reads the drop that the first one wrote, and must write the same text
    // again.
    EXPECT_EQ(again->Serialize()->ToJson(), first);
}

// A free list holding 0, which stands for no number, never hands it out: the entity would be saved without its
// number and come back under another (found by the replay of the entities part's fuzz target).
TEST_F(TownSaveTest, AFreeNumberZeroIsNeverHandedOut) {
    const JsonObjectPtr saved = JsonObject::FromJson(FixtureText("entities/en_free_number_zero.json"));
    EntitiesController* town = BareRegistry();
    town->BeforeDeserialize(saved);
    town->Deserialize(saved);
    // ID 20 is local number 10. Local number 0 would have given ID 0.
    EXPECT_EQ(Ids(*town), (std::vector<uint16_t>{20}));
    const std::string first = town->Serialize()->ToJson();
    EntitiesController* again = BareRegistry("Again");
    const JsonObjectPtr written = JsonObject::FromJson(first);
    again->BeforeDeserialize(written);
    again->Deserialize(written);
    EXPECT_EQ(again->Serialize()->ToJson(), first);
}

TEST_F(TownSaveTest, AFirstStartMakesThePlacementsThatAreNotHidden) {
    Player* own = LoadFixtureScene();
    EXPECT_TRUE(own->IsNewProfile);
    // The workshop 43 is left out because the sawmill 41, which owns it, still stands.
    EXPECT_EQ(Ids(Own()), (std::vector<uint16_t>{kOwner, kFromVersion, kFlipped, kAuthored}));
    EXPECT_EQ(At(kOwner)->Defaults->ID, kOwner);
    EXPECT_EQ(At(kOwner)->ViewObjectPosition(), engine::Vector3(1, 0, 1));
    auto* billboard = dynamic_cast<EntityCityBillboard*>(At(kAuthored));
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->_cityName, "Velmora") << "the placement's values over the definition's";
    EXPECT_TRUE(EntitiesController::GetOriginalFlipped(kFlipped));
    EXPECT_FALSE(EntitiesController::GetOriginalFlipped(kOwner));
    EXPECT_EQ(EntitiesController::GetOriginalParent(kFlipped)->Name(), "Plaza");
    // 20 is even, so it is no placement's ID and has no default position.
    EXPECT_EQ(EntitiesController::GetDefaultPosition(20), std::nullopt);
    // Placements do not use up the counter: the first entity made later takes local number 10 and
    // so ID 20.
    EXPECT_EQ(Own().maxId, 10);
    Frames(1);
    EXPECT_NE(At(kOwner)->ViewObject, nullptr);
    // Nothing differs from the placement, so the ID alone is written. The billboard below writes
    // its name even though it equals the placement's.
    EXPECT_EQ(Saved(kOwner), "{\"eId\":41}");
    EXPECT_EQ(Saved(kAuthored), "{\"eId\":49,\"cityname\":\"Velmora\"}");
}

TEST_F(TownSaveTest, TheMainScenesStartingTownLoadsWithoutError) {
    // Must exist before the scene loads to catch what the load logs. The message after the check
    // is evaluated only on failure, so front() is not called on an empty list.
    engine::LogCapture log;
    LoadMainScene();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(Ids(Own()), (std::vector<uint16_t>{21, 23, 25, 27, 29, 31, 33, 35, 37, 41, 71, 73, 75}));
    EXPECT_EQ(dynamic_cast<EntityCityBillboard*>(At(27))->_cityName, "Town");
    Frames(2);
    // The market shows once a farm grows, and none does in a new town.
    for (const auto& entity : Own().GetEntities())
        EXPECT_EQ(entity->ViewObject != nullptr, entity->name() != "market") << entity->name();
}

TEST_F(TownSaveTest, AFriendsTownIsPlacedFromTheOwnPlayersPlacements) {
    LoadMainScene();
    Player* visited = Player::Create();
    ASSERT_NE(visited, nullptr);
    EntitiesController& town = *visited->Entities;
    EXPECT_TRUE(town.defaults.empty()) << "the friend's template carries none";
    // Null stands for a town without a save, so the placements alone decide what is made. The
    // friend has none, so they come from the own player, who must therefore be loaded first.
    town.BeforeDeserialize(nullptr);
    town.Deserialize(nullptr);
    EXPECT_EQ(Ids(town), (std::vector<uint16_t>{21, 23, 25, 27, 29, 31, 33, 35, 37, 41, 71, 73, 75}));
    EXPECT_EQ(Ids(Own()), (std::vector<uint16_t>{21, 23, 25, 27, 29, 31, 33, 35, 37, 41, 71, 73, 75}));
    // Both towns use the same IDs, so an ID names an entity only together with its registry.
    EXPECT_NE(town.GetEntityByID(21), Own().GetEntityByID(21));
}

TEST_F(TownSaveTest, ASavedTownComesBackInTheNextRunAndSavesTheSameText) {
    LoadFixtureScene();
    EntitiesController& town = Own();
    // The three new entities take IDs 20, 22 and 24, local numbers 10 to 12, which leaves 13 as
    // "max".
    EntityBase* mill = EntityBase::Create(Named("sawmill"), {4, 0, 6});
    EntityBase* shop = EntityBase::Create(Named("workshop"), {-2, 0, 3});
    EntityBase* gone = EntityBase::Create(Named("townsman"), {});
    mill->StateChange(EntityState::PRODUCE);
    At(kFlipped)->ViewObjectPosition({0.5f, 0, -3.25f});
    gone->Destroy(false, true);
    // Storing keeps just the definition: the workshop leaves the town and gives up its number 11,
    // after the townsman gave up 12, hence "fid":[12,11].
    town.AddEntityInStorage(shop, true);
    // Put into storage directly as a definition, so no entity is made and no number is used or
    // freed. Workshop and fountain are definitions 2 and 1, hence "stlist":[2,1].
    town.entitiesInStorage.emplace_back(Named("fountain"));
    Frames(2);
    Player::Current()->Save(true);
    const std::string saved = Player::param.Get("en");
    EXPECT_EQ(saved,
              R"({"max":13,"list":[{"eId":41},{"eId":45},{"eId":47,"x":0.5,"z":-3.25},{"eId":49,"cityname":"Velmora"},)"
              R"({"eId":20,"sId":0,"x":4,"z":6,"st":4}],"stlist":[2,1],"rem":[],"fid":[12,11],"v":3})");

    NextRun();
    EXPECT_EQ(Ids(Own()), (std::vector<uint16_t>{kOwner, kFromVersion, kFlipped, kAuthored, 20}));
    EXPECT_EQ(At(20)->CurrentEntityState(), EntityState::PRODUCE);
    EXPECT_EQ(At(20)->ViewObjectPosition(), engine::Vector3(4, 0, 6));
    EXPECT_EQ(At(kFlipped)->ViewObjectPosition(), engine::Vector3(0.5f, 0, -3.25f));
    EXPECT_EQ(Own().storageCount(), 2);
    Player::Current()->Save(true);
    EXPECT_EQ(Player::param.Get("en"), saved);
    EntityBase* next = EntityBase::Create(Named("townsman"), {});
    ASSERT_NE(next, nullptr);
    // The free list starts with 12, so the ID is 24; the counter at 13 would have given 26.
    EXPECT_EQ(next->ID(), 24) << "the free numbers come first, in their order";
}

TEST_F(TownSaveTest, APlacementThatOwnsAnotherRevealsItWhenDestroyed) {
    LoadFixtureScene();
    EXPECT_EQ(At(kOwned), nullptr);
    At(kOwner)->Destroy(false, true);
    // No frame runs between the destruction and this check, so the reveal must happen inside
    // Destroy.
    ASSERT_NE(At(kOwned), nullptr) << "made at once";
    EXPECT_EQ(At(kOwned)->ViewObjectPosition(), engine::Vector3(2, 0.5f, 2));
    Player::Current()->Save(true);
    // The owner is recorded by its whole ID. That record keeps it from coming back in the next run
    // and lets the workshop 43 appear there.
    EXPECT_NE(Player::param.Get("en").find("\"rem\":[41]"), std::string::npos) << Player::param.Get("en");

    NextRun();
    EXPECT_EQ(At(kOwner), nullptr);
    ASSERT_NE(At(kOwned), nullptr) << "the placement pass makes it, the parent being gone";
    EXPECT_EQ(At(kOwned)->Defaults->ID, kOwned);
}

TEST_F(TownSaveTest, APlacementOnlyFromAVersionComesToNewProfilesAndThoseSavedByItOn) {
    struct Case {
        const char* version;
        bool made;
    };
    // The placement needs 1.5: a profile saved by 1.4 does not get it, one saved by 1.5 or 2.0
    // does. The null version stores no profile, so the load starts a new one.
    for (const Case& c : {Case{"1.4", false}, Case{"1.5", true}, Case{"2.0", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.version ? c.version : "new profile");
        if (c.version) StoreTown(kEmptyTown, c.version);
        LoadFixtureScene();
        EXPECT_EQ(At(kFromVersion) != nullptr, c.made);
        Player::Current()->Save(true);
        const bool removed = Player::param.Get("en").find("\"rem\":[45]") != std::string::npos;
        EXPECT_EQ(removed, !c.made);
        if (!c.made) {
            // Recorded as gone, it stays gone after the game is updated.
            NextRun();
            EXPECT_EQ(At(kFromVersion), nullptr);
        }
        EndRun();
        // EndRun leaves the stored profile in place. Without this the new profile case would load
        // what the case before it saved.
        prefs.DeleteAll();
    }
}

TEST_F(TownSaveTest, TemporaryEntitiesAreNotSavedAndGiveUpTheirIds) {
    LoadFixtureScene();
    At(kFlipped)->IsTemporary = true;
    EntityBase::Create(Named("townsman"), {});
    EntityBase* passing = EntityBase::Create(Named("townsman"), {});
    // The third townsman has ID 24 and frees local number 12 at once. The passing one, ID 22,
    // gives up 11 only when the town is saved, so it comes second in "fid".
    EntityBase::Create(Named("townsman"), {})->Destroy(false, true);
    passing->IsTemporary = true;
    const std::string saved = SavedTown();
    EXPECT_EQ(saved.find("\"eId\":47"), std::string::npos);
    EXPECT_EQ(saved.find("\"eId\":22"), std::string::npos);
    EXPECT_NE(saved.find("\"rem\":[47],\"fid\":[12,11]"), std::string::npos) << saved;
    SavedTown();
    // Saving changes the registry by adding the temporary placement to the removed list, so a
    // second save must not add it again.
    EXPECT_EQ(Own().removed, (std::vector<uint16_t>{kFlipped})) << "once";
}

TEST_F(TownSaveTest, ASavedEntityWritesOnlyWhatDiffersFromItsPlacement) {
    LoadFixtureScene();
    EntityBase* mayor = At(kFlipped);
    // The mayor is placed at (0, 0, -3). A shift of 0.000001 is 1e-12 when squared, below the
    // limit, so the position counts as unchanged.
    mayor->ViewObjectPosition({0.000001f, 0, -3});
    EXPECT_EQ(Saved(kFlipped), "{\"eId\":47}") << "closer than 1e-10 squared";
    mayor->ViewObjectPosition({0.5f, 7, -3});
    // Past the limit x and z are written together, even though z still equals the placement's. The
    // height of 7 is lost with the save.
    EXPECT_EQ(Saved(kFlipped), "{\"eId\":47,\"x\":0.5,\"z\":-3}") << "never y";
    mayor->StateChange(EntityState::IDLE);
    EXPECT_EQ(Saved(kFlipped), "{\"eId\":47,\"x\":0.5,\"z\":-3,\"st\":3}");
    mayor->StateChange(EntityState::NONE);
    // The state NONE is left out, so a record without "st" means NONE.
    EXPECT_EQ(Saved(kFlipped), "{\"eId\":47,\"x\":0.5,\"z\":-3}");
    EXPECT_EQ(mayor->JSONData->ToJson(), "{\"eId\":47,\"x\":0.5,\"z\":-3}");
}

TEST_F(TownSaveTest, ReadingASavedPlacementMovesItKeepsItsHeightAndDropsUnknownKinds) {
    engine::LogCapture log;
    // The owner 41 is listed as removed, so its workshop 43 may stand. In "cm" one kind is unknown
    // and the other is null; both are passed over without an error.
    StoreTown(R"({"max":10,"list":[{"eId":43,"x":7,"z":8,"cm":{"GONE":{"a":1},"LOST":null}}],"rem":[41],"v":3})");
    LoadFixtureScene();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    ASSERT_NE(At(kOwned), nullptr);
    // The record has no y, so the height 0.5 is the placement's.
    EXPECT_EQ(At(kOwned)->ViewObjectPosition(), engine::Vector3(7, 0.5f, 8));
    EXPECT_EQ(Saved(kOwned), "{\"eId\":43,\"x\":7,\"z\":8}");
}

TEST_F(TownSaveTest, AnOldSaveIsRepairedAndItsListsReadOnce) {
    engine::LogCapture log;
    // Entities 20 and 22 hold local numbers 10 and 11, which "fid" wrongly lists as free. Left
    // there, they would be handed out a second time.
    StoreTown(R"({"max":14,"list":[{"eId":20,"sId":0},{"eId":24,"sId":77},{"eId":22,"sId":3}],)"
              R"("fid":[10,11,11,13,"x"],"rem":[45,45],"stlist":[1,99,"a",0]})");
    LoadFixtureScene();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Fixing existing ID found in FreeIDs: 10 for entity sawmill",
                                                      "Fixing existing ID found in FreeIDs: 11 for entity townsman"}));
    // The repeated 11 is read once and the text "x" becomes 0. Then 10 and 11 go because they are
    // in use, with one error each, which leaves 13 and 0.
    EXPECT_EQ(Own().freeIDs, (std::vector<uint16_t>{13, 0}));
    EXPECT_EQ(Own().removed, (std::vector<uint16_t>{kFromVersion}));
    EXPECT_EQ(Own().storageCount(), 2) << "entries naming no definition are dropped";
    EXPECT_EQ(Own().GetEntitiesInStorage()[1], Named("sawmill"));
    EXPECT_EQ(At(24), nullptr) << "no such definition";
    EXPECT_NE(SavedTown().find("\"v\":3"), std::string::npos);
}

TEST_F(TownSaveTest, LaterVersionsKeepDuplicateNumbers) {
    StoreTown(R"({"max":14,"fid":[12,12],"rem":[45,45],"v":4})");
    LoadFixtureScene();
    // With "v":4 the lists are taken as they stand, while the save without "v" in the test above
    // lost its repeats.
    EXPECT_EQ(Own().freeIDs, (std::vector<uint16_t>{12, 12}));
    EXPECT_EQ(Own().removed, (std::vector<uint16_t>{kFromVersion, kFromVersion}));
}

// This version writes its own version number, so it writes the lists as it reads them: each number once (the
// fuzz target of the entities part found a later version's duplicates coming back as other lists).
TEST_F(TownSaveTest, DuplicatesALaterVersionKeptAreWrittenOnceAndReadBackTheSame) {
    const JsonObjectPtr saved = JsonObject::FromJson(FixtureText("entities/en_later_version_duplicates.json"));
    EntitiesController* town = BareRegistry();
    town->BeforeDeserialize(saved);
    town->Deserialize(saved);
    // The repeats are dropped when writing, not when reading: 41 is still held twice here, but
    // once in the text.
    EXPECT_EQ(town->removed, (std::vector<uint16_t>{41, 41}));
    const std::string first = town->Serialize()->ToJson();
    EXPECT_NE(first.find(R"("rem":[41],"fid":[11],"v":3)"), std::string::npos) << first;
    EntitiesController* again = BareRegistry("Again");
    const JsonObjectPtr written = JsonObject::FromJson(first);
    again->BeforeDeserialize(written);
    again->Deserialize(written);
    EXPECT_EQ(again->Serialize()->ToJson(), first);
}

TEST_F(TownSaveTest, ANextNumberSavedTooLowIsRaisedAboveTheSavedEntities) {
    engine::LogCapture log;
    StoreTown(R"({"max":10,"list":[{"eId":20,"sId":0},{"eId":26,"sId":3,"x":1,"z":1}],"v":3})");
    LoadFixtureScene();
    // ID 26 is local number 13, so the next must be 14, which gives the fountain ID 28. Going on
    // from 10 would have given it ID 20, which the sawmill holds.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"The saved next entity number 10 is in use; raised to 14"}));
    EntityBase* bought = EntityBase::Create(Named("fountain"), {});
    EXPECT_EQ(bought->ID(), 28);
    EXPECT_EQ(At(20)->GetEntityData(), Named("sawmill"));
    EXPECT_EQ(At(26)->GetEntityData(), Named("townsman"));
}

TEST_F(TownSaveTest, AListElementOrASavedKindThatIsNoObjectFailsTheLoad) {
    for (const char* bad : {"5", R"({"eId":24,"sId":0,"cm":{"JOB":5}})"}) {
        SCOPED_TRACE(bad);
        // The bad record stands between two good ones, which shows that reading goes in order and
        // stops at the failure: 20 is there, 22 is not.
        StoreTown(std::string(R"({"max":12,"list":[{"eId":20,"sId":0},)") + bad + R"(,{"eId":22,"sId":0}],"v":3})");
        engine::LogCapture log;
        // Passing false drops the check that the player has loaded, since here the load is meant
        // to fail.
        LoadFixtureScene("placements.json", false);
        Player* own = Player::Current();
        EXPECT_EQ(own->LoadingPhase, Player::LoadPhase::Failed);
        EXPECT_NE(own->LastLoadError.find("Entities"), std::string::npos) << own->LastLoadError;
        EXPECT_NE(At(20), nullptr) << "what was read before stays";
        EXPECT_EQ(At(22), nullptr) << "the rest is not read";
        EndRun();
    }
}

TEST_F(TownSaveTest, ASoldEntityGoesWithItsViewAndPaysItsOwnerWithoutLimits) {
    Player* own = LoadFixtureScene();
    Frames(1);
    // Taken before the sale, because the entity is gone afterwards. The reference turns null once
    // its object is destroyed, which shows that the view went too.
    engine::Ref<engine::Object> view = At(kOwner)->ViewGameObject();
    ASSERT_NE(view, nullptr);
    const double coins = own->Items->ItemCount(kCoin);
    Own().SaleEntity(At(kOwner), Item(kCoin, 40), false);
    EXPECT_EQ(At(kOwner), nullptr);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(own->Items->ItemCount(kCoin), coins + 40);
    // A sold placement is recorded as removed, just like a destroyed one, so the next load does
    // not bring it back.
    EXPECT_EQ(Own().removed, (std::vector<uint16_t>{kOwner}));
}

TEST_F(TownSaveTest, EntitiesAreFoundByWhatTheirRecipesMakeAndByClass) {
    LoadFixtureScene();
    EntityBase* shop = EntityBase::Create(Named("workshop"), {});
    const auto makes = [](const EntitiesController::EntityList& found) {
        std::vector<uint16_t> ids;
        for (const auto& entity : found)
            ids.push_back(entity->ID());
        return ids;
    };
    // Both the sawmill and the workshop have recipes that make goods with this tag. They come in
    // the registry's order, the placement before the new entity.
    EXPECT_EQ(makes(Own().GetEntities(kGoodsTag)), (std::vector<uint16_t>{kOwner, shop->ID()}));
    EXPECT_TRUE(Own().GetEntities(0).empty()) << "no recipe makes an untagged item";
    EXPECT_EQ(makes(Own().GetEntities(*engine::ClassRegistry::Global().ClassOf<EntityCityBillboard>())),
              (std::vector<uint16_t>{kAuthored}));
    // The local number alone is not enough: a made entity with local number 23 would have ID 46,
    // so IsDefault picks out the placement 47.
    EXPECT_EQ(Own().GetEntity([](EntityBase* e) { return e->IsDefault() && e->IDLocal() == 23; }), At(kFlipped));
}

TEST_F(TownSaveTest, TheHelperAnswersForTheOwnPlayer) {
    LoadFixtureScene();
    EXPECT_EQ(EntityHelper::Count(Named("sawmill")), 1);
    // The workshop 43 is still hidden behind the sawmill, so it does not count.
    EXPECT_EQ(EntityHelper::Count(Named("workshop")), 0);
    EXPECT_EQ(EntityHelper::Buyable(Named("sawmill")).Type, EntityData::CanBuyResult::FailLimitReached);
    EXPECT_EQ(EntityHelper::MinLevel(Named("workshop")), 3);
    // A null definition gives an empty price, item 0 with a count of 0, so a caller need not check
    // first.
    const Item none = EntityHelper::Price(nullptr);
    EXPECT_EQ(none.id(), 0);
    EXPECT_EQ(none.Count(), 0.0);
}

TEST_F(TownSaveTest, APurchaseLimitCountsThePlayersOwnEntities) {
    LoadFixtureScene();
    EntityData* mill = Named("sawmill");
    // The placed sawmill counts towards the limit like a bought one, so one is already the most
    // allowed; destroying it makes room again.
    EXPECT_EQ(mill->CanBuy(Player::Current()).Type, EntityData::CanBuyResult::FailLimitReached);
    At(kOwner)->Destroy(false, true);
    EXPECT_EQ(mill->CanBuy(Player::Current()).Type, EntityData::CanBuyResult::Success);
}

TEST_F(TownSaveTest, ResetEntitiesPutsListedPlacementsBackAfterEveryLoad) {
    StoreTown(R"({"max":10,"list":[{"eId":47,"x":9,"z":9},{"eId":41,"x":8,"z":8}],"v":3})");
    // Created before the scene loads, so that it is there when the player's load finishes.
    auto* reset = engine::Object::Create("Reset")->AddComponent<ResetEntities>();
    reset->Entities = {Named("mayor")};
    LoadFixtureScene();
    EXPECT_EQ(At(kFlipped)->ViewObjectPosition(), engine::Vector3(0, 0, -3));
    // The sawmill is not listed in Entities, so it keeps its saved place, while the mayor goes
    // from (9, 9) back to where it was placed.
    EXPECT_EQ(At(kOwner)->ViewObjectPosition(), engine::Vector3(8, 0, 8));
}

TEST_F(TownSaveTest, ProfilesOfTheBuildThatKeptTheTownAsTextLoadWithoutLoss) {
    // A town the build before carried over as it read it.
    const JsonObjectPtr landed = JsonObject::FromJson(FixtureText("entities/en_landed.json"));
    ASSERT_NE(landed, nullptr);
    StoreTown(landed->ToJson());
    engine::LogCapture log;
    LoadFixtureScene();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // The sawmill 41 is gone from this town, so its workshop 43 stands; 20 is an entity made in
    // the game.
    EXPECT_EQ(Ids(Own()), (std::vector<uint16_t>{kOwned, kFlipped, kAuthored, 20}));
    Player::Current()->Save(true);
    EXPECT_EQ(Player::param.Get("en"), landed->ToJson());
}

TEST_F(TownSaveTest, AProfileSavedByTheBuildBeforeGetsItsStartingTown) {
    // Written straight into the first slot of the stored preferences instead of through
    // StoreProfile, so the load gets the profile text exactly as the fixture holds it.
    prefs.SetString(Player::SlotKey(0), FixtureText("player/data_0_landed.txt"));
    engine::LogCapture log;
    Player* own = LoadFixtureScene();
    EXPECT_EQ(own->LastLoadError, "");
    EXPECT_FALSE(own->IsNewProfile);
    // Its "en" was the empty object: a profile with a town text, saved by 1.0, so the placement from 1.5 on is
    // recorded as gone.
    EXPECT_EQ(Ids(Own()), (std::vector<uint16_t>{kOwner, kFlipped, kAuthored}));
    EXPECT_EQ(Own().removed, (std::vector<uint16_t>{kFromVersion}));
}

}  // namespace
