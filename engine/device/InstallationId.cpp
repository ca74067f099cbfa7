#include "engine/device/InstallationId.h"

#include <algorithm>
#include <random>

#include "engine/io/DataFolder.h"

namespace engine {

namespace {

constexpr size_t kDigits = 32;

bool LooksValid(std::string_view id) {
    return id.size() == kDigits &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Not the game's shared random source: that one is seeded and scripted, and an id must differ per machine.
std::string MakeId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id(kDigits, '0');
    for (char& c : id)
        c = kHex[digit(device)];
    return id;
}

}  // namespace

std::string InstallationId::Get(std::string_view name) {
    const std::string relative = "ids/" + std::string(name);
    if (auto stored = DataFolder::ReadText(relative); stored && LooksValid(*stored)) return *stored;
    std::string id = MakeId();
    DataFolder::Write(relative, id);
    return id;
}

}  // namespace engine
