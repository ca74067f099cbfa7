#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/Image.h"

namespace engine {

// A picture the renderer can draw from. The pixels stay in memory so that the game can read them back and the
// windowed backend can upload them again whenever the version moves.
class Texture {
public:
    enum class Filter { Point, Bilinear };

    Texture(std::string name, Image pixels);

    // Reads a PNG or JPEG file; none (with the decoder's error line) when it cannot.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string name = {});

    const std::string& Name() const { return name_; }
    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    const Image& Pixels() const { return pixels_; }
    // Changing pixels goes through here so the uploaded copy follows.
    Image& EditPixels() {
        ++version_;
        return pixels_;
    }
    void Replace(Image pixels) {
        pixels_ = std::move(pixels);
        ++version_;
    }

    Filter GetFilter() const { return filter_; }
    void SetFilter(Filter filter) {
        filter_ = filter;
        ++version_;
    }

    // Unique for the life of the process, never reused, so caches keyed by it cannot mix two textures up.
    uint64_t Id() const { return id_; }
    uint32_t Version() const { return version_; }

private:
    std::string name_;
    Image pixels_;
    Filter filter_ = Filter::Bilinear;
    uint64_t id_;
    uint32_t version_ = 0;
};

}  // namespace engine
