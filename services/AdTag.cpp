/*
 * Keeps a text only when it equals an entry of one fixed list, case included; otherwise the
 * member's default value stays.
 */
#include "services/AdTag.h"

#include <algorithm>

AdTag::AdTag(std::string_view text) {
    const std::vector<std::string>& known = Values();
    if (std::find(known.begin(), known.end(), text) != known.end()) Value = std::string(text);
}

const std::vector<std::string>& AdTag::Values() {
    static const std::vector<std::string> values{
        std::string(kUnidentified), "item", "build", "x2produce", "x2collect", "x2return", "roulette", "stars"};
    return values;
}
