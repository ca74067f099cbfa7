#include "services/device/Network.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/phone/FakePhoneDevice.h"
#include "tests/player/PlayerFixture.h"

namespace {

// The internet check over a scripted phone, on a clock stepped half a second a frame.
class NetworkTest : public PlayerFixture {
protected:
    NetworkTest() { Network::ResetForTests(); }
    ~NetworkTest() override { Network::ResetForTests(); }

    // A behaviour to host checks that is not the player.
    engine::Behaviour* Owner() {
        if (!owner_) owner_ = engine::Object::Create("Owner")->AddComponent<engine::Behaviour>();
        return owner_;
    }
    void Step() { Frames(1, 0.5f); }

    engine::FakePhoneDevice phone;
    engine::PhoneDeviceScope usePhone{phone};

private:
    engine::Behaviour* owner_ = nullptr;
};

TEST_F(NetworkTest, AnAnswerWithinTwoSecondsIsOnlineAndTheCallbackHearsItAFrameLater) {
    struct Case {
        std::optional<double> answersAfter;
        int replyTime;
        int resultFrame;  // the frame, half a second each, in which the flag is set; 0 is at once
        bool online;
    };
    const Case cases[] = {
        {1.5, 30, 3, true},            // answered at 1.5 s
        {2.5, 30, 4, false},           // 2 s pass first
        {std::nullopt, 30, 4, false},  // silence
        {0.0, 0, 0, true},             // a reply time of 0 counts
        {1.0, -1, 2, false},           // a failed ping
    };
    for (const Case& c : cases) {
        const std::string what = "answer after " + (c.answersAfter ? std::to_string(*c.answersAfter) : "never") +
                                 " with " + std::to_string(c.replyTime);
        // A check before sets the flag opposite to the answer, so that its setting shows.
        phone.pingAnswersAfter = c.online ? std::nullopt : std::optional<double>(0.0);
        phone.pingReplyTime = 10;
        Network::CheckConnection(Owner(), [](bool) {});
        Frames(6, 0.5f);
        ASSERT_EQ(Network::IsInternetAvailable(), !c.online) << what;

        phone.pingAnswersAfter = c.answersAfter;
        phone.pingReplyTime = c.replyTime;
        std::vector<std::pair<int, bool>> heard;
        int frame = 0;
        Network::CheckConnection(Owner(), [&heard, &frame](bool online) { heard.emplace_back(frame, online); });
        for (; frame < c.resultFrame; ++frame, Step())
            EXPECT_EQ(Network::IsInternetAvailable(), !c.online) << what << " at frame " << frame;
        EXPECT_EQ(Network::IsInternetAvailable(), c.online) << what;
        EXPECT_TRUE(heard.empty()) << what << ": the callback waits a frame";
        ++frame;
        Step();
        EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{c.resultFrame + 1, c.online}})) << what;
        Frames(6, 0.5f);
        EXPECT_EQ(heard.size(), 1u) << what;
    }
    EXPECT_EQ(phone.pinged.front(), "127.0.0.1") << "the authored address";
}

TEST_F(NetworkTest, ACheckEndsWithItsOwner) {
    phone.pingAnswersAfter = 1.0;
    bool heard = false;
    Network::CheckConnection(Owner(), [&heard](bool) { heard = true; });
    Step();
    Owner()->Owner().SetActive(false);
    Frames(8, 0.5f);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(Network::IsInternetAvailable());
}

TEST_F(NetworkTest, WithoutANetworkTheGameIsOfflineAndNoPingIsSent) {
    phone.reachability = engine::Reachability::NotReachable;
    Network::Init();
    MakeLoadedPlayer();
    Frames(8, 0.5f);
    EXPECT_FALSE(Network::IsInternetAvailable());
    EXPECT_TRUE(phone.pinged.empty());
}

TEST_F(NetworkTest, TheStartUpCheckRunsOnTheFirstLoadAndNeverAgain) {
    phone.reachability = engine::Reachability::ReachableViaCarrierDataNetwork;
    Network::Init();
    EXPECT_TRUE(phone.pinged.empty()) << "no player yet";
    Player* player = MakeLoadedPlayer();
    ASSERT_TRUE(player->Loaded());
    EXPECT_EQ(phone.pinged.size(), 1u);
    Frames(2, 0.5f);
    EXPECT_TRUE(Network::IsInternetAvailable()) << "mobile data counts";

    player->Load(std::nullopt, false);
    Frames(8);
    ASSERT_TRUE(player->Loaded());
    Network::Init();
    Frames(2);
    EXPECT_EQ(phone.pinged.size(), 1u) << "later loads and a second start-up send nothing";
}

TEST_F(NetworkTest, WithTheOwnPlayerThereTheStartUpCheckBeginsAtOnceOnIt) {
    phone.pingAnswersAfter = 0.5;
    MakeLoadedPlayer();
    Network::Init();
    EXPECT_EQ(phone.pinged.size(), 1u);
    EXPECT_FALSE(Network::IsInternetAvailable());
    Step();
    EXPECT_TRUE(Network::IsInternetAvailable());
}

}  // namespace
