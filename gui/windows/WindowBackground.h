#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Graphic;
class Object;
}  // namespace engine
class ShowHidePanel;

// The one layer behind the open windows: a solid dim panel, a vignette panel and an invisible click catcher, each
// switched by a bit of the mode. The windows choose the mode and the window to sit under as they open and close; a
// tap on the catcher closes the open windows.
class WindowBackground : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    // Bits: 1 the solid panel, 2 the vignette, 4 the click catcher. The windows' wishes are joined by their union,
    // so 7 arises without a name of its own and acts by its bits.
    enum class Mode : int32_t {
        Transparent = 0,
        Solid = 1,
        Vignette = 2,
        Clickable = 4,
        SolidClickable = 5,
        VignetteClickable = 6,
    };

    static bool Has(Mode mode, Mode bits) { return (static_cast<int32_t>(mode) & static_cast<int32_t>(bits)) != 0; }

    // The background of the interface; none before it wakes.
    static WindowBackground* Instance() { return instance_.Get(); }

    // Sets the mode and moves the layer just under the window (any behaviour on the window's object).
    static void Show(const engine::Behaviour* window, Mode mode);
    // Sets the mode where the layer is.
    static void Show(Mode mode);
    // All off where the layer is.
    static void Hide();

    // Fades the panels by bits 1 and 2 at `speed`, turns the catcher on or off by bit 4 at once, and with a target
    // draws the layer just before it: under the target's parent, one place before it.
    void SetMode(engine::Object* target, Mode mode);

    void OnPointerClick(engine::PointerEventData& data) override;

    static void Describe(engine::ClassBuilder<WindowBackground>& c);

    engine::Ref<ShowHidePanel> solidBackground;
    engine::Ref<ShowHidePanel> vignetteBackground;
    // Enabled, it takes taps on the whole background.
    engine::Ref<engine::Graphic> clickArea;
    // Alpha units per second; at 0 a fade never moves.
    float speed = 0.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<WindowBackground> instance_;
    engine::Ref<engine::Object> trans;
};

constexpr WindowBackground::Mode operator|(WindowBackground::Mode a, WindowBackground::Mode b) {
    return static_cast<WindowBackground::Mode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
