/*
 * Runs scene reactors against a town saved by one version and opened by another, and checks what
 * they do about the step between the two. A test stores the save, puts a reactor with its packs or
 * target version in the scene, and only then loads the scene, because the load is what sets the
 * reactor off. The looping tests end the run and wipe the preferences after each case, so no save
 * leaks into the next one. Later tests check where entities stand after a reset, what the next
 * save writes, and the reactor authored in the main scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TownFixture.h"
#include "entities/buildings/VCReactor.h"
#include "entities/buildings/VCResetEntities.h"

namespace {

// Writes down which packs apply, and whether the reaction ran at all.
class PackLog : public VCReactor<VCPackBase> {
public:
    std::vector<std::string> applied;
    int reactions = 0;

protected:
    // Counted apart from the packs, so a version step with no pack due still shows: saved 1.0 with
    // only a 1.5 pack gives one reaction and nothing applied.
    void OnVersionChanged() override { ++reactions; }
    void ApplyPack(Player*, VCPackBase& pack) override { applied.push_back(pack.UpdateTo.ToString()); }
};

// With no pack type the reactor has a single TargetVersion and reports through the overload that
// takes the player.
class TargetLog : public VCReactor<> {
public:
    int reactions = 0;

protected:
    void OnVersionChanged(Player*) override { ++reactions; }
};

class VersionResetTest : public TownFixture {
protected:
    // Must match the record with "eId":20 in the stored town of the placement test.
    static constexpr uint16_t kBought = 20;

    void RunAs(const char* version) {
        facts.application.version = version;
        RunningVersionChanged();
    }
    static EntityBase* At(uint16_t id) { return Own().GetEntityByID(id); }
    static std::vector<VCPackBase> Packs(const std::vector<GameVersion>& versions) {
        std::vector<VCPackBase> packs;
        for (const GameVersion& version : versions)
            packs.push_back(VCPackBase{version});
        return packs;
    }
    // A reset reactor for the mayor in the placements fixture, brought by 1.3.
    static VCResetEntities* MayorReset() {
        auto* reset = engine::Object::Create("Reset")->AddComponent<VCResetEntities>();
        VersionUpdateInfo pack;
        pack.UpdateTo = GameVersion(1, 3);
        pack.Entities = {Named("mayor")};
        reset->Packs = {pack};
        return reset;
    }
};

TEST_F(VersionResetTest, PacksApplyOncePerVersionStepInTheirAuthoredOrder) {
    struct Case {
        const char* saved;
        std::vector<GameVersion> packs;
        std::vector<std::string> applied;
        int reactions;
    };
    const GameVersion v13(1, 3), v14(1, 4), v15(1, 5);
    // A pack is due when it is above the saved version and not above the running one. From 1.2 to
    // 1.4 that takes 1.3 and 1.4 and leaves 1.5; from 1.3 the 1.3 pack is already behind. The
    // second case lists 1.4 first and expects it applied first, so packs are not sorted.
    const std::vector<Case> cases = {
        {"1.2", {v13, v14, v15}, {"1.3", "1.4"}, 1},
        {"1.2", {v14, v13}, {"1.4", "1.3"}, 1},
        {"1.3", {v13, v14, v15}, {"1.4"}, 1},
        {"1.4", {v13, v14, v15}, {}, 0},
        {"1.0", {v15}, {}, 1},
    };
    RunAs("1.4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        StoreTown(kEmptyTown, c.saved);
        auto* reactor = engine::Object::Create("Reactor")->AddComponent<PackLog>();
        reactor->Packs = Packs(c.packs);
        LoadFixtureScene();
        EXPECT_EQ(reactor->applied, c.applied);
        EXPECT_EQ(reactor->reactions, c.reactions);
        EndRun();
        prefs.DeleteAll();
    }
}

TEST_F(VersionResetTest, ThePlainReactorAnswersToItsTargetVersionOnly) {
    struct Case {
        const char* saved;
        GameVersion target;
        int reactions;
    };
    RunAs("1.4");
    // The same range rule for one version: 1.2 to 1.4 passes 1.3, a save from 1.3 has already
    // reached it, and 1.5 is still ahead.
    for (const Case& c : {Case{"1.2", {1, 3}, 1}, Case{"1.3", {1, 3}, 0}, Case{"1.2", {1, 5}, 0}}) {
        SCOPED_TRACE(std::string(c.saved) + " for " + c.target.ToString());
        StoreTown(kEmptyTown, c.saved);
        auto* reactor = engine::Object::Create("Reactor")->AddComponent<TargetLog>();
        reactor->TargetVersion = c.target;
        LoadFixtureScene();
        EXPECT_EQ(reactor->reactions, c.reactions);
        EndRun();
        prefs.DeleteAll();
    }
}

TEST_F(VersionResetTest, ADisabledReactorDoesNotListen) {
    StoreTown(kEmptyTown, "1.0");
    auto* reactor = engine::Object::Create("Reactor")->AddComponent<PackLog>();
    reactor->Packs = Packs({{1, 3}});
    // Switched off before the load, so it is already disabled when the version step comes.
    reactor->SetEnabled(false);
    LoadFixtureScene();
    EXPECT_EQ(reactor->reactions, 0);
    EXPECT_TRUE(reactor->applied.empty());
}

TEST_F(VersionResetTest, APlacedEntityReturnsToItsPlacementWhileABoughtOneStays) {
    // Record 47 is the mayor moved to (9, 9), the only one the pack names; 20 and 41 must keep
    // their saved positions.
    StoreTown(R"({"max":12,"list":[{"eId":47,"x":9,"z":9},{"eId":20,"sId":4,"x":5,"z":5},{"eId":41,"x":8,"z":8}],)"
              R"("v":3})",
              "1.2");
    MayorReset();
    LoadFixtureScene();
    EXPECT_EQ(At(kFlipped)->ViewObjectPosition(), engine::Vector3(0, 0, -3));
    EXPECT_EQ(At(kBought)->ViewObjectPosition(), engine::Vector3(5, 0, 5)) << "bought, never moved";
    EXPECT_EQ(At(kOwner)->ViewObjectPosition(), engine::Vector3(8, 0, 8)) << "not in the pack";
    EXPECT_TRUE(At(kFlipped)->IsDefault());

    // The return is kept by the next save: the placement's record holds no position any more.
    Player::Current()->Save(true);
    const std::string saved = Player::param.Get("en");
    EXPECT_NE(saved.find(R"({"eId":47})"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"({"eId":20,"sId":4,"x":5,"z":5})"), std::string::npos) << saved;

    // Saved by the running version now, so moving it again lasts.
    At(kFlipped)->ViewObjectPosition({2, 0, 2});
    Player::Current()->Save(true);
    EndRun();
    // The same pack is present in the second run, so a reset that fired again would put the mayor
    // back at (0, 0, -3) and fail the last check.
    MayorReset();
    LoadFixtureScene();
    EXPECT_EQ(At(kFlipped)->ViewObjectPosition(), engine::Vector3(2, 0, 2));
}

TEST_F(VersionResetTest, TheMainSceneCarriesAResetReactorWithPacks) {
    LoadMainScene();
    std::vector<VCResetEntities*> reactors;
    for (engine::Object* root : runtime->Roots())
        if (auto* found = root->GetComponentInChildren<VCResetEntities>(true)) reactors.push_back(found);
    // Fatal on purpose, since reactors[0] is read next.
    ASSERT_EQ(reactors.size(), 1u);
    ASSERT_EQ(reactors[0]->Packs.size(), 2u);
    for (const VersionUpdateInfo& pack : reactors[0]->Packs) {
        EXPECT_TRUE(pack.UpdateTo.IsDefined());
        EXPECT_FALSE(pack.Entities.empty());
        for (const auto& definition : pack.Entities)
            EXPECT_NE(definition, nullptr);
    }
}

}  // namespace
