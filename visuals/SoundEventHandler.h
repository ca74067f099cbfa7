#pragma once

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Plays the sounds that an object's animations and interface events ask for, following the object. It holds the
// last sound it started until that sound ends or is stopped; the content binds its operations to events.
class SoundEventHandler : public engine::Behaviour {
public:
    // The sound this handler started and still holds; reads as gone once that sound is over.
    engine::SoundHandle player;
    // A new sound first stops the held one.
    bool preventOverlap = true;
    // The handler does not listen for the end of its sounds, and so keeps the handle after they end.
    bool remainOnDestroy = false;

    static void Describe(engine::ClassBuilder<SoundEventHandler>& c);

    // Nothing while the effects are off, while the shown profile has not loaded, or for an empty name.
    void playSound(const std::string& soundID);
    // Fades the held sound out over `fade` seconds, or stops it at once for 0 or less, and lets it go.
    void stopSound(float fade);
    void stopPermanent(float fade) { stopSound(fade); }

protected:
    void OnDestroy() override;

private:
    void OnSoundEnded(engine::SoundHandle sound);

    int endedListener_ = 0;
};
