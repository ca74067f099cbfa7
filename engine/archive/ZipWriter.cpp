/*
 * Builds the archive front to back in one growing byte vector. Each Add appends a local header, an
 * encrypted cipher header, the deflated data and a data descriptor, then remembers what the
 * central directory will need. Finish writes that directory and the end record from the remembered
 * entries and moves the bytes out. The first error sticks: from then on Add refuses and Finish
 * writes no directory.
 */
#include "engine/archive/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <random>

#include "engine/archive/ZipCipher.h"

namespace engine {

namespace {

constexpr size_t kCopyBuffer = 4096;
constexpr int kLevel = 3;
constexpr size_t kCipherHeader = 12;
// Encrypted, sizes and checksum after the data.
constexpr uint16_t kFlags = (1u << 0) | (1u << 3);
constexpr uint16_t kUtf8Name = 1u << 11;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kVersion = 20;
constexpr uint16_t kMadeByUnix = (3u << 8) | kVersion;
// Entries carry no time of their own; 1980-01-01 00:00, the first the format can say.
constexpr uint16_t kTime = 0;
// The year counts from 1980 in the bits from 9 up, the month starts at bit 5 and the day fills the
// low bits, so January 1st is 32 + 1 = 33.
constexpr uint16_t kDate = (1u << 5) | 1u;
constexpr uint32_t kRegularFile0644 = 0100644u << 16;

// Low byte first; anything above 16 bits is dropped, so callers check ranges beforehand. Through
// Put32, 0x12345678 becomes 78 56 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

void PutSignature(std::vector<uint8_t>& out, uint8_t third, uint8_t fourth) {
    out.insert(out.end(), {'P', 'K', third, fourth});
}

}  // namespace

struct ZipWriter::Entry {
    std::string name;
    uint16_t flags = kFlags;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

ZipWriter::ZipWriter(std::string_view passphrase) : passphrase_(passphrase) {
    if (passphrase.empty()) error_ = "zip writer: a passphrase is needed";
}

// Defined here because the vector of entries can only be destroyed where Entry is a complete type.
ZipWriter::~ZipWriter() = default;

void ZipWriter::Fail(std::string_view what) {
    if (error_.empty()) error_ = what;
}

bool ZipWriter::Add(std::string_view name, std::string_view data) {
    if (Failed() || finished_) {
        if (finished_ && error_.empty()) error_ = "zip writer: already finished";
        return false;
    }
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max() - kCipherHeader;
    if (name.size() > 0xFFFF || data.size() >= kLimit || bytes_.size() >= kLimit || entries_.size() >= 0xFFFF) {
        Fail("zip writer: entry '" + std::string(name) + "' is beyond what a zip without Zip64 holds");
        return false;
    }
    Entry entry;
    entry.name.assign(name);
    // A pure ASCII name keeps the flags at 0x0009; a byte of 0x80 or more makes them 0x0809. The
    // name is not converted, so it has to arrive as UTF-8.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        entry.flags |= kUtf8Name;
    entry.size = static_cast<uint32_t>(data.size());
    entry.offset = static_cast<uint32_t>(bytes_.size());

    PutSignature(bytes_, 3, 4);
    Put16(bytes_, kVersion);
    Put16(bytes_, entry.flags);
    Put16(bytes_, kDeflated);
    Put16(bytes_, kTime);
    Put16(bytes_, kDate);
    Put32(bytes_, 0);  // checksum and sizes follow the data
    Put32(bytes_, 0);
    Put32(bytes_, 0);
    Put16(bytes_, static_cast<uint32_t>(name.size()));
    Put16(bytes_, 0);
    bytes_.insert(bytes_.end(), name.begin(), name.end());

    // The cipher header: random bytes, then the check byte a reader compares after decrypting it, which for
    // entries with their sizes after the data is the high byte of the time.
    ZipCipher cipher(passphrase_);
    static thread_local std::mt19937 random{std::random_device{}()};
    uint8_t header[kCipherHeader];
    for (size_t i = 0; i + 1 < kCipherHeader; ++i)
        header[i] = static_cast<uint8_t>(random());
    header[kCipherHeader - 1] = static_cast<uint8_t>(kTime >> 8);
    // Encrypting the header also stirs the keys, so the data must follow through the same cipher
    // object; the reader decrypts in the same order.
    cipher.Encrypt(header, kCipherHeader);
    bytes_.insert(bytes_.end(), header, header + kCipherHeader);

    z_stream z{};
    // Negative window bits give raw deflate without zlib's own header and trailer, which is what
    // ZipReader inflates.
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Fail("zip writer: out of memory");
        return false;
    }
    uint8_t out[kCopyBuffer];
    const size_t dataAt = bytes_.size();
    size_t at = 0;
    int flush = Z_NO_FLUSH;
    int result = Z_OK;
    // Data of 10000 bytes goes in as 4096, 4096 and 1808, and the last piece switches flush to
    // Z_FINISH, which must then stay until Z_STREAM_END. Empty data switches on the first pass and
    // still yields a 2-byte end block. Z_BUF_ERROR only means that no progress was possible, so
    // another round with a fresh output buffer follows.
    do {
        if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
            const size_t length = std::min(kCopyBuffer, data.size() - at);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
            z.avail_in = static_cast<uInt>(length);
            at += length;
            if (at == data.size()) flush = Z_FINISH;
        }
        z.next_out = out;
        z.avail_out = sizeof out;
        result = deflate(&z, flush);
        const size_t produced = sizeof out - z.avail_out;
        cipher.Encrypt(out, produced);
        bytes_.insert(bytes_.end(), out, out + produced);
    } while (result == Z_OK || result == Z_BUF_ERROR);
    deflateEnd(&z);
    if (result != Z_STREAM_END) {
        Fail("zip writer: data of '" + std::string(name) + "'");
        return false;
    }
    entry.crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    // dataAt lies past the cipher header, so its 12 bytes are added back: empty data gives 2 + 12
    // = 14.
    entry.compressedSize = static_cast<uint32_t>(bytes_.size() - dataAt + kCipherHeader);

    PutSignature(bytes_, 7, 8);
    Put32(bytes_, entry.crc);
    Put32(bytes_, entry.compressedSize);
    Put32(bytes_, entry.size);
    entries_.push_back(std::move(entry));
    return true;
}

std::vector<uint8_t> ZipWriter::Finish() {
    if (!finished_ && !Failed()) {
        finished_ = true;
        // Taken before the first record, as the end record needs both the start and the size. A
        // single empty entry "a.txt" takes 30 + 5 + 14 + 16 = 65 bytes, so the directory starts at
        // 65 and is 46 + 5 = 51 long.
        const uint32_t directoryAt = static_cast<uint32_t>(bytes_.size());
        for (const Entry& entry : entries_) {
            PutSignature(bytes_, 1, 2);
            Put16(bytes_, kMadeByUnix);
            Put16(bytes_, kVersion);
            Put16(bytes_, entry.flags);
            Put16(bytes_, kDeflated);
            Put16(bytes_, kTime);
            Put16(bytes_, kDate);
            Put32(bytes_, entry.crc);
            Put32(bytes_, entry.compressedSize);
            Put32(bytes_, entry.size);
            Put16(bytes_, static_cast<uint32_t>(entry.name.size()));
            Put16(bytes_, 0);  // extra field
            Put16(bytes_, 0);  // comment
            Put16(bytes_, 0);  // disk
            Put16(bytes_, 0);  // internal attributes
            Put32(bytes_, kRegularFile0644);
            Put32(bytes_, entry.offset);
            bytes_.insert(bytes_.end(), entry.name.begin(), entry.name.end());
        }
        const uint32_t directorySize = static_cast<uint32_t>(bytes_.size()) - directoryAt;
        PutSignature(bytes_, 5, 6);
        Put16(bytes_, 0);
        Put16(bytes_, 0);
        Put16(bytes_, static_cast<uint32_t>(entries_.size()));
        Put16(bytes_, static_cast<uint32_t>(entries_.size()));
        Put32(bytes_, directorySize);
        Put32(bytes_, directoryAt);
        Put16(bytes_, 0);
    }
    finished_ = true;
    // The move empties the writer, so a second call returns an empty vector.
    return std::move(bytes_);
}

}  // namespace engine
