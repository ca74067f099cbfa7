/*
 * Checks how the save map tool prints a save from a preference slot or from Base64 text, and how
 * it fails. The tests write saves through zipLoader and let the tool read them back. Preferences
 * live in a memory store put in scope by the fixture, so each test starts with empty slots.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/SaveMapTool.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "foundation/Base64.h"
#include "player/SaveSettings.h"
#include "player/zipLoader.h"
#include "tests/support/ToolRun.h"

namespace {

class SaveMapToolTest : public ::testing::Test {
protected:
    using Run = testsupport::ToolRun;
    static Run Tool(const std::vector<std::string>& arguments) { return testsupport::RunTool<SaveMapTool>(arguments); }

    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    engine::MemoryPreferenceStore prefs;
    engine::PreferenceScope prefScope{prefs};
};

TEST_F(SaveMapToolTest, PrintsEachKeyAndTextOfASlotOrOfABase64Text) {
    const SaveMap map = {{"en", "{\"a\":1}"}, {"lvl", "7"}};
    // Slot 1 of the tool is the preference key data_1.
    ASSERT_TRUE(zipLoader::saveToPref(SaveSettings::Sole(), map, "data_1"));
    const Run slot = Tool({"--slot", "1"});
    EXPECT_EQ(slot.code, 0) << slot.err;
    // The last line was not in the map: saving adds the _fix entry, and the Base64 route below
    // must show it too.
    EXPECT_EQ(slot.out, "en: {\"a\":1}\nlvl: 7\n_fix: fix\n");

    const std::string text = Base64::Encode(zipLoader::getZip("friend-8", map));
    const Run friendSave = Tool({"--base64", text, "--owner", "friend-8"});
    EXPECT_EQ(friendSave.code, 0) << friendSave.err;
    EXPECT_EQ(friendSave.out, slot.out);
}

TEST_F(SaveMapToolTest, SaysWhatIsWrongAndNeverPrintsTheSecrets) {
    // Without arguments the tool reads slot 0, which is still empty here.
    const Run missing = Tool({});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "no save in data_0\n");
    const Run bad = Tool({"--base64", "a!"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err.rfind("not Base64: ", 0), 0u);
    // This save belongs to another owner, so reading it without --owner must fail with code 1.
    ASSERT_TRUE(zipLoader::saveToPref("someone", {{"en", "{}"}}, "data_0"));
    const Run wrongOwner = Tool({});
    EXPECT_EQ(wrongOwner.code, 1);
    EXPECT_EQ(Tool({"--slot", "5"}).code, 2);
    EXPECT_EQ(Tool({"--what"}).code, 2);
    const SaveSettings& s = SaveSettings::Get();
    // The last run names the right owner, so the search for secrets covers a readable save as well
    // as the three failures.
    for (const Run& run : {missing, bad, wrongOwner, Tool({"--slot", "0", "--owner", "someone"})}) {
        for (const std::string& secret : {s.passwordPrefix, s.saveKey, SaveSettings::Password(s.saveKey)}) {
            EXPECT_EQ(run.out.find(secret), std::string::npos);
            EXPECT_EQ(run.err.find(secret), std::string::npos);
        }
    }
}

}  // namespace
