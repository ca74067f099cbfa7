#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Loads further scenes into the running one when it is made, so that parts of the world authored as scenes of
// their own join the main scene. Each scene is loaded once, however often it is listed.
class SceneAddLoader : public engine::Behaviour {
public:
    struct LoadInfo {
        std::string Name;
        // In the background, at the lowest priority, built as soon as it is read.
        bool IsAsync = false;

        static void Describe(engine::ClassBuilder<LoadInfo>& c);
    };

    std::vector<LoadInfo> Scenes;

    SceneAddLoader() = default;
    SceneAddLoader(const SceneAddLoader& other) : engine::Behaviour(other), Scenes(other.Scenes) {}

    static void Describe(engine::ClassBuilder<SceneAddLoader>& c);

protected:
    void Awake() override;
};
