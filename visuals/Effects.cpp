#include "visuals/Effects.h"

void Effects::Play(engine::Vector3 position, const std::string& name) {
    played.push_back({position, name});
}
