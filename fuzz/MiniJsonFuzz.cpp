// Save texts and server replies arrive from outside: any byte string must read, print and re-write safely.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonFormatter.h"
#include "foundation/JsonObject.h"
#include "foundation/MiniJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    quiet.Clear();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        AnyValue value = MiniJson::Deserialize(text);
        std::string written = MiniJson::Serialize(value);
        // What the writer emits must read back to the same text.
        AnyValue again = MiniJson::Deserialize(written);
        if (MiniJson::Serialize(again) != written) __builtin_trap();
    } catch (const MiniJson::ReadError&) {
    }
    try {
        (void)JsonObject::FromJson(text);
    } catch (const MiniJson::ReadError&) {
    }
    try {
        (void)JsonArray::FromJson(text);
    } catch (const MiniJson::ReadError&) {
    }
    (void)JsonFormatter::prettyPrint(text);
    return 0;
}
