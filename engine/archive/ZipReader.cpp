#include "engine/archive/ZipReader.h"

#include <archive.h>
#include <archive_entry.h>

namespace engine {

namespace {

constexpr size_t kCopyBuffer = 4096;

std::string Describe(::archive* a, std::string_view what) {
    std::string text(what);
    const char* detail = a ? archive_error_string(a) : nullptr;
    text.append(": ").append(detail ? detail : "unknown error");
    return text;
}

}  // namespace

ZipReader::ZipReader(std::span<const uint8_t> bytes, std::string_view passphrase) : archive_(archive_read_new()) {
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
        return false;
    }
    error_.clear();
    const char* name = archive_entry_pathname_utf8(entry);
    if (!name) name = archive_entry_pathname(entry);
    name_ = name ? name : "";
    return true;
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
