/*
 * Parses the options, loads one save archive through zipLoader and prints its entries to out, with
 * complaints going to err. The exit code is 2 for wrong arguments, 1 when no readable save is
 * found and 0 on success.
 */
#include "app/SaveMapTool.h"

#include <iostream>
#include <iterator>
#include <optional>

#include "engine/io/PreferenceStore.h"
#include "foundation/Base64.h"
#include "foundation/InvariantNumber.h"
#include "player/Player.h"
#include "player/SaveSettings.h"
#include "player/zipLoader.h"

const char* SaveMapTool::Usage() {
    return "usage: town_game save-map [--slot 0|1|2 | --base64 TEXT|-] [--owner KEY]";
}

int SaveMapTool::Run(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    int32_t slot = 0;
    std::optional<std::string> base64;
    std::optional<std::string> owner;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // An option in last place has no value and so ends in the usage message. A repeated option
        // overrides the earlier one, and --base64 wins over --slot in either order.
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--slot" && hasValue) {
            auto parsed = InvariantNumber::ParseInteger<int32_t>(arguments[++i]);
            if (!parsed || *parsed < 0 || *parsed >= Player::SavesCount) {
                std::fprintf(err, "the slot is 0, 1 or 2\n%s\n", Usage());
                return 2;
            }
            slot = *parsed;
        } else if (a == "--base64" && hasValue) {
            base64 = arguments[++i];
            if (*base64 == "-") base64 = std::string(std::istreambuf_iterator<char>(std::cin), {});
            // Piped text usually ends in a line break, which isn't part of the Base64 data.
            while (!base64->empty() && (base64->back() == '\n' || base64->back() == '\r'))
                base64->pop_back();
        } else if (a == "--owner" && hasValue) {
            owner = arguments[++i];
        } else {
            std::fprintf(err, "%s\n", Usage());
            return 2;
        }
    }
    const std::string ownerKey = owner ? *owner : SaveSettings::Sole();
    zipLoader loader;
    try {
        if (base64) {
            loader.Decode(*base64, ownerKey);
        } else {
            const std::string key = Player::SlotKey(slot);
            loader.loadFromPref(ownerKey, key);
            // Tells an empty slot apart from an archive that was found but yields no entries,
            // which is reported further down.
            if (!loader.doneNorm) {
                std::fprintf(err, "no save in %s\n", key.c_str());
                return 1;
            }
        }
    } catch (const Base64::FormatError& e) {
        std::fprintf(err, "%s\n", e.what());
        return 1;
    }
    // Loading can finish without an exception and still leave the map empty, so this needs its own
    // check.
    if (loader.loaded.Empty()) {
        std::fprintf(err, "the archive holds nothing readable for this owner key\n");
        return 1;
    }
    for (const auto& [key, text] : loader.loaded)
        std::fprintf(out, "%s: %s\n", key.c_str(), text.c_str());
    return 0;
}
