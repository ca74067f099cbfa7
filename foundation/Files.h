#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whole text files for the game: shipped text assets and files in the player's data folder.
class Files {
public:
    // "/Resources/" and a name read the shipped text asset of that name; any other path names a file under the
    // data folder ("/Loaded/art.json" and "Loaded/art.json" are the same file).
    //
    // File names come from the content server too, so a path may not climb out of its folder: after the one
    // leading "/" is dropped it must be relative, without a ".." part, a backslash or NUL. A refused path, a
    // missing file and a file that cannot be read give nothing and say why in `error`; a refused path is also
    // an error line.
    static std::optional<std::string> LoadFromFile(std::string_view filePath, std::string& error);
    static std::optional<std::string> LoadFromFile(std::string_view filePath);
};
