#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "screens/hud/ResourceIndicator.h"

namespace engine {
class Button;
}
class ItemData;

// The seed-card counter: unlocked cards out of all, whatever value it is handed. Its info button opens the
// lootbox window.
class CardIndicator : public ResourceIndicator {
public:
    engine::Ref<engine::Button> infoButton;

    CardIndicator() = default;
    CardIndicator(const CardIndicator& other);
    ~CardIndicator() override;

    void SetValue(double value) override;
    void OpenUI();
    void OnSeedLevelChanged(ItemData* seed, int32_t level);

    static void Describe(engine::ClassBuilder<CardIndicator>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Callback<void(ItemData*, int32_t)>::Token seedToken_;
};
