#pragma once

#include <string_view>

#include "engine/audio/AudioSystem.h"

// The game's sounds. For now only a named sound effect is played, straight through the audio toolkit: the item
// of that name in the main scene's audio set (its "SFX" category). An item authored to loop plays until stopped.
class SoundManager {
public:
    static engine::SoundHandle Play(std::string_view name);
    // Nothing for an empty or ended sound.
    static void Stop(engine::SoundHandle sound);
};
