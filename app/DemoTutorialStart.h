#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

class Player;

// The scripted-scene demo's starter: once the own profile has loaded, it begins the scene tutorial of that key,
// which the town itself never starts on its own.
class DemoTutorialStart : public engine::Behaviour {
public:
    std::string SavegameKey;

    static void Describe(engine::ClassBuilder<DemoTutorialStart>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoaded(Player* player);

    Callback<void(Player*, bool)>::Token loaded_;
};
