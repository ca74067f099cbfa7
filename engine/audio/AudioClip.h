#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound file the game can play. The engine side knows only its path and length; the windowed backend decodes the
// samples itself when a device is open.
class AudioClip {
public:
    AudioClip(std::string name, std::string path, float length)
        : name_(std::move(name)), path_(std::move(path)), length_(length) {}

    // Reads the file's header for its length. A file that cannot be read still makes a clip (it plays silently for
    // the fallback length), with an error line, so a missing sound never stops the game.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string name = {});
    static constexpr float kFallbackLength = 1.0f;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    // Seconds at pitch one.
    float Length() const { return length_; }

private:
    std::string name_;
    std::string path_;
    float length_;
};

}  // namespace engine
