#include "engine/archive/ZipWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

namespace engine {

namespace {

constexpr size_t kCopyBuffer = 4096;
constexpr const char* kOptions =
    "zip:encryption=traditional,zip:compression=deflate,zip:compression-level=3,zip:!zip64";

la_ssize_t Append(::archive*, void* client, const void* buffer, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(client);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    out->insert(out->end(), bytes, bytes + length);
    return static_cast<la_ssize_t>(length);
}

std::string Describe(::archive* a, std::string_view what) {
    std::string text(what);
    if (const char* detail = a ? archive_error_string(a) : nullptr) text.append(": ").append(detail);
    return text;
}

}  // namespace

ZipWriter::ZipWriter(std::string_view passphrase) : archive_(archive_write_new()) {
    if (!archive_) {
        error_ = "zip writer: out of memory";
        return;
    }
    if (archive_write_set_format_zip(archive_) != ARCHIVE_OK) {
        Fail("zip writer: no zip format");
        return;
    }
    if (archive_write_set_options(archive_, kOptions) != ARCHIVE_OK) {
        Fail("zip writer: options");
        return;
    }
    if (passphrase.empty()) {
        error_ = "zip writer: a passphrase is needed";
        return;
    }
    if (archive_write_set_passphrase(archive_, std::string(passphrase).c_str()) != ARCHIVE_OK) {
        Fail("zip writer: passphrase");
        return;
    }
    // Unblocked output: the archive is exactly the bytes written, with no padding after it.
    archive_write_set_bytes_per_block(archive_, 0);
    archive_write_set_bytes_in_last_block(archive_, 1);
    if (archive_write_open2(archive_, &bytes_, nullptr, &Append, nullptr, nullptr) != ARCHIVE_OK) {
        Fail("zip writer: open");
        return;
    }
}

ZipWriter::~ZipWriter() {
    if (archive_) archive_write_free(archive_);
}

void ZipWriter::Fail(std::string_view what) {
    if (error_.empty()) error_ = Describe(archive_, what);
}

bool ZipWriter::Add(std::string_view name, std::string_view data) {
    if (Failed() || finished_) {
        if (finished_ && error_.empty()) error_ = "zip writer: already finished";
        return false;
    }
    archive_entry* entry = archive_entry_new();
    if (!entry) {
        Fail("zip writer: out of memory");
        return false;
    }
    archive_entry_set_pathname_utf8(entry, std::string(name).c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
    const int header = archive_write_header(archive_, entry);
    archive_entry_free(entry);
    if (header != ARCHIVE_OK) {
        Fail("zip writer: entry '" + std::string(name) + "'");
        return false;
    }
    for (size_t at = 0; at < data.size(); at += kCopyBuffer) {
        const size_t length = std::min(kCopyBuffer, data.size() - at);
        if (archive_write_data(archive_, data.data() + at, length) != static_cast<la_ssize_t>(length)) {
            Fail("zip writer: data of '" + std::string(name) + "'");
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> ZipWriter::Finish() {
    if (!finished_ && archive_) {
        finished_ = true;
        if (archive_write_close(archive_) != ARCHIVE_OK) Fail("zip writer: close");
    }
    return std::move(bytes_);
}

}  // namespace engine
