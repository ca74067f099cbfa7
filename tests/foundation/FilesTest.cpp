/*
 * Checks that Files::LoadFromFile takes names under /Resources/ from the shipped content and other
 * names from the data folder, and refuses paths that could lead out of either. A failure reaches
 * the caller as a false result with an error text; a refused path is logged as an error too.
 */
#include "foundation/Files.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/DataFolder.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "tests/engine/IoTempFolder.h"

namespace {

// A shipped content folder and a data folder of the test's own, with one file outside both.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.Write("content/Texts/a.txt", "shipped");
        root.Write("data/x.txt", "saved");
        root.Write("data/Loaded/art.json", "{}");
        root.Write("x", "outside");
    }

    // Comes first because the loader and the data folder are built from its paths.
    IoTempFolder root;
    engine::ResourceLoader loader{root / "content"};
    engine::ResourceScope resources{loader};
    engine::DataFolderScope data{root / "data"};
};

TEST_F(FilesTest, ReadsShippedAssetsAndDataFiles) {
    // Shipped assets are named without their extension, data files with it.
    EXPECT_EQ(Files::LoadFromFile("/Resources/Texts/a"), "shipped");
    EXPECT_EQ(Files::LoadFromFile("/x.txt"), "saved");
    EXPECT_EQ(Files::LoadFromFile("x.txt"), "saved");
    EXPECT_EQ(Files::LoadFromFile("/Loaded/art.json"), "{}");
}

TEST_F(FilesTest, AMissingFileIsAnErrorForTheCallerOnly) {
    engine::LogCapture log;
    std::string error;
    EXPECT_FALSE(Files::LoadFromFile("/missing.txt", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Files::LoadFromFile("/Resources/Texts/missing", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FilesTest, RefusesPathsThatCouldLeaveTheirFolder) {
    // From the data folder, "../x" leads to the file written outside, so a path let through would
    // find something to read.
    for (const char* path : {"../x", "/a/../../x", "//etc/passwd", "/a\\..\\..\\x", "/Resources/../x",
                             "/Resources//etc/../../x", "/Resources/Texts\\a", "/Resources", "/Re"}) {
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(Files::LoadFromFile(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        // "/Re" is no asset path at all, only a missing data file.
        if (std::string(path) != "/Re") {
            ASSERT_EQ(log.Errors().size(), 1u) << path;
            EXPECT_NE(log.Errors()[0].find("Refused file path"), std::string::npos) << log.Errors()[0];
        }
    }
    // The explicit length keeps the text after the NUL; a plain literal would end there, as the
    // valid /x.txt.
    const std::string withNul("/x.txt\0/../../x", 15);
    engine::LogCapture log;
    EXPECT_FALSE(Files::LoadFromFile(withNul));
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
