#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes for the loaders above it. No logging here: each caller knows whether a
// missing file is worth a line.
class FileIo {
public:
    enum class Status { Ok, Missing, Failed };

    // Reads the regular file at path into out. Missing also covers a folder standing at the path.
    // On Failed, error says why.
    static Status Read(const std::filesystem::path& path, std::string& out, std::string& error);

    // Writes through a temporary file beside the target and renames it over, so a reader (or the next
    // run after a crash) sees either the old or the new content, never a part. Creates missing folders.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error);
};

}  // namespace engine
