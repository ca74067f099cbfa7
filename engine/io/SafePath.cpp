/*
 * Decides whether a path stays inside the folder it is joined to, and brings accepted paths into
 * one spelling so that they can serve as keys. It works on the text alone and never asks the file
 * system. Refusals are logged with control characters masked.
 */
#include "engine/io/SafePath.h"

#include "engine/log/Log.h"

namespace engine {

bool SafePath::IsSafe(std::string_view path) {
    if (!path.empty() && path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool SafePath::Check(std::string_view path, std::string_view purpose) {
    if (IsSafe(path)) return true;
    std::string text = "Refused ";
    text += purpose;
    text += " path \"";
    text += Printable(path);
    text += "\": only relative paths without \"..\", backslashes or NUL are allowed";
    Log::Error(text);
    return false;
}

std::string SafePath::Normalise(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Empty and "." parts are dropped: "./Texts//a/" becomes "Texts/a", and "." becomes the
        // empty path.
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

std::string SafePath::Printable(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative there,
        // and UTF-8 letters would turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

}  // namespace engine
