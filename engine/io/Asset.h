#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One asset as shipped under content/: its bytes, also readable as text. Shared and immutable once loaded.
class Asset {
public:
    Asset(std::string path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

    // Where it was found, relative to the content root and with its extension.
    const std::string& Path() const { return path_; }
    std::string_view Text() const { return bytes_; }
    std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}; }
    size_t Size() const { return bytes_.size(); }

private:
    std::string path_;
    std::string bytes_;
};

}  // namespace engine
