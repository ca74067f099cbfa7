#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "screens/hud/UIValueSlider.h"

class WindowBase;

// The HUD experience bar. It shows the level it has reached, which may lag behind the player's: a gain that
// passes levels fills to the end of each one, raises the level-up event there and starts again from empty, one
// level at a time, until it catches up with the player's level and says so through OnAnimationEnd.
class UIExpSlider : public UIValueSlider {
public:
    engine::Ref<engine::Text> levelText;
    // Shown in place of the number at the top level.
    engine::Ref<engine::Text> maxText;
    int32_t level = 0;

    static inline UIExpSlider* instance = nullptr;
    // Raised when a glide ends at the player's own level.
    static inline Callback<void()> OnAnimationEnd;

    UIExpSlider() = default;
    UIExpSlider(const UIExpSlider& other);
    ~UIExpSlider() override;

    void Init(double value) override;
    // The argument is ignored: the target is the player's experience plus every level the bar still has to pass.
    void SetTargetValue(double ignored) override;
    void AnimationFinish() override;
    void SetValue(double value) override;

    void RefreshMaxIndicator();
    void RefreshMaxIndicator(WindowBase* window);
    void LevelUp();

    static void Refresh();
    static bool IsMaxed();

    static void Describe(engine::ClassBuilder<UIExpSlider>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Callback<void(WindowBase*)>::Token closedToken_;
};
