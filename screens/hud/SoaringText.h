#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/TweenColor.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"

namespace engine {
class Text;
}

// The floating message in the middle of the screen (a level still needed, no connection, a skipped video). It
// stands for `delay` seconds, or until a press on the map and 0.1 s more, then grows and fades for `duration`;
// any window opening hides it at once. It sits on an object of its own above the text's, so that hiding the
// text leaves it listening.
class SoaringText : public engine::Behaviour {
public:
    static constexpr const char* needLevelKey = "Level_needed";

    // Its object is shown and hidden.
    engine::Ref<engine::Text> text;
    engine::Ref<engine::TweenColor> colorTweener;
    engine::Ref<engine::TweenScale> scaleTweener;
    // An audio item name; empty is silent.
    std::string soundOnEnable;
    // Seconds the message stands before it soars.
    float delay = 0.0f;
    // The soaring time of the current message.
    float duration = 1.0f;
    Callback<void()> hideMessage;

    // The scene's soaring text; none before one woke.
    static SoaringText* instance() { return instance_.Get(); }

    // The instance shows the text; nothing without one.
    static void Show(std::string message, float seconds);
    // The "Level_needed" text for that level.
    static void Show(int32_t level, float seconds);

    void Init(int32_t level, float seconds);
    void Init(std::string message, float seconds);
    // Replaces the text only.
    void UpdateText(std::string message, float seconds);
    bool IsActive() const;
    void Hide();

    // The text shown, or the last one hidden.
    std::string CurrentText() const;

    static void Describe(engine::ClassBuilder<SoaringText>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Wait();
    void AnimStart();
    void AnimStartDelay();

    Callback<void()>::Token preClickToken_;
    Callback<void(WindowBase*)>::Token windowOpenedToken_;
    static inline engine::Ref<SoaringText> instance_;
};
