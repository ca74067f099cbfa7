// Save archives come from the preference store and from the game server: any bytes must read without a crash,
// ending the walk or failing an entry where they are damaged.
#include <cstdint>
#include <string>

#include "engine/archive/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The seeds are packed with this passphrase (not the game's), so mutations reach the decryption and the inflater.
    for (const char* passphrase : {"fuzz-pass", "wrong"}) {
        engine::ZipReader reader({data, size}, passphrase);
        std::string text;
        int entries = 0;
        while (reader.Next() && ++entries < 10000)
            (void)reader.Read(text);
    }
    return 0;
}
