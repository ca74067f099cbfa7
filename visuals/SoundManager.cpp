#include "visuals/SoundManager.h"

#include "engine/audio/AudioSystem.h"

engine::SoundHandle SoundManager::Play(std::string_view name) {
    return engine::AudioSystem::Main().Play(name);
}

void SoundManager::Stop(engine::SoundHandle sound) {
    engine::AudioSystem::Main().Stop(sound);
}
