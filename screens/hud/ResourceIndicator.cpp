/*
 * Moves a displayed number towards a target in counted steps and animates the icon as it goes. A
 * caller sets the target with a number of steps, then calls ValueTweenProgress and Pulse for the
 * landings and FinalPulse at the end. The virtual SetValue writes the number, so a derived counter
 * can change what is shown without changing the stepping. Tweeners, label, slider and icon are
 * each optional: a missing one is skipped.
 */
#include "screens/hud/ResourceIndicator.h"

#include "engine/anim/TweenColor.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/DoubleShortenedHelper.h"
#include "gui/GUIManager.h"
#include "screens/hud/UIValueSlider.h"
#include "visuals/Materials.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(ResourceIndicator, GUIItem)

namespace {
constexpr float PulseTime = 0.1f;
}

void ResourceIndicator::Describe(engine::ClassBuilder<ResourceIndicator>& c) {
    c.Field("iconScaleTweener", &ResourceIndicator::iconScaleTweener)
        .Field("iconColorTweener", &ResourceIndicator::iconColorTweener)
        .Field("label", &ResourceIndicator::label)
        .Field("expSlider", &ResourceIndicator::expSlider)
        .Field("icon", &ResourceIndicator::icon)
        .Field("soundOnHit", &ResourceIndicator::soundOnHit)
        .Field("value", &ResourceIndicator::value)
        .Field("targetValue", &ResourceIndicator::targetValue)
        .Field("stepsCount", &ResourceIndicator::stepsCount);
    c.Annotate(SoundAttribute{"soundOnHit"});
}

void ResourceIndicator::Awake() {
    if (engine::TweenScale* scale = iconScaleTweener.Get()) {
        // The icon starts a tenth larger and settles to its normal size. These two ends are set
        // once here; the pulses change only the duration.
        scale->from = engine::Vector3::One() * 1.1f;
        scale->to = engine::Vector3::One();
        scale->SetMethod(engine::Tween::Method::EaseInOut);
    }
    if (engine::TweenColor* color = iconColorTweener.Get()) color->SetMethod(engine::Tween::Method::EaseInOut);
}

void ResourceIndicator::OnEnable() {
    if (engine::TweenScale* scale = iconScaleTweener.Get()) {
        scale->PlayForward();
        scale->ResetToBeginning();
        scale->PlayForward();
    }
    // Steps left over from before the counter was disabled are dropped, so VisualValue returns the
    // stored value until new steps come.
    stepsCount = 0;
}

engine::Transform* ResourceIndicator::target() const {
    engine::UIImage* image = icon.Get();
    return image ? &image->GetTransform() : nullptr;
}

void ResourceIndicator::IconEnable(bool enabled) {
    if (engine::UIImage* image = icon.Get()) image->SetEnabled(enabled);
}

void ResourceIndicator::Init(double value) {
    SetValue(value);
    if (UIValueSlider* slider = expSlider.Get()) slider->Init(value);
}

void ResourceIndicator::SetValue(double value) {
    this->value = value;
    if (engine::Text* text = label.Get()) text->SetText(DoubleShortenedHelper::ToStringShortened(value));
}

void ResourceIndicator::SetTargetValue(double value) {
    SetValue(value);
}

void ResourceIndicator::SetTargetValue(double target, int32_t steps) {
    targetValue = target;
    // Steps add up while the target is replaced, so overlapping flights share one count: 3 steps
    // left and 5 new ones make 8, all heading for the newest target.
    stepsCount += steps;
    if (UIValueSlider* slider = expSlider.Get()) slider->Value(target);
}

double ResourceIndicator::VisualValue() const {
    // Without pending steps there is nothing to share out, and the division below would be by
    // zero.
    if (stepsCount <= 0) return value;
    return value + (targetValue - value) / stepsCount;
}

// Each landing takes an equal share of what remains. From 10 to 40 in three steps the value goes
// 10 + 30/3 = 20, then 20 + 20/2 = 30, and the last step sets 40 itself, so no rounding error is
// left at the end.
void ResourceIndicator::ValueTweenProgress() {
    const int32_t n = stepsCount;
    if (n <= 1) {
        stepsCount = 0;
        SetValue(targetValue);
        return;
    }
    stepsCount = n - 1;
    SetValue(value + (targetValue - value) / n);
}

void ResourceIndicator::Pulse() {
    if (engine::TweenScale* scale = iconScaleTweener.Get()) {
        scale->SetDuration(PulseTime);
        scale->ResetToBeginning();
        scale->PlayForward();
    }
    if (engine::UIImage* image = icon.Get()) {
        engine::UIImage* images[] = {image};
        // In additive mode a black icon adds nothing and a white one adds its full picture, so the
        // tween below reads as a flash. This method leaves the mode on; ColorTweenerOnFinished,
        // which FinalPulseAnimation schedules, sets it back.
        GUIManager::ToggleSpriteMode(images, SpriteMode::Additive);
    }
    if (engine::TweenColor* color = iconColorTweener.Get()) {
        color->from = engine::Color::Black();
        color->to = engine::Color::White();
        color->SetDuration(PulseTime);
        color->ResetToBeginning();
        color->PlayForward();
    }
    PlaySoundOnHit();
}

void ResourceIndicator::ColorTweenerOnFinished() {
    if (engine::UIImage* image = icon.Get()) {
        engine::UIImage* images[] = {image};
        GUIManager::ToggleSpriteMode(images, SpriteMode::Normal);
    }
    // Final pulses that overlap each add a listener. Clearing them here keeps a later ordinary
    // pulse from setting one off.
    if (engine::TweenColor* color = iconColorTweener.Get()) color->ClearOnFinished();
    if (engine::UIImage* image = icon.Get()) image->SetColor(engine::Color::White());
}

void ResourceIndicator::FinalPulse() {
    FinalPulseAnimation(0.2f);
}

void ResourceIndicator::FinalPulse(float duration) {
    FinalPulseAnimation(duration);
}

void ResourceIndicator::FinalPulseAnimation(float duration) {
    if (engine::TweenScale* scale = iconScaleTweener.Get()) {
        scale->SetDuration(duration);
        scale->ResetToBeginning();
        scale->PlayForward();
    }
    if (engine::TweenColor* color = iconColorTweener.Get()) {
        engine::UIImage* image = icon.Get();
        // Starting from the icon's present colour lets a flash that was cut short carry on to
        // white without a jump.
        color->from = image ? image->GetColor() : engine::Color::White();
        color->to = engine::Color::White();
        color->SetDuration(duration);
        color->AddOneShotOnFinished(
            [self = engine::Ref<ResourceIndicator>(this)](engine::Tween&, engine::Tween::Direction) {
                if (self) self->ColorTweenerOnFinished();
            });
        color->ResetToBeginning();
        color->PlayForward();
    }
    PlaySoundOnHit();
}

void ResourceIndicator::PlaySoundOnHit() const {
    if (!soundOnHit.empty()) SoundManager::Play(soundOnHit);
}
