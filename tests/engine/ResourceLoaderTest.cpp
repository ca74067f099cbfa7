/*
 * Loads small files from a temporary folder through ResourceLoader and checks lookup, refused
 * paths, background loading, listing, release and a change of root. Each test gets a new folder,
 * log capture and loader. Assets are often compared as handles: equal handles mean that the cache
 * gave out one shared asset, and CachedCount() tells how many it holds. The log matters too, since
 * a missing asset must leave it empty while a refused path writes an error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "IoTempFolder.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// The length is spelled out because the data holds NUL bytes, and a string built from the bare
// literal would stop at the first one, after 8 bytes instead of 16.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

class ResourceLoaderTest : public ::testing::Test {
protected:
    // The secret lies beside the content folder, so reaching it takes a step upwards or an
    // absolute path. The names that begin with a dot must not turn up in listings, and the two
    // settings files differ only in extension, which makes a lookup without one ambiguous.
    ResourceLoaderTest() {
        folder_.Write("secret.txt", "outside the content");
        folder_.Write("content/Texts/a.txt", "alpha");
        folder_.Write("content/Texts/b.json", "{\"b\": 1}");
        folder_.Write("content/Texts/sub/c.txt", "gamma");
        folder_.Write("content/Texts/.gitkeep", "");
        folder_.Write("content/.cache/x.txt", "not an asset");
        folder_.Write("content/Languages/_LocalizationSettings.json", "{}");
        folder_.Write("content/Languages/_LocalizationSettings.png", "also there");
        folder_.Write("content/Art/pic.png", kPicture);
    }

    // Polls every millisecond and gives up after ten seconds, so a request that never finishes
    // fails the test instead of hanging it. The steady clock is not moved by changes to the system
    // time.
    static bool WaitDone(const ResourceLoader::Request& request) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.Done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Declaration order matters: loader_ is built from folder_, and members are destroyed in
    // reverse, so the loader is gone before the log capture and the folder.
    IoTempFolder folder_;
    LogCapture log_;
    ResourceLoader loader_{folder_ / "content"};
};

}  // namespace

TEST_F(ResourceLoaderTest, LoadsTextAndBytesByPathWithOrWithoutExtension) {
    auto text = loader_.Load("Texts/a.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "alpha");
    EXPECT_EQ(text->Path(), "Texts/a.txt");

    auto picture = loader_.Load("Art/pic.png");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Size(), kPicture.size());
    // Holds only if the bytes are unsigned; as a signed char this one would compare as -119.
    EXPECT_EQ(picture->Bytes()[0], 0x89);
    EXPECT_EQ(picture->Bytes()[8], 0);
    EXPECT_EQ(picture->Text(), kPicture);

    // The game names its assets without extension; every spelling of one file shares one loaded asset.
    EXPECT_EQ(loader_.Load("Texts/a"), text);
    EXPECT_EQ(loader_.Load("./Texts//a.txt"), text);
    EXPECT_EQ(loader_.Load("Texts/sub/c")->Text(), "gamma");
    EXPECT_EQ(loader_.Load("Languages/_LocalizationSettings")->Path(), "Languages/_LocalizationSettings.json");
    EXPECT_EQ(loader_.CachedCount(), 4u);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ResourceLoaderTest, MissingAssetIsNothingWithoutALogLine) {
    // Besides plain misses, these are a cut-off extension, two folders, the empty path and a name
    // that ends in a bare dot.
    for (const char* path : {"Texts/missing", "Texts/a.tx", "Texts/sub", "Texts", "", "Nope/a.txt", "Texts/a."}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(loader_.Load(path), nullptr);
        EXPECT_FALSE(loader_.Exists(path));
    }
    // Asking whether an asset exists does not load it: the cache count below is still 0.
    EXPECT_TRUE(loader_.Exists("Texts/b"));
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_EQ(loader_.CachedCount(), 0u);
}

TEST_F(ResourceLoaderTest, RefusesPathsThatLeaveTheContentFolder) {
    const std::string secret = (folder_ / "secret.txt").string();
    // `shown` is the path as the log prints it. It differs from `path` only in the last case,
    // where the NUL appears as a question mark.
    struct Case {
        std::string path;
        std::string shown;
    } cases[] = {
        {"../secret.txt", "../secret.txt"},
        {"../secret", "../secret"},
        {"Texts/../../secret.txt", "Texts/../../secret.txt"},
        {"..", ".."},
        {secret, secret},
        {"Texts\\a.txt", "Texts\\a.txt"},
        {std::string("Texts/a.txt\0.png", 16), "Texts/a.txt?.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string line = "Refused asset path \"" + c.shown +
                                 "\": only relative paths without \"..\", backslashes or NUL are allowed";
        log_.Clear();
        EXPECT_EQ(loader_.Load(c.path), nullptr);
        auto request = loader_.LoadAsync(c.path);
        EXPECT_TRUE(request.Done());
        EXPECT_EQ(request.Result(), nullptr);
        EXPECT_FALSE(loader_.Exists(c.path));
        // One line each from Load, LoadAsync and Exists. The log is cleared at the top of the
        // loop, or the lines of earlier cases would be counted too.
        EXPECT_EQ(log_.Errors(), (std::vector<std::string>{line, line, line}));
    }
    log_.Clear();
    EXPECT_TRUE(loader_.List("../").empty());
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{"Refused asset folder path \"../\": only relative paths "
                                                      "without \"..\", backslashes or NUL are allowed"});
    // ".." inside a name is no step upwards.
    folder_.Write("content/Texts/a..b.txt", "dots");
    EXPECT_EQ(loader_.Load("Texts/a..b.txt")->Text(), "dots");
}

TEST_F(ResourceLoaderTest, AsyncRequestsFinishOnTheWorkerAndArePolled) {
    std::vector<ResourceLoader::Request> requests;
    const std::vector<std::string> paths = {"Texts/a", "Texts/b.json", "Art/pic", "Texts/missing", "Texts/sub/c.txt"};
    for (int round = 0; round < 4; ++round) {
        for (const auto& path : paths)
            requests.push_back(loader_.LoadAsync(path));
    }
    for (const auto& request : requests) {
        SCOPED_TRACE(request.Path());
        ASSERT_TRUE(WaitDone(request));
    }
    EXPECT_EQ(requests[0].Result()->Text(), "alpha");
    EXPECT_EQ(requests[1].Result()->Text(), "{\"b\": 1}");
    EXPECT_EQ(requests[2].Result()->Text(), kPicture);
    EXPECT_EQ(requests[3].Result(), nullptr);
    EXPECT_EQ(requests[4].Path(), "Texts/sub/c.txt");
    // Every request of one asset got the one cached copy, and a direct load finds it too.
    for (size_t i = 0; i < requests.size(); ++i) {
        // The paths repeat every five requests, so the remainder finds the same path in the first
        // round: request 7 is compared with request 2, both for Art/pic.
        EXPECT_EQ(requests[i].Result(), requests[i % paths.size()].Result());
    }
    EXPECT_EQ(loader_.Load("Texts/a.txt"), requests[0].Result());
    EXPECT_EQ(loader_.CachedCount(), 4u);

    auto cached = loader_.LoadAsync("Art/pic.png");
    EXPECT_TRUE(cached.Done());
    EXPECT_EQ(cached.Result(), requests[2].Result());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ResourceLoaderTest, PendingRequestsEndWithNothingWhenTheLoaderGoes) {
    std::vector<ResourceLoader::Request> requests;
    {
        ResourceLoader loader(folder_ / "content");
        for (int i = 0; i < 200; ++i)
            requests.push_back(loader.LoadAsync("Texts/sub/c"));
    }
    for (const auto& request : requests) {
        EXPECT_TRUE(request.Done());
        // How many of the 200 requests the worker finished before the loader went depends on
        // timing, so both a loaded asset and nothing are accepted; being done is required of all.
        if (request.Result()) {
            EXPECT_EQ(request.Result()->Text(), "gamma");
        }
    }
    ResourceLoader::Request empty;
    EXPECT_TRUE(empty.Done());
    EXPECT_EQ(empty.Result(), nullptr);
}

TEST_F(ResourceLoaderTest, ListsEveryAssetUnderAFolderInNameOrder) {
    EXPECT_EQ(loader_.List("Texts"), (std::vector<std::string>{"Texts/a.txt", "Texts/b.json", "Texts/sub/c.txt"}));
    EXPECT_EQ(loader_.List("./Texts/"), loader_.List("Texts"));
    EXPECT_EQ(loader_.List(""), (std::vector<std::string>{"Art/pic.png", "Languages/_LocalizationSettings.json",
                                                          "Languages/_LocalizationSettings.png", "Texts/a.txt",
                                                          "Texts/b.json", "Texts/sub/c.txt"}));
    // The slash at the end of the root must not show up in the listed paths.
    ResourceLoader slashed(folder_.Path().string() + "/content/");
    EXPECT_EQ(slashed.List("Art"), std::vector<std::string>{"Art/pic.png"});
    EXPECT_TRUE(loader_.List("Nope").empty());
    EXPECT_TRUE(loader_.List("Texts/a.txt").empty());
    for (const auto& path : loader_.List(""))
        EXPECT_NE(loader_.Load(path), nullptr) << path;
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ResourceLoaderTest, ReleasesOnlyAssetsNothingHolds) {
    auto held = loader_.Load("Texts/a");
    loader_.Load("Texts/b");
    auto request = loader_.LoadAsync("Texts/sub/c");
    ASSERT_TRUE(WaitDone(request));
    ASSERT_EQ(loader_.CachedCount(), 3u);

    // Until released, the cache answers even when the file has changed.
    folder_.Write("content/Texts/b.json", "changed");
    folder_.Write("content/Texts/a.txt", "changed too");
    EXPECT_EQ(loader_.Load("Texts/b")->Text(), "{\"b\": 1}");

    // Only b goes: `held` keeps a, and the finished request keeps its result c.
    EXPECT_EQ(loader_.ReleaseUnused(), 1u);
    EXPECT_EQ(loader_.CachedCount(), 2u);
    EXPECT_EQ(loader_.Load("Texts/b")->Text(), "changed");
    EXPECT_EQ(loader_.Load("Texts/a"), held);
    EXPECT_EQ(held->Text(), "alpha");

    request = {};
    held.reset();
    // With the request emptied and `held` reset, a and c are free, and so is b, which was loaded
    // again above without being kept.
    EXPECT_EQ(loader_.ReleaseUnused(), 3u);
    EXPECT_EQ(loader_.CachedCount(), 0u);
    EXPECT_EQ(loader_.Load("Texts/a")->Text(), "changed too");
}

TEST_F(ResourceLoaderTest, NewRootForgetsTheCache) {
    folder_.Write("other/Texts/a.txt", "other alpha");
    auto before = loader_.Load("Texts/a");
    loader_.SetRoot(folder_ / "other");
    EXPECT_EQ(loader_.Root(), folder_ / "other");
    EXPECT_EQ(loader_.CachedCount(), 0u);
    EXPECT_EQ(loader_.Load("Texts/a")->Text(), "other alpha");
    EXPECT_EQ(loader_.Load("Texts/b"), nullptr);
    // An asset already handed out outlives the cache it came from and keeps its old content.
    EXPECT_EQ(before->Text(), "alpha");
}

TEST_F(ResourceLoaderTest, CurrentLoaderIsScoped) {
    ResourceLoader& fallback = ResourceLoader::Current();
    {
        ResourceScope scope(loader_);
        EXPECT_EQ(&ResourceLoader::Current(), &loader_);
        EXPECT_EQ(ResourceLoader::Current().Load("Texts/a")->Text(), "alpha");
    }
    EXPECT_EQ(&ResourceLoader::Current(), &fallback);
}
