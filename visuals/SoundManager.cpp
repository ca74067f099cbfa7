#include "visuals/SoundManager.h"

#include "engine/audio/AudioSystem.h"

void SoundManager::Play(std::string_view name) {
    engine::AudioSystem::Main().Play(name);
}
