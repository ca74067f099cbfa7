/*
 * Checks the zip writer and reader against each other, against the zip library and the unzip
 * program, and against archives that are cut off, damaged or inflate too far. The helpers pack
 * named strings into bytes in memory and walk them back with Next and Read, keeping what read and
 * how the walk ended. Several tests find an entry's local header in the raw bytes and cut or alter
 * the archive there. Questions about how a walk ended are asked only after Next has returned
 * false.
 */
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive/ZipReader.h"
#include "engine/archive/ZipWriter.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Uses EXPECT and not ASSERT because a fatal assertion returns without a value and so does not
// compile in a function that gives back bytes. Failed is asked after Finish, so a failure in
// either step shows.
std::vector<uint8_t> Pack(const Entries& entries, const std::string& passphrase) {
    engine::ZipWriter writer(passphrase);
    for (const auto& [name, data] : entries)
        EXPECT_TRUE(writer.Add(name, data)) << writer.Error();
    std::vector<uint8_t> bytes = writer.Finish();
    EXPECT_FALSE(writer.Failed()) << writer.Error();
    return bytes;
}

// Every entry that reads, and whether the walk ended at the archive's normal end.
struct Walk {
    Entries read;
    std::vector<std::string> unreadable;
    bool clean = false;
};

Walk Unpack(const std::vector<uint8_t>& bytes, const std::string& passphrase) {
    Walk walk;
    engine::ZipReader reader(bytes, passphrase);
    std::string data;
    while (reader.Next()) {
        // An entry that fails to read is noted and the walk goes on; only Next decides when it is
        // over.
        if (reader.Read(data))
            walk.read.emplace_back(reader.Name(), data);
        else
            walk.unreadable.push_back(reader.Name());
    }
    // Next returns false at the normal end and on a failure alike; the error text tells them
    // apart.
    walk.clean = reader.Error().empty();
    return walk;
}

// Offset of the local header of the entry with that name.
size_t LocalHeaderOf(const std::vector<uint8_t>& bytes, const std::string& name) {
    // A local header has 30 fixed bytes with the name right after them, so the bound keeps both
    // inside the bytes, and shorter input skips the loop. Without a match the result is
    // bytes.size(), which an ASSERT_LT can catch.
    for (size_t i = 0; i + 30 + name.size() <= bytes.size(); ++i) {
        // Bytes 26 and 27 hold the name's length, low byte first; only the low one is compared,
        // which is enough for the short names here.
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 3 && bytes[i + 3] == 4 &&
            bytes[i + 26] == name.size() &&
            std::string(bytes.begin() + i + 30, bytes.begin() + i + 30 + name.size()) == name)
            return i;
    }
    return bytes.size();
}

TEST(ZipArchive, RoundTripsEntriesInOrderWithLargeAndNonAsciiData) {
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "entity " + std::to_string(i) + ";";
    const Entries entries = {{"en", big}, {"it", "{\"name\":\"Grüße, 市場\"}"}, {"empty", ""}, {"_fix", "fix"}};
    const auto bytes = Pack(entries, "pass word");
    const Walk walk = Unpack(bytes, "pass word");
    EXPECT_EQ(walk.read, entries);
    EXPECT_TRUE(walk.unreadable.empty());
    EXPECT_TRUE(walk.clean);
    // The big text is about 249 KB, so all four entries together must fit in some 62 KB.
    EXPECT_LT(bytes.size(), big.size() / 4) << "entries are deflated";
}

TEST(ZipArchive, EveryEntryIsEncryptedAndAWrongPassphraseReadsNothing) {
    const auto bytes = Pack({{"en", "{\"secret\":1}"}, {"it", "{}"}}, "right");
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find("secret"), std::string::npos);
    // General-purpose flag bit 0 of every local header: encrypted.
    for (const std::string name : {"en", "it"}) {
        const size_t header = LocalHeaderOf(bytes, name);
        ASSERT_LT(header, bytes.size());
        EXPECT_EQ(bytes[header + 6] & 1, 1) << name;
    }
    // Next may still find the entries, since names in local headers are not encrypted, but none
    // may give data, and the walk must not count as clean.
    const Walk wrong = Unpack(bytes, "wrong");
    EXPECT_TRUE(wrong.read.empty());
    EXPECT_FALSE(wrong.clean);
}

TEST(ZipArchive, ACutOffArchiveWithoutCentralDirectoryGivesItsCompleteEntries) {
    const auto whole = Pack({{"en", std::string(5000, 'e')}, {"it", "{\"a\":1}"}, {"_fix", "fix"}}, "pw");
    // The last entry begun and cut off after its local header or inside its data: no central directory.
    const size_t fix = LocalHeaderOf(whole, "_fix");
    ASSERT_LT(fix, whole.size());
    // The name _fix has four bytes, so + 30 + 4 cuts right behind it, and 5 more lets a little of
    // what follows through.
    for (size_t keep : {fix + 30 + 4, fix + 30 + 4 + 5}) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(keep));
        const Walk walk = Unpack(cut, "pw");
        ASSERT_GE(walk.read.size(), 2u) << keep;
        EXPECT_EQ(walk.read[0], (std::pair<std::string, std::string>("en", std::string(5000, 'e'))));
        EXPECT_EQ(walk.read[1], (std::pair<std::string, std::string>("it", "{\"a\":1}")));
        EXPECT_FALSE(walk.clean) << keep;
    }
}

// What the reader tells besides the entries: whether the bytes close with the end record, where a walk that
// stopped early stopped, and whether a damaged header was passed over.
TEST(ZipArchive, AWalkSaysWhereItStoppedAndWhatItPassedOver) {
    const auto whole = Pack({{"en", std::string(3000, 'e')}, {"it", "{\"a\":1}"}, {"_fix", "fix"}}, "pw");
    const size_t it = LocalHeaderOf(whole, "it");
    const size_t fix = LocalHeaderOf(whole, "_fix");
    ASSERT_LT(fix, whole.size());
    auto cut = [&](size_t keep) {
        return std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(keep));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool closed;
        const char* stoppedAt;
        // Names of the entries found right after a damaged stretch.
        std::vector<std::string> skippedBefore;
    };
    std::vector<uint8_t> damaged = whole;
    damaged[it + 1] ^= 0x55;  // the signature of "it": a reader looking for the next header passes over it
    // A name cut in half is not reported: fix + 34 keeps all of _fix, fix + 32 only two of its
    // letters, while it + 32 keeps both letters of the second name. The damaged copy still has its
    // end record, so it counts as closed, and _fix is the entry reached after the gap.
    const Case cases[] = {
        {"whole", whole, true, "", {}},
        {"cut after the closing entry's name", cut(fix + 30 + 4), false, "_fix", {}},
        {"cut inside the closing entry's header", cut(fix + 30 + 2), false, "", {}},
        {"cut inside the second entry's header", cut(it + 30 + 2), false, "it", {}},
        {"cut inside the first entry's data", cut(it - 40), false, "", {}},
        {"a damaged header", damaged, true, "", {"_fix"}},
    };
    for (const Case& c : cases) {
        engine::ZipReader reader(c.bytes, "pw");
        std::vector<std::string> skipped;
        std::string data;
        while (reader.Next()) {
            // Skipped speaks of the entry Next has just found, so it is asked before moving on.
            if (reader.Skipped()) skipped.push_back(reader.Name());
            (void)reader.Read(data);
        }
        EXPECT_EQ(reader.Closed(), c.closed) << c.what;
        EXPECT_EQ(reader.StoppedAt(), c.stoppedAt) << c.what;
        EXPECT_EQ(skipped, c.skippedBefore) << c.what;
    }
}

TEST(ZipArchive, BytesThatAreNoArchiveEndTheWalkAtOnce) {
    // The last one has a valid signature followed by 40 bytes of 0xFF, so its length fields claim
    // far more than the 44 bytes there are.
    for (const std::string& junk : {std::string(), std::string("PK"), std::string("hello world"),
                                    std::string("PK\x03\x04") + std::string(40, '\xff')}) {
        const Walk walk = Unpack(std::vector<uint8_t>(junk.begin(), junk.end()), "pw");
        EXPECT_TRUE(walk.read.empty());
    }
}

TEST(ZipArchive, AnEmptyPassphraseIsRefused) {
    engine::ZipWriter writer("");
    EXPECT_FALSE(writer.Add("en", "{}"));
    EXPECT_TRUE(writer.Failed());
    EXPECT_NE(writer.Error().find("passphrase"), std::string::npos);
}

TEST(ZipArchive, UnzipAcceptsOurArchive) {
    if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
    const auto bytes = Pack({{"en", "{\"a\":\"ä\"}"}, {"it", "{}"}, {"_fix", "fix"}}, "pw-Test_1");
    // The process id keeps test runs that go on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("town-zip-" + std::to_string(::getpid()) + ".zip");
    {
        // The block closes the stream, which flushes it, before unzip opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The -t option tests the entries without extracting them. The passphrase goes unquoted
    // through the shell, so it has to consist of plain characters.
    const std::string command = "unzip -qq -P pw-Test_1 -t '" + path.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // Without this the first check would also pass if the entries were not encrypted.
    const std::string wrong = "unzip -qq -P nope -t '" + path.string() + "' >/dev/null 2>&1";
    EXPECT_NE(std::system(wrong.c_str()), 0);
    std::filesystem::remove(path);
}

// Our writer and reader do the format themselves; the zip library stands for every other zip program. It reads
// what we write, and we read what it writes, whole and cut off before its central directory.
std::vector<uint8_t> PackWithLibrary(const Entries& entries, const std::string& passphrase, bool finish) {
    std::vector<uint8_t> bytes;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    EXPECT_EQ(
        archive_write_set_options(a, "zip:encryption=traditional,zip:compression=deflate,zip:compression-level=3"),
        ARCHIVE_OK);
    archive_write_set_passphrase(a, passphrase.c_str());
    // No blocking and no padding of the last block: what the library writes reaches the vector
    // straight away, without zeros behind the end record, so an unfinished archive can be taken
    // from it.
    archive_write_set_bytes_per_block(a, 0);
    archive_write_set_bytes_in_last_block(a, 1);
    // The library takes the return value as the number of bytes consumed, so the full length must
    // come back.
    const auto append = [](archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
        auto* out = static_cast<std::vector<uint8_t>*>(client);
        out->insert(out->end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + length);
        return static_cast<la_ssize_t>(length);
    };
    archive_write_open2(a, &bytes, nullptr, append, nullptr, nullptr);
    for (const auto& [name, data] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
        EXPECT_EQ(archive_write_header(a, entry), ARCHIVE_OK);
        archive_entry_free(entry);
        EXPECT_EQ(archive_write_data(a, data.data(), data.size()), static_cast<la_ssize_t>(data.size()));
    }
    // A copy, because archive_write_free closes an archive that is still open and would add the
    // rest to bytes. Each new header completes the entry before it, so without the close only the
    // last entry is unfinished.
    std::vector<uint8_t> result = bytes;
    if (finish) {
        archive_write_close(a);
        result = bytes;
    }
    archive_write_free(a);
    return result;
}

Entries UnpackWithLibrary(const std::vector<uint8_t>& bytes, const std::string& passphrase, bool streamed) {
    Entries read;
    archive* a = archive_read_new();
    // The streamable reader goes through the local headers in order, while the seekable one starts
    // from the central directory at the end.
    if (streamed)
        archive_read_support_format_zip_streamable(a);
    else
        archive_read_support_format_zip_seekable(a);
    archive_read_add_passphrase(a, passphrase.c_str());
    EXPECT_EQ(archive_read_open_memory(a, bytes.data(), bytes.size()), ARCHIVE_OK);
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        std::string data;
        char buffer[4096];
        la_ssize_t got = 0;
        // Zero ends the entry and a negative value is an error, so the check after the loop
        // separates the two.
        while ((got = archive_read_data(a, buffer, sizeof buffer)) > 0)
            data.append(buffer, static_cast<size_t>(got));
        EXPECT_EQ(got, 0) << archive_error_string(a);
        read.emplace_back(archive_entry_pathname(entry), data);
    }
    archive_read_free(a);
    return read;
}

Entries SampleEntries() {
    std::string big;
    for (int i = 0; i < 30000; ++i)
        big += "{\"id\":" + std::to_string(i) + ",\"kind\":\"house\"},";
    return {{"en", big}, {"it", "{\"name\":\"Grüße, 市場\"}"}, {"empty", ""}, {"_fix", "fix"}};
}

TEST(ZipArchive, TheZipLibraryReadsWhatWeWriteBothFromTheDirectoryAndAsAStream) {
    const Entries entries = SampleEntries();
    const auto bytes = Pack(entries, "pw-Test_1");
    EXPECT_EQ(UnpackWithLibrary(bytes, "pw-Test_1", false), entries);
    EXPECT_EQ(UnpackWithLibrary(bytes, "pw-Test_1", true), entries);
}

TEST(ZipArchive, WeReadWhatTheZipLibraryWritesWholeOrCutOffBeforeItsDirectory) {
    const Entries entries = SampleEntries();
    const Walk whole = Unpack(PackWithLibrary(entries, "pw-Test_1", true), "pw-Test_1");
    EXPECT_EQ(whole.read, entries);
    EXPECT_TRUE(whole.clean);
    // The form saves were once stored in: taken from the library's buffer before it finished the archive.
    const Walk cut = Unpack(PackWithLibrary(entries, "pw-Test_1", false), "pw-Test_1");
    // All but the last entry must read; _fix was still open when the bytes were taken, so it may
    // be there or not.
    ASSERT_GE(cut.read.size(), entries.size() - 1);
    EXPECT_EQ(Entries(cut.read.begin(), cut.read.begin() + 3), Entries(entries.begin(), entries.begin() + 3));
    const Walk wrong = Unpack(PackWithLibrary(entries, "pw-Test_1", true), "pw-Test_2");
    EXPECT_TRUE(wrong.read.empty());
}

// Saves made before our own reader came were written by the zip library, whose headers carry extra fields; the
// walk tells the same of them.
TEST(ZipArchive, AWalkOverTheZipLibrarysArchiveSaysTheSame) {
    const Entries entries = {{"en", std::string(3000, 'e')}, {"it", "{\"a\":1}"}, {"_fix", "fix"}};
    const auto whole = PackWithLibrary(entries, "pw", true);
    const size_t it = LocalHeaderOf(whole, "it");
    const size_t fix = LocalHeaderOf(whole, "_fix");
    ASSERT_LT(fix, whole.size());
    std::vector<uint8_t> damaged = whole;
    damaged[it + 1] ^= 0x55;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool closed;
        const char* stoppedAt;
        std::vector<std::string> read;
        std::vector<std::string> skippedBefore;
    };
    // Cutting 34 bytes after the header's start keeps the fixed part and the name but loses the
    // extra fields behind them, and _fix is still named. In the damaged copy the second entry is
    // lost, yet _fix reads and reports the gap.
    const Case cases[] = {
        {"whole", whole, true, "", {"en", "it", "_fix"}, {}},
        {"taken before the library finished", PackWithLibrary(entries, "pw", false), false, "", {"en", "it"}, {}},
        {"cut after the closing entry's name",
         std::vector<uint8_t>(whole.begin(), whole.begin() + fix + 30 + 4),
         false,
         "_fix",
         {"en", "it"},
         {}},
        {"a damaged header", damaged, true, "", {"en", "_fix"}, {"_fix"}},
    };
    for (const Case& c : cases) {
        engine::ZipReader reader(c.bytes, "pw");
        std::vector<std::string> read;
        std::vector<std::string> skipped;
        std::string data;
        while (reader.Next()) {
            if (reader.Skipped()) skipped.push_back(reader.Name());
            if (reader.Read(data)) read.push_back(reader.Name());
        }
        EXPECT_EQ(reader.Closed(), c.closed) << c.what;
        EXPECT_EQ(reader.StoppedAt(), c.stoppedAt) << c.what;
        EXPECT_EQ(read, c.read) << c.what;
        EXPECT_EQ(skipped, c.skippedBefore) << c.what;
    }
}

}  // namespace

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream file(std::string(TOWN_FIXTURES_DIR) + "/archive/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each entry's name and how its read ended: its size, or the error.
std::vector<std::string> Reads(engine::ZipReader& reader) {
    std::vector<std::string> reads;
    std::string data;
    while (reader.Next()) {
        const bool read = reader.Read(data);
        // The error is taken before the next call to the reader can replace it.
        reads.push_back(reader.Name() + ": " + (read ? std::to_string(data.size()) : reader.Error()));
        if (!read) {
            // A failed read may leave part of the data behind, but it must not exceed the limit
            // for one entry.
            EXPECT_LE(data.size(), engine::ZipReader::kMaxEntryBytes);
        }
    }
    return reads;
}

}  // namespace

// A few kilobytes of deflate data may stand for gigabytes: an entry stops at 16 MiB with an error that names the
// limit, and the entries around it still read.
TEST(ZipArchive, AnEntryThatInflatesPastSixteenMebibytesFailsAndTheOthersRead) {
    const std::vector<uint8_t> bomb = Fixture("bomb-entry.zip");
    ASSERT_LT(bomb.size(), 20'000u);
    engine::ZipReader reader(bomb, "");
    EXPECT_EQ(Reads(reader), (std::vector<std::string>{
                                 "lvl: 1",
                                 "en: zip reader: data of 'en': inflates past the limit of 16 MiB per entry",
                                 "it: 13",
                                 "_fix: 3",
                             }));
    // Still set at the end, although the entries after the failed one read normally.
    EXPECT_TRUE(reader.OverLimit());
}

// Entries each under the entry limit may still add up: once they give 64 MiB in all, the next one fails.
TEST(ZipArchive, AnArchiveThatInflatesPastSixtyFourMebibytesInAllFailsItsLastEntries) {
    const std::vector<uint8_t> bomb = Fixture("bomb-archive.zip");
    ASSERT_LT(bomb.size(), 70'000u);
    engine::ZipReader reader(bomb, "");
    // 13 MiB is 13,631,488 bytes; four such entries make 52 MiB, which leaves 12 for p4. Its
    // failure does not end the walk, and _fix reads after it.
    const std::string full = std::to_string(13 << 20);
    EXPECT_EQ(Reads(reader), (std::vector<std::string>{
                                 "p0: " + full,
                                 "p1: " + full,
                                 "p2: " + full,
                                 "p3: " + full,
                                 "p4: zip reader: data of 'p4': inflates past the limit of 64 MiB per archive",
                                 "_fix: 3",
                             }));
    // The limits are the reader's to set; smaller ones name themselves in bytes.
    const std::vector<uint8_t> packed = Pack({{"a", std::string(3000, 'x')}, {"b", "yy"}}, "pw");
    // The limits are 2048 bytes per entry and 1 MiB in all; the first entry has 3000 bytes, so it
    // fails on the former. The walk ends there and the second entry is not listed, unlike in the
    // two fixtures, where entries behind the failed one still read.
    engine::ZipReader small(packed, "pw", 2048, 1 << 20);
    EXPECT_EQ(Reads(small), (std::vector<std::string>{"a: zip reader: data of 'a': inflates past the limit of 2048 "
                                                      "bytes per entry"}))
        << "an entry of unknown size cannot be stepped over";
}
