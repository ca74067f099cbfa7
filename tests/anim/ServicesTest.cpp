/*
 * Checks the services around the frame loop: log listeners, the main thread test, focus messages,
 * file requests in the data folder, worker tasks and the release of cached resources. Work that
 * runs on other threads is polled through WaitDone, which steps no frames, while routines and
 * focus messages are driven through a Runtime. File tests work in a TempFolder that is removed
 * when they end. LogCapture collects the error lines, so that expected failures can be counted.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataFolder.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/routine/Wait.h"
#include "engine/util/WorkerTask.h"

using namespace engine;

namespace {

// Works for whatever type has Done(), here file requests and worker tasks. It gives up with false
// after ten seconds, so callers assert the result before they read the outcome.
template <class Request>
bool WaitDone(const Request& request) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.Done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Owns a fresh folder for one test and deletes it with its contents when it goes out of scope.
// Declare it before the scopes and loaders that use its path, so that it outlives them.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-anim-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Holds its own copy of the text, so it can be compared after the listener call has returned.
struct Heard {
    LogLevel level;
    std::string text;
};

TEST(LogListenerTest, GetsLinesFromEveryThreadWithTheirKinds) {
    LogCapture capture;  // keeps stderr quiet
    std::mutex mutex;
    std::vector<Heard> heard;
    const int handle = Log::AddListener([&](const LogLine& line, std::string_view trace) {
        EXPECT_TRUE(trace.empty());
        // The four writers may call this at the same moment, and an unguarded push_back would be a
        // data race.
        std::lock_guard lock(mutex);
        heard.push_back({line.level, line.text});
    });
    // A second listener that throws must not stop the first one from getting its lines or bring
    // down the writing thread.
    const int thrower = Log::AddListener([](const LogLine&, std::string_view) {
        Log::Error("written from a listener");  // reaches no listener, so no recursion
        throw std::runtime_error("listener failed");
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, because the loop changes it while the thread may still
        // be starting.
        threads.emplace_back([i] {
            switch (i) {
                case 0:
                    Log::Error("error line");
                    break;
                case 1:
                    Log::Warning("warning line");
                    break;
                case 2:
                    Log::Info("plain line");
                    break;
                default:
                    Log::Assert(false, "assertion line");
                    // A condition that holds writes nothing, so four threads give exactly four
                    // lines.
                    Log::Assert(true, "never written");
            }
        });
    }
    // Joining first means that the lines have been delivered before the listeners go, and that
    // heard can then be read without the lock.
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(Log::RemoveListener(thrower));
    EXPECT_TRUE(Log::RemoveListener(handle));
    // A handle works once; removing it again reports false.
    EXPECT_FALSE(Log::RemoveListener(handle));
    // Written with no listener left, so heard must stay at four.
    Log::Info("after removal");

    ASSERT_EQ(heard.size(), 4u);
    // Threads finish in no fixed order, so a line is looked up by its text. -1 stands for a text
    // that was not heard.
    auto kindOf = [&](const std::string& text) {
        for (const Heard& h : heard)
            if (h.text == text) return static_cast<int>(h.level);
        return -1;
    };
    EXPECT_EQ(kindOf("error line"), static_cast<int>(LogLevel::Error));
    EXPECT_EQ(kindOf("warning line"), static_cast<int>(LogLevel::Warning));
    EXPECT_EQ(kindOf("plain line"), static_cast<int>(LogLevel::Info));
    EXPECT_EQ(kindOf("assertion line"), static_cast<int>(LogLevel::Assertion));
    // The capture still counts the new kinds as errors.
    EXPECT_EQ(capture.Errors().size(), 6u);  // error, assertion and one line from the throwing listener for each
}

class Faulty : public Behaviour {
public:
    RoutineHandle Begin() { return StartRoutine(Body()); }

private:
    Routine Body() {
        // The wait moves the throw into a later frame, so it comes up while the runtime resumes
        // the routine and not inside Begin.
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    }
};

TEST(LogListenerTest, ACaughtRoutineExceptionArrivesAsTheExceptionKind) {
    Runtime runtime;
    LogCapture capture;
    std::vector<Heard> heard;
    const int handle = Log::AddListener([&](const LogLine& line, std::string_view) {
        heard.push_back({line.level, line.text});
    });
    Object::Create("Host")->AddComponent<Faulty>()->Begin();
    // One step is enough to resume the routine and reach the throw. The exception must end in the
    // log and not leave Step.
    runtime.Step(0.1f);
    Log::RemoveListener(handle);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].level, LogLevel::Exception);
    EXPECT_EQ(heard[0].text, "routine failed: boom");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"routine failed: boom"});
}

TEST(MainThreadTest, IsTheThreadThatRunsTheFrames) {
    Runtime runtime;
    EXPECT_TRUE(Runtime::IsMainThread());
    // Starts as true, so the check below passes only if the other thread really stored false. The
    // immediate join keeps the captured reference valid.
    bool elsewhere = true;
    std::thread([&] { elsewhere = Runtime::IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

class FocusNote : public Behaviour {
public:
    // Borrowed from the test and set right after the component is added; it has to be there before
    // the first focus message.
    std::vector<std::string>* notes = nullptr;

protected:
    void OnApplicationFocus(bool focused) override {
        notes->push_back(Owner().Name() + (focused ? " gained" : " lost"));
    }
};

TEST(FocusTest, ReachesTheBehavioursInPauseOrder) {
    Runtime runtime;
    std::vector<std::string> notes;
    Object* a = Object::Create("A");
    Object* b = Object::Create("B");
    Object* child = Object::Create("A/child", a);
    Object* hidden = Object::Create("hidden", b);
    // Added in a mixed order on purpose: the expected order then has to come from the object tree,
    // parent before child, and not from the order of adding.
    for (Object* o : {b, child, a, hidden})
        o->AddComponent<FocusNote>()->notes = &notes;
    // An inactive object gets no message, so "hidden" is absent from the expected list.
    hidden->SetActive(false);
    runtime.Focus(false);
    runtime.Focus(true);
    EXPECT_EQ(notes,
              (std::vector<std::string>{"A lost", "A/child lost", "B lost", "A gained", "A/child gained", "B gained"}));
}

TEST(DataFolderRequestTest, AnAsynchronousWriteThenReadRoundTrips) {
    TempFolder folder;
    DataFolderScope scope(folder.Path());
    // The length is given because the text holds a zero byte, where a plain literal would end: 8 +
    // 1 + 8 = 17 bytes.
    const std::string bytes("pictures\0and more", 17);
    // The test has not made the folder "cache", so the write has to create it.
    DataFolder::FileRequest write = DataFolder::WriteAsync("cache/a.bin", bytes);
    ASSERT_TRUE(WaitDone(write));
    EXPECT_TRUE(write.Succeeded()) << write.Error();
    DataFolder::FileRequest read = DataFolder::ReadAsync("cache/a.bin");
    ASSERT_TRUE(WaitDone(read));
    EXPECT_TRUE(read.Succeeded());
    EXPECT_EQ(read.Bytes(), bytes);

    EXPECT_TRUE(DataFolder::Rename("cache/a.bin", "cache/b.bin"));
    EXPECT_FALSE(DataFolder::Exists("cache/a.bin"));
    EXPECT_TRUE(DataFolder::Exists("cache/b.bin"));
    EXPECT_TRUE(DataFolder::Delete("cache/b.bin"));
    EXPECT_FALSE(DataFolder::Exists("cache/b.bin"));
    EXPECT_TRUE(DataFolder::CreateFolder("one/two"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "one/two"));

    DataFolder::FileRequest missing = DataFolder::ReadAsync("cache/none.bin");
    // A read of a missing file still completes; the failure shows in Succeeded and the error text.
    ASSERT_TRUE(WaitDone(missing));
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_EQ(missing.Error(), "missing");
}

TEST(DataFolderRequestTest, ARefusedPathFailsWithItsErrorLine) {
    TempFolder folder;
    DataFolderScope scope(folder.Path());
    LogCapture log;
    DataFolder::FileRequest write = DataFolder::WriteAsync("../outside.txt", "x");
    // A path that leads out of the folder is refused at once, so the request is done without a
    // wait.
    EXPECT_TRUE(write.Done());
    EXPECT_FALSE(write.Succeeded());
    EXPECT_FALSE(write.Error().empty());
    EXPECT_FALSE(DataFolder::Rename("a.txt", "/etc/b.txt"));
    EXPECT_FALSE(DataFolder::Exists(".."));
    // The write, the rename and the existence check were refused, which makes three lines.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "outside.txt"));
}

TEST(WorkerTaskTest, TheResultAndTheExceptionTextArePolledOnTheMainThread) {
    auto sum = WorkerTask<int>::Run([] { return 40 + 2; });
    // The exception is caught on the worker's side and comes back as text, so polling the task
    // does not throw.
    auto fail = WorkerTask<int>::Run([]() -> int { throw std::runtime_error("no answer"); });
    ASSERT_TRUE(WaitDone(sum));
    ASSERT_TRUE(WaitDone(fail));
    EXPECT_TRUE(sum.Succeeded());
    EXPECT_EQ(sum.Result(), 42);
    EXPECT_FALSE(fail.Succeeded());
    EXPECT_FALSE(fail.Result());
    EXPECT_EQ(fail.Error(), "no answer");

    // Dropping a handle does not wait for its work.
    const auto start = std::chrono::steady_clock::now();
    {
        // The handle dies at the end of this block while its work sleeps for 200 ms. Staying under
        // 150 ms shows that the destructor did not wait.
        auto slow = WorkerTask<int>::Run([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return 1;
        });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST(ResourceReleaseTest, ReleasingAListedAssetDropsItFromTheCacheButNotFromItsHolders) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Texts");
    { std::ofstream(folder.Path() / "Texts/a.txt") << "alpha"; }
    ResourceLoader loader(folder.Path());
    auto held = loader.Load("Texts/a");
    ASSERT_TRUE(held);
    EXPECT_EQ(loader.CachedCount(), 1u);
    // Loaded without the extension but released by its listed name with it; both must lead to the
    // same cache entry.
    EXPECT_TRUE(loader.Release("Texts/a.txt"));
    EXPECT_EQ(loader.CachedCount(), 0u);
    EXPECT_FALSE(loader.Release("Texts/a.txt"));
    // The holder keeps the asset alive after the cache has let go of it.
    EXPECT_EQ(held->Text(), "alpha");
    { std::ofstream(folder.Path() / "Texts/a.txt") << "beta"; }
    // A cached copy would still say "alpha", so "beta" shows that the file was read again.
    EXPECT_EQ(loader.Load("Texts/a")->Text(), "beta");
}

}  // namespace
