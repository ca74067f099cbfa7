#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UiEvent.h"
#include "foundation/Callback.h"
#include "services/AdTag.h"

class ModeSwitcher;
namespace engine {
class Text;
}

// The video-or-gems button of the windows: a ready video of its placement is shown for the reward, otherwise the
// reward costs `skipPrice` gems. What the reward is lies with whoever binds `onActivate`; `onFail` hears of a
// skipped video and of a gem price the player could not pay.
class UIWatchAdButton : public engine::Behaviour {
public:
    // The looks of `modes`, by number.
    enum Look : int32_t { NotAvailable = 0, Video = 1, GemSkip = 2, NoNetwork = 3 };
    static constexpr const char* kSkippedKey = "ads_skipped";
    static constexpr const char* kFreeKey = "free";
    static constexpr float kSkippedSeconds = 1.0f;

    // ---- authored ----
    AdTag actionID;
    // Gems instead of the video; below 0 the reward has no gem price and the button shows it is not available.
    double skipPrice = 0.0;
    engine::Ref<ModeSwitcher> modes;
    // The gem price of the skip look, or "free".
    engine::Ref<engine::Text> priceText;
    engine::UiEvent<> onActivate;
    engine::UiEvent<> onFail;

    void Init(double price);
    // The video when one is ready, else the gem skip.
    virtual void Activate();
    // Shows the look that fits the network, the video and the price now.
    void Refresh();
    Look CurrentLook() const;

    static void Describe(engine::ClassBuilder<UIWatchAdButton>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void VideoAnswered(bool watched);
    void PayGems();

    Callback<void()>::Token readyToken_;
};
