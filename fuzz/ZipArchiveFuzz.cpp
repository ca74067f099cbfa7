// Save archives come from the preference store and from the game server: any bytes must read without a crash,
// ending the walk or failing an entry where they are damaged. Taken as a list of entries instead, the same bytes
// must pack into an archive that reads back to the same names and data.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive/ZipReader.h"
#include "engine/archive/ZipWriter.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A count, then per entry a name length byte, the name, a two-byte data length and the data; what the bytes
// run short of is left out.
Entries Described(const uint8_t* data, size_t size) {
    Entries entries;
    size_t at = 0;
    if (size == 0) return entries;
    const size_t count = data[at++] % 8;
    for (size_t n = 0; n < count && at < size; ++n) {
        const size_t nameLength = data[at++] % 32;
        if (size - at < nameLength + 2) break;
        std::string name(reinterpret_cast<const char*>(data + at), nameLength);
        at += nameLength;
        const size_t length = std::min<size_t>(static_cast<size_t>(data[at] | (data[at + 1] << 8)), size - at - 2);
        at += 2;
        entries.emplace_back(std::move(name), std::string(reinterpret_cast<const char*>(data + at), length));
        at += length;
    }
    return entries;
}

void RoundTrip(const Entries& entries) {
    engine::ZipWriter writer("fuzz-pass");
    for (const auto& [name, text] : entries)
        if (!writer.Add(name, text)) std::abort();
    const std::vector<uint8_t> bytes = writer.Finish();
    if (writer.Failed()) std::abort();
    engine::ZipReader reader(bytes, "fuzz-pass");
    Entries read;
    std::string text;
    while (reader.Next()) {
        if (!reader.Read(text)) std::abort();
        read.emplace_back(reader.Name(), text);
    }
    if (!reader.Error().empty() || read != entries) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The seeds are packed with this passphrase (not the game's), so mutations reach the decryption and the inflater.
    for (const char* passphrase : {"fuzz-pass", "wrong"}) {
        engine::ZipReader reader({data, size}, passphrase);
        std::string text;
        int entries = 0;
        while (reader.Next() && ++entries < 10000)
            (void)reader.Read(text);
    }
    RoundTrip(Described(data, size));
    return 0;
}
