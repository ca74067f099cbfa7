#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/StringHashed.h"
#include "world/views/EntityFarmView.h"

class Player;
namespace engine {
class Object;
}

// The HUD root. It drives the HUD's animator with three flags (shown or hidden, portrait or landscape, the
// market's delivery look), keeps the HUD as it is while reward popups wait, and switches two badges: a
// coin-priced booster can be afforded, a lootbox is owned.
class UIMainInterface : public engine::Behaviour {
public:
    // The animator's parameter names.
    struct Hash {
        static inline const StringHashed IsVisible{"IsVisible"};
        static inline const StringHashed IsVertical{"IsVertical"};
        static inline const StringHashed IsDeliveryMode{"IsDeliveryMode"};
    };

    // Without one the flags are skipped.
    engine::Ref<engine::Animator> hideAnimation;
    int32_t coinID = 0;
    engine::Ref<engine::Object> boosterIndicator;
    std::vector<int32_t> lootBoxes;
    engine::Ref<engine::Object> lootboxIndicator;

    void UpdateMainUI(bool visible);
    void UpdateMainUI();
    void CheckDropInterface();
    void EntityFarmView_OnModeChanged(EntityFarmView::Mode mode);
    void Player_OnApplicationPaused(bool paused);
    void ResetIndicators(Player* player, int32_t id, double count);

    static void Describe(engine::ClassBuilder<UIMainInterface>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ResetBoosterIndicator(Player& player);
    void ResetLootboxIndicator(Player& player);

    Callback<void(bool)>::Token visibilityToken_;
    Callback<void()>::Token dimensionToken_;
    Callback<void(Player*, int32_t, double)>::Token itemsToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;
    Callback<void(bool)>::Token pausedToken_;
    Callback<void(EntityFarmView::Mode)>::Token modeToken_;
    Callback<void()>::Token dropClearToken_;
};
