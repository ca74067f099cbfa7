/*
 * Turns a path into text from one of two sources, chosen by its prefix. Both branches go through
 * Relative before anything is opened, so the asset loader and the data folder only receive a path
 * that SafePath accepted. Every failure fills the error text and returns nothing.
 */
#include "foundation/Files.h"

#include "engine/io/DataFolder.h"
#include "engine/io/ResourceLoader.h"
#include "engine/io/SafePath.h"
#include "engine/log/Log.h"

namespace {

constexpr std::string_view kResources = "/Resources";
// The prefix and the separator after it.
constexpr size_t kResourcesLength = 11;

// The path relative to its folder, or nothing (with the error line and text) when it could leave the folder.
std::optional<std::string_view> Relative(std::string_view filePath, std::string_view checked, std::string& error) {
    // Only one separator is dropped: "//a" still reaches IsSafe as "/a". The returned view points
    // into the caller's path, so it must not outlive that text.
    if (!checked.empty() && checked.front() == '/') checked.remove_prefix(1);
    if (engine::SafePath::IsSafe(checked)) return checked;
    error = "Refused file path \"" + engine::SafePath::Printable(filePath) +
            "\": only paths inside the folder, without \"..\", backslashes or NUL, are allowed";
    engine::Log::Error(error);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Files::LoadFromFile(std::string_view filePath, std::string& error) {
    // Cleared first so that a caller reusing the string sees no stale reason after a success.
    error.clear();
    if (filePath.starts_with(kResources)) {
        // A bare "/Resources" has 10 characters, and substr(11) on it would throw
        // std::out_of_range.
        if (filePath.size() < kResourcesLength) {
            error = "Refused file path \"" + engine::SafePath::Printable(filePath) + "\": no asset is named";
            engine::Log::Error(error);
            return std::nullopt;
        }
        auto name = Relative(filePath, filePath.substr(kResourcesLength), error);
        if (!name) return std::nullopt;
        auto asset = engine::ResourceLoader::Current().Load(*name);
        if (!asset) {
            error = "No text asset \"" + engine::SafePath::Printable(*name) + "\"";
            return std::nullopt;
        }
        return std::string(asset->Text());
    }
    auto relative = Relative(filePath, filePath, error);
    if (!relative) return std::nullopt;
    auto text = engine::DataFolder::ReadText(*relative);
    if (!text) error = "No readable file \"" + engine::SafePath::Printable(*relative) + "\" in the data folder";
    return text;
}

std::optional<std::string> Files::LoadFromFile(std::string_view filePath) {
    std::string error;
    return LoadFromFile(filePath, error);
}
