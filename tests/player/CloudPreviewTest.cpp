/*
 * Runs ProfileLoader's cloud preview against a loopback server: a copy is offered, loaded over the
 * player's own profile for a trial, and then kept or dropped. Slot 0 on disk and the player in
 * memory are checked separately, because during a preview they hold different profiles. The
 * markers "local" and "cloud" tell which profile is loaded. Tests call Begin first to set up both
 * copies, then mostly StartPreview, and then advance frames, since loads and dialogs need them to
 * progress.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "player/ProfileLoader.h"

using testsupport::LoopbackServer;

namespace {

class CloudPreviewTest : public PlayerFixture {
protected:
    LoopbackServer* server = nullptr;
    ProfileLoader* loader = nullptr;
    Player* own = nullptr;

    // The own profile "local" at level 5 in "data_0"; the server's copy "cloud" for the social id.
    void Begin(const SaveMap& copy) {
        // Server, social id and both profiles are in place before the player loads. Closing the
        // dialog last lets a test take any dialog it finds later as the result of its own steps.
        server = &StartGameServer();
        SocialManager::SetId("fb-1");
        StoreProfile(0, Profile("5", "local"));
        PutOnServer("fb-1", copy);
        loader = engine::Object::Create("ProfileLoader")->AddComponent<ProfileLoader>();
        // The keys the main scene authors.
        loader->DialogTitle = "cloud_title";
        loader->LoadMessage = "cloud_load_message";
        loader->LoadFailedMessage = "cloud_load_failed";
        loader->PreviewModeMessage = "cloud_preview_message";
        own = MakeLoadedPlayer();
        testsupport::CloseDialog();
    }
    static SaveMap Copy() {
        SaveMap copy = Profile("8", "cloud");
        // This key exists in the server's copy alone, so finding it in the save map or in a slot
        // shows that the copy's data is there.
        copy.Set("xtra", "only on the server");
        return copy;
    }
    // Starts the preview of the copy offered at the level and runs it until the load ended; `saved` gets
    // "data_0" as the preview's own first save left it.
    void StartPreview(int32_t offeredLevel, std::string* saved = nullptr) {
        // Setting the level directly stands in for the offer dialog, which would otherwise supply
        // it.
        loader->levelOnServer = offeredLevel;
        loader->DoLoad();
        // Slot 0 is read before any frame runs, so it holds what DoLoad itself saved.
        if (saved) *saved = Slot(0);
        // Loaded() alone could still describe the local profile, so the marker has to match too. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(FramesUntil([&] { return own->Loaded() && MarkerOf(own) == Marker("cloud"); }));
        ASSERT_TRUE(ProfileLoader::PreviewActive());
    }
    // Comparing the text keeps other dialogs, such as the one for a failed load, from counting.
    bool ReplaceDialogOpen() const {
        const testsupport::ShownDialog* open = testsupport::OpenDialog();
        return open && open->text == loader->PreviewModeMessage.Text().value_or("");
    }
    // Frames of frame time, half a second each.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 2.0f + 0.5f), 0.5f); }
};

TEST_F(CloudPreviewTest, TheOfferFollowsNewnessAndLevel) {
    Begin(Copy());
    const int64_t lastSave = own->LastSave;
    struct Case {
        const char* name;
        bool newProfile;
        int64_t saveTime;
        int32_t level;
        bool offered;
    };
    const int64_t second = engine::ticks::kPerSecond;
    // The local profile is at level 5. An older copy at level 4 is not offered, but at level 6 it
    // is; a copy one second newer is offered even at level 1. For a new profile neither age nor
    // level holds the offer back.
    for (const Case& c :
         {Case{"older and lower", false, lastSave - second, 4, false},
          Case{"older but higher", false, lastSave - second, 6, true}, Case{"newer", false, lastSave + second, 1, true},
          Case{"a new profile takes anything", true, lastSave - 1000 * second, 1, true}}) {
        SCOPED_TRACE(c.name);
        testsupport::CloseDialog();
        own->IsNewProfile = c.newProfile;
        loader->CheckProfileTime(Player::CloudInfo{c.level, c.saveTime});
        // The dialog is looked for after a few frames, not straight after the check.
        Frames(3);
        EXPECT_EQ(testsupport::OpenDialog() != nullptr, c.offered);
        if (c.offered) {
            EXPECT_EQ(loader->levelOnServer, c.level);
            EXPECT_NE(testsupport::OpenDialog()->text.find("Level " + std::to_string(c.level) + ", " +
                                                           ProfileLoader::ShortDateTime(c.saveTime)),
                      std::string::npos)
                << testsupport::OpenDialog()->text;
        }
    }
    EXPECT_EQ(ProfileLoader::ShortDateTime(Local(2041, 2, 3, 4, 5)), "2041-02-03 04:05");
}

TEST_F(CloudPreviewTest, ALoginAsksTheServerAndOffersANewerCopy) {
    Begin(Copy());
    // The copy's save time lies 60 seconds ahead of the clock, which makes it newer than the local
    // save and therefore worth offering.
    server->SetCloud("fb-1", {engine::ticks::ToUnixSeconds(engine::CalendarClock::Current().LocalTicks()),
                              engine::ticks::ToUnixSeconds(engine::CalendarClock::Current().LocalTicks()) + 60, 8});
    Extensions::Execute(SocialManager::OnLogin, false);
    Frames(3);
    EXPECT_EQ(server->RequestCount(), 0u) << "a failed login asks nothing";
    Extensions::Execute(SocialManager::OnLogin, true);
    ASSERT_TRUE(FramesUntil([&] { return testsupport::OpenDialog() != nullptr; }));
    EXPECT_EQ(loader->levelOnServer, 8);
    testsupport::PressDialogButton(0);  // Preview
    ASSERT_TRUE(FramesUntil([&] { return own->Loaded() && MarkerOf(own) == Marker("cloud"); }));
    EXPECT_TRUE(ProfileLoader::PreviewActive());
}

TEST_F(CloudPreviewTest, AnotherPlayersLoadLeavesThePreviewOn) {
    Begin(Copy());
    StartPreview(8);
    // The friend's load succeeds while the own preview is on. The refused save at the end shows
    // that the block on the own profile also outlasts it.
    PutOnServer("friend-3", Profile("3", "friend"));
    Player* other = Player::Create();
    engine::RoutineHandle load = other->Load(std::string("friend-3"), false);
    ASSERT_TRUE(FramesUntil([&] { return !load.IsRunning(); }));
    EXPECT_EQ(other->LoadingPhase, Player::LoadPhase::Success);
    EXPECT_TRUE(ProfileLoader::PreviewActive());
    EXPECT_FALSE(own->Save(true));
}

TEST_F(CloudPreviewTest, TheMainSceneAuthorsShortKeysWithThePartsTexts) {
    // A default loader's tags hold the texts themselves, while the scene stores short keys.
    // Looking up each key must give the same text.
    ProfileLoader defaults;
    EXPECT_EQ(Language::Get("cloud_title"), defaults.DialogTitle.tag.value());
    EXPECT_EQ(Language::Get("cloud_load_message"), defaults.LoadMessage.tag.value());
    EXPECT_EQ(Language::Get("cloud_preview_message"), defaults.PreviewModeMessage.tag.value());
    EXPECT_EQ(Language::Get("cloud_preview_later"), "Wait");
}

TEST_F(CloudPreviewTest, APreviewRefusesEverySaveAndRevertRestoresTheLocalProfile) {
    Begin(Copy());
    std::string before;
    StartPreview(8, &before);
    EXPECT_EQ(own->level(), 8);
    EXPECT_EQ(Player::param.Get("xtra"), "only on the server");

    engine::LogCapture log;
    // Neither a forced save nor the runtime's pause, resume and quit may change slot 0, which must
    // still equal the text captured right after DoLoad.
    EXPECT_FALSE(own->Save(true)) << "a forced save";
    runtime->Pause();
    runtime->Resume();
    runtime->Quit();
    EXPECT_EQ(Slot(0), before);
    EXPECT_TRUE(log.Contains("Not saved: a cloud profile is being previewed."));

    // A new cloud check offers nothing while the preview lasts.
    testsupport::CloseDialog();
    // Level 20 and a later save time would both earn an offer outside a preview, so the missing
    // dialog is due to the preview.
    loader->CheckProfileTime(Player::CloudInfo{20, own->LastSave + engine::ticks::kPerSecond});
    Frames(2);
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);

    // Five seconds after the load the replace dialog; closing it without a choice waits, and it comes back.
    Seconds(5.5f);
    ASSERT_TRUE(ReplaceDialogOpen());
    testsupport::CloseDialog();
    // Nothing shows for 14 seconds after the close, and 1.5 seconds later the dialog is back, so
    // the repeat falls between 14 and 15.5 seconds.
    Seconds(14.0f);
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    Seconds(1.5f);
    ASSERT_TRUE(ReplaceDialogOpen());

    testsupport::PressDialogButton(2);  // Cancel: back to the local save
    EXPECT_FALSE(ProfileLoader::PreviewActive());
    ASSERT_TRUE(FramesUntil([&] { return own->Loaded() && MarkerOf(own) == Marker("local"); }));
    EXPECT_EQ(own->level(), 5);
    EXPECT_EQ(Player::param.Get("xtra"), "") << "the copy's keys left the save map";
    EXPECT_EQ(Slot(0), before);
    // Saving works again once the preview has ended, and the slot written now must be free of the
    // copy's extra key.
    ASSERT_TRUE(own->Save(true));
    EXPECT_EQ(ReadSlot(0).Get("xtra"), "");
}

TEST_F(CloudPreviewTest, ReplaceWritesTheCopy) {
    Begin(Copy());
    StartPreview(8);
    Seconds(5.5f);
    ASSERT_TRUE(ReplaceDialogOpen());
    // No frame runs between the press and the read of slot 0, so the button's handler must end the
    // preview and write the copy at once.
    testsupport::PressDialogButton(0);
    EXPECT_FALSE(ProfileLoader::PreviewActive());
    const SaveMap saved = ReadSlot(0);
    EXPECT_EQ(saved.Get("tut"), Marker("cloud"));
    EXPECT_EQ(saved.Get("lvl"), "8");
}

TEST_F(CloudPreviewTest, ACopyWithoutALevelIsRaisedToTheOfferedOne) {
    SaveMap copy = Copy();
    SaveMap withoutLevel;
    for (const auto& [key, text] : copy)
        if (key != "lvl") withoutLevel.Set(key, text);
    Begin(withoutLevel);
    // Level 9 differs from both the local 5 and the 8 that Copy() starts with, so it can only come
    // from the offer.
    StartPreview(9);
    EXPECT_EQ(own->level(), 9);
}

TEST_F(CloudPreviewTest, AFailedPreviewReloadsTheLocalProfileAndSaysSo) {
    Begin(Copy());
    // The answer is set before DoLoad so that this load fails. StartPreview is no use here, as it
    // waits for the cloud marker.
    server->answer = LoopbackServer::Answer::Minus;
    loader->levelOnServer = 8;
    loader->DoLoad();
    const std::string before = Slot(0);
    // The preview ends first and the local profile is loaded after that, hence two waits.
    ASSERT_TRUE(FramesUntil([&] { return !ProfileLoader::PreviewActive(); }));
    ASSERT_TRUE(FramesUntil([&] { return own->Loaded(); }));
    EXPECT_EQ(MarkerOf(own), Marker("local"));
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    // The failure message comes with a delay: no dialog is open when the reload finishes, but one
    // is within the next 3.5 seconds, or 7 frames.
    Seconds(3.5f);
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(testsupport::OpenDialog()->text, loader->LoadFailedMessage.Text().value_or(""));
    EXPECT_EQ(Slot(0), before);
}

}  // namespace
