/*
 * Checks which relative paths are accepted, where the data folder lies, and how files in it are
 * read and written. The path tests call SafePath directly; the folder tests go through DataFolder,
 * which refuses unsuitable paths with a logged error. DataFolderScope redirects the folder for the
 * length of a block and LogCapture collects the lines logged meanwhile, so a test can demand an
 * exact number of errors, or none.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "IoTempFolder.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SafePath.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentScope {
public:
    // Copies the old value before changing the variable, because the pointer from getenv may not
    // survive setenv. A null value unsets the variable, which is a different case from setting it
    // to an empty string.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Undoes the changes newest first, so a name set twice ends with the value it had before the
    // first Set.
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->value) {
                ::setenv(it->name.c_str(), it->value->c_str(), 1);
            } else {
                ::unsetenv(it->name.c_str());
            }
        }
    }

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved_;
};

}  // namespace

// Two dots count only as a whole path component: "..a/b" and "a..b" merely contain them and pass,
// while "a/.." fails even though it would end inside the folder. A leading slash, a backslash or a
// NUL byte is refused as well; the empty path is accepted.
TEST(SafePathTest, RefusesWhatCouldLeaveTheFolder) {
    struct Case {
        std::string path;
        bool safe;
    } cases[] = {
        {"Loaded/kestrel/a.png", true},
        {"a..b", true},
        {"..a/b", true},
        {"./a", true},
        {"", true},
        {"a/", true},
        {"..", false},
        {"../a", false},
        {"a/..", false},
        {"a/../b", false},
        {"/a", false},
        {"//a", false},
        {"a\\b", false},
        {"..\\a", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafePath::IsSafe(c.path), c.safe) << SafePath::Printable(c.path);
}

TEST(SafePathTest, NormaliseFoldsDotsAndSeparators) {
    EXPECT_EQ(SafePath::Normalise("./a//b/./c/"), "a/b/c");
    EXPECT_EQ(SafePath::Normalise("."), "");
    EXPECT_EQ(SafePath::Normalise("a..b"), "a..b");
}

TEST(DataFolderTest, DefaultFollowsTheUsersDataHome) {
    struct Case {
        const char* townDataDir;
        const char* xdgDataHome;
        const char* home;
        std::string expected;
    } cases[] = {
        {nullptr, "/xdg/data", "/home/p", "/xdg/data/town"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/town"},
        {nullptr, "", "/home/p", "/home/p/.local/share/town"},
        {nullptr, "relative/data", "/home/p", "/home/p/.local/share/town"},
        {"/tests/data", "/xdg/data", "/home/p", "/tests/data"},
    };
    // TOWN_DATA_DIR is taken as it is; otherwise XDG_DATA_HOME gets "/town" appended, but only if
    // it is an absolute path. Null, empty and "relative/data" all fall back to .local/share/town
    // under HOME.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvironmentScope env;
        env.Set("TOWN_DATA_DIR", c.townDataDir);
        env.Set("XDG_DATA_HOME", c.xdgDataHome);
        env.Set("HOME", c.home);
        EXPECT_EQ(DataFolder::Location(), c.expected);
        // A scope set in code wins even over TOWN_DATA_DIR.
        DataFolderScope scope("/set/by/test");
        EXPECT_EQ(DataFolder::Location(), "/set/by/test");
    }
}

TEST(DataFolderTest, CreatedOnDemandAndReadsAndWritesWholeFiles) {
    IoTempFolder folder;
    LogCapture log;
    DataFolderScope scope(folder / "data");
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
    EXPECT_EQ(DataFolder::Path(), folder / "data");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data"));

    // The explicit length keeps the NUL inside the text: 18 bytes up to the newline, the NUL,
    // "tail" and the literal's closing NUL make 24.
    const std::string json = std::string("{\"files\": [1, 2]}\n\0tail", 24);
    ASSERT_TRUE(DataFolder::Write("Loaded/kestrel/list.json", json));
    EXPECT_EQ(DataFolder::ReadText("Loaded/kestrel/list.json"), json);
    ASSERT_TRUE(DataFolder::Write("Loaded/kestrel/list.json", "short"));
    EXPECT_EQ(DataFolder::ReadText("./Loaded//kestrel/list.json"), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "data/Loaded/kestrel"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind

    EXPECT_EQ(DataFolder::ReadText("Loaded/missing.json"), std::nullopt);
    // A folder is no readable file; like a missing file it gives nullopt and logs nothing.
    EXPECT_EQ(DataFolder::ReadText("Loaded"), std::nullopt);
    EXPECT_EQ(DataFolder::Resolve("FBTextures/1.png"), folder / "data" / "FBTextures/1.png");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DataFolderTest, RefusesPathsThatLeaveTheFolder) {
    IoTempFolder folder;
    folder.Write("secret.txt", "outside");
    LogCapture log;
    DataFolderScope scope(folder / "data");
    const std::string secret = (folder / "secret.txt").string();
    for (const std::string& path : {std::string("../secret.txt"), secret, std::string("a\\..\\..\\secret.txt")}) {
        SCOPED_TRACE(path);
        log.Clear();
        const std::string line = "Refused data file path \"" + path +
                                 "\": only relative paths without \"..\", backslashes or NUL are allowed";
        EXPECT_EQ(DataFolder::ReadText(path), std::nullopt);
        EXPECT_FALSE(DataFolder::Write(path, "overwritten"));
        EXPECT_EQ(DataFolder::Resolve(path), std::nullopt);
        // ReadText, Write and Resolve each log the refusal once, hence three equal lines.
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{line, line, line}));
    }
    EXPECT_EQ(IoTempFolder::Read(folder / "secret.txt"), "outside");
}

TEST(DataFolderTest, AnUncreatableFolderIsOneErrorLineAndTheRunGoesOnInMemory) {
    IoTempFolder folder;
    folder.Write("blocker", "");
    LogCapture log;
    // A regular file stands where the parent folder should be, so creating the folder fails with
    // "Not a directory".
    DataFolderScope scope(folder / "blocker" / "data");
    // Everything that would use the folder, as a start of the game does: preferences, ids, files.
    auto preferences = SqlitePreferenceStore::OpenDefault();
    EXPECT_FALSE(DataFolder::Write("a.txt", "x"));
    EXPECT_EQ(DataFolder::ReadText("a.txt"), std::nullopt);
    EXPECT_FALSE(DataFolder::Write("ids/imei", "x"));
    EXPECT_FALSE(DataFolder::Usable());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Data folder \"" + (folder / "blocker" / "data").string() +
                                                     "\" could not be created (Not a directory); preferences and "
                                                     "files are kept in memory for this run"});
    ASSERT_NE(preferences, nullptr);
    preferences->SetString("data_0", "kept for this run");
    EXPECT_EQ(preferences->GetString("data_0"), "kept for this run");

    // Once the way is clear the folder is made and used again.
    std::filesystem::remove(folder / "blocker");
    // The earlier failure is not final: this write tries to create the folder again.
    EXPECT_TRUE(DataFolder::Write("a.txt", "x"));
    EXPECT_EQ(DataFolder::ReadText("a.txt"), "x");
    EXPECT_EQ(log.Errors().size(), 1u);
}
