#pragma once

#include <string_view>

// The game's sounds. For now only a named sound effect is played, straight through the audio toolkit: the item
// of that name in the main scene's audio set (its "SFX" category).
class SoundManager {
public:
    static void Play(std::string_view name);
};
