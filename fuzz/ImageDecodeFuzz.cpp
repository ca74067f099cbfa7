// Downloaded banners and cached profile pictures are bytes from outside the program: any bytes must decode into a
// picture of a sane size or be refused with an error line, and a decoded picture must survive a PNG round trip.
#include <cstdint>
#include <span>

#include "engine/image/Image.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    auto image = engine::Image::Decode(std::span<const uint8_t>(data, size));
    if (!image) return 0;
    if (image->Empty() || image->ByteSize() != static_cast<size_t>(image->Width()) * image->Height() * 4) {
        __builtin_trap();
    }
    auto again = engine::Image::Decode(image->EncodePng());
    if (!again || !(*again == *image)) __builtin_trap();
    return 0;
}
