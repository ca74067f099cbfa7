#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace engine {

namespace {

// A decoded picture larger than this is refused: a hostile download must not make us reserve gigabytes.
constexpr int kMaxSide = 16384;

std::optional<Image> FromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error(std::string("Image: cannot convert the picture: ") + SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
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

Sint64 AppendSeek(SDL_RWops* ops, Sint64, int) {
    return AppendSize(ops);
}

size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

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
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in) return std::nullopt;
    // Only the two formats the game receives are tried, so an odd file cannot reach the other decoders.
    SDL_Surface* loaded = nullptr;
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
    if (loaded->w < 1 || loaded->h < 1 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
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
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto image = Decode(bytes);
    if (!image) Log::Error("Image: cannot read " + path);
    return image;
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (Empty()) return out;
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
