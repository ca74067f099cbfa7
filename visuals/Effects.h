#pragma once

#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class Object;
class SpawnPool;
class Transform;
}  // namespace engine

// Named one-shot particle effects, handed out by the pool "particles" and taken back once they have surely
// finished. The pool is found by name, or made when the scene has none; an effect the pool does not list yet is
// the template of its name under templates/particles/.
class Effects {
public:
    static constexpr const char* PoolName = "particles";
    static constexpr const char* TemplateFolder = "templates/particles/";
    // An effect stays out at least this long, even when its systems end sooner.
    static constexpr float ShortestStay = 4.0f;

    // The effect of that name at the world point, every particle system in it playing (inactive ones too);
    // none, with an error line naming it, when no effect has that name.
    static engine::Transform* Play(engine::Vector3 position, const std::string& name);
    // How long a handed-out effect stays out: the longest of its systems' durations plus their largest start
    // lifetimes, at least ShortestStay.
    static float Stay(const engine::Object& effect);

private:
    static engine::SpawnPool& Pool();
    static engine::Object* Spawn(engine::SpawnPool& pool, engine::Vector3 position, const std::string& name);
};
