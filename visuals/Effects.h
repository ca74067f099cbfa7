#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector3.h"

// Named particle effects. The particle pool is not built yet, so a played effect is only recorded, which is
// what the tests look at.
class Effects {
public:
    struct Played {
        engine::Vector3 position;
        std::string name;
    };

    static void Play(engine::Vector3 position, const std::string& name);
    // Every effect played so far in this run, oldest first.
    static inline std::vector<Played> played;
};
