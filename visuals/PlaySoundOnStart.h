#pragma once

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Plays one named sound, following its object, at the moments of the object's life that its flags choose. It
// does not ask whether the effects are on: their category's volume silences it when they are off.
class PlaySoundOnStart : public engine::Behaviour {
public:
    std::string audioID;
    bool PlayOnStart = false;
    bool PlayOnEnable = false;
    bool PlayOnDisable = false;
    // A sound still playing as the object is disabled outlives it and fades out over a second.
    bool StopOnDisable = false;
    // The sound last started, until the object is disabled with StopOnDisable.
    engine::SoundHandle sound;

    static constexpr float kStopFade = 1.0f;

    static void Describe(engine::ClassBuilder<PlaySoundOnStart>& c);

    // Nothing for an empty name.
    void Play();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
