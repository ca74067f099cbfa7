#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvent.h"
#include "foundation/Callback.h"
#include "foundation/UnlockableValue.h"
#include "world/views/EntityFarmView.h"

class EnhancedButton;
class ModeSwitcher;
class SpriteToggle;
class UIWatchAdButton;
namespace engine {
class Text;
class UIImage;
}  // namespace engine

// The HUD switch of the town's view: normal play, the three farm-upgrade views and the market harvest. In the
// market it turns into the harvest's video button with the candies gathered so far and a cancel button.
class UIFarmModeButton : public engine::Behaviour {
public:
    static constexpr const char* kSoundOn = "switch_on";
    static constexpr const char* kSoundOff = "switch_off";

    // ---- authored ----
    engine::Ref<EnhancedButton> ButtonEffect;
    engine::Ref<EnhancedButton> ButtonCancel;
    engine::Ref<SpriteToggle> Toggle;
    // Its look is the upgrade mode less one.
    engine::Ref<ModeSwitcher> SubmodeButton;
    UnlockableValue SubmodeUnlockConditions;
    engine::Ref<UIWatchAdButton> MarketButton;
    engine::Ref<engine::Text> StarsCount;
    std::shared_ptr<engine::Sprite> Normal;
    std::shared_ptr<engine::Sprite> Market;
    engine::Ref<engine::UIImage> Icon;

    UIFarmModeButton() = default;
    // A copy takes the authored fields; its subscriptions are its own.
    UIFarmModeButton(const UIFarmModeButton& other);
    ~UIFarmModeButton() override;

    // Shows the parts of the mode the farm views are in now.
    void Refresh();
    // Normal and the last upgrade mode lead to each other; an upgrade or market mode leads back to Normal.
    void SwitchMode();
    // Cycles the upgrade modes.
    void NextUpgradeMode();
    void PlayCustomSound(bool pressed);
    // Leaves the market mode without harvesting.
    void Cancel(bool pressed);
    // The market's video or gem skip paid off: the harvest begins and the view returns to Normal.
    void GetStars();

    static void Describe(engine::ClassBuilder<UIFarmModeButton>& c);
    void OnAfterDeserialize();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void ShowIcon(const std::shared_ptr<engine::Sprite>& sprite);

    std::shared_ptr<const engine::Asset> normalAsset_;
    std::shared_ptr<const engine::Asset> marketAsset_;

    // Every subscription, each with what it was made on.
    engine::Ref<EnhancedButton> tapSource_;
    engine::Ref<EnhancedButton> cancelSource_;
    engine::Ref<UIWatchAdButton> marketSource_;
    Callback<void(bool)>::Token tapToken_;
    Callback<void(bool)>::Token cancelToken_;
    engine::UiEvent<>::Handle activateHandle_ = 0;
    engine::UiEvent<>::Handle failHandle_ = 0;
    Callback<void(bool)>::Token visibilityToken_;
    Callback<void(EntityFarmView::Mode)>::Token modeToken_;
};
