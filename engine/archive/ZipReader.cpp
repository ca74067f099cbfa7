#include "engine/archive/ZipReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

namespace engine {

namespace {

constexpr size_t kCopyBuffer = 4096;
// Zip record layouts: a local file header is 30 bytes before its name, whose length is at offset 26; the end
// record is 22 bytes before its comment, whose length is at offset 20.
constexpr size_t kLocalHeader = 30;
constexpr size_t kLocalNameLength = 26;
constexpr size_t kEndRecord = 22;
constexpr size_t kEndCommentLength = 20;
constexpr size_t kMaxComment = 0xFFFF;

bool SignatureAt(std::span<const uint8_t> bytes, size_t at, uint8_t third, uint8_t fourth) {
    return at + 4 <= bytes.size() && bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == third &&
           bytes[at + 3] == fourth;
}

size_t Read16(std::span<const uint8_t> bytes, size_t at) {
    return size_t{bytes[at]} | (size_t{bytes[at + 1]} << 8);
}

// The first local header signature at or after `from`, the way a streaming reader looks for the next entry.
size_t FindLocalHeader(std::span<const uint8_t> bytes, size_t from) {
    for (size_t at = from; at + 4 <= bytes.size(); ++at)
        if (SignatureAt(bytes, at, 3, 4)) return at;
    return bytes.size();
}

bool EndsWithEndRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() < kEndRecord) return false;
    const size_t last = bytes.size() - kEndRecord;
    const size_t first = last > kMaxComment ? last - kMaxComment : 0;
    for (size_t at = last + 1; at-- > first;)
        if (SignatureAt(bytes, at, 5, 6) && Read16(bytes, at + kEndCommentLength) == bytes.size() - at - kEndRecord)
            return true;
    return false;
}

std::string Describe(::archive* a, std::string_view what) {
    std::string text(what);
    const char* detail = a ? archive_error_string(a) : nullptr;
    text.append(": ").append(detail ? detail : "unknown error");
    return text;
}

}  // namespace

ZipReader::ZipReader(std::span<const uint8_t> bytes, std::string_view passphrase)
    : archive_(archive_read_new()), bytes_(bytes), closed_(EndsWithEndRecord(bytes)) {
    if (!archive_) {
        error_ = "zip reader: out of memory";
        ended_ = true;
        return;
    }
    archive_read_support_format_zip_streamable(archive_);
    if (!passphrase.empty()) archive_read_add_passphrase(archive_, std::string(passphrase).c_str());
    // libarchive refuses a null buffer even for no bytes.
    static const uint8_t kNothing = 0;
    const void* data = bytes.empty() ? &kNothing : bytes.data();
    if (archive_read_open_memory(archive_, data, bytes.size()) != ARCHIVE_OK) {
        error_ = Describe(archive_, "zip reader: open");
        ended_ = true;
    }
}

ZipReader::~ZipReader() {
    if (archive_) archive_read_free(archive_);
}

bool ZipReader::Next() {
    if (ended_) return false;
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(archive_, &entry);
    if (result == ARCHIVE_EOF) {
        ended_ = true;
        error_.clear();
        return false;
    }
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
        // After a fatal header error libarchive's state is not to be trusted any further.
        error_ = Describe(archive_, "zip reader: next entry");
        ended_ = true;
        NoteStop();
        return false;
    }
    error_.clear();
    const char* name = archive_entry_pathname_utf8(entry);
    if (!name) name = archive_entry_pathname(entry);
    name_ = name ? name : "";
    NoteHeader();
    return true;
}

// libarchive gives where its search for this header began, which is where the previous entry ended; a
// header found further on means the bytes in between were passed over.
void ZipReader::NoteHeader() {
    const la_int64_t began = archive_read_header_position(archive_);
    const size_t from = began < 0 ? 0 : std::min(static_cast<size_t>(began), bytes_.size());
    const size_t header = FindLocalHeader(bytes_, from);
    skipped_ = header != from;
    searchFrom_ = header + kLocalHeader <= bytes_.size()
                      ? std::min(header + kLocalHeader + Read16(bytes_, header + kLocalNameLength), bytes_.size())
                      : bytes_.size();
}

void ZipReader::NoteStop() {
    const size_t header = FindLocalHeader(bytes_, searchFrom_);
    if (header + kLocalHeader > bytes_.size()) return;
    const size_t length = Read16(bytes_, header + kLocalNameLength);
    if (header + kLocalHeader + length > bytes_.size()) return;
    const auto* name = reinterpret_cast<const char*>(bytes_.data() + header + kLocalHeader);
    stoppedAt_.assign(name, length);
}

bool ZipReader::Read(std::string& data) {
    data.clear();
    if (ended_) return false;
    char buffer[kCopyBuffer];
    while (true) {
        const la_ssize_t got = archive_read_data(archive_, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            // A warning here is a checksum mismatch: the text is not what was written.
            error_ = Describe(archive_, "zip reader: data of '" + name_ + "'");
            if (got == ARCHIVE_FATAL) ended_ = true;
            return false;
        }
        data.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace engine
