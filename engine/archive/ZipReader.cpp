#include "engine/archive/ZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/archive/ZipCipher.h"

namespace engine {

namespace {

constexpr size_t kCopyBuffer = 4096;
constexpr size_t kLocalHeader = 30;
// The end record is 22 bytes before its comment, whose length is at offset 20.
constexpr size_t kEndRecord = 22;
constexpr size_t kEndCommentLength = 20;
constexpr size_t kMaxComment = 0xFFFF;
constexpr size_t kCipherHeader = 12;
constexpr uint16_t kEncrypted = 1u << 0;
constexpr uint16_t kSizesAfterData = 1u << 3;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool IsSignature(std::span<const uint8_t> bytes, size_t at, uint8_t third, uint8_t fourth) {
    return at <= bytes.size() && bytes.size() - at >= 4 && bytes[at] == 'P' && bytes[at + 1] == 'K' &&
           bytes[at + 2] == third && bytes[at + 3] == fourth;
}

bool IsLocalHeader(std::span<const uint8_t> bytes, size_t at) {
    return IsSignature(bytes, at, 3, 4);
}

// The central directory or the end record (also of Zip64): every entry has been seen.
bool IsDirectory(std::span<const uint8_t> bytes, size_t at) {
    return IsSignature(bytes, at, 1, 2) || IsSignature(bytes, at, 5, 6) || IsSignature(bytes, at, 6, 6);
}

// The first local header or directory signature at or after `from`, the way a streaming reader looks for the
// next record past bytes it cannot use; the size of the bytes when there is none.
size_t FindRecord(std::span<const uint8_t> bytes, size_t from) {
    for (size_t at = from; at < bytes.size(); ++at)
        if (IsLocalHeader(bytes, at) || IsDirectory(bytes, at)) return at;
    return bytes.size();
}

// A limit as the error line names it: whole MiB when it is one, else bytes.
std::string Size(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool EndsWithEndRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() < kEndRecord) return false;
    const size_t last = bytes.size() - kEndRecord;
    const size_t first = last > kMaxComment ? last - kMaxComment : 0;
    for (size_t at = last + 1; at-- > first;)
        if (IsSignature(bytes, at, 5, 6) &&
            Read16(bytes.data() + at + kEndCommentLength) == bytes.size() - at - kEndRecord)
            return true;
    return false;
}

// Raw deflate data through zlib, freed however the reading ends.
class Inflater {
public:
    Inflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool Ok() const { return ok_; }
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

}  // namespace

ZipReader::ZipReader(std::span<const uint8_t> bytes, std::string_view passphrase)
    : ZipReader(bytes, passphrase, kMaxEntryBytes, kMaxArchiveBytes) {}

ZipReader::ZipReader(std::span<const uint8_t> bytes, std::string_view passphrase, size_t maxEntryBytes,
                     size_t maxArchiveBytes)
    : bytes_(bytes),
      passphrase_(passphrase),
      maxEntryBytes_(maxEntryBytes),
      maxArchiveBytes_(maxArchiveBytes),
      closed_(EndsWithEndRecord(bytes)) {
    if (!IsSignature(bytes_, 0, 3, 4) && !IsSignature(bytes_, 0, 5, 6))
        Fail("zip reader: open: the bytes are no zip archive", true);
}

ZipReader::~ZipReader() = default;

bool ZipReader::Fail(std::string what, bool fatal) {
    error_ = std::move(what);
    if (fatal) ended_ = true;
    return false;
}

bool ZipReader::Stop(std::string what, size_t from) {
    Fail(std::move(what), true);
    size_t header = from;
    while (header < bytes_.size() && !IsLocalHeader(bytes_, header))
        ++header;
    if (header >= bytes_.size() || bytes_.size() - header < kLocalHeader) return false;
    const size_t length = Read16(bytes_.data() + header + 26);
    if (bytes_.size() - header - kLocalHeader >= length)
        stoppedAt_.assign(reinterpret_cast<const char*>(bytes_.data() + header + kLocalHeader), length);
    return false;
}

bool ZipReader::Next() {
    if (ended_) return false;
    if (inEntry_ && !entry_.read) {
        // An entry that was not read is read now and dropped: with its sizes after its data, reading it is the
        // only way to find where it ends.
        std::string skipped;
        uint32_t crc = 0;
        Extract(skipped, crc);
        if (ended_) return Stop(error_, entry_.dataAt);
    }
    inEntry_ = false;
    const size_t record = IsLocalHeader(bytes_, at_) ? at_ : FindRecord(bytes_, at_);
    if (record >= bytes_.size())
        return Stop(at_ >= bytes_.size() ? "zip reader: next entry: the archive is cut off"
                                         : "zip reader: next entry: no entry header where one belongs",
                    at_);
    skipped_ = record != at_;
    at_ = record;
    if (IsDirectory(bytes_, at_)) {
        ended_ = true;
        error_.clear();
        return false;
    }
    const auto cutOff = [&] { return Stop("zip reader: next entry: the archive is cut off", at_); };
    if (bytes_.size() - at_ < kLocalHeader) return cutOff();
    const uint8_t* h = bytes_.data() + at_;
    const size_t nameLength = Read16(h + 26);
    const size_t extraLength = Read16(h + 28);
    if (bytes_.size() - at_ - kLocalHeader < nameLength + extraLength) return cutOff();
    // The cipher header is where the passphrase is tried: without it the entry was cut off at its start.
    if ((Read16(h + 6) & kEncrypted) != 0 &&
        bytes_.size() - at_ - kLocalHeader - nameLength - extraLength < kCipherHeader)
        return cutOff();
    entry_ = Entry{};
    entry_.flags = Read16(h + 6);
    entry_.method = Read16(h + 8);
    entry_.time = Read16(h + 10);
    entry_.crc = Read32(h + 14);
    entry_.compressedSize = Read32(h + 18);
    entry_.dataAt = at_ + kLocalHeader + nameLength + extraLength;
    name_.assign(reinterpret_cast<const char*>(h + kLocalHeader), nameLength);
    inEntry_ = true;
    error_.clear();
    return true;
}

bool ZipReader::Read(std::string& data) {
    data.clear();
    if (ended_ || !inEntry_ || entry_.read) return false;
    entry_.read = true;
    uint32_t crc = 0;
    if (!Extract(data, crc)) return false;
    // A checksum that does not match is a text that is not what was written.
    if (static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()))) !=
        crc)
        return Fail("zip reader: data of '" + name_ + "': checksum mismatch", false);
    return true;
}

bool ZipReader::Extract(std::string& data, uint32_t& crc) {
    entry_.read = true;
    const std::string what = "zip reader: data of '" + name_ + "': ";
    const bool encrypted = (entry_.flags & kEncrypted) != 0;
    const bool sizesAfter = (entry_.flags & kSizesAfterData) != 0;
    // Sizes after the data may still be given in the header as well; only a zero there is unknown.
    const bool sizeKnown = !sizesAfter || entry_.compressedSize != 0;
    size_t at = entry_.dataAt;
    size_t end = bytes_.size();
    if (sizeKnown) {
        if (bytes_.size() - at < entry_.compressedSize) return Fail(what + "the archive is cut off", true);
        end = at + entry_.compressedSize;
    }
    // Where the entry ends when its data cannot be read: only an entry of known size can be stepped over.
    const auto unreadable = [&](const std::string& why) {
        if (!sizeKnown) return Fail(what + why, true);
        at_ = end;
        if (sizesAfter) {
            if (IsSignature(bytes_, at_, 7, 8)) at_ += 4;
            at_ += 12;
        }
        if (at_ > bytes_.size()) return Fail(what + why, true);
        return Fail(what + why, false);
    };
    if (entry_.method != kStored && entry_.method != kDeflated) return unreadable("unsupported compression");
    if (entry_.method == kStored && !sizeKnown) return Fail(what + "a stored entry of unknown size", true);

    ZipCipher cipher(passphrase_);
    if (encrypted) {
        if (passphrase_.empty()) return unreadable("encrypted, and no passphrase");
        if (end - at < kCipherHeader) return Fail(what + "the archive is cut off", true);
        uint8_t header[kCipherHeader];
        std::memcpy(header, bytes_.data() + at, kCipherHeader);
        cipher.Decrypt(header, kCipherHeader);
        at += kCipherHeader;
        // The last byte of the cipher header repeats part of the time (sizes after the data) or of the checksum.
        const uint8_t check =
            sizesAfter ? static_cast<uint8_t>(entry_.time >> 8) : static_cast<uint8_t>(entry_.crc >> 24);
        if (header[kCipherHeader - 1] != check) return unreadable("incorrect passphrase");
    }

    uint8_t buffer[kCopyBuffer];
    uint8_t out[kCopyBuffer];
    std::string why;
    if (entry_.method == kStored) {
        while (at < end) {
            const size_t length = std::min(kCopyBuffer, end - at);
            std::memcpy(buffer, bytes_.data() + at, length);
            if (encrypted) cipher.Decrypt(buffer, length);
            if (!Take(data, buffer, length, why)) return unreadable(why);
            at += length;
        }
    } else {
        Inflater inflater;
        if (!inflater.Ok()) return unreadable("out of memory");
        z_stream& z = inflater.Stream();
        int result = Z_OK;
        while (result != Z_STREAM_END) {
            if (z.avail_in == 0) {
                if (at >= end) return unreadable("the archive is cut off");
                const size_t length = std::min(kCopyBuffer, end - at);
                std::memcpy(buffer, bytes_.data() + at, length);
                if (encrypted) cipher.Decrypt(buffer, length);
                z.next_in = buffer;
                z.avail_in = static_cast<uInt>(length);
                at += length;
            }
            z.next_out = out;
            z.avail_out = sizeof out;
            result = inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return unreadable("the compressed data is damaged");
            if (!Take(data, out, sizeof out - z.avail_out, why)) return unreadable(why);
        }
        // What the stream did not take belongs to what follows it.
        at -= z.avail_in;
    }
    given_ += data.size();
    crc = entry_.crc;
    if (sizeKnown) at = end;
    if (sizesAfter) {
        if (IsSignature(bytes_, at, 7, 8)) at += 4;
        if (bytes_.size() - std::min(at, bytes_.size()) < 12) return Fail(what + "the archive is cut off", true);
        crc = Read32(bytes_.data() + at);
        at += 12;
    }
    at_ = at;
    return true;
}

bool ZipReader::Take(std::string& data, const uint8_t* from, size_t length, std::string& why) {
    if (length > maxEntryBytes_ - std::min(data.size(), maxEntryBytes_)) {
        why = "inflates past the limit of " + Size(maxEntryBytes_) + " per entry";
        overLimit_ = true;
        return false;
    }
    if (length > maxArchiveBytes_ - std::min(given_ + data.size(), maxArchiveBytes_)) {
        why = "inflates past the limit of " + Size(maxArchiveBytes_) + " per archive";
        overLimit_ = true;
        return false;
    }
    data.append(reinterpret_cast<const char*>(from), length);
    return true;
}

}  // namespace engine
