#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A picture in memory as 8-bit RGBA, rows from the top, for downloaded banners, cached profile pictures and
// screenshots. Decoding reads PNG and JPEG; encoding writes PNG.
class Image {
public:
    Image() = default;
    // A picture of the size, every pixel transparent black; a size below one gives an empty picture.
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Four bytes per pixel (r, g, b, a), width * 4 bytes per row, rows from the top.
    uint8_t* Data() { return pixels_.data(); }
    const uint8_t* Data() const { return pixels_.data(); }
    size_t ByteSize() const { return pixels_.size(); }
    // The four bytes of one pixel; the caller keeps x and y inside the picture.
    uint8_t* At(int x, int y) { return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4; }
    const uint8_t* At(int x, int y) const { return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4; }

    // Reads a PNG or JPEG held in memory; anything else, cut short or damaged, is none with an error line. So is a
    // picture wider or higher than 16384 pixels or of more than 4096 x 4096 pixels in all, refused from its header
    // before anything is allocated for it.
    static std::optional<Image> Decode(std::span<const uint8_t> bytes);
    static std::optional<Image> Load(const std::string& path);

    // The picture as PNG bytes; empty for an empty picture or a failed write (with an error line).
    std::vector<uint8_t> EncodePng() const;
    // Writes the PNG to the file; false with an error line when it cannot.
    bool SavePng(const std::string& path) const;

    bool operator==(const Image& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
