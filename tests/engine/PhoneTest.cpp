/*
 * Checks the phone layer on a development machine: pings, links, leaving, the authored settings
 * and the hosting page's messages. Loopback sockets give the pings a host that accepts or refuses,
 * and RecordingDesktop keeps what the phone hands out so that it can be compared. Scope objects
 * put a desktop, page or resource loader in force until their block ends, and LogCapture collects
 * the lines a case logs.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "engine/display/Screen.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/phone/Desktop.h"
#include "engine/phone/HostPage.h"
#include "engine/phone/LocalPhoneDevice.h"
#include "engine/phone/PhoneDeviceSettings.h"
#include "engine/phone/TcpPing.h"
#include "engine/reflect/SceneLoader.h"

namespace {

using namespace engine;

// A TCP socket on 127.0.0.1 at a port the system picks; listening or only bound (which refuses connections).
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed address leaves the port at 0, which asks the system for a free one;
        // getsockname below reads back which one it gave.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&at), size), 0);
        // Without listen the port stays taken but refuses connections, so no other program can
        // start answering there during the test.
        if (listening) {
            EXPECT_EQ(::listen(fd_, 4), 0);
        }
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size), 0);
        port_ = ntohs(at.sin_port);
    }
    ~LoopbackSocket() { ::close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Polls as a frame would, a millisecond apart, for at most two seconds of real time.
bool PollUntilDone(PhonePing& ping) {
    // The steady clock keeps the limit right even when the system's time is changed. A ping still
    // pending at the limit gives false instead of hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ping.IsDone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A refusal proves the host is there just as an acceptance does, so both must give a time of 0 or
// more. Zero is allowed because a loopback reply can be that quick.
TEST(TcpPingTest, AHostThatAcceptsAndOneThatRefusesBothAnswerWithAReplyTime) {
    for (const bool listening : {true, false}) {
        LoopbackSocket host(listening);
        TcpPing ping("127.0.0.1", host.Port());
        ASSERT_TRUE(PollUntilDone(ping)) << (listening ? "accepting" : "refusing");
        EXPECT_GE(ping.Time(), 0) << (listening ? "accepting" : "refusing");
        EXPECT_LT(ping.Time(), 2000);
    }
}

// The constructor itself must settle these cases: the ping is done without a single poll, and its
// time is -1, which Network::Ping takes as offline. The ports 0 and 70000 lie on either side of
// the valid range, 1 to 65535.
TEST(TcpPingTest, ANameOrABadPortFailsAtOnceWithAnErrorLine) {
    struct Case {
        const char* address;
        int port;
        const char* line;
    };
    for (const Case& c : {Case{"resolver.example", 53, "The ping address is not an IP address"},
                          Case{"127.0.0.1", 0, "The ping port 0 is not a port number"},
                          Case{"127.0.0.1", 70000, "The ping port 70000 is not a port number"}}) {
        LogCapture log;
        TcpPing ping(c.address, c.port);
        EXPECT_TRUE(ping.IsDone()) << c.address;
        EXPECT_EQ(ping.Time(), -1) << c.address;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
    }
}

// A desktop that records what it was handed.
class RecordingDesktop final : public DesktopShell {
public:
    bool OpenLink(const std::string& link) override {
        links.push_back(link);
        return true;
    }
    void Minimise() override { ++minimised; }
    std::vector<std::string> links;
    int minimised = 0;
};

TEST(LocalPhoneDeviceTest, OnlyWebAndMailLinksReachTheDesktopAndTheOthersAreLoggedByTheirSchemeOnly) {
    struct Case {
        const char* link;
        bool handedOn;
        const char* line;  // the info line when it is not handed on
    };
    // The rows also fix how a scheme is read: capitals are accepted, while a leading space or "-"
    // means there is no scheme, even with "https:" further on.
    const Case cases[] = {
        {"https://town.example/privacy", true, nullptr},
        {"HTTP://town.example/", true, nullptr},
        {"mailto:help@town.example?subject=Hi&body=x", true, nullptr},
        {"market://details?id=com.velmora.farmstead", false, "Links of the scheme 'market:' cannot be opened here"},
        {"javascript:alert('secret')", false, "Links of the scheme 'javascript:' cannot be opened here"},
        {"file:///home/player/.ssh/id_rsa", false, "Links of the scheme 'file:' cannot be opened here"},
        {" https://town.example/", false, "A link without a scheme cannot be opened here"},
        {"-x:https://town.example/", false, "A link without a scheme cannot be opened here"},
        {"town.example/page", false, "A link without a scheme cannot be opened here"},
        {"", false, "A link without a scheme cannot be opened here"},
    };
    RecordingDesktop desktop;
    DesktopScope useDesktop(desktop);
    LocalPhoneDevice phone;
    std::vector<std::string> handed, asked;
    for (const Case& c : cases) {
        LogCapture log;
        phone.OpenLink(c.link);
        asked.push_back(c.link);
        if (c.handedOn) {
            handed.push_back(c.link);
            EXPECT_TRUE(log.Lines().empty()) << c.link;
        } else {
            // The whole list of info lines must equal this one, so the rest of the link, such as
            // 'secret' in the javascript row, cannot show up in it.
            EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{c.line}) << c.link;
        }
        // Compared after every row, so a link wrongly let through, lost or handed on twice fails
        // at its own row.
        EXPECT_EQ(desktop.links, handed) << c.link;
    }
    EXPECT_EQ(phone.openedLinks, asked) << "every link is recorded";
}

TEST(LocalPhoneDeviceTest, WithoutADesktopLinksAndLeavingAreOnlyRecorded) {
    // A shell left in force by another test would make the rest of this test check the wrong case.
    ASSERT_EQ(Desktop::Shell(), nullptr);
    LocalPhoneDevice phone;
    phone.OpenLink("https://town.example/");
    phone.MoveToBackground();
    EXPECT_EQ(phone.openedLinks, std::vector<std::string>{"https://town.example/"});
    EXPECT_EQ(phone.backgroundMoves, 1);

    RecordingDesktop desktop;
    DesktopScope useDesktop(desktop);
    // The phone was made before the desktop was in force, so it must look the shell up at the
    // call. Its own count goes on from 1 to 2.
    phone.MoveToBackground();
    EXPECT_EQ(desktop.minimised, 1) << "in a window, leaving minimises it";
    EXPECT_EQ(phone.backgroundMoves, 2);
}

// Members are built in the order they are declared, after the base's runtime: the content must
// exist before the scope puts it in force, and it is destroyed after the scope has ended.
class LocalPhoneSettingsTest : public EngineTest {
protected:
    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    SceneLoader loader;
    LocalPhoneDevice phone;
};

// These values come from the shipped content, so a change to the authored phone settings has to be
// matched here.
TEST_F(LocalPhoneSettingsTest, TheShippedSettingsGiveTheApplicationsTheNetworkAndTheVersionCode) {
    const std::vector<std::string> installed = phone.InstalledApplications();
    EXPECT_NE(std::find(installed.begin(), installed.end(), "com.velmora.farmstead"), installed.end());
    EXPECT_EQ(phone.NetworkReachability(), Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(phone.VersionCode(), 1);
    EXPECT_EQ(PhoneDeviceSettings::Get().pingPort, 53);
    EXPECT_EQ(PhoneDeviceSettings::Get().pingAddress, "127.0.0.1");

    std::string error;
    EXPECT_TRUE(phone.Launch("com.velmora.farmstead", error));
    EXPECT_FALSE(phone.Launch("com.velmora.bakery", error)) << "authored as not launchable";
    EXPECT_EQ(error, "the application cannot be started");
    EXPECT_FALSE(phone.Launch("com.nowhere.app", error));
    EXPECT_EQ(error, "the application is not installed");
    // Of the three attempts only the one that succeeded is recorded.
    EXPECT_EQ(phone.launched, std::vector<std::string>{"com.velmora.farmstead"});
}

TEST_F(LocalPhoneSettingsTest, ThePingKnocksAtTheAuthoredPort) {
    LoopbackSocket host(true);
    PhoneDeviceSettings& settings = PhoneDeviceSettings::Get();
    const int shipped = settings.pingPort;
    settings.pingPort = host.Port();
    auto ping = phone.Ping("127.0.0.1");
    // The settings object is shared, so the port is put back before anything can end the test
    // early. The ping took its port when it was made and is not affected.
    settings.pingPort = shipped;
    ASSERT_TRUE(PollUntilDone(*ping));
    EXPECT_GE(ping->Time(), 0);
}

TEST(HostPageTest, MessagesReachTheGamesListenersAndTheLocalPageFillsTheScreenWithTheWindow) {
    FakeHostPage page;
    std::vector<std::string> heard;
    {
        // The page and the list are declared outside this block, so both outlive the scope and the
        // listener and can be checked afterwards.
        HostPageScope usePage(page);
        const int listener = Hosting::Messages().Add([&heard](const std::string& m) { heard.push_back(m); });
        Hosting::Page().Deliver("pause");
        Hosting::Page().Send("Empty AT", "SocialBridge");
        EXPECT_TRUE(Hosting::Messages().Remove(listener));
        // Delivered after the listener is removed, so "unpause" must not be heard.
        Hosting::Page().Deliver("unpause");
    }
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
    EXPECT_EQ(page.sent, (std::vector<std::pair<std::string, std::string>>{{"Empty AT", "SocialBridge"}}));

    // From here the scope has ended, so Hosting::Page() is the local page, which follows the
    // screen's state.
    ASSERT_FALSE(Screen::FullScreen());
    EXPECT_FALSE(Hosting::Page().FullScreen()) << "headless, never full screen";
    Screen::SetFullScreen(true);
    EXPECT_TRUE(Hosting::Page().FullScreen());
    // The screen's state is shared by the whole process, so it is put back for the tests that
    // follow.
    Screen::SetFullScreen(false);
}

}  // namespace
