#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

// The HUD button of the welcome-back bonus. The return window shows it when the player leaves the bonus untaken;
// a press opens the window again once a video is ready, and until then says the video is still loading.
class UIReturnButton : public engine::Behaviour {
public:
    static constexpr const char* kVideoTag = "x2return";
    static constexpr float kMessageSeconds = 1.0f;

    // The button; set when it is created.
    static UIReturnButton* Instance() { return instance_.Get(); }

    // Glows while a video is ready.
    engine::Ref<engine::Object> shine;
    // Shown and hidden; this behaviour stays on an object of its own above it.
    engine::Ref<engine::Button> button;
    // The message of a press without a video.
    std::string MessageTag = "loading";

    UIReturnButton() = default;
    UIReturnButton(const UIReturnButton& other)
        : engine::Behaviour(other), shine(other.shine), button(other.button), MessageTag(other.MessageTag) {}
    ~UIReturnButton() override;

    void Activate();
    void Deactivate();
    void CheckVideoReady();
    void onButtonClick();

    static void Describe(engine::ClassBuilder<UIReturnButton>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopListening();

    static inline engine::Ref<UIReturnButton> instance_;
    Callback<void()>::Token readyToken_;
};
