#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "player/DisplayType.h"

class FarmsConditionVisible;
class Player;
class PlayerItems;
namespace engine {
class Object;
}

// The HUD roulette button: it shines while the player holds roulette chips, once the town has grown enough farms
// for the roulette, and opens the roulette.
class UIRouletteButton : public engine::Behaviour {
public:
    engine::Ref<FarmsConditionVisible> farmsConditionVisible;
    int32_t chipsId = 0;
    engine::Ref<engine::Object> shine;

    UIRouletteButton() = default;
    UIRouletteButton(const UIRouletteButton& other)
        : engine::Behaviour(other),
          farmsConditionVisible(other.farmsConditionVisible),
          chipsId(other.chipsId),
          shine(other.shine) {}
    ~UIRouletteButton() override;

    void OnItemUpdate(int32_t id, double count, engine::Object* source, DisplayType display, bool first);
    void Player_OnAfterLoaded(Player* player, bool firstLoad);
    // Leaves the shine as it is until the farm condition is met.
    void CheckActive();
    void OnClick();

    static void Describe(engine::ClassBuilder<UIRouletteButton>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    // The own player's items stay one object across reloads and friend visits, so one subscription serves.
    engine::Ref<PlayerItems> items_;
    Callback<void(int32_t, double, engine::Object*, DisplayType, bool)>::Token itemsToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;
};
