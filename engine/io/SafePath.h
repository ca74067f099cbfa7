#pragma once

#include <string>
#include <string_view>

namespace engine {

// Paths that arrive from data or the network name files under one of our folders. Anything that could
// climb out of that folder is refused before it reaches the file system.
class SafePath {
public:
    // True for a relative path without "..", backslashes or NUL. The empty path names the folder itself.
    static bool IsSafe(std::string_view path);

    // IsSafe, with an error line naming what the path was for ("asset", "data file") when it is refused.
    static bool Check(std::string_view path, std::string_view purpose);

    // The path with "." and doubled separators folded away, '/'-separated; only for safe paths.
    static std::string Normalise(std::string_view path);

    // The path as it may appear in a log line: control characters shown as '?'.
    static std::string Printable(std::string_view path);
};

}  // namespace engine
