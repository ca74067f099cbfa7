/*
 * Parses the first two parts of a version text and keeps the running build's version in one static
 * slot. Current fills the slot from CurrentBundle while it is undefined; ResetCurrent empties it,
 * so the next call parses again.
 */
#include "foundation/GameVersion.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include "foundation/CurrentBundle.h"
#include "foundation/InvariantNumber.h"

GameVersion GameVersion::_current;

namespace {

int32_t ParsePiece(std::string_view piece, std::string_view line) {
    if (auto number = InvariantNumber::ParseInteger<int32_t>(piece)) return *number;
    throw std::invalid_argument("Version \"" + std::string(line) + "\" has a part that is not a whole number: \"" +
                                std::string(piece) + "\"");
}

}  // namespace

GameVersion::GameVersion(std::string_view _line) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = _line.find_first_of(".,", start);
        pieces.push_back(_line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // Stops at two pieces, so "1.5.beta" gives 1 and 5 and its tail is never parsed.
        if (end == std::string_view::npos || pieces.size() == 2) break;
        start = end + 1;
    }
    // The loop pushes before it can break, so pieces[0] exists even for an empty line, whose empty
    // piece then throws.
    Major = ParsePiece(pieces[0], _line);
    Minor = pieces.size() > 1 ? ParsePiece(pieces[1], _line) : 0;
}

GameVersion GameVersion::Current() {
    if (!_current.IsDefined()) _current = GameVersion(CurrentBundle::version());
    return _current;
}

void GameVersion::ResetCurrent() {
    _current = GameVersion();
}

std::string GameVersion::ToString() const {
    return InvariantNumber::Format(Major) + "." + InvariantNumber::Format(Minor);
}

size_t GameVersion::GetHashCode() const {
    const size_t major = std::hash<int32_t>{}(Major);
    // The shifts make the order of the parts count: a plain xor would hash 1.2 and 2.1 alike.
    return major ^ (std::hash<int32_t>{}(Minor) + 0x9e3779b9u + (major << 6) + (major >> 2));
}
