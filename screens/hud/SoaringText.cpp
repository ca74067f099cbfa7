/*
 * Shows one message at a time on a shared label and takes it through standing, soaring and hiding.
 * The static Show calls go to the instance, where Init resets the label and starts the Wait
 * routine. Either that routine or a press on the map leads to AnimStart, and the end of the scale
 * tween leads to Hide. Each stage first stops the routines of the one before, so a timer from an
 * older message cannot act on a newer one.
 */
#include "screens/hud/SoaringText.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "visuals/SoundManager.h"
#include "world/GameCamera.h"

REGISTER_CLASS(SoaringText, engine::Behaviour)

void SoaringText::Describe(engine::ClassBuilder<SoaringText>& c) {
    c.Field("text", &SoaringText::text)
        .Field("colorTweener", &SoaringText::colorTweener)
        .Field("scaleTweener", &SoaringText::scaleTweener)
        .Field("soundOnEnable", &SoaringText::soundOnEnable)
        .Field("delay", &SoaringText::delay)
        .Field("duration", &SoaringText::duration);
    c.Operation("Hide", &SoaringText::Hide);
}

void SoaringText::Awake() {
    // The component that woke last is the one the static Show calls reach.
    instance_ = engine::Ref<SoaringText>(this);
}

void SoaringText::OnEnable() {
    engine::Ref<SoaringText> self(this);
    // Dropping the old token first keeps a single subscription however often the object is
    // enabled.
    GUIManager::OnWindowOpened().Unsubscribe(windowOpenedToken_);
    windowOpenedToken_ = GUIManager::OnWindowOpened().Subscribe([self](WindowBase*) {
        if (SoaringText* soaring = self.Get()) soaring->Hide();
    });
}

void SoaringText::OnDisable() {
    GUIManager::OnWindowOpened().Unsubscribe(windowOpenedToken_);
    windowOpenedToken_ = {};
    GameCamera::PreClick.Unsubscribe(preClickToken_);
    preClickToken_ = {};
}

void SoaringText::Show(std::string message, float seconds) {
    if (SoaringText* soaring = instance()) soaring->Init(std::move(message), seconds);
}

void SoaringText::Show(int32_t level, float seconds) {
    if (SoaringText* soaring = instance()) soaring->Init(level, seconds);
}

void SoaringText::Init(int32_t level, float seconds) {
    // The level becomes text here, and the string overload does the rest.
    Init(Language::Get(needLevelKey, {InvariantNumber::Format(level)}), seconds);
}

void SoaringText::Init(std::string message, float seconds) {
    // A message replaced before it soared still holds its press subscription; it is released
    // before the new one is taken.
    GameCamera::PreClick.Unsubscribe(preClickToken_);
    engine::Ref<SoaringText> self(this);
    preClickToken_ = GameCamera::PreClick.Subscribe([self] {
        if (SoaringText* soaring = self.Get()) soaring->AnimStartDelay();
    });
    if (engine::Text* label = text.Get()) {
        // The previous message left the label hidden, scaled and tinted by its tweens, so
        // visibility, size and colour are all restored before the new text goes in.
        label->Owner().SetActive(true);
        label->Owner().GetTransform().SetLocalScale(engine::Vector3::One());
        label->SetColor(engine::Color::White());
        label->SetText(std::move(message));
    }
    duration = seconds;
    for (engine::Tween* tween :
         {static_cast<engine::Tween*>(colorTweener.Get()), static_cast<engine::Tween*>(scaleTweener.Get())}) {
        if (!tween) continue;
        tween->ResetToBeginning();
        // Rewound and switched off, the tweens leave the message still until AnimStart plays them.
        tween->SetEnabled(false);
    }
    // This must come before the new Wait starts, or it would stop that one too.
    StopAllRoutines();
    StartRoutineSafe(this, Wait());
    SoundManager::Play(soundOnEnable);
}

engine::Routine SoaringText::Wait() {
    co_await engine::Wait::Seconds(delay);
    AnimStart();
}

void SoaringText::AnimStart() {
    StopAllRoutines();
    engine::Ref<SoaringText> self(this);
    if (engine::TweenScale* scale = scaleTweener.Get()) {
        // The same tween serves each message, so without clearing, the Hide listeners would pile
        // up.
        scale->ClearOnFinished();
        scale->AddOnFinished([self](engine::Tween&, engine::Tween::Direction) {
            if (SoaringText* soaring = self.Get()) soaring->Hide();
        });
    }
    if (engine::TweenColor* color = colorTweener.Get()) {
        color->SetDuration(duration);
        color->ResetToBeginning();
        color->PlayForward();
    }
    if (engine::TweenScale* scale = scaleTweener.Get()) {
        scale->SetDuration(duration);
        scale->ResetToBeginning();
        scale->PlayForward();
    }
    // Once the message soars, another press must not restart it.
    GameCamera::PreClick.Unsubscribe(preClickToken_);
    preClickToken_ = {};
}

void SoaringText::AnimStartDelay() {
    // Cancels the running Wait, so that its delay cannot start the soaring a second time.
    StopAllRoutines();
    engine::Ref<SoaringText> self(this);
    Extensions::CallTimeout(
        self,
        [self] {
            if (SoaringText* soaring = self.Get()) soaring->AnimStart();
        },
        0.1f);
}

void SoaringText::Hide() {
    // Listeners are handled first, while the label is still active.
    Extensions::Execute(hideMessage);
    if (engine::Text* label = text.Get()) label->Owner().SetActive(false);
    if (engine::TweenColor* color = colorTweener.Get()) color->SetEnabled(false);
    if (engine::TweenScale* scale = scaleTweener.Get()) scale->SetEnabled(false);
    StopAllRoutines();
}

void SoaringText::UpdateText(std::string message, float) {
    if (engine::Text* label = text.Get()) label->SetText(std::move(message));
}

bool SoaringText::IsActive() const {
    const engine::Text* label = text.Get();
    return label && label->Owner().ActiveSelf();
}

std::string SoaringText::CurrentText() const {
    const engine::Text* label = text.Get();
    return label ? label->GetText() : std::string();
}
