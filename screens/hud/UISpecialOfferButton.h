#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/Clocks.h"
#include "gui/text/LanguageReciever.h"

class OfferType;
namespace engine {
class Button;
class ParticleSystem;
class Text;
}  // namespace engine

// The HUD button of the running special offer with its countdown; a press opens the offer window. It follows the
// offers for its whole life (shown from an offer's beginning, hidden at its end) and the clock while it is
// shown. Far from the end the countdown shows whole minutes, rounded up, and is written only when the minute
// changes; in the last seconds it shows every second in its own colour, with a few particles each second.
class UISpecialOfferButton : public LanguageReciever {
public:
    engine::Ref<engine::Text> Timer;
    // Seconds left below which the countdown shows seconds.
    int32_t LastSecondsLength = 600;
    engine::Ref<engine::ParticleSystem> LastSecondsEffect;
    // Particles a second in the last seconds.
    int32_t LastSecondsEmit = 3;
    engine::Color ColorNormal = engine::Color::White();
    engine::Color ColorLastSeconds = engine::Color::White();
    engine::Ref<engine::Button> btn;
    // The minutes shown last; -1 makes the next tick write.
    int32_t lastMinute = -1;

    UISpecialOfferButton() = default;
    UISpecialOfferButton(const UISpecialOfferButton& other);
    ~UISpecialOfferButton() override;

    void OnOfferBegin(const OfferType& offer, int64_t time);
    void OnOfferRefresh(const OfferType& offer, int64_t time);
    void OnOfferEnds(int64_t time);
    void ClockTick();
    void ChangedLanguage(LanguageCode code) override;
    void UISuperOfferOpen();

    static void Describe(engine::ClassBuilder<UISpecialOfferButton>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void ShowButton(bool shown);

    Callback<void(const OfferType&, int64_t)>::Token beginToken_;
    Callback<void(const OfferType&, int64_t)>::Token refreshToken_;
    Callback<void(int64_t)>::Token endToken_;
    Clocks::SharedCallback::Token tickToken_;
};
