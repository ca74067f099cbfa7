/*
 * A loopback server holds the profiles of two friends while the own player loads from local
 * storage, and the tests drive visits and returns through Players. A visit creates a second player
 * and disables the own one; going home, or a visit that fails, destroys the visitor and reloads
 * the own player in place. Loading spreads over frames, so each step is started, run until
 * isLoading falls, and only then checked. Static events count the loads that really begin.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/display/Screen.h"
#include "player/PlayerItems.h"
#include "player/Players.h"
#include "player/ProfileLoader.h"

using testsupport::LoopbackServer;

namespace {

class FriendVisitTest : public PlayerFixture {
protected:
    LoopbackServer* server = nullptr;
    Players* players = nullptr;
    Player* own = nullptr;

    // The server and the own profile must be in place before the player is made, and the player
    // gets five frames before Players is added beside it. The probe part is optional because just
    // one test needs a part that can be made to fail.
    void Begin(bool ownProfile = true, bool withProbe = false) {
        server = &StartGameServer();
        if (ownProfile) StoreProfile(0, Profile("5", "local"));
        Holders holders = AllHolders();
        if (withProbe) holders.emplace_back("Probe", "ProbePart");
        own = MakePlayer(holders);
        Frames(5);
        players = engine::Object::Create("Players")->AddComponent<Players>();
        PutOnServer("anna", Profile("12", "anna"));
        PutOnServer("bert", Profile("14", "bert"));
    }
    // Gives false when the time runs out. Otherwise the comma expression runs two more frames, for
    // work that follows the fall of isLoading, and gives true. LoadFriend raises the flag at once,
    // so this may be called straight after it.
    bool Settle(double seconds = 5.0) {
        return FramesUntil([&] { return !players->isLoading; }, seconds) && (Frames(2), true);
    }
    bool DialogSays(const std::string& key) const {
        return testsupport::OpenDialog() && testsupport::OpenDialog()->text == Language::Get(key);
    }
    // Both are process-wide: the reminders are a static list, and the screen is set to never sleep
    // by the time Begin returns, so neither may leak into the next test.
    ~FriendVisitTest() override {
        SocialManager::postedReminders.clear();
        engine::Screen::SetSleepTimeout(engine::Screen::Sleep::SystemSetting);
    }
};

TEST_F(FriendVisitTest, AVisitShowsTheFriendsTownAndHomeRebuildsTheOwnWithTheSameParts) {
    Begin();
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::Sleep::NeverSleep);
    PlayerItems* items = own->GetComponent<PlayerItems>();
    ASSERT_NE(items, nullptr);

    players->LoadFriend("anna", "Anna");
    EXPECT_TRUE(players->isLoading);
    ASSERT_TRUE(Settle());
    Player* visited = Players::ActiveOrLoading();
    ASSERT_NE(visited, nullptr);
    // The reference reads as null once the player is destroyed, where the plain pointer would
    // dangle; the last check of this test depends on that.
    engine::Ref<Player> visitedRef(visited);
    EXPECT_NE(visited, own);
    // Active follows the town on show, while Current stays with the own player throughout the
    // visit.
    EXPECT_EQ(Player::Active(), visited);
    EXPECT_EQ(Player::Current(), own);
    EXPECT_EQ(visited->Owner().Name(), "Anna");
    EXPECT_EQ(MarkerOf(visited), Marker("anna"));
    EXPECT_FALSE(items->Enabled()) << "the own player is disabled while the friend's town is shown";

    players->ReturnHome(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Player::Active(), own);
    EXPECT_EQ(Players::ActiveOrLoading(), own);
    EXPECT_EQ(own->LoadingPhase, Player::LoadPhase::Success);
    EXPECT_EQ(MarkerOf(own), Marker("local"));
    // The same pointer as before the visit: the way home loads into the existing parts and does
    // not build new ones, so pointers to them stay valid.
    EXPECT_EQ(own->GetComponent<PlayerItems>(), items);
    EXPECT_TRUE(items->Enabled());
    EXPECT_EQ(visitedRef.Get(), nullptr) << "the friend's player is gone";
}

TEST_F(FriendVisitTest, ReturnHomeWithTheCheckDoesNothingAtHomeOrWhileLoading) {
    Begin();
    players->ReturnHome(true);
    EXPECT_FALSE(players->isLoading);
    players->LoadFriend("anna", "");
    Player* visiting = Players::ActiveOrLoading();
    // The visit is still loading, so the call with the check leaves it running and the visitor
    // stays the same.
    players->ReturnHome(true);
    EXPECT_EQ(Players::ActiveOrLoading(), visiting);
    players->LoadFriend("bert", "");
    EXPECT_EQ(Players::ActiveOrLoading(), visiting) << "a second visit waits for the first";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(visiting->Owner().Name(), "anna") << "named by the id without a name";
}

TEST_F(FriendVisitTest, VisitingAThenBDestroysAWhenBsLoadBegins) {
    Begin();
    players->LoadFriend("anna", "A");
    ASSERT_TRUE(Settle());
    engine::Ref<Player> a(Players::ActiveOrLoading());
    players->LoadFriend("bert", "B");
    // When B's load begins (after the visit's own handler), A is disabled and its destruction asked for.
    bool aDisabledAtBsStart = false;
    Player::OnBeforeLoad.Subscribe([&](Player*, bool) {
        // The reference is tested first because A may already be gone; the flag would then be
        // false and the check below would fail.
        PlayerItems* items = a ? a->GetComponent<PlayerItems>() : nullptr;
        aDisabledAtBsStart = items && !items->Enabled();
    });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_TRUE(aDisabledAtBsStart);
    EXPECT_EQ(MarkerOf(Players::ActiveOrLoading()), Marker("bert"));
    EXPECT_EQ(Player::Current(), own);
}

TEST_F(FriendVisitTest, AFriendWithoutAProfileGivesFriendMissingAndTheOwnReload) {
    Begin();
    int loads = 0;
    // Subscribed after Begin, so the first load of the own player is not counted. The missing
    // friend never gets as far as this event, which leaves the reload at home as the single count.
    Player::OnBeforeLoad.Subscribe([&](Player*, bool) { ++loads; });
    players->LoadFriend("nobody", "Nobody");
    engine::Ref<Player> missing(Players::ActiveOrLoading());
    ASSERT_TRUE(FramesUntil([&] { return DialogSays("friend_missing"); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(Player::Active(), own);
    EXPECT_EQ(MarkerOf(own), Marker("local"));
    EXPECT_EQ(loads, 1) << "only the own reload reached its load";
    testsupport::PressDialogButton(0);
    // The reminder carries the friend's id, "nobody", and not the shown name "Nobody".
    EXPECT_EQ(SocialManager::postedReminders, (std::vector<std::string>{"nobody"}));
}

TEST_F(FriendVisitTest, ASilentServerEndsTheVisitAfterTheTimeLimit) {
    Begin();
    ServerConfig::Get().timeLimit = 0.3f;
    server->answer = LoopbackServer::Answer::Never;
    const auto begin = std::chrono::steady_clock::now();
    players->LoadFriend("anna", "Anna");
    ASSERT_TRUE(FramesUntil([&] { return DialogSays("friend_missing"); }));
    // The lower bound shows that the limit of 0.3 ended the visit and not an immediate failure;
    // 0.25 leaves some slack for timing.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 0.25);
    // Answers resume before the wait for the own town, so that the way home does not meet a silent
    // server.
    server->answer = LoopbackServer::Answer::AsUsual;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Player::Active(), own);
}

TEST_F(FriendVisitTest, APreviewRefusesTheVisit) {
    Begin();
    ProfileLoader* loader = engine::Object::Create("ProfileLoader")->AddComponent<ProfileLoader>();
    // While the loader is subscribed, LoadFriend turns the visit down at once: no loading starts
    // and the own player stays the active one.
    loader->Subscribe();
    players->LoadFriend("anna", "Anna");
    EXPECT_FALSE(players->isLoading);
    EXPECT_EQ(Players::ActiveOrLoading(), own);
    loader->Unsubscribe();
}

TEST_F(FriendVisitTest, AFailedOwnLoadOnTheWayHomeRunsOneLoadAndOneReport) {
    Begin(true, true);
    ProbePart* probe = own->GetComponent<ProbePart>();
    ASSERT_NE(probe, nullptr);
    players->LoadFriend("anna", "Anna");
    ASSERT_TRUE(Settle());
    // The own profile now fails to load: a part that throws.
    probe->failDeserialize = true;
    int loads = 0;
    Player::OnBeforeLoad.Subscribe([&](Player*, bool) { ++loads; });
    players->ReturnHome(true);
    ASSERT_TRUE(Settle());
    // Leaves plenty of frames for a second attempt, which would push the count past 1 or raise the
    // loading flag again.
    Frames(30, 0.5f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(own->LoadingPhase, Player::LoadPhase::Failed);
    EXPECT_FALSE(players->isLoading);
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(testsupport::OpenDialog()->text, Language::Get("LoadError"));
    testsupport::CloseDialog();
    Frames(4);
    EXPECT_EQ(testsupport::OpenDialog(), nullptr) << "the report shows once";
}

TEST_F(FriendVisitTest, AFriendsPlayTimeNeverBecomesTheOwn) {
    Begin(false);
    SaveMap friendProfile = Profile("12", "anna");
    friendProfile.Set("time", "987654");
    PutOnServer("anna", friendProfile);
    const int64_t ownTime = Clocks::totalTimeInGame();
    players->LoadFriend("anna", "Anna");
    ASSERT_TRUE(Settle());
    // The allowance of 1000 lets the own clock run on during the visit. Without a stored own
    // profile that clock starts low, so taking over the friend's 987654 would break the bound.
    EXPECT_LT(Clocks::totalTimeInGame(), ownTime + 1000);
}

}  // namespace
