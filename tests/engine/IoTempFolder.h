/*
 * Gives file tests a private folder and small helpers for putting bytes into it and reading them
 * back. The destructor removes the folder, so the object must outlive whatever still uses the
 * path. Copying is disabled because two owners would both remove the same folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class IoTempFolder {
public:
    IoTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-io-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so pattern holds the
        // real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~IoTempFolder() {
        std::error_code ec;
        // Gives the owner full access back first, as removal could fail without it. The error_code
        // overloads report failures without throwing from the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    IoTempFolder(const IoTempFolder&) = delete;
    IoTempFolder& operator=(const IoTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

    void Write(std::string_view relative, std::string_view bytes) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened reads as an empty string.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};
