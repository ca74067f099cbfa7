/*
 * Turns PNG and JPEG bytes into RGBA pictures, and pictures back into PNG bytes, with SDL and
 * SDL_image. A decode first reads the size from the header, then lets the matching decoder run,
 * then converts the surface and copies its rows into a tightly packed Image. Encoding wraps the
 * pixels in a surface and saves it through a small custom stream that appends to a vector. The
 * file functions are thin layers over these two in-memory steps. Failures come back as an empty
 * optional, an empty vector or false.
 */
#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

// A decoded picture larger than this is refused: a hostile download must not make us reserve gigabytes.
constexpr int kMaxSide = 16384;
// A picture's pixels at most (64 MiB as RGBA): the decoders allocate for the size a header declares before they
// read a single pixel, so a few hundred bytes could ask for gigabytes.
constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

// The width and height a PNG or JPEG header declares; nothing when the header does not say before the data.
std::optional<std::pair<int64_t, int64_t>> DeclaredSize(std::span<const uint8_t> bytes) {
    // The sums run in 64 bits, so a declared side of 0xFFFFFFFF stays 4294967295 instead of
    // turning negative.
    const auto be16 = [&](size_t at) { return static_cast<int64_t>(bytes[at] << 8 | bytes[at + 1]); };
    const auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
    // A PNG opens with an 8-byte signature and the 8-byte length and type of its first chunk, so
    // the width sits at 16 and the height at 20; 24 bytes cover both.
    if (bytes.size() >= 24 && bytes[0] == 0x89 && bytes[1] == 'P') return std::pair{be32(16), be32(20)};
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        // Extra 0xFF bytes may pad the space before a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone without a length field; reading one would jump to an arbitrary
        // place.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        // C4, C8 and CC lie in the same range but are not frame headers, so they hold no size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the marker come two length bytes and one precision byte, then the height at +5
            // and the width at +7. The last byte read is at +8, hence the nine, and the pair swaps
            // the two into width first.
            if (at + 9 > bytes.size()) return std::nullopt;
            return std::pair{be16(at + 7), be16(at + 5)};
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20. Even a length of 0 moves on by two, so the loop ends.
        at += 2 + static_cast<size_t>(be16(at + 2));
    }
    return std::nullopt;
}

// The sides are tested before the product, which keeps the multiplication from overflowing on huge
// declared values. 16384 x 1024 is exactly the pixel limit and passes; 16384 x 1025 does not.
bool SizeInRange(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// Takes over the surface and frees it on success and failure alike, so the caller must not use it
// afterwards.
std::optional<Image> FromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error(std::string("Image: cannot convert the picture: ") + SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // A surface row may be padded to a pitch above width * 4, while Image rows have no gaps, so
    // the rows are copied singly.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.At(0, y), src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

// SDL has no growing memory stream, so the PNG writer gets one that appends to a vector.
size_t AppendWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

Sint64 AppendSize(SDL_RWops* ops) {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1)->size());
}

// The offset and origin are ignored: the stream's only position is its end, so a write after a
// seek still appends.
Sint64 AppendSeek(SDL_RWops* ops, Sint64, int) {
    return AppendSize(ops);
}

size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Frees the stream alone; the vector belongs to EncodePng and has to outlive it.
int CloseAppend(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

}  // namespace

Image::Image(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

std::optional<Image> Image::Decode(std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        Log::Error("Image: no bytes to decode");
        return std::nullopt;
    }
    // A header that yields no size is let through here; the check on the decoded surface below
    // catches those.
    if (const auto declared = DeclaredSize(bytes); declared && !SizeInRange(declared->first, declared->second)) {
        Log::Error("Image: the picture's size is out of range");
        return std::nullopt;
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in) return std::nullopt;
    // Only the two formats the game receives are tried, so an odd file cannot reach the other decoders.
    SDL_Surface* loaded = nullptr;
    // The probes put the stream back where it was, so the next probe or the loader starts at the
    // first byte. The 0 leaves closing to this function, which does it once on each path.
    if (IMG_isPNG(in)) {
        loaded = IMG_LoadTyped_RW(in, 0, "PNG");
    } else if (IMG_isJPG(in)) {
        loaded = IMG_LoadTyped_RW(in, 0, "JPG");
    } else {
        SDL_RWclose(in);
        Log::Error("Image: the bytes are neither PNG nor JPEG");
        return std::nullopt;
    }
    SDL_RWclose(in);
    if (!loaded) {
        Log::Error(std::string("Image: cannot decode the picture: ") + IMG_GetError());
        return std::nullopt;
    }
    if (!SizeInRange(loaded->w, loaded->h)) {
        SDL_FreeSurface(loaded);
        Log::Error("Image: the picture's size is out of range");
        return std::nullopt;
    }
    return FromSurface(loaded);
}

std::optional<Image> Image::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Image: cannot open " + path);
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto image = Decode(bytes);
    if (!image) Log::Error("Image: cannot read " + path);
    return image;
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (Empty()) return out;
    // The surface borrows the pixels without copying them, and saving only reads them, which is
    // why the const_cast does no harm.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* ops = SDL_AllocRW();
    if (!surface || !ops) {
        if (surface) SDL_FreeSurface(surface);
        if (ops) SDL_FreeRW(ops);
        Log::Error("Image: cannot prepare the PNG writer");
        return out;
    }
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = &out;
    ops->size = AppendSize;
    ops->seek = AppendSeek;
    ops->read = NoRead;
    ops->write = AppendWrite;
    ops->close = CloseAppend;
    // The 1 hands the stream over to be closed through CloseAppend, so it is not freed again here.
    int result = IMG_SavePNG_RW(surface, ops, 1);
    SDL_FreeSurface(surface);
    if (result != 0) {
        Log::Error(std::string("Image: cannot write the PNG: ") + IMG_GetError());
        out.clear();
    }
    return out;
}

bool Image::SavePng(const std::string& path) const {
    std::vector<uint8_t> bytes = EncodePng();
    if (bytes.empty()) return false;
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a disk that fills up at the last moment shows in
    // the check that follows.
    if (file) file.close();
    if (!file) {
        // The stream keeps no reason of its own; the open or write that failed left it in errno.
        const int cause = errno;
        Log::Error("Image: cannot write " + path + (cause ? std::string(": ") + std::strerror(cause) : ""));
        return false;
    }
    return true;
}

}  // namespace engine
