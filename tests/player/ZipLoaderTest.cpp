/*
 * Checks how a SaveMap becomes a password-protected archive and comes back. zipLoader::getZip
 * packs the map under a password made from the owner key and closes it with a "_fix" entry;
 * saveToPref stores that as Base64 text in the preferences, and loadFromPref and LoadZip go the
 * way back. ServerDataTransfer sits on top and keeps the last map read in a static cache that
 * belongs to one owner key. Much of the file is about input that is cut short, damaged or packed
 * for another owner, where the return value, the loaded entries and Fault each say something
 * different.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "foundation/Base64.h"
#include "player/SaveSettings.h"
#include "player/ServerDataTransfer.h"
#include "player/zipLoader.h"
#include "tests/support/NoiseText.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, so a wrong fixture name shows
// up as missing entries in the test that uses it.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(TOWN_FIXTURES_DIR) / "archive" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ZipLoaderTest : public ::testing::Test {
protected:
    // The cache is static, so without this a test could find the profile that an earlier one had
    // loaded.
    void SetUp() override {
        ServerDataTransfer::lastUID.clear();
        ServerDataTransfer::lastLoadedData.reset();
    }

    // Takes a new loader each time, because LoadZip adds to what is already loaded. The true it
    // expects also comes back for a wrong owner key, so callers must check the returned map.
    SaveMap Unpack(const std::vector<uint8_t>& bytes, const std::string& ownerKey) {
        zipLoader loader;
        EXPECT_TRUE(loader.LoadZip(bytes, ownerKey));
        return loader.loaded;
    }

    // The order of these members matters. Each scope refers to the object declared before it and
    // is destroyed first, and sole comes last so that SaveSettings::Sole() runs with both scopes
    // in place.
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    engine::MemoryPreferenceStore prefs;
    engine::PreferenceScope prefScope{prefs};
    const std::string sole = SaveSettings::Sole();
};

TEST_F(ZipLoaderTest, TheShippedSettingsHoldSecretsOfTheRightShape) {
    const SaveSettings& s = SaveSettings::Get();
    EXPECT_EQ(s.passwordPrefix.size(), SaveSettings::kPrefixLength);
    EXPECT_EQ(s.passwordSeparator.size(), 1u);
    EXPECT_FALSE(s.saveKey.empty());
    // The password adds eleven characters to the owner key, so the three of "abc" become fourteen.
    EXPECT_EQ(SaveSettings::Password("abc").size(), 3u + 11u);
}

TEST_F(ZipLoaderTest, AMapRoundTripsInOrderWithNonAsciiTextsAndAClosingFixEntry) {
    // The blank value checks that an entry with no data comes back as an empty text and is not
    // dropped.
    const SaveMap map = {{"en", "{\"name\":\"Łódź ☀ 村\"}"}, {"it", "{}"}, {"lvl", "12"}, {"blank", ""}};
    const SaveMap read = Unpack(zipLoader::getZip(sole, map), sole);
    SaveMap expected = map;
    // getZip adds this entry itself, so a map read back has one entry more than the map packed.
    expected.Set("_fix", "fix");
    EXPECT_EQ(read, expected);
}

TEST_F(ZipLoaderTest, AMapHoldingFixStillGetsTheClosingEntryWhichWins) {
    // The archive holds "_fix" twice, first with "old" and at its end with "fix". Reading runs
    // front to back, so the closing one replaces the value.
    const SaveMap read = Unpack(zipLoader::getZip(sole, {{"_fix", "old"}, {"en", "{}"}}), sole);
    EXPECT_EQ(read, (SaveMap{{"_fix", "fix"}, {"en", "{}"}}));
}

TEST_F(ZipLoaderTest, AnEmptyMapPacksToTheFixEntryAlone) {
    const SaveMap read = Unpack(zipLoader::getZip(sole, {}), sole);
    EXPECT_EQ(read, (SaveMap{{"_fix", "fix"}}));
}

TEST_F(ZipLoaderTest, EveryTxtIsTakenOutOfEntryNamesAndALaterEntryReplacesAnEarlierOne) {
    // "en.txt" is read as "en" and "a.txt.txt" as "a". The third entry then meets the existing
    // "en" and replaces its "1" with "3".
    const SaveMap read = Unpack(zipLoader::getZip(sole, {{"en.txt", "1"}, {"a.txt.txt", "2"}, {"en", "3"}}), sole);
    EXPECT_EQ(read, (SaveMap{{"en", "3"}, {"a", "2"}, {"_fix", "fix"}}));
}

TEST_F(ZipLoaderTest, AnotherOwnerKeyGivesAnEmptyMapAndStillTrue) {
    const auto bytes = zipLoader::getZip("friend-1", {{"en", "{}"}, {"it", "{}"}});
    zipLoader loader;
    // A wrong key does not show in the return value, just in the empty map. The right key below
    // gives three entries: the two packed and "_fix".
    EXPECT_TRUE(loader.LoadZip(bytes, "friend-2"));
    EXPECT_TRUE(loader.loaded.Empty());
    EXPECT_EQ(Unpack(bytes, "friend-1").Count(), 3u);
}

TEST_F(ZipLoaderTest, LoadZipAddsToWhatIsAlreadyLoaded) {
    zipLoader loader;
    // LoadZip does not clear the map first, so whoever reuses a loader for another profile has to
    // empty it.
    loader.loaded.Set("kept", "yes");
    loader.LoadZip(zipLoader::getZip(sole, {{"en", "{}"}}), sole);
    EXPECT_EQ(loader.loaded.Get("kept"), "yes");
    EXPECT_EQ(loader.loaded.Get("en"), "{}");
}

TEST_F(ZipLoaderTest, TheCutOffArchiveWithoutCentralDirectoryGivesEveryCompleteEntry) {
    // Our own archive cut off inside the "_fix" entry, with no central directory: how older builds wrote saves.
    const SaveMap read = Unpack(ReadFixture("cut-off.zip"), sole);
    EXPECT_EQ(read.Get("en"), "{\"coins\":5}");
    EXPECT_EQ(read.Get("it"), "{\"gems\":3}");
    EXPECT_EQ(read.Get("lvl"), "4");
    // The three complete entries are kept and the broken "_fix" is left out, so the count is 3 and
    // not 4.
    EXPECT_EQ(read.Count(), 3u);
}

// Only an archive walked to its closing "_fix" entry stands for the whole map; the entries that arrive look
// the same either way.
TEST_F(ZipLoaderTest, TheFaultSaysWhetherAnUnpackStandsForTheWholeMap) {
    // Noise hardly deflates, so "cdt" makes up the bulk of the archive. That puts the middle,
    // where the cases below cut and flip, inside its data.
    const SaveMap map = {{"en", "{\"a\":1}"}, {"it", "{}"}, {"cdt", testsupport::NoiseText(2000)}, {"lvl", "3"}};
    const auto whole = zipLoader::getZip(sole, map);
    // A map that held "_fix" itself (every profile loaded and saved again) has that entry in its middle too.
    const auto twice = zipLoader::getZip(sole, {{"en", "{}"}, {"_fix", "fix"}, {"it", testsupport::NoiseText(2000)}});
    // Keeps the first `keep` bytes, as a write or transfer that stopped early would.
    auto cut = [](const std::vector<uint8_t>& bytes, size_t keep) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(keep));
    };
    std::vector<uint8_t> flipped = whole;
    flipped[whole.size() / 2] ^= 0x20;  // inside the deflated "cdt"
    const std::string unreadable = "the archive cannot be read (a wrong password or damaged bytes)";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string owner;
        std::string fault;
    };
    // An archive cut inside its closing "_fix" still counts as whole, since everything before it
    // arrived. A "_fix" in the middle of the map does not count as the closing one. A wrong key,
    // damage, plain junk and an archive without a closing entry share one text.
    const Case cases[] = {
        {"whole", whole, sole, ""},
        {"older builds' form, cut off in the closing entry", ReadFixture("cut-off.zip"), sole, ""},
        {"cut short", cut(whole, whole.size() / 2), sole, "cut short before its end"},
        {"cut short after the map's own \"_fix\"", cut(twice, twice.size() / 2), sole, "cut short before its end"},
        {"another owner key", whole, "someone-else", unreadable},
        {"damaged bytes", flipped, sole, unreadable},
        {"no archive", std::vector<uint8_t>{'j', 'u', 'n', 'k'}, sole, unreadable},
        {"no closing entry", ReadFixture("zip-P.zip"), sole, unreadable},
    };
    for (const Case& c : cases) {
        zipLoader loader;
        // The result is ignored on purpose: LoadZip returns true even for another owner's key, and
        // Fault is what tells the cases apart.
        loader.LoadZip(c.bytes, c.owner);
        EXPECT_EQ(loader.Fault(), c.fault) << c.what;
    }
}

TEST_F(ZipLoaderTest, AnArchiveMadeByZipWithAPasswordReads) {
    // This archive has no "_fix", so exactly its two entries come back. They are usable even
    // though Fault reports the same archive as not whole.
    const SaveMap read = Unpack(ReadFixture("zip-P.zip"), sole);
    EXPECT_EQ(read, (SaveMap{{"en", "{\"coins\":5}"}, {"it", "{\"gems\":\"é\"}"}}));
}

TEST_F(ZipLoaderTest, LoadFromPrefTellsAMissingKeyFromAnEmptyText) {
    zipLoader missing;
    // Unlike LoadZip, loadFromPref starts from an empty map, so the stale entry must be gone even
    // when the key does not exist.
    missing.loaded.Set("stale", "x");
    missing.working = true;
    EXPECT_TRUE(missing.loadFromPref(sole, "data_0").Empty());
    // doneNorm is what tells the two cases apart, as both give an empty map: false for a missing
    // key, true for a key with an empty text.
    EXPECT_FALSE(missing.doneNorm);
    EXPECT_FALSE(missing.working);

    prefs.SetString("data_0", "");
    zipLoader empty;
    EXPECT_TRUE(empty.loadFromPref(sole, "data_0").Empty());
    EXPECT_TRUE(empty.doneNorm);
}

TEST_F(ZipLoaderTest, LoadFromPrefTakesBase64WithoutPaddingAndRefusesTextNeitherDecoderTakes) {
    ASSERT_TRUE(zipLoader::saveToPref(sole, {{"en", "{}"}, {"it", "{\"a\":1}"}}, "data_0"));
    std::string text = prefs.GetString("data_0");
    // Base64 pads its last group with '=' up to four characters. Stripping them gives the unpadded
    // form that loadFromPref must also accept.
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    std::string base = prefs.GetString("data_0");
    // An archive whose length is a multiple of three needs no padding. The test would then compare
    // the standard form with itself, so it stops here; a change to the packed map can bring this
    // about.
    ASSERT_NE(text.size(), base.size()) << "the fixture needs padding to strip";
    prefs.SetString("data_1", text);
    zipLoader loader;
    EXPECT_EQ(loader.loadFromPref(sole, "data_1").Get("it"), "{\"a\":1}");
    EXPECT_TRUE(loader.doneNorm);

    prefs.SetString("data_2", "not*base64");
    zipLoader bad;
    EXPECT_THROW(bad.loadFromPref(sole, "data_2"), Base64::FormatError);
}

TEST_F(ZipLoaderTest, DecodeTakesOnlyStandardBase64) {
    const std::string text = Base64::Encode(zipLoader::getZip("u1", {{"en", "{}"}}));
    zipLoader loader;
    loader.working = true;
    EXPECT_EQ(loader.Decode(text, "u1").Get("en"), "{}");
    EXPECT_TRUE(loader.doneNorm);
    EXPECT_FALSE(loader.working);
    // "Zg" lacks its two closing '=' characters. loadFromPref accepts such text, but Decode
    // throws.
    EXPECT_THROW(zipLoader().Decode("Zg", "u1"), Base64::FormatError);
}

TEST_F(ZipLoaderTest, NoLogLineOfAPackAndUnpackHoldsASecret) {
    // Must stand before the packing and unpacking, since it collects the lines logged from here
    // on.
    engine::LogCapture log;
    const SaveSettings& s = SaveSettings::Get();
    const auto bytes = zipLoader::getZip(sole, {{"en", "{}"}});
    Unpack(bytes, sole);
    // Unpacking with another key takes the failing path as well, where an error text could be
    // tempted to quote the password.
    Unpack(bytes, "other");
    prefs.SetString("data_0", "%%%");
    ServerDataTransfer::getDataFromPref(sole, "data_0");
    // With no lines at all, the loop below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty()) << "the refused text must have been logged";
    for (const auto& line : log.Lines()) {
        for (const std::string& secret : {s.passwordPrefix, s.saveKey, SaveSettings::Password(sole)})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        // The separator is a single character, so a log text that merely contains that character
        // fails here too, even if it gives nothing away.
        EXPECT_EQ(line.text.find(s.passwordSeparator), std::string::npos) << line.text;
    }
}

TEST_F(ZipLoaderTest, GetDataFromPrefFillsTheCacheForTheOwnerKeyAndHandsTheReadMapBack) {
    ASSERT_TRUE(ServerDataTransfer::SaveDataOnPref("friend", {{"en", "{\"f\":1}"}}, "friend"));
    SaveMap read;
    // Fills the cache and the caller's map in one call; the last argument may be left out, as the
    // next tests do.
    EXPECT_TRUE(ServerDataTransfer::getDataFromPref("friend", "friend", &read));
    EXPECT_EQ(read.Get("en"), "{\"f\":1}");
    EXPECT_EQ(ServerDataTransfer::lastUID, "friend");
    EXPECT_EQ(ServerDataTransfer::getCachedString("friend", "en"), "{\"f\":1}");
    // Another owner key sees nothing, even for keys the cache holds.
    EXPECT_EQ(ServerDataTransfer::getCachedString("other", "en"), "");
    // The whole map is given out as a pointer, null for a foreign owner key, while the lookup of a
    // single text gives "" instead.
    EXPECT_EQ(ServerDataTransfer::GetCachedString("other"), nullptr);
    ASSERT_NE(ServerDataTransfer::GetCachedString("friend"), nullptr);
    EXPECT_EQ(ServerDataTransfer::GetCachedString("friend")->Get("_fix"), "fix");
}

TEST_F(ZipLoaderTest, GetDataFromPrefOnAMissingKeyClearsACacheOfAnotherProfile) {
    ServerDataTransfer::SaveDataOnPref("friend", {{"en", "{}"}}, "friend");
    ASSERT_TRUE(ServerDataTransfer::getDataFromPref("friend", "friend"));
    // A missing key is an answer, namely that there is no data, so the other profile's cache is
    // cleared. The cache then holds an empty map, not no value.
    EXPECT_FALSE(ServerDataTransfer::getDataFromPref(sole, "data_0"));
    EXPECT_EQ(ServerDataTransfer::lastUID, "");
    EXPECT_EQ(ServerDataTransfer::getCachedString("friend", "en"), "");
    ASSERT_TRUE(ServerDataTransfer::lastLoadedData.has_value());
    EXPECT_TRUE(ServerDataTransfer::lastLoadedData->Empty());
}

TEST_F(ZipLoaderTest, GetDataFromPrefLogsATextNeitherDecoderTakesAndKeepsTheCache) {
    ServerDataTransfer::SaveDataOnPref("friend", {{"en", "{}"}}, "friend");
    ASSERT_TRUE(ServerDataTransfer::getDataFromPref("friend", "friend"));
    // '!' is outside the Base64 alphabet and stands at index 1, the position the message names,
    // counted from 0.
    prefs.SetString("data_0", "a!b");
    engine::LogCapture log;
    EXPECT_FALSE(ServerDataTransfer::getDataFromPref(sole, "data_0"));
    ASSERT_EQ(log.Errors().size(), 1u);
    // rfind with position 0 tests that the line begins with this text; whatever follows it is left
    // open.
    EXPECT_EQ(log.Errors()[0].rfind("not loaded not Base64: '!' at position 1", 0), 0u) << log.Errors()[0];
    // A text that cannot be decoded, unlike a missing key, leaves the cached profile in place.
    EXPECT_EQ(ServerDataTransfer::lastUID, "friend");
}

}  // namespace

namespace {

// Fills bytes and text with the same content, so the reply is consistent whichever of the two the
// loader reads.
engine::HttpReply Reply(const std::vector<uint8_t>& bytes) {
    engine::HttpReply reply;
    reply.status = 200;
    reply.bytes = bytes;
    reply.text.assign(bytes.begin(), bytes.end());
    return reply;
}

}  // namespace

// A game-server profile whose archive would inflate past the reader's limits is no profile: the reply fails like
// a transport error naming the limit, and none of its entries is kept.
TEST_F(ZipLoaderTest, AFileReplyPastTheInflateLimitsKeepsNothing) {
    engine::LogCapture log;
    zipLoader loader;
    // The return value does not mean success. The refused archive gives true as well, and doneNorm
    // and errorText show that nothing was taken.
    EXPECT_TRUE(loader.TakeFileReply(Reply(ReadFixture("bomb-entry.zip")), "100"));
    EXPECT_FALSE(loader.doneNorm);
    EXPECT_TRUE(loader.loaded.Empty());
    EXPECT_EQ(loader.errorText, "zip reader: data of 'en': inflates past the limit of 16 MiB per entry");
    // Comparing the whole list also checks that the failure is logged exactly once, with the same
    // text that errorText holds.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Save archive not read whole: " + loader.errorText}));

    // The replies that are no archive keep their meanings.
    zipLoader none;
    // A lone '-' is a completed answer with no entries: doneNorm is set and the map stays empty,
    // unlike the refused archive above.
    EXPECT_TRUE(none.TakeFileReply(Reply({'-'}), "100"));
    EXPECT_TRUE(none.doneNorm);
    EXPECT_TRUE(none.loaded.Empty());
    zipLoader later;
    // A lone '+' is the one reply here for which TakeFileReply returns false.
    EXPECT_FALSE(later.TakeFileReply(Reply({'+'}), "100"));
    const SaveMap map = {{"en", "{}"}, {"it", "{}"}};
    zipLoader whole;
    EXPECT_TRUE(whole.TakeFileReply(Reply(zipLoader::getZip("100", map)), "100"));
    EXPECT_TRUE(whole.doneNorm);
    EXPECT_EQ(whole.loaded.Get("en"), "{}");
    EXPECT_EQ(whole.Fault(), "");
}
