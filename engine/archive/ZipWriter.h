#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes a zip archive into memory: every entry deflated at level 3 and protected by traditional zip
// encryption with the passphrase, its checksum and sizes in a data descriptor after its data, and no Zip64
// extensions (entries and archive stay far below 4 GiB; beyond that Add fails).
//
// Traditional zip encryption is an obfuscation, not a protection: it is broken by known-plaintext attacks
// and carries no integrity guarantee beyond the entry checksums. Nothing may rely on it to keep a text
// secret or to prove where it came from.
class ZipWriter {
public:
    // An empty passphrase is refused: Add fails and Error() says so.
    explicit ZipWriter(std::string_view passphrase);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds a regular file entry; the data goes through a 4096-byte copy buffer. False, with Error() set,
    // when the writer cannot take it (then nothing more is written).
    bool Add(std::string_view name, std::string_view data);
    // Completes the archive (the last entry and the central directory) and hands over its bytes. After a
    // failure the bytes written so far are given and Error() says what went wrong.
    std::vector<uint8_t> Finish();

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    struct Entry;
    void Fail(std::string_view what);

    std::string passphrase_;
    std::vector<Entry> entries_;
    std::vector<uint8_t> bytes_;
    std::string error_;
    bool finished_ = false;
};

}  // namespace engine
