/*
 * Checks how a player's profile is loaded: the order and frames of the load events, the reading of
 * headers and parts, the handling of failures, and loads from the server. A load starts inside the
 * player's wake and goes on over later frames, so stored slots, clock and event handlers have to
 * be set up before the player is made. A probe part records what it was handed in each of the two
 * passes, and a journal records the events. The closing test covers the binary date form on its
 * own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/io/PreferenceStore.h"
#include "engine/time/BinaryDate.h"
#include "entities/EntitiesController.h"
#include "scripting/CBQuestManager.h"
#include "scripting/tutorial/Tutorials.h"

namespace {

using Names = std::vector<std::string>;

class ProfileLoadTest : public PlayerFixture {
protected:
    // Every load event as "frame event phase", and the frame in which the backups rotated.
    void Record() {
        // Each handler below copies this lambda, which holds the fixture's this pointer, so the
        // handlers must not be raised after the fixture is gone. The phase is read while the event
        // runs and therefore shows what a handler sees.
        auto note = [this](const std::string& what, Player* p) {
            journal.push_back(std::to_string(runtime->Time().FrameCount()) + " " + what + " " +
                              EnumInfo::Of<Player::LoadPhase>().Format(static_cast<int64_t>(p->LoadingPhase)));
        };
        Player::OnBeforeLoad.Subscribe(
            [=](Player* p, bool first) { note(first ? "BeforeLoad(first)" : "BeforeLoad", p); });
        Player::OnLoaded.Subscribe([=](Player* p, bool) { note("Loaded", p); });
        Player::OnAfterLoaded.Subscribe([=](Player* p, bool) { note("AfterLoaded", p); });
        Player::OnBeforeVersionChanged.Subscribe(
            [=](Player* p, GameVersion v) { note("BeforeVersionChanged " + v.ToString(), p); });
        Player::OnVersionChanged.Subscribe(
            [=](Player* p, GameVersion v) { note("VersionChanged " + v.ToString(), p); });
    }
    // Runs frames and notes the first frame at which slot 1 holds slot 0's text.
    void FramesWatchingRotation(int count) {
        for (int i = 0; i < count; ++i) {
            runtime->Step(0.02f);
            // The key check is needed because two slots without a save would compare equal and
            // look like a rotation. The flag keeps the journal to the first such frame.
            if (!rotated && prefs.HasKey("data_1") && Slot(1) == Slot(0)) {
                rotated = true;
                journal.push_back(std::to_string(runtime->Time().FrameCount()) + " rotated");
            }
        }
    }
    // Points into the player made last by MakeProbed; it dangles once that player is destroyed,
    // until the next call sets it again.
    ProbePart* probe = nullptr;
    Player* MakeProbed() {
        Holders holders = AllHolders();
        // Placed second, so that a failing probe has parts both before and after it.
        holders.insert(holders.begin() + 1, {"Probe", "ProbePart"});
        Player* player = MakePlayer(holders);
        probe = player->GetComponent<ProbePart>();
        return player;
    }

    Names journal;
    bool rotated = false;
};

TEST_F(ProfileLoadTest, AFirstStartWithoutSavesRunsItsPhasesOneFrameApart) {
    // Must come before the player is made, or the first event would be missed.
    Record();
    Player* player = MakeProbed();
    // The load's first step runs inside the wake.
    EXPECT_EQ(journal, (Names{"0 BeforeLoad(first) BeforeLoad"}));
    FramesWatchingRotation(6);
    // Frame 2 reads the profile and raises Loaded, frame 3 raises AfterLoaded. Handlers still see
    // the phases Load and AfterLoad; Success is set only afterwards.
    EXPECT_EQ(journal, (Names{"0 BeforeLoad(first) BeforeLoad", "2 Loaded Load", "3 AfterLoaded AfterLoad"}));
    // Both passes reach the parts even when there is no profile, and hand them no record.
    EXPECT_EQ(probe->calls, (Names{"before none", "read none"}));
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
    EXPECT_TRUE(player->IsNewProfile);
    EXPECT_EQ(player->VersionLoaded, Player::VersionCurrent());
    EXPECT_EQ(player->sessionNumber, 1);
    EXPECT_TRUE(player->IsDateChanged);
    EXPECT_EQ(player->level(), 1);
    // A load by itself writes nothing, so a first start leaves both slots absent.
    EXPECT_FALSE(prefs.HasKey("data_0"));
    EXPECT_FALSE(prefs.HasKey("data_1"));
}

TEST_F(ProfileLoadTest, ALoadOfAnOlderSavedProfileRaisesTheVersionEventsInTheirFrames) {
    SaveMap saved = Profile();
    // A version older than the running one is what triggers the two version events.
    saved.Set("ver", "0.9");
    saved.Set("probe", "{\"p\":1}");
    StoreProfile(0, saved);
    Record();
    Player* player = MakeProbed();
    FramesWatchingRotation(6);
    // The two version events frame the load: the first comes in frame 2, before Loaded, the second
    // in frame 3, when the phase is already Success. The backup rotates only in frame 4, after the
    // load has succeeded.
    EXPECT_EQ(journal,
              (Names{"0 BeforeLoad(first) BeforeLoad", "2 BeforeVersionChanged 0.9 Deserialize", "2 Loaded Load",
                     "3 AfterLoaded AfterLoad", "3 VersionChanged 0.9 Success", "4 rotated"}));
    EXPECT_EQ(probe->calls, (Names{"before {\"p\":1}", "read {\"p\":1}"}));
    EXPECT_EQ(player->level(), 3);
    // The first load of a run adds one to the stored session number.
    EXPECT_EQ(player->sessionNumber, 5);
    EXPECT_FALSE(player->IsNewProfile);
    EXPECT_EQ(player->IMEI(), "device-1");
    // Every key of the profile enters the save map, those no part writes too.
    EXPECT_EQ(Player::param.Get("zip"), "fix");
    EXPECT_EQ(Player::param.Get("_fix"), "fix");
    EXPECT_EQ(Player::param.Get("probe"), "{\"p\":1}");
}

TEST_F(ProfileLoadTest, TheVersionHeaderCases) {
    struct Case {
        const char* ver;  // nullptr: no "ver" key
        bool haveProfile;
        GameVersion expected;
    };
    // No profile at all counts as the current version, a profile without a version as 1.0, and a
    // stored 0.0 as 2.18. A comma separates the numbers as well as a point does.
    const Case cases[] = {
        {nullptr, true, GameVersion(1, 0)}, {nullptr, false, Player::VersionCurrent()},
        {"0.0", true, GameVersion(2, 18)},  {"1.12", true, GameVersion(1, 12)},
        {"3,4", true, GameVersion(3, 4)},
    };
    for (const Case& c : cases) {
        // Clears what the previous case stored, so the case without a profile really finds none.
        prefs.DeleteAll();
        if (c.haveProfile) {
            SaveMap saved = Profile();
            saved.Set("ver", c.ver ? c.ver : "");
            StoreProfile(0, saved);
        }
        Player* player = MakeLoadedPlayer();
        EXPECT_EQ(player->VersionLoaded, c.expected) << (c.ver ? c.ver : "none");
        EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
        // The player has to go before the next case: while it lives, a new one would not become
        // the current player and would not load the own profile.
        engine::DestroyNow(&player->Owner());
    }
}

TEST_F(ProfileLoadTest, AResumedRunCountsItsSessionAndALaterLoadDoesNot) {
    SaveMap saved = Profile();
    saved.Set("sno", "");
    StoreProfile(0, saved);
    Player* player = MakeLoadedPlayer();
    EXPECT_EQ(player->sessionNumber, 1);
    // Reads the same stored slot again within the run. The first load gave 0 + 1 = 1; this one
    // does not count a session and shows the stored 0.
    player->Load(std::nullopt, true);
    Frames(5);
    EXPECT_EQ(player->sessionNumber, 0) << "not a first load: the saved number stands";
}

TEST_F(ProfileLoadTest, TheGameDayChangesAtFiveInTheMorning) {
    struct Case {
        int64_t saved;
        int64_t now;
        bool changed;
    };
    // The third case spans more than one change of day, the last stays within one. The first two
    // show that the turn lies at five and not at midnight.
    const Case cases[] = {
        {Local(2026, 3, 10, 4, 30), Local(2026, 3, 10, 5, 10), true},
        {Local(2026, 3, 10, 5, 10), Local(2026, 3, 11, 4, 50), false},
        {Local(2026, 3, 10, 23, 0), Local(2026, 3, 12, 5, 0), true},
        {Local(2026, 3, 10, 12, 0), Local(2026, 3, 10, 18, 0), false},
    };
    for (const Case& c : cases) {
        prefs.DeleteAll();
        SaveMap saved = Profile();
        saved.Set("last", LastHeader(c.saved));
        StoreProfile(0, saved);
        // Set before the player is made, because the load that compares the dates begins in the
        // wake.
        SetLocalNow(c.now);
        Player* player = MakeLoadedPlayer();
        EXPECT_EQ(player->LastSave, c.saved);
        EXPECT_EQ(player->IsDateChanged, c.changed) << c.saved;
        engine::DestroyNow(&player->Owner());
    }
}

TEST_F(ProfileLoadTest, ALastHeaderThatIsNoNumberCountsAsNow) {
    SaveMap saved = Profile();
    // Text that is no number is forgiven and replaced by the present time. A number outside the
    // calendar is not: it ends the load as Failed, as the malformed header test shows.
    saved.Set("last", "yesterday");
    StoreProfile(0, saved);
    Player* player = MakeLoadedPlayer();
    EXPECT_EQ(player->LastSave, calendar.LocalTicks());
    EXPECT_FALSE(player->IsDateChanged);
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
}

TEST_F(ProfileLoadTest, TheTimeHeaderGoesToTheClockOncePerRun) {
    SaveMap saved = Profile();
    saved.Set("time", "5000");
    StoreProfile(0, saved);
    Player* player = MakeLoadedPlayer();
    EXPECT_EQ(Clocks::_totalTimeEx, 5000);
    saved.Set("time", "9000");
    StoreProfile(0, saved);
    // The store now says 9000, but the clock took its base from the first load. Taking it again
    // would add stored play time to time that is already running.
    player->Load(std::nullopt, true);
    Frames(5);
    EXPECT_EQ(Clocks::_totalTimeEx, 5000);
}

TEST_F(ProfileLoadTest, ANewProfileLoadedAgainInItsFirstRunKeepsItsPlayTime) {
    Player* player = MakeLoadedPlayer();
    ASSERT_TRUE(player->IsNewProfile);
    // Five minutes of play go into the save, so the reload finds a stored time although the run
    // began without one.
    calendar.Advance(300 * engine::ticks::kPerSecond);
    Frames(1);
    ASSERT_TRUE(player->Save(true));
    const int64_t played = Clocks::totalTimeInGame();
    player->Load(std::nullopt, true);
    Frames(5);
    // The base stays 0. If the saved time were taken up here, the same 300 seconds would count
    // twice, once as the base and once as the running time.
    EXPECT_EQ(Clocks::_totalTimeEx, 0);
    EXPECT_EQ(Clocks::totalTimeInGame(), played);
}

TEST_F(ProfileLoadTest, AFailingPartIsRecordedWithItsNameAndBothPassesRunForEveryPart) {
    Record();
    StoreProfile(0, Profile());
    Player* player = MakeProbed();
    // Set after the wake, which is early enough: the wake only raises BeforeLoad, and the parts
    // are read in a later frame.
    probe->failBefore = true;
    probe->failDeserialize = true;
    Frames(6);
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed);
    // Errors are collected in the order they happen, one line each. A part that fails in the first
    // pass is still called in the second, so the probe appears twice.
    EXPECT_EQ(player->LastLoadError,
              "BeforeDeserialization error for component Probe: std::runtime_error: probe cannot prepare\n"
              "Deserialization error for component Probe: std::runtime_error: probe cannot read\n");
    EXPECT_TRUE(player->Quests->IsLoaded()) << "the parts after the failing one still read";
    // AfterLoaded comes for a failed load as well, so its handlers cannot take it as a sign of
    // success.
    EXPECT_EQ(journal.back(), "3 AfterLoaded AfterLoad");
}

TEST_F(ProfileLoadTest, FailingLoadHandlersAreIsolatedAndKeptOutOfLastLoadError) {
    StoreProfile(0, Profile());
    std::vector<int> ran;
    Player::OnLoaded.Subscribe([&](Player*, bool) { throw std::runtime_error("first handler"); });
    Player::OnLoaded.Subscribe([&](Player*, bool) { ran.push_back(1); });
    Player::OnAfterLoaded.Subscribe([&](Player*, bool) { throw std::logic_error("after"); });
    Player::OnAfterLoaded.Subscribe([&](Player*, bool) { ran.push_back(2); });
    engine::LogCapture log;
    Player* player = MakeLoadedPlayer();
    // In both events the handler behind the throwing one still runs.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed);
    // Handler errors make the load Failed, but this text is kept for errors in headers and parts;
    // code that looks at it alone would miss them.
    EXPECT_EQ(player->LastLoadError, "");
    const std::string report =
        "OnLoaded: \nstd::runtime_error: first handler\nOnAfterLoaded: \nstd::logic_error: after\n";
    // The failures of both events are gathered into one log entry, written under the name of each
    // event.
    EXPECT_EQ(log.Errors(), (Names{report}));
    Frames(2);
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    // The dialog's first button opens an address that carries the report, escaped so that its line
    // breaks and colons survive.
    testsupport::PressDialogButton(0);
    EXPECT_NE(NativeTools::lastOpenedURL.find(StringUtils::EscapeURL(report)), std::string::npos);
}

TEST_F(ProfileLoadTest, HandlersRunInSubscriptionOrderAndOneAddedDuringARaiseWaitsForTheNext) {
    Names order;
    Player::OnLoaded.Subscribe([&](Player*, bool) {
        order.push_back("first");
        Player::OnLoaded.Subscribe([&](Player*, bool) { order.push_back("late"); });
    });
    Player::OnLoaded.Subscribe([&](Player*, bool) { order.push_back("second"); });
    Player* player = MakeLoadedPlayer();
    EXPECT_EQ(order, (Names{"first", "second"}));
    player->Load(std::nullopt, true);
    Frames(5);
    // The second load runs the "late" handler added during the first. It also adds another one,
    // which has to wait in turn, so "late" appears only once.
    EXPECT_EQ(order, (Names{"first", "second", "first", "second", "late"}));
}

TEST_F(ProfileLoadTest, AHandlerFailingBeforeLoadOrOnAVersionChangeNoLongerStopsTheLoad) {
    SaveMap saved = Profile();
    saved.Set("ver", "0.5");
    StoreProfile(0, saved);
    Player::OnBeforeLoad.Subscribe([](Player*, bool) { throw std::runtime_error("before load"); });
    Player::OnBeforeVersionChanged.Subscribe([](Player*, GameVersion) { throw std::runtime_error("before version"); });
    Player::OnVersionChanged.Subscribe([](Player*, GameVersion) { throw std::runtime_error("version"); });
    int afterLoaded = 0;
    Player::OnAfterLoaded.Subscribe([&](Player*, bool) { ++afterLoaded; });
    engine::LogCapture log;
    Player* player = MakeLoadedPlayer();
    // AfterLoaded is still reached although handlers of three earlier events threw.
    EXPECT_EQ(afterLoaded, 1);
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed);
    EXPECT_EQ(player->LastLoadError, "");
    ASSERT_EQ(log.Errors().size(), 1u);
    // One report for the whole load, with the events in the order in which they were raised.
    EXPECT_EQ(log.Errors()[0],
              "OnBeforeLoad: \nstd::runtime_error: before load\nOnBeforeVersionChanged: \nstd::runtime_error: "
              "before version\nOnVersionChanged: \nstd::runtime_error: version\n");
}

TEST_F(ProfileLoadTest, MalformedHeadersAndPartTextsEndTheLoadFailedNamingWhatWasWrong) {
    struct Case {
        const char* key;
        const char* text;
        const char* error;
    };
    // Each case spoils one key of an otherwise good profile. The long time value has digits only
    // but exceeds 64 bits. The last value is 2^62 - 1, which reads well as a number but lies past
    // the calendar's end. For the broken part only the start of the message is fixed, since the
    // parser's own text follows.
    const Case cases[] = {
        {"lvl", "abc", "Header \"lvl\" not read: \"abc\" is not a whole number\n"},
        {"sno", "1.5", "Header \"sno\" not read: \"1.5\" is not a whole number\n"},
        {"time", "99999999999999999999", "Header \"time\" not read: \"99999999999999999999\" is not a whole number\n"},
        {"ver", "1.x", "Header \"ver\" not read: Version \"1.x\" has a part that is not a whole number: \"x\"\n"},
        {"last", "4611686018427387903", "Header \"last\" not read: the date lies outside the calendar\n"},
        {"it", "{\"coins\":", "Part \"Items\" not read: "},
    };
    for (const Case& c : cases) {
        prefs.DeleteAll();
        SaveMap saved = Profile();
        saved.Set(c.key, c.text);
        StoreProfile(0, saved);
        Player* player = MakeProbed();
        Frames(6);
        EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed) << c.key;
        // Finding the text at position 0 makes this a test of the beginning only.
        EXPECT_EQ(player->LastLoadError.rfind(c.error, 0), 0u) << player->LastLoadError;
        EXPECT_EQ(probe->calls.size(), 2u) << "both passes still ran";
        ASSERT_NE(testsupport::OpenDialog(), nullptr) << c.key;
        // Closed here so that the next case has to open a dialog of its own.
        testsupport::CloseDialog();
        EXPECT_EQ(Slot(1), "") << "a failed load rotates nothing";
        engine::DestroyNow(&player->Owner());
    }
}

TEST_F(ProfileLoadTest, ARejectedPartTextGivesThatPartNoneAndTheOthersTheirs) {
    SaveMap saved = Profile();
    // Cut-off JSON is rejected for this part alone. The probe still gets both calls, with no
    // record, and the tutorials read their own text unharmed.
    saved.Set("probe", "[1,2");
    saved.Set("tut", "{\"step\":9}");
    StoreProfile(0, saved);
    Player* player = MakeProbed();
    Frames(6);
    EXPECT_EQ(probe->calls, (Names{"before none", "read none"}));
    EXPECT_EQ(player->GetComponent<Tutorials>()->Serialize()->ToJson(), "{\"step\":9}");
}

TEST_F(ProfileLoadTest, AServerLoadWaitsForItsFetchAndWithoutAProfileCanEndNotLoaded) {
    StartGameServer();
    // Made first so that it takes the current place; the player created next then counts as a
    // friend.
    Player* own = MakeLoadedPlayer();
    Player* friendPlayer = Player::Create();
    int beforeLoads = 0;
    Player::OnBeforeLoad.Subscribe([&](Player*, bool) { ++beforeLoads; });
    engine::RoutineHandle missing = friendPlayer->Load(std::string("nobody"), false);
    ASSERT_TRUE(FramesUntil([&] { return !missing.IsRunning(); }));
    // BeforeLoad is raised only after the fetch has brought a profile. With none, the load ends
    // without touching the phase, the handlers or the active player.
    EXPECT_EQ(beforeLoads, 0);
    EXPECT_EQ(friendPlayer->LoadingPhase, Player::LoadPhase::NotLoaded);
    EXPECT_EQ(Player::Active(), own);

    PutOnServer("friend-9", Profile("12", "friend"));
    engine::RoutineHandle found = friendPlayer->Load(std::string("friend-9"), false);
    EXPECT_EQ(beforeLoads, 0) << "the fetch ends on a later frame";
    ASSERT_TRUE(FramesUntil([&] { return !found.IsRunning(); }));
    EXPECT_EQ(beforeLoads, 1);
    EXPECT_EQ(friendPlayer->LoadingPhase, Player::LoadPhase::Success);
    EXPECT_EQ(friendPlayer->level(), 12);
    EXPECT_EQ(friendPlayer->UserId(), "friend-9");
    // A friend's player becomes active through a successful load, not by being created or by
    // asking for one.
    EXPECT_EQ(Player::Active(), friendPlayer);
    EXPECT_EQ(MarkerOf(friendPlayer), Marker("friend"));
    EXPECT_EQ(Player::param.Get("en"), "") << "a friend's profile never enters the own save map";
}

TEST_F(ProfileLoadTest, ALoadTakesTheMapItsOwnFetchProducedNotTheSharedCache) {
    StartGameServer();
    MakeLoadedPlayer();
    Player* friendPlayer = Player::Create();
    PutOnServer("friend-1", Profile("7", "mine"));
    PutOnServer("other-2", Profile("99", "intruder"));
    // Another fetch ends, and takes the shared cache, while the friend's load waits for its next frame.
    auto other = std::make_shared<SaveMap>();
    engine::RoutineHandle otherFetch;
    Player::OnBeforeLoad.Subscribe([&](Player*, bool) {
        // Starting the second fetch from BeforeLoad places it exactly between the end of the
        // friend's fetch and the reading of its parts.
        otherFetch = ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::getDataFromServer("other-2", other));
        // Its reply is in before the friend's load reads, so the fetch ends in the very next routine pass.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls without stepping a frame, so the reply arrives while the friend's load stands
        // still. The five-second limit keeps a lost reply from hanging the test.
        while (engine::HttpClient::Running() > 0 && std::chrono::steady_clock::now() < end) {
            engine::HttpClient::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::string cacheWhenRead;
    Player::OnLoaded.Subscribe([&](Player*, bool) { cacheWhenRead = ServerDataTransfer::lastUID; });
    engine::RoutineHandle load = friendPlayer->Load(std::string("friend-1"), false);
    ASSERT_TRUE(FramesUntil([&] { return !load.IsRunning(); }));
    // Proves that the caches really crossed. Without this check the level test below could pass
    // simply because the second fetch came too late.
    EXPECT_EQ(cacheWhenRead, "other-2") << "the other fetch took the cache before the friend's parts were read";
    EXPECT_EQ(other->Get("lvl"), "99");
    EXPECT_EQ(friendPlayer->level(), 7);
    EXPECT_EQ(MarkerOf(friendPlayer), Marker("mine"));
}

TEST(BinaryDate, LocalTimesRoundTripThroughTheBinaryFormWithTheZoneOffset) {
    for (int64_t offsetHours : {-7, 0, 3}) {
        const int64_t offset = offsetHours * engine::ticks::kPerHour;
        engine::ManualCalendarClock clock(0, offset);
        // The times include both ends of the calendar. At offset -7 the time 0 falls below the
        // start and must throw, while at +3 it gives three hours; the last day at 10:00 stays
        // inside the range at each offset.
        for (int64_t utc : {engine::ticks::FromCivil({2026, 3, 10, 4, 30, 0}), int64_t{0},
                            engine::ticks::FromCivil({9999, 12, 31, 10, 0, 0})}) {
            const int64_t binary = engine::BinaryDate::FromLocalAt(utc);
            EXPECT_LT(binary, 0) << "bit 63 marks a local time";
            const int64_t local = utc + offset;
            if (local < 0 || local > engine::BinaryDate::kMaxTicks) {
                EXPECT_THROW(engine::BinaryDate::ToLocalTicks(binary, clock), std::out_of_range);
            } else {
                EXPECT_EQ(engine::BinaryDate::ToLocalTicks(binary, clock), local);
            }
        }
    }
    // A UTC tick count below zero (a local time just after the start) is stored plus 2^62.
    const int64_t early = -engine::ticks::kPerHour;
    // The mask drops the top two bits, bit 63 being the local mark, and leaves the 62 bits that
    // hold the ticks.
    EXPECT_EQ(engine::BinaryDate::FromLocalAt(early) & 0x3FFF'FFFF'FFFF'FFFFll, (int64_t{1} << 62) + early);
    engine::ManualCalendarClock east(0, 3 * engine::ticks::kPerHour);
    // Reading undoes the added 2^62 before the offset goes on: -1 hour + 3 hours = 2 hours.
    EXPECT_EQ(engine::BinaryDate::ToLocalTicks(engine::BinaryDate::FromLocalAt(early), east),
              2 * engine::ticks::kPerHour);
    // Without bit 63 the ticks are taken as they are.
    EXPECT_EQ(engine::BinaryDate::ToLocalTicks(12345, east), 12345);
    // The range check applies to unmarked ticks too, so one tick past the maximum throws.
    EXPECT_THROW(engine::BinaryDate::ToLocalTicks(engine::BinaryDate::kMaxTicks + 1, east), std::out_of_range);
}

}  // namespace
