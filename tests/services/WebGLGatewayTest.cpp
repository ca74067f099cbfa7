/*
 * Plays a web page that sends text messages to the gateway, and checks what each message sets off
 * in the game. Tests go through Deliver, which stops time, sends one message and returns the
 * saves, window openings and time scale that followed as an Effect to compare whole. The save
 * count comes from a subscription held from SetUp to TearDown.
 */
#include "services/device/WebGLGateway.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/phone/HostPage.h"
#include "engine/time/FrameTime.h"
#include "player/ProfileLoader.h"
#include "services/social/UISuperFriendly.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/Windows.h"

namespace {

// The own player at level 1 with the social level reached, the social quest window, the gateway and a page.
class WebGLGatewayTest : public PlayerFixture {
protected:
    void SetUp() override {
        own = MakeLoadedPlayer();
        ASSERT_TRUE(own->Loaded());
        own->fbLevel = 1;
        social = testsupport::AddWindow<UISuperFriendly>("Social Quest");
        engine::Object::Create("WebGLGateway")->AddComponent<WebGLGateway>();
        saved = Player::OnSaved.Subscribe([this](Player*) { ++saves; });
        Frames(2, 0.2f);
    }
    void TearDown() override {
        // The callback holds this fixture's address, so it must be gone before the fixture is.
        Player::OnSaved.Unsubscribe(saved);
        engine::FrameTime::Current().SetTimeScale(1.0f);
    }

    // What one message from the page did: saves, openings of the social window, the time scale after it (from 0).
    struct Effect {
        int saves = 0;
        int opened = 0;
        float timeScale = 0.0f;
        bool operator==(const Effect&) const = default;
    };
    Effect Deliver(const std::string& message) {
        // Past the pause that a save keeps before the next.
        Frames(1, 0.2f);
        // Starting from 0 makes a restart visible: a result of 1 means that the message let time
        // run.
        engine::FrameTime::Current().SetTimeScale(0.0f);
        testsupport::OpenCounter<UISuperFriendly> openings;
        // The counter runs on through the whole test, so the difference gives this message's saves
        // alone.
        const int before = saves;
        engine::LogCapture log;
        page.Deliver(message);
        const std::vector<std::string> lines = log.Texts(engine::LogLevel::Info);
        // With nothing logged the comparison fails instead of reading the front of an empty list,
        // even for an empty message, since the prefix is still expected.
        EXPECT_EQ(lines.empty() ? std::string() : lines.front(), "message recieved " + message);
        return {saves - before, openings.Count(), engine::FrameTime::Current().TimeScale()};
    }

    engine::FakeHostPage page;
    // Declared after page, so it is destroyed before the page it refers to.
    engine::HostPageScope usePage{page};
    Player* own = nullptr;
    UISuperFriendly* social = nullptr;
    int saves = 0;
    Callback<void(Player*)>::Token saved;
};

TEST_F(WebGLGatewayTest, InAWindowPauseSavesAndOffersTheSocialQuestAndUnpauseLetsTimeRun) {
    EXPECT_EQ(Deliver("pause"), (Effect{1, 1, 0.0f}));
    EXPECT_TRUE(social->IsOpened());
    EXPECT_EQ(Deliver("pause"), (Effect{1, 0, 0.0f})) << "the window is open already";
    // Closed first, so that the missing opening below is due to the level and not to a window
    // still open.
    social->CloseNow();
    own->fbLevel = 2;
    EXPECT_EQ(Deliver("pause"), (Effect{1, 0, 0.0f})) << "below the social level";
    EXPECT_EQ(Deliver("unpause"), (Effect{0, 0, 1.0f}));
    // Matching is exact, case included: "Pause" neither saves nor starts time.
    for (const char* other : {"Pause", "resume", ""})
        EXPECT_EQ(Deliver(other), (Effect{0, 0, 0.0f})) << other;
}

TEST_F(WebGLGatewayTest, FullScreenEveryMessageLetsTimeRunAndNothingElse) {
    page.fullScreen = true;
    for (const char* message : {"pause", "unpause", "anything"})
        EXPECT_EQ(Deliver(message), (Effect{0, 0, 1.0f})) << message;
}

TEST_F(WebGLGatewayTest, DuringACloudPreviewPauseSavesNothing) {
    auto* loader = engine::Object::Create("ProfileLoader")->AddComponent<ProfileLoader>();
    loader->Subscribe();
    EXPECT_EQ(Deliver("pause"), (Effect{0, 1, 0.0f})) << "the save is refused, the window still offered";
    loader->Unsubscribe();
    // Without this the next pause would count 0 openings, as the window would still be open.
    social->CloseNow();
    EXPECT_EQ(Deliver("pause"), (Effect{1, 1, 0.0f}));
}

TEST_F(WebGLGatewayTest, TheGameSendsThePageNothingButTheStandInRecordsItAndTheGatewayOutlivesScenes) {
    WebGLGateway::SendMsg("Empty AT", "SocialBridge");
    EXPECT_EQ(page.sent, (std::vector<std::pair<std::string, std::string>>{{"Empty AT", "SocialBridge"}}));
    engine::Object* gateway = runtime->Find("WebGLGateway");
    ASSERT_NE(gateway, nullptr);
    EXPECT_TRUE(gateway->KeepAcrossScenes());
    engine::Destroy(gateway);
    Frames(1);
    engine::FrameTime::Current().SetTimeScale(0.0f);
    engine::LogCapture log;
    // Sent directly, because the Deliver helper expects a log line and here there must be none.
    page.Deliver("unpause");
    EXPECT_EQ(engine::FrameTime::Current().TimeScale(), 0.0f) << "a destroyed gateway hears nothing";
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
