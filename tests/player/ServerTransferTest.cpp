/*
 * Exercises the exchange of profiles with the game server against a loopback server in the test:
 * how requests are signed, what a fetch, an address query, a drop and a cloud check do with good
 * and bad answers, and what reaches the log. The transfers are routines that advance with the
 * frames, so a test starts one, runs frames until it has ended and only then reads the result. The
 * server's answer mode, the settings and the last fetched id are shared state, so the order in
 * which a test sets them matters.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/net/HttpClient.h"

using testsupport::LoopbackServer;

namespace {

class ServerTransferTest : public PlayerFixture {
protected:
    // The text the server checks "code" against.
    static std::string Salt() { return std::string(ServerDataTransfer::kHostName) + ServerConfig::Get().Sole; }

    // Fetches the id's profile; the map the fetch handed over.
    SaveMap Fetch(const std::string& userId, double seconds = 5.0) {
        // The routine and this function share the map, so it stays valid while the fetch runs. If
        // the fetch does not end in time, that is recorded as a failure and the map is returned as
        // it stands.
        auto fetched = std::make_shared<SaveMap>();
        engine::RoutineHandle fetch =
            ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::getDataFromServer(userId, fetched));
        EXPECT_TRUE(FramesUntil([&] { return !fetch.IsRunning(); }, seconds));
        return *fetched;
    }
};

TEST_F(ServerTransferTest, TheShippedSettingsAreLoopbackTestValues) {
    const ServerConfig& config = ServerConfig::Get();
    // Only the start and the end of the address are fixed; the port between them may be any.
    EXPECT_EQ(config.uServer.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(config.uServer.ends_with("/lantern-vale/"));
    EXPECT_EQ(config.uProfile, "profiles/index.php");
    EXPECT_EQ(config.Sole.size(), 12u);
    EXPECT_EQ(config.REPEAT_TIMEOUT, 5.0f);
    EXPECT_EQ(config.timeLimit, 10.0f);
    // The limit stands in two places, the settings and the loader's constant, and the two must
    // stay equal.
    EXPECT_EQ(config.timeLimit, zipLoader::LOADING_TIMEOUT);
    EXPECT_EQ(config.caFile, "");
}

TEST_F(ServerTransferTest, ARequestIsSignedOverTheModeAndValuesInParameterOrder) {
    Player* player = MakeLoadedPlayer();
    player->_level = 7;
    MessageArgs file{{StoreParamName::userID, "100"}};
    const auto fields = ServerDataTransfer::makeRequest(ServerModeName::FILE, file);
    // The signed text is the mode, the values and the salt joined without names or separators:
    // "FILE", "100" and "7" give "FILE1007" before the salt. The mode and the code are added to
    // the fields but not to the caller's map.
    EXPECT_EQ(
        fields,
        (engine::HttpClient::Fields{
            {"userID", "100"}, {"Level", "7"}, {"mode", "FILE"}, {"code", LoopbackServer::Md5("FILE1007" + Salt())}}));
    EXPECT_EQ(file, (MessageArgs{{StoreParamName::userID, "100"}, {StoreParamName::Level, "7"}}))
        << "the caller's map gets the level";

    // Listed in the order added, signed in parameter order; an empty value is sent and signs nothing.
    MessageArgs gift{{StoreParamName::Data, "{x}"},
                     {StoreParamName::userID, "5"},
                     {StoreParamName::FriendID, ""},
                     {StoreParamName::Level, "2"}};
    const auto giftFields = ServerDataTransfer::makeRequest(ServerModeName::GIFT_SEND, gift);
    // Signed as user 5, level 2, then the data, which gives "GIFT_SEND52{x}" although the data was
    // listed first. The level the caller set is kept.
    EXPECT_EQ(giftFields, (engine::HttpClient::Fields{{"Data", "{x}"},
                                                      {"userID", "5"},
                                                      {"FriendID", ""},
                                                      {"Level", "2"},
                                                      {"mode", "GIFT_SEND"},
                                                      {"code", LoopbackServer::Md5("GIFT_SEND52{x}" + Salt())}}));
}

TEST_F(ServerTransferTest, TheServerAcceptsTheSignatureOfEveryMode) {
    LoopbackServer& server = StartGameServer();
    MakeLoadedPlayer();
    PutOnServer("u1", Profile("4", "up"));
    EXPECT_EQ(Fetch("u1").Get("lvl"), "4");
    engine::RoutineHandle ask = ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::askProfileURI("u1"));
    ASSERT_TRUE(FramesUntil([&] { return !ask.IsRunning(); }));
    EXPECT_EQ(ServerDataTransfer::profileURI, "profiles/u1.dat");
    EXPECT_EQ(server.BadSignatures(), 0);
    const auto requests = server.Requests();
    // Just the fetch and the address query count as requests; putting a profile on the server
    // makes none.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"userID", "Level", "mode", "code"}));
    EXPECT_EQ(requests[0].query.rfind("rid=", 0), 0u) << "a fetch carries a fresh request mark";
    // The number starts after the four characters of "rid=" and lies between 0 and 1.
    const double rid = std::stod(requests[0].query.substr(4));
    EXPECT_GE(rid, 0.0);
    EXPECT_LE(rid, 1.0);
    EXPECT_EQ(requests[1].Field("mode"), "PROFILE");

    // A wrong salt is refused by the server.
    ServerConfig::Get().Sole = "wrong-salt-1";
    EXPECT_TRUE(Fetch("u1").Empty());
    EXPECT_EQ(server.BadSignatures(), 1);
}

TEST_F(ServerTransferTest, EveryFetchWithoutAProfileClearsTheCache) {
    LoopbackServer& server = StartGameServer();
    MakeLoadedPlayer();
    PutOnServer("u1", Profile("4", "up"));
    // The text begins with the letters that open a zip file, but nothing behind them can be read
    // as one.
    server.SetArchive("garbage", "PK not an archive at all");
    PutOnServer("keyed", Profile("5", "other key"));
    // The archive was made for the id "keyed" and is now served under another id. The key depends
    // on the id, so the fetch receives a real archive that it cannot open.
    server.SetArchive("wrong-key", server.Archive("keyed"));
    struct Case {
        const char* name;
        std::string userId;
        LoopbackServer::Answer answer;
    };
    for (const Case& c :
         {Case{"no profile", "nobody", LoopbackServer::Answer::AsUsual},
          Case{"minus", "u1", LoopbackServer::Answer::Minus}, Case{"plus", "u1", LoopbackServer::Answer::Plus},
          Case{"no archive", "garbage", LoopbackServer::Answer::AsUsual},
          Case{"another key", "wrong-key", LoopbackServer::Answer::AsUsual},
          Case{"status 500", "u1", LoopbackServer::Answer::Status500}}) {
        SCOPED_TRACE(c.name);
        // A good fetch fills the cache before each bad one. Without it the checks below would also
        // pass on a cache that had been empty from the start.
        server.answer = LoopbackServer::Answer::AsUsual;
        ASSERT_EQ(Fetch("u1").Get("lvl"), "4");
        ASSERT_EQ(ServerDataTransfer::lastUID, "u1");
        server.answer = c.answer;
        EXPECT_TRUE(Fetch(c.userId).Empty());
        EXPECT_EQ(ServerDataTransfer::lastUID, "");
        // A null pointer means that nothing is cached for the id, even though "u1" was fetched a
        // moment ago.
        EXPECT_EQ(ServerDataTransfer::GetCachedString("u1"), nullptr);
    }
}

TEST_F(ServerTransferTest, TheLoaderTellsMinusFromPlusFromAnError) {
    LoopbackServer& server = StartGameServer();
    MakeLoadedPlayer();
    struct Case {
        LoopbackServer::Answer answer;
        bool working;
        bool doneNorm;
        bool error;
    };
    // Exactly one of the three flags is set in each row: a minus is a normal end without a
    // profile, a plus means the server is still working, and a status of 500 leaves an error text.
    for (const Case& c : {Case{LoopbackServer::Answer::Minus, false, true, false},
                          Case{LoopbackServer::Answer::Plus, true, false, false},
                          Case{LoopbackServer::Answer::Status500, false, false, true}}) {
        server.answer = c.answer;
        // The loader is shared with its routine, so its flags can still be read after the routine
        // has ended.
        auto loader = std::make_shared<zipLoader>();
        engine::RoutineHandle load =
            ServerDataTransfer::Host().StartRoutine(zipLoader::Load(loader, ServerConfig::ProfileAddress(), "u1"));
        ASSERT_TRUE(FramesUntil([&] { return !load.IsRunning(); }));
        EXPECT_EQ(loader->working, c.working);
        EXPECT_EQ(loader->doneNorm, c.doneNorm);
        EXPECT_EQ(!loader->errorText.empty(), c.error) << loader->errorText;
        EXPECT_TRUE(loader->loaded.Empty());
    }
}

TEST_F(ServerTransferTest, ARefusedConnectionOrASilentServerGivesNoProfileAfterTheLimit) {
    LoopbackServer& server = StartGameServer();
    MakeLoadedPlayer();
    PutOnServer("u1", Profile("4", "up"));
    // Shortened from the shipped 10 s so that the silent server is given up on quickly.
    ServerConfig::Get().timeLimit = 0.3f;
    server.answer = LoopbackServer::Answer::Never;
    engine::LogCapture log;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(Fetch("u1").Empty());
    // The lower bound sits a little under the 0.3 s limit to leave room for timing. It shows that
    // the fetch waited, and did not fail at once for some other reason.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 0.25);
    EXPECT_TRUE(log.Contains("timed out after 0.3 s"));
    server.answer = LoopbackServer::Answer::AsUsual;
    // With the server stopped the connection itself fails, which is a different path from a server
    // that accepts and stays silent.
    server.Stop();
    EXPECT_TRUE(Fetch("u1").Empty());
    // Neither the timed-out request nor the refused one may be left running.
    EXPECT_EQ(engine::HttpClient::Running(), 0u);
}

TEST_F(ServerTransferTest, ProfileAnswersEmptyOnAnError) {
    LoopbackServer& server = StartGameServer();
    MakeLoadedPlayer();
    PutOnServer("u1", Profile("4", "up"));
    // A value from before makes the clearing visible; an address left over from an earlier query
    // must not pass for the answer to this one.
    ServerDataTransfer::profileURI = "old";
    server.answer = LoopbackServer::Answer::Status500;
    engine::RoutineHandle ask = ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::askProfileURI("u1"));
    ASSERT_TRUE(FramesUntil([&] { return !ask.IsRunning(); }));
    EXPECT_EQ(ServerDataTransfer::profileURI, "");
}

TEST_F(ServerTransferTest, DropDeletesAndQuitsOnlyAfterTheServerAgreed) {
    LoopbackServer& server = StartGameServer();
    MakeLoadedPlayer();
    PutOnServer("u1", Profile("4", "up"));
    StoreProfile(0, Profile("4", "local"));
    // A key outside the save slots, to show that a refused drop leaves the rest of the store alone
    // and an accepted one empties it too.
    prefs.SetString("Language", "RU");

    server.answer = LoopbackServer::Answer::Status500;
    engine::LogCapture log;
    engine::RoutineHandle refused = ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::Drop("u1"));
    ASSERT_TRUE(FramesUntil([&] { return !refused.IsRunning(); }));
    // Extra frames after the routine's end, so that a late delete or quit would still be caught.
    Frames(3);
    EXPECT_TRUE(prefs.HasKey("data_0"));
    EXPECT_TRUE(prefs.HasKey("Language"));
    EXPECT_EQ(NativeTools::quitRequests, 0);
    EXPECT_TRUE(server.HasArchive("u1"));
    EXPECT_EQ(log.Errors().size(), 1u);
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(testsupport::OpenDialog()->text, Language::Get("drop_failed"));
    testsupport::CloseDialog();

    // The same drop again, on the data that the refusal left in place; only now may the local
    // store, the server's copy and the running game go.
    server.answer = LoopbackServer::Answer::AsUsual;
    engine::RoutineHandle dropped = ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::Drop("u1"));
    ASSERT_TRUE(FramesUntil([&] { return !dropped.IsRunning(); }));
    EXPECT_FALSE(prefs.HasKey("data_0"));
    EXPECT_FALSE(prefs.HasKey("Language"));
    EXPECT_EQ(NativeTools::quitRequests, 1);
    EXPECT_FALSE(server.HasArchive("u1"));
}

TEST_F(ServerTransferTest, TheCloudReplyIsReadAsTwoLongTimesAndALevel) {
    // The device's clock runs 100 s behind the server's.
    const int64_t localNow = Local(2030, 5, 1, 12);
    const int64_t serverNow = engine::ticks::ToUnixSeconds(localNow) + 100;
    // Turns a server time into device time by taking off the 100 s between the clocks. A copy
    // saved at serverNow - 1000 is thus expected 1000 s before localNow.
    auto at = [&](int64_t serverSeconds) { return engine::ticks::FromUnixSeconds(serverSeconds - 100); };
    const int64_t after2038 = 4'102'444'800;  // 2100-01-01
    struct Case {
        std::string text;
        std::optional<Player::CloudInfo> info;
    };
    const std::string now = std::to_string(serverNow);
    // Fields after the third are ignored. The replies without a result lack a level, have one that
    // is no number or is past the 32-bit limit of 2147483647, or carry a save time that is
    // fractional, negative or far too large.
    for (const Case& c : std::vector<Case>{
             {now + ":" + std::to_string(serverNow - 1000) + ":12", Player::CloudInfo{12, at(serverNow - 1000)}},
             {now + ":" + std::to_string(after2038) + ":3:extra", Player::CloudInfo{3, at(after2038)}},
             {"1:2", std::nullopt},
             {"1:2:x", std::nullopt},
             {"1:2:3000000000", std::nullopt},
             {"1:2.5:3", std::nullopt},
             {"1:-5:3", std::nullopt},
             {"1:99999999999999999:3", std::nullopt},
             {"", std::nullopt},
             {"-", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        const auto info = Player::ReadCloudReply(c.text, localNow);
        ASSERT_EQ(info.has_value(), c.info.has_value());
        // Both sides are empty here, so there is nothing to compare and neither may be
        // dereferenced.
        if (!info) continue;
        EXPECT_EQ(info->Level, c.info->Level);
        EXPECT_EQ(info->SaveTime, c.info->SaveTime);
    }
}

TEST_F(ServerTransferTest, TheCloudCheckAsksTheServerForThePlayersCopy) {
    LoopbackServer& server = StartGameServer();
    Player* player = MakeLoadedPlayer();
    SocialManager::SetId("fb-1");
    // The server's clock is an hour ahead; the copy was saved a minute before the server's now.
    const int64_t serverNow = engine::ticks::ToUnixSeconds(engine::CalendarClock::Current().LocalTicks()) + 3600;
    server.SetCloud("fb-1", {serverNow, serverNow - 60, 9});
    // The callback has to come once per check, also when the check fails; the size of this list
    // shows both.
    std::vector<std::optional<Player::CloudInfo>> seen;
    engine::RoutineHandle check =
        player->CheckUploadedProfile([&](std::optional<Player::CloudInfo> info) { seen.push_back(info); });
    ASSERT_TRUE(FramesUntil([&] { return !check.IsRunning(); }));
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(seen[0]);
    EXPECT_EQ(seen[0]->Level, 9);
    // The hour cancels out: the copy's time is local + 3540 s, less the 3600 s the server is
    // ahead, which gives 60 s before the local time.
    EXPECT_EQ(seen[0]->SaveTime, engine::CalendarClock::Current().LocalTicks() - 60 * engine::ticks::kPerSecond);

    server.answer = LoopbackServer::Answer::Status500;
    check = player->CheckUploadedProfile([&](std::optional<Player::CloudInfo> info) { seen.push_back(info); });
    ASSERT_TRUE(FramesUntil([&] { return !check.IsRunning(); }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1]);
}

TEST_F(ServerTransferTest, NoLogLineHoldsTheSaltAnArchiveKeyOrAQuery) {
    LoopbackServer& server = StartGameServer();
    engine::LogCapture log;
    SocialManager::player = std::make_shared<SocialManager::SocialData>();
    SocialManager::player->FaceBookID = "fb-7";
    MakeLoadedPlayer();
    // The first load uploads the profile, so the lines of an upload are in the log before the
    // failing fetches add theirs.
    ASSERT_TRUE(FramesUntil([&] { return server.HasArchive("fb-7"); }));
    for (auto answer : {LoopbackServer::Answer::Status500, LoopbackServer::Answer::Minus}) {
        server.answer = answer;
        Fetch("fb-7");
    }
    // The last fetch runs into the time limit, which adds the timeout's log line to those of the
    // error and the minus.
    ServerConfig::Get().timeLimit = 0.2f;
    server.answer = LoopbackServer::Answer::Never;
    Fetch("fb-7");
    EXPECT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(ServerConfig::Get().Sole), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(SaveSettings::Password("fb-7")), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(SaveSettings::Get().passwordPrefix), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("rid="), std::string::npos) << line.text;
        // A question mark would mean that an address was logged together with its query.
        EXPECT_EQ(line.text.find('?'), std::string::npos) << line.text;
    }
}

}  // namespace
