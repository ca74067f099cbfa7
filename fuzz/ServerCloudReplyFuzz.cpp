// The game server's CLOUD reply, "server time:save time:level", decides whether a cloud copy is offered: any
// text must give three whole numbers in range or nothing, and what it gives must be what the text says.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/time/CalendarClock.h"
#include "player/Player.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int64_t localNow = engine::ticks::FromUnixSeconds(1'770'000'000);
    const auto info = Player::ReadCloudReply(text, localNow);
    if (!info) return 0;
    // Read again, the same text gives the same answer, and the level is the third number as written.
    const auto again = Player::ReadCloudReply(text, localNow);
    Require(again && again->Level == info->Level && again->SaveTime == info->SaveTime);
    const size_t first = text.find(':');
    const size_t second = text.find(':', first + 1);
    const std::string_view levelText = text.substr(second + 1, text.find(':', second + 1) - second - 1);
    int32_t level = 0;
    const auto [end, error] = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
    Require(error == std::errc() && end == levelText.data() + levelText.size() && level == info->Level);
    return 0;
}
