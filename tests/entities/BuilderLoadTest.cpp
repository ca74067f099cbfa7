/*
 * Saves a town that holds construction sites, starts the game again from that save and checks
 * which sites come back and in what state. The first test loads the save untouched; the second
 * changes one site's building ID in the saved text between the save and the restart, so that
 * loading meets a building without a definition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuilderFixture.h"
#include "engine/log/Log.h"

namespace {

using Strings = std::vector<std::string>;

class BuilderLoadTest : public BuilderFixture {
protected:
    // The site building the workshop, in the town as it was saved.
    static std::string SiteRecord(const std::string& town) {
        // Searches for the first building key, then back to the nearest record start and on to the
        // next closing brace. This cuts out a whole record only while no nested object closes
        // between the key and the record's end. A town without a site gives an empty string.
        const size_t end = town.find("\"bld\":");
        if (end == std::string::npos) return {};
        return town.substr(town.rfind("{\"eId\"", end), town.find('}', end) - town.rfind("{\"eId\"", end) + 1);
    }
};

TEST_F(BuilderLoadTest, ASiteWithARunningJobLoadsBuildingAndOneWithoutLoadsComplete) {
    Confirmed(120);
    Pass(30);
    // Three sites in three conditions: one confirmed with a running job, one placed without a job,
    // and one still being dragged, which must not reach the save.
    EntityBuilder::CreateStatic(Named("fountain"), {4, 0, 4}, false);
    EntityBuilder::CreateDraggable(Named("fountain"), true);
    ASSERT_EQ(Sites().size(), 3u);
    Player::Current()->Save(true);
    const std::string saved = Player::param.Get("en");
    EXPECT_NE(saved.find("\"bld\":2"), std::string::npos);
    EXPECT_NE(saved.find("\"bld\":1"), std::string::npos);

    NextRun();
    const std::vector<EntityBuilder*> sites = Sites();
    ASSERT_EQ(sites.size(), 2u) << "the dragged site was not saved";
    // The test relies on the building ID, not on the order in which the sites are loaded.
    EntityBuilder* building = sites[0]->EntityID == 2 ? sites[0] : sites[1];
    EntityBuilder* ready = building == sites[0] ? sites[1] : sites[0];
    EXPECT_EQ(building->Entity(), Workshop());
    EXPECT_TRUE(building->IsSet());
    EXPECT_FALSE(building->IsComplete());
    EXPECT_EQ(building->CurrentEntityState(), EntityState::PRODUCE);
    EXPECT_EQ(building->Pack, &WorkshopPack());
    EXPECT_EQ(building->JSONData, nullptr);
    EXPECT_EQ(ready->Entity(), Named("fountain"));
    EXPECT_TRUE(ready->IsComplete());
    EXPECT_EQ(ready->CurrentEntityState(), EntityState::IDLE);
    EXPECT_EQ(ready->ViewObjectPosition(), engine::Vector3(4, 0, 4));

    // The 30 s that passed before the save still count: 30 + 90 makes up the 120 s of the job.
    Pass(90);
    EXPECT_TRUE(building->IsComplete());
    EXPECT_EQ(building->CurrentEntityState(), EntityState::IDLE);
}

TEST_F(BuilderLoadTest, ASiteOfADeletedBuildingIsDroppedWithTheErrorAndLeavesNoRecord) {
    Confirmed(120);
    Player::Current()->Save(true);
    std::string town = Player::param.Get("en");
    const std::string record = SiteRecord(town);
    ASSERT_FALSE(record.empty()) << town;
    std::string gone = record;
    // Seven is the length of the replaced text, key and digit together.
    gone.replace(gone.find("\"bld\":2"), 7, "\"bld\":99");
    town.replace(town.find(record), record.size(), gone);
    StoreTown(town);

    // The capture has to stand before the restart, because the error is logged while the town
    // loads.
    engine::LogCapture log;
    NextRun();
    EXPECT_EQ(log.Errors(),
              Strings{"The building with ID 99 of a construction site does not exist; the site is dropped"});
    EXPECT_TRUE(Sites().empty());
    EXPECT_TRUE(Workshops().empty());
    EXPECT_TRUE(Player::Current()->Loaded());
    EXPECT_EQ(SavedTown().find("\"sId\":20"), std::string::npos);
}

}  // namespace
