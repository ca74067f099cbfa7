#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Reads a zip archive from memory in one pass, entry after entry by their local headers, the way a stream
// is read: no central directory is needed, entries whose sizes follow their data are read, and an archive
// cut off after some complete entries still gives those, and bytes that are no entry header where one belongs
// are passed over up to the next header (Skipped() says so). Encrypted entries are opened with the passphrase.
//
//     ZipReader reader(bytes, passphrase);
//     while (reader.Next()) {
//         std::string text;
//         if (reader.Read(text)) use(reader.Name(), text);
//     }
//
// The bytes must outlive the reader. Damaged input of any kind ends the walk or fails one entry; it never
// crashes and never throws.
//
// A few kilobytes of deflate data can stand for gigabytes, so what an archive may give is bounded: an entry
// whose data grows past kMaxEntryBytes (16 MiB) fails with "inflates past the limit of 16 MiB per entry", and
// once the entries read give kMaxArchiveBytes (64 MiB) in all, the next entry read fails with "inflates past the
// limit of 64 MiB per archive". Both are read errors of that entry like any other. The largest save part the game
// writes is well under 1 MiB.
class ZipReader {
public:
    static constexpr size_t kMaxEntryBytes = size_t{16} << 20;
    static constexpr size_t kMaxArchiveBytes = size_t{64} << 20;

    ZipReader(std::span<const uint8_t> bytes, std::string_view passphrase);
    // The same with other limits, for tests that need small ones.
    ZipReader(std::span<const uint8_t> bytes, std::string_view passphrase, size_t maxEntryBytes,
              size_t maxArchiveBytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Moves to the next entry. False at the end of the archive and when the next entry cannot be reached
    // (a cut-off archive, bytes that are no archive, an entry whose end cannot be found); Error() says which.
    // An entry counts as reached once its local header, its name and, when encrypted, its cipher header are
    // all in the bytes.
    bool Next();
    // The present entry's name, as stored.
    const std::string& Name() const { return name_; }
    // The present entry's whole data through a 4096-byte buffer. False, with Error() set and `data` holding
    // what came before the failure, when it cannot be read (a wrong passphrase, a bad checksum, damage).
    bool Read(std::string& data);

    // Empty at the normal end of the archive.
    const std::string& Error() const { return error_; }
    // An entry failed because it would inflate past a limit (Error() names it).
    bool OverLimit() const { return overLimit_; }

    // The next three tell a whole archive from a damaged or cut-off one, whose entries look the same.
    // Bytes that were no entry lay before the present entry (a damaged local header the walk passed over), so
    // an entry may be missing there.
    bool Skipped() const { return skipped_; }
    // Once the walk has stopped at an entry it could not reach: the name in that entry's local header when
    // the bytes still hold it, else empty.
    const std::string& StoppedAt() const { return stoppedAt_; }
    // The bytes end with the archive's end record: a walk that stops early there met damage, not the end of
    // the bytes.
    bool Closed() const { return closed_; }

private:
    // The present entry, as its local header gives it.
    struct Entry {
        uint16_t flags = 0;
        uint16_t method = 0;
        uint16_t time = 0;
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        size_t dataAt = 0;  // just past the local header
        bool read = false;
    };

    bool Fail(std::string what, bool fatal);
    // Ends the walk at an entry Next() could not take, noting the name of the first local header at or after
    // `from` when the bytes hold it whole.
    bool Stop(std::string what, size_t from);
    // Reads the present entry's data into `data`; on success `at_` is just past the entry (and its data
    // descriptor) and `crc` holds the checksum the archive gives for it.
    bool Extract(std::string& data, uint32_t& crc);
    // Appends data that an entry gave, unless the entry or the archive would grow past its limit.
    bool Take(std::string& data, const uint8_t* from, size_t length, std::string& why);

    std::span<const uint8_t> bytes_;
    std::string passphrase_;
    size_t maxEntryBytes_ = kMaxEntryBytes;
    size_t maxArchiveBytes_ = kMaxArchiveBytes;
    // What the entries read so far gave, in all.
    size_t given_ = 0;
    size_t at_ = 0;  // the next local header
    Entry entry_;
    bool inEntry_ = false;
    std::string name_;
    std::string error_;
    bool ended_ = false;
    bool skipped_ = false;
    bool closed_ = false;
    bool overLimit_ = false;
    std::string stoppedAt_;
};

}  // namespace engine
