#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"

class EntityBase;
namespace engine {
class Trackable;
class Transform;
}  // namespace engine

// The window in which tutorial characters speak when no speech bubble is used: a panel with the line, a next
// button and a tail pointing at the speaker. It also holds the template every speech bubble is made from.
//
// A close request is carried out two frames later; a line shown meanwhile takes the window over, so a run of
// dialogs never closes it in between. Whichever of the next button, the timed close and the real close comes
// first runs the pending callback, once.
class UITutorialInterface : public WindowBase {
public:
    enum class TutorialPosition : int32_t {
        TopLeft = 0,
        TopRight = 1,
        BottomLeft = 2,
        BottomRight = 3,
        // A speech bubble over the speaker; reaching the window, it lays out like the bottom corners.
        OverHead = 4,
        Top = 5,
        Bottom = 6,
    };
    using Action = std::function<void()>;

    // ---- authored ----
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::RectTransform> nextButtonImage;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::RectTransform> mainPanel;
    engine::Ref<engine::Object> staticTailObjectRight;
    engine::Ref<engine::RectTransform> moveableTailObject;
    // The speech-bubble template: a BubbleDialog on its root (authored as "DialogBubblePrefab").
    engine::Ref<engine::Object> dialogBubblePrefab;

    // ---- run-time ----
    // The pending continuation of the line on show, or none.
    Action OnNext;
    // From a Show until the next frame.
    bool justShown = false;
    // The position laid out now.
    TutorialPosition position = TutorialPosition::TopLeft;

    // ---- class-wide ----
    // The speech-bubble template, set from the window as it wakes.
    static inline engine::Ref<engine::Object> DialogBubblePrefab;
    static inline engine::Ref<UITutorialInterface> instance;
    // The pending timed close; empty when none is pending.
    static inline engine::RoutineHandle CloseRoutine;
    static inline Callback<void(UITutorialInterface*)> onTutorialOpen;
    static inline Callback<void(UITutorialInterface*)> onTutorialClose;

    // Shows a line. The previous line's continuation runs first. The next button shows exactly when `onNext` is
    // set; a map tap closes the window when closeOnAnyClick is set, or when forceButton is set without a callback.
    // The speaker: an entity (the tail points at its view), a scene or template object (no tail), anything else
    // (the fixed tail), or none (no tail).
    static void Show(const std::string& line, Action onNext, TutorialPosition where, bool forceButton = false,
                     engine::Trackable* speaker = nullptr, bool closeOnAnyClick = false);
    // Asks the open window to close; a weak request leaves a window shown in this frame open.
    static void Hide(bool weak = false);
    // The window's object is active and it is not closing.
    static bool IsOpen();
    static engine::Object* GetDialogBubblePrefab() { return DialogBubblePrefab.Get(); }
    static engine::Button* NextButton();

    // The next button's operation: asks for a close and runs the pending continuation at once.
    void OnNextClick();
    // A tap on the map while subscribed: asks for a close.
    void OnMapClick(engine::Transform* target, bool clicksEnabled);
    // Lays out the panel for the position; the current one changes nothing.
    void SetPosition(TutorialPosition where);
    // Points the tail at the entity's view, or shows the fixed tail when that point lies outside the panel.
    void AdjustTail(EntityBase* speaker);

    static void Describe(engine::ClassBuilder<UITutorialInterface>& c);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    // Starts the timed close and never closes at once.
    bool TryClose() override;
    void OnClose() override;

private:
    void SubscribeMapClick(bool on);
    void StartTimedClose();
    void CancelTimedClose();
    static engine::Routine TimedClose(engine::Ref<UITutorialInterface> window);
    static engine::Routine ClearJustShown(engine::Ref<UITutorialInterface> window);

    Callback<void(engine::Transform*, bool)>::Token mapClick_;
    bool mapClickOn_ = false;
    engine::RoutineHandle justShownRoutine_;
    engine::RoutineHandle tailCall_;
};

std::optional<int64_t> ReadEnumName(std::type_identity<UITutorialInterface::TutorialPosition>, std::string_view name);
