/*
 * Runs the art tool on a throwaway content folder and compares what it writes, prints and returns.
 * One test feeds it the shipped lists and matches the results with the shipped files, one mixes
 * good and bad entries, and one gives it no lists or an unwanted argument. The fixture makes the
 * folder, points a resource scope at it for each run and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/ArtTool.h"
#include "engine/io/ResourceLoader.h"
#include "tests/support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& text) {
    // An ofstream does not create folders, and a fresh root has neither art/ nor audio/.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A content folder of its own in the temp folder, for the tool to write into.
class ArtToolTest : public ::testing::Test {
protected:
    ArtToolTest() {
        std::string pattern = (fs::temp_directory_path() / "town-art-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string's own buffer, so root can be taken
        // from pattern only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        root = pattern;
    }
    ~ArtToolTest() override {
        // With an error_code, remove_all reports a failed deletion there instead of throwing out
        // of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    using Run = testsupport::ToolRun;
    Run Tool(const std::vector<std::string>& arguments = {}) {
        engine::ResourceLoader content{root};
        engine::ResourceScope scope{content};
        return testsupport::RunTool<ArtTool>(arguments);
    }

    // Every picture and sound file under the folder, from the content root.
    static std::set<std::string> MadeFiles(const fs::path& content) {
        std::set<std::string> files;
        for (const char* folder : {"art", "audio"}) {
            // The iterator throws if the folder is absent, so both art and audio must exist under
            // the content root.
            for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
                const std::string extension = entry.path().extension().string();
                // The lists themselves lie in the same two folders as .json files, and this test
                // keeps them out of the set.
                if (extension == ".png" || extension == ".wav")
                    files.insert(entry.path().lexically_relative(content).generic_string());
            }
        }
        return files;
    }

    fs::path root;
};

// The committed pictures and sounds are exactly what the lists make: the tool run on the lists alone gives every
// file byte for byte, and no picture or sound in content/ stands outside a list.
TEST_F(ArtToolTest, TheListsMakeTheCommittedFilesByteForByte) {
    const fs::path shipped = TOWN_CONTENT_DIR;
    // Only the two lists are copied, so every picture and sound found under root later was made by
    // this run.
    for (const char* list : {ArtTool::kPictureList, ArtTool::kToneList})
        WriteFile(root / list, ReadFile(shipped / list));
    const Run run = Tool();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::set<std::string> made = MadeFiles(root);
    EXPECT_EQ(made, MadeFiles(shipped));
    // Comparing inside EXPECT_TRUE keeps a failure to one line, where EXPECT_EQ would print the
    // binary contents of both files.
    for (const std::string& file : made)
        EXPECT_TRUE(ReadFile(root / file) == ReadFile(shipped / file)) << file << " differs from what its list makes";
    const auto tones = static_cast<size_t>(
        std::count_if(made.begin(), made.end(), [](const std::string& file) { return file.ends_with(".wav"); }));
    EXPECT_EQ(run.out,
              "wrote " + std::to_string(made.size() - tones) + " pictures and " + std::to_string(tones) + " tones\n");
}

TEST_F(ArtToolTest, AWrongEntryIsALineAndExitCodeOneAndTheRestIsStillWritten) {
    WriteFile(root / ArtTool::kPictureList, R"({"class": "PlaceholderArt", "pictures": [
        {"name": "art/good.png", "size": [8, 8], "label": "A"},
        {"name": "../outside.png"},
        {"name": "icons/elsewhere.png"},
        {"name": "art/good.png"},
        {"name": "art/flat.jpg"},
        {"name": "art/empty.png", "size": [0, 8]},
        {"name": "art/star.png", "shape": "Star"}
    ]})");
    WriteFile(root / ArtTool::kToneList, R"({"class": "PlaceholderTones", "tones": [
        {"name": "audio/beep.wav", "seconds": 0.1, "notes": [440, 0, 880]},
        {"name": "audio/never.wav", "seconds": 0}
    ]})");
    const Run run = Tool();
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err,
              "error: art/placeholders.json:8: field 'pictures[6].shape': 'Star' is not a member of the enumeration\n"
              "error: art/placeholders.json: '../outside.png' is not a path under art/\n"
              "error: art/placeholders.json: 'icons/elsewhere.png' is not a path under art/\n"
              "error: art/placeholders.json: 'art/good.png' is listed twice\n"
              "error: art/placeholders.json: 'art/flat.jpg' does not end in .png\n"
              "error: art/placeholders.json: art/empty.png: a size is 1 to 4096 pixels a side\n"
              "error: audio/tones.json: audio/never.wav: a tone lasts more than 0 and up to 60 seconds\n");
    // The two pictures are good.png and star.png. The second good.png entry is refused, so it does
    // not raise the count.
    EXPECT_EQ(run.out, "wrote 2 pictures and 1 tones\n");
    EXPECT_TRUE(fs::exists(root / "art/good.png"));
    EXPECT_TRUE(fs::exists(root / "art/star.png"));  // as a box, the shape it keeps
    EXPECT_TRUE(fs::exists(root / "audio/beep.wav"));
    // Taken from root, ../outside.png would land beside the temp folder, so that is where to look
    // for it.
    EXPECT_FALSE(fs::exists(root.parent_path() / "outside.png"));
    EXPECT_FALSE(fs::exists(root / "audio/never.wav"));
}

TEST_F(ArtToolTest, MissingListsAndArgumentsAreRefused) {
    Run run = Tool();
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err,
              "error: art/placeholders.json holds no PlaceholderArt list\n"
              "error: audio/tones.json holds no PlaceholderTones list\n");
    // A wrong command line gives code 2 and the usage line, while trouble with the lists gives
    // code 1.
    run = Tool({"--all"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "usage: town_game art\n");
}

}  // namespace
