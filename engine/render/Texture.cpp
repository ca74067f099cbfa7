/*
 * Builds textures from pixels in memory or from an image file, giving each constructed one its own
 * id.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <filesystem>

namespace engine {

namespace {
// The atomic counter keeps ids distinct even when textures are made on several threads.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(std::string name, Image pixels)
    : name_(std::move(name)), pixels_(std::move(pixels)), id_(NextTextureId()) {}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string name) {
    auto image = Image::Load(path);
    if (!image) return nullptr;
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    return std::make_shared<Texture>(std::move(name), std::move(*image));
}

}  // namespace engine
