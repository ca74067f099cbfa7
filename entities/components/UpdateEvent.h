#pragma once

#include <cstdint>

// Which update lists the data of a component kind join. PerFrame and PerSecond combine.
enum class UpdateEvent : int32_t { Noone = 0, PerFrame = 1, PerSecond = 2 };

constexpr UpdateEvent operator|(UpdateEvent a, UpdateEvent b) {
    return static_cast<UpdateEvent>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(UpdateEvent events, UpdateEvent flag) {
    return (static_cast<int32_t>(events) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag) &&
           flag != UpdateEvent::Noone;
}
