// The whole profile load of a run, from what the save slot holds: the input is the slot's text, and its bytes
// are also taken for the archive the slot's Base64 would hold. Whatever the slots hold, the load ends, a load
// that fails leaves every slot as it was and refuses to save, and a load that succeeds saves a profile that the
// next run loads and saves to the same part texts.
// Replay: 300 mutations
// libFuzzer: -detect_leaks=0
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Base64.h"
#include "fuzz/FuzzTown.h"
#include "player/SaveSettings.h"
#include "player/zipLoader.h"

namespace {

using Slots = std::array<std::optional<std::string>, 3>;

void Store(FuzzTown& town, const Slots& slots) {
    town.prefs.DeleteAll();
    for (int32_t slot = 0; slot < Player::SavesCount; ++slot)
        if (slots[slot]) town.prefs.SetString(Player::SlotKey(slot), *slots[slot]);
}

std::optional<std::string> Held(FuzzTown& town, int32_t slot) {
    const std::string key = Player::SlotKey(slot);
    if (!town.prefs.HasKey(key)) return std::nullopt;
    return town.prefs.GetString(key);
}

void Require(bool holds) {
    if (!holds) std::abort();
}

void RequireSlots(FuzzTown& town, const Slots& expected) {
    for (int32_t slot = 0; slot < Player::SavesCount; ++slot)
        Require(Held(town, slot) == expected[slot]);
}

// The stored texts of a save, without the header keys that tell when and in which session it was made, and
// without the clickers' part, whose timers hold the time they have left: it runs down with the frames between
// the two saves (its own tests check that it comes back as saved).
SaveMap Saved() {
    zipLoader loader;
    loader.loadFromPref(SaveSettings::Sole(), Player::SlotKey(0));
    SaveMap parts;
    for (const auto& [key, text] : loader.loaded)
        if (key != "time" && key != "last" && key != "sno" && key != "cms") parts.Set(key, text);
    return parts;
}

void LoadFrom(FuzzTown& town, const Slots& before) {
    Store(town, before);
    town.ClearLog();
    Player* own = town.Run();
    // A load that never ends leaves the game on its loading screen.
    Require(own != nullptr);
    if (own->LoadingPhase != Player::LoadPhase::Success) {
        RequireSlots(town, before);
        Require(!own->Save(true));
        RequireSlots(town, before);
        return;
    }
    // Only a first load from the save itself moves the backups on; a load from a backup leaves all three.
    if (own->LoadedSlot == 0) {
        Require(Held(town, 1) == before[0]);
        Require(Held(town, 2) == (before[1] ? before[1] : before[2]));
    } else {
        RequireSlots(town, before);
    }
    if (!own->Save(true)) return;
    const SaveMap first = Saved();
    // The next run reads that save and must write it again unchanged.
    own = town.Run();
    Require(own != nullptr && own->Loaded() && own->LoadedSlot == 0);
    Require(own->Save(true));
    Require(Saved() == first);
}

std::string LandedSave() {
    std::ifstream file(std::string(TOWN_FIXTURES_DIR) + "/player/data_0_landed.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzTown& town = *new FuzzTown;
    static const std::string landed = LandedSave();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string archive = Base64::Encode(std::span<const uint8_t>(data, size));
    // The slot's text as it stands, with its Base64 reading as the only backup.
    LoadFrom(town, Slots{text, archive, std::nullopt});
    // The bytes as the archive of the save, with the game's own save and the text behind it.
    LoadFrom(town, Slots{archive, landed, text});
    return 0;
}
