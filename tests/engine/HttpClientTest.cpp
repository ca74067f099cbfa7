/*
 * Sends real requests to a server on the loopback address and checks what comes back: the fields
 * and files that arrived, the decoded replies, the error texts, cancelling, time and size limits,
 * certificates and redirects. A request returns at once and is finished later, so a test starts
 * the server, sends the request and then steps frames until it is done. The server's answer can be
 * switched to a failure or to silence, and that applies to whatever it is asked from then on.
 * Frame time here is made up, while time limits are measured in real time, so the two must not be
 * mixed up.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "EngineTest.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Wait.h"
#include "tests/support/LoopbackServer.h"

using namespace engine;
using testsupport::LoopbackServer;

namespace {

// An empty behaviour, needed only as an owner for routines.
struct Host : Behaviour {};

class HttpClientTest : public EngineTest {
protected:
    LoopbackServer server;

    // Steps frames until the request is done or the real-time budget runs out.
    void StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
        // The budget uses the steady clock and not the runtime's, since a loop of steps can run
        // through many simulated seconds in a moment.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            runtime.Step(0.016f);
            // Gives the server and the network time to work instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Finish(HttpRequest& request, double seconds = 5.0) {
        StepUntil([&] { return request.Done(); }, seconds);
        ASSERT_TRUE(request.Done());
    }
};

TEST_F(HttpClientTest, UrlEncodedPostSendsItsFieldsInOrder) {
    server.Accept("/form", "thanks");
    server.Start();
    // The names are not in alphabetical order, so sorting would show. The values hold characters
    // that have a meaning in a form body, a non-ASCII letter and an empty text, which must all
    // arrive unchanged.
    HttpRequest request = HttpClient::Post(server.Base() + "/form", {{"zeta", "1 & 2"}, {"alpha", ""}, {"mid", "ü=?"}});
    Finish(request);
    EXPECT_TRUE(request.Reply().Ok()) << request.Reply().error;
    EXPECT_EQ(request.Reply().status, 200);
    EXPECT_EQ(request.Reply().text, "thanks");
    auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].fields,
              (std::vector<std::pair<std::string, std::string>>{{"zeta", "1 & 2"}, {"alpha", ""}, {"mid", "ü=?"}}));
}

TEST_F(HttpClientTest, MultipartPostSendsFieldsAndTheFilePart) {
    server.Accept("/upload", "ok");
    server.Start();
    // Zero bytes at the start and the end, and one byte that is not valid text: the content would
    // arrive cut or changed if it were handled as a C string.
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xff, 'P', 'K', 0};
    HttpRequest request = HttpClient::PostMultipart(server.Base() + "/upload", {{"b", "2"}, {"a", "1"}},
                                                    {"file", "file.dat", "application/octet-stream", bytes}, {});
    Finish(request);
    EXPECT_TRUE(request.Reply().Ok()) << request.Reply().error;
    auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].FieldNames(), (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(got[0].files.size(), 1u);
    const auto& part = got[0].files[0];
    EXPECT_EQ(part.name, "file");
    EXPECT_EQ(part.fileName, "file.dat");
    EXPECT_EQ(part.contentType, "application/octet-stream");
    // Built from a range, so the zero bytes count in the comparison as well.
    EXPECT_EQ(part.content, std::string(bytes.begin(), bytes.end()));
}

TEST_F(HttpClientTest, GetAnswersTextAndBytes) {
    server.Serve("/config.json", "{\"a\":1}", "application/json");
    server.Start();
    HttpRequest request = HttpClient::Get(server.Base() + "/config.json");
    Finish(request);
    EXPECT_TRUE(request.Reply().Ok());
    EXPECT_EQ(request.Reply().text, "{\"a\":1}");
    EXPECT_EQ(request.Reply().bytes, (std::vector<uint8_t>{'{', '"', 'a', '"', ':', '1', '}'}));
}

TEST_F(HttpClientTest, PictureGetDecodesPngAndRefusesOtherBytes) {
    Image picture(2, 3);
    // A single marked pixel in the last corner of a picture that is not square, so swapped sides
    // or turned rows would make the comparison fail.
    picture.At(1, 2)[0] = 200;
    picture.At(1, 2)[3] = 255;
    const std::vector<uint8_t> png = picture.EncodePng();
    server.Serve("/pic.png", std::string(png.begin(), png.end()), "image/png");
    // Served with the content type of a picture, so the refusal must come from looking at the
    // bytes and not at the header.
    server.Serve("/not.png", "<html>moved</html>", "image/png");
    server.Start();
    HttpRequest good = HttpClient::GetPicture(server.Base() + "/pic.png", {});
    HttpRequest bad = HttpClient::GetPicture(server.Base() + "/not.png", {});
    Finish(good);
    Finish(bad);
    ASSERT_TRUE(good.Reply().picture);
    EXPECT_EQ(*good.Reply().picture, picture);
    EXPECT_EQ(bad.Reply().error, "not a picture");
    EXPECT_FALSE(bad.Reply().picture);
}

TEST_F(HttpClientTest, FailuresGiveErrorTexts) {
    server.Accept("/form", "ok");
    server.Start();
    // The address is known to the server, so the failure comes from this setting and not from a
    // missing route.
    server.answer = LoopbackServer::Answer::Status500;
    HttpRequest failing = HttpClient::Post(server.Base() + "/form", {{"a", "b"}});
    Finish(failing);
    EXPECT_EQ(failing.Reply().status, 500);
    EXPECT_NE(failing.Reply().error.find("500"), std::string::npos) << failing.Reply().error;

    // A port that was just free: nothing listens on it.
    LoopbackServer closed;
    closed.Start();
    // The address is taken while the server is running, since its port is known only then;
    // stopping it afterwards frees the port.
    const std::string refusedAddress = closed.Base() + "/form";
    closed.Stop();
    HttpRequest refused = HttpClient::Post(refusedAddress, {{"a", "b"}});
    Finish(refused);
    EXPECT_FALSE(refused.Reply().Ok());

    HttpRequest scheme = HttpClient::Get("ftp://127.0.0.1/file");
    // Done without a single frame: an address with an unsupported scheme is turned down before
    // anything is sent.
    EXPECT_TRUE(scheme.Done());
    EXPECT_NE(scheme.Reply().error.find("ftp"), std::string::npos);
}

TEST_F(HttpClientTest, SilentServerTimesOutInRealTime) {
    EXPECT_EQ(HttpClient::Options{}.timeLimit, 10.0f);
    server.Accept("/form", "ok");
    server.Start();
    server.answer = LoopbackServer::Answer::Never;
    const auto begin = std::chrono::steady_clock::now();
    // The limit is set far below the default of 10 s to keep the test short, and below the 5 s
    // that Finish waits.
    HttpRequest request = HttpClient::Post(server.Base() + "/form", {{"a", "b"}}, {.timeLimit = 0.3f});
    Finish(request);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // rfind with position 0 asks whether the text begins with these words; what follows them is
    // left open.
    EXPECT_EQ(request.Reply().error.rfind("timed out after 0.3 s", 0), 0u) << request.Reply().error;
    // Shows that the limit runs in real time. In steps of 0.016 s, 0.3 s of frame time is over
    // after 19 frames, which with 2 ms of sleep each could take only about 40 ms. The bound lies a
    // little under 0.3 s to leave some slack.
    EXPECT_GE(took, 0.25);
}

TEST_F(HttpClientTest, ErrorTextsLeaveOutTheQueryAndFormValues) {
    server.Accept("/me", "ok");
    server.Start();
    server.answer = LoopbackServer::Answer::Status500;
    HttpRequest status = HttpClient::Post(server.Base() + "/me?access_token=secret", {{"pw", "hidden"}});
    HttpRequest picture = HttpClient::GetPicture(server.Base() + "/me?access_token=secret", {});
    // Both must be finished before the answer is switched, or they could meet the silent server
    // and end with a different error.
    Finish(status);
    Finish(picture);
    server.answer = LoopbackServer::Answer::Never;
    HttpRequest slow =
        HttpClient::Post(server.Base() + "/me?access_token=secret#x", {{"pw", "hidden"}}, {.timeLimit = 0.2f});
    Finish(slow);
    // Three ways to fail, each with its own text: a bad status, a picture that did not come, and a
    // timeout. None may repeat the query or the form values, as such texts end up where others can
    // read them.
    for (const HttpRequest* r : {&status, &picture, &slow}) {
        const std::string& error = r->Reply().error;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
        EXPECT_EQ(error.find("access_token"), std::string::npos) << error;
        EXPECT_EQ(error.find("hidden"), std::string::npos) << error;
    }
    // The user part, the query and the fragment go; the scheme, host, port and path stay, so the
    // text still tells which address failed.
    EXPECT_EQ(HttpClient::SafeAddress("https://user:pw@host.test:8/a/b?t=1#f"), "https://host.test:8/a/b");
}

TEST_F(HttpClientTest, RequestsRunSideBySideAndFramesNeverWait) {
    server.Accept("/slow", "slow");
    server.Accept("/fast", "fast");
    server.Start();
    server.answer = LoopbackServer::Answer::Never;
    // The limit is well above the half second allowed below, so the request cannot be done just
    // because it timed out.
    HttpRequest stuck = HttpClient::Post(server.Base() + "/slow", {}, {.timeLimit = 2.0f});
    // Frames go on at full speed while the stuck request waits.
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        runtime.Step(0.016f);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 0.5);
    EXPECT_FALSE(stuck.Done());
    stuck.Cancel();
    // Cancel takes effect right away, with no frame in between.
    EXPECT_EQ(HttpClient::Running(), 0u);

    server.answer = LoopbackServer::Answer::AsUsual;
    Object* object = Object::Create("host");
    Host* host = object->AddComponent<Host>();
    std::vector<std::string> texts;
    for (const char* path : {"/slow", "/fast"}) {
        // The path is captured by value, because the loop variable has changed by the time the
        // routine goes on after its wait. Keep holds on to the lambda itself for the same reason.
        host->StartRoutine(Keep([&, path]() -> Routine {
            HttpRequest request = HttpClient::Post(server.Base() + path, {});
            co_await Wait::Until([&] { return request.Done(); });
            texts.push_back(request.Reply().text);
        }));
    }
    // Each routine runs to its first wait inside StartRoutine, so both requests are under way
    // before any frame is stepped.
    EXPECT_EQ(HttpClient::Running(), 2u);
    StepUntil([&] { return texts.size() == 2; });
    // Either request may finish first, so the texts are sorted before they are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(HttpClientTest, AnOwnerLettingGoCancels) {
    server.Accept("/slow", "slow");
    server.Start();
    server.answer = LoopbackServer::Answer::Never;
    Object* object = Object::Create("host");
    Host* host = object->AddComponent<Host>();
    host->StartRoutine(Keep([&]() -> Routine {
        // The request is a local of the routine, so it lives exactly as long as the routine's
        // frame does.
        HttpRequest request = HttpClient::Post(server.Base() + "/slow", {});
        co_await Wait::Until([&] { return request.Done(); });
    }));
    runtime.Step(0.016f);
    EXPECT_EQ(HttpClient::Running(), 1u);
    // Destroying the object ends its routines. That destroys the request held in the routine's
    // frame, and a request that is let go while it runs is cancelled.
    DestroyNow(object);
    EXPECT_EQ(HttpClient::Running(), 0u);
}

TEST_F(HttpClientTest, HttpsIsVerifiedAgainstTheCaSetting) {
    LoopbackServer secure(true);
    secure.Serve("/hello", "hi", "text/plain");
    secure.Start();
    // The server's certificate is accepted only because its own CA file is named here; the second
    // request goes to the same address without it.
    HttpRequest trusted = HttpClient::Get(secure.Base() + "/hello", {.caFile = secure.CaFile()});
    Finish(trusted);
    EXPECT_TRUE(trusted.Reply().Ok()) << trusted.Reply().error;
    EXPECT_EQ(trusted.Reply().text, "hi");
    HttpRequest untrusted = HttpClient::Get(secure.Base() + "/hello");
    Finish(untrusted);
    EXPECT_FALSE(untrusted.Reply().Ok());
    // Status 0 means that no reply was read at all: the connection failed before the server could
    // answer.
    EXPECT_EQ(untrusted.Reply().status, 0);
}

}  // namespace

namespace {

TEST_F(HttpClientTest, RedirectsAreFollowedButNeverDownFromHttps) {
    server.Serve("/target", "arrived", "text/plain");
    server.Routes().Get("/hop", [&](const httplib::Request&, httplib::Response& response) {
        // A full address, so the client is led to a new request on the same server.
        response.set_redirect(server.Base() + "/target");
    });
    server.Start();
    HttpRequest followed = HttpClient::Get(server.Base() + "/hop");
    Finish(followed);
    EXPECT_TRUE(followed.Reply().Ok()) << followed.Reply().error;
    EXPECT_EQ(followed.Reply().text, "arrived");

    LoopbackServer secure(true);
    secure.Routes().Get("/down", [&](const httplib::Request&, httplib::Response& response) {
        // Leads from the https server to the plain one. That server is still running and would
        // answer "arrived", so the failure below comes from the refused step down and not from a
        // missing target.
        response.set_redirect(server.Base() + "/target");
    });
    secure.Start();
    HttpRequest downgraded = HttpClient::Get(secure.Base() + "/down", {.caFile = secure.CaFile()});
    Finish(downgraded);
    EXPECT_FALSE(downgraded.Reply().Ok());
    EXPECT_NE(downgraded.Reply().text, "arrived");
}

}  // namespace

namespace {

// A reply of `size` bytes that does not say its length up front, sent in pieces.
void ServeStream(LoopbackServer& server, const std::string& path, size_t size) {
    // The size is captured by value in both lambdas, because they run when a request comes in,
    // long after this function has returned.
    server.Routes().Get(path, [size](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [size](size_t offset, httplib::DataSink& sink) {
                // Once everything is sent, done() marks the end of the stream. It has to be said,
                // as no length was given beforehand.
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                // Pieces of at most 64 KiB, the last one cut to what is left: a reply of 3 MiB
                // goes out in 48 pieces.
                const std::string piece(std::min<size_t>(64 * 1024, size - offset), 'x');
                // A write that fails because the client has gone returns false, which ends the
                // stream early.
                return sink.write(piece.data(), piece.size());
            });
    });
}

}  // namespace

// A reply past the size limit fails, whether it says its length up front or not, and none of it is kept.
TEST_F(HttpClientTest, AReplyLargerThanItsLimitFailsWithAnErrorThatNamesTheLimit) {
    EXPECT_EQ(HttpClient::Options{}.maxReplyBytes, size_t{16} << 20);
    server.Serve("/whole", std::string(3 << 20, 'x'));
    ServeStream(server, "/stream", 3 << 20);
    server.Serve("/small", std::string(1000, 'y'));
    server.Start();
    HttpClient::Options options;
    // 2 MiB against replies of 3 MiB. The first can be refused by its stated length, while the
    // second shows its size only as the pieces come in.
    options.maxReplyBytes = size_t{2} << 20;
    for (const std::string path : {"/whole", "/stream"}) {
        HttpRequest request = HttpClient::Get(server.Base() + path, options);
        Finish(request);
        EXPECT_EQ(request.Reply().error, "reply larger than the limit of 2 MiB (" + server.Base() + path + ")") << path;
        EXPECT_TRUE(request.Reply().bytes.empty()) << path;
        EXPECT_TRUE(request.Reply().text.empty()) << path;
    }
    // The limit itself is still allowed: a reply of exactly 1000 bytes passes a limit of 1000.
    options.maxReplyBytes = 1000;
    HttpRequest exact = HttpClient::Get(server.Base() + "/small", options);
    Finish(exact);
    EXPECT_TRUE(exact.Reply().Ok()) << exact.Reply().error;
    EXPECT_EQ(exact.Reply().text.size(), 1000u);
}
