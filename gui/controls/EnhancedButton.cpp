/*
 * Plays press feedback by running scale and colour tweens forward on press and in reverse on
 * release. Awake copies the settings and prepares the tweens, OnEnable puts the parts back to
 * their unpressed look, and OnPress drives the tweens, materials, sound and OnTap. The start lists
 * run parallel to the tween lists by index; a missing entry falls back to scale one, white or no
 * material. A pressed material stays on until the reverse colour tween finishes.
 */
#include "gui/controls/EnhancedButton.h"

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "foundation/ExtensionsCallbacks.h"
#include "visuals/Materials.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(EnhancedButton, engine::Behaviour)

const EnhancedButtonSettings::Settings EnhancedButton::defaults{};

void EnhancedButton::Describe(engine::ClassBuilder<EnhancedButton>& c) {
    c.Field("buttonType", &EnhancedButton::buttonType)
        .Field("scaleTweener", &EnhancedButton::scaleTweener)
        .Field("colorTweener", &EnhancedButton::colorTweener)
        .Field("startScale", &EnhancedButton::startScale)
        .Field("startColor", &EnhancedButton::startColor);
}

engine::Vector3 EnhancedButton::StartScale(size_t i) const {
    return i < startScale.size() ? startScale[i] : engine::Vector3::One();
}

engine::Color EnhancedButton::StartColor(size_t i) const {
    return i < startColor.size() ? startColor[i] : engine::Color::White();
}

std::shared_ptr<engine::Material> EnhancedButton::StartMaterial(size_t i) const {
    return i < startMaterial.size() ? startMaterial[i] : nullptr;
}

void EnhancedButton::Awake() {
    const EnhancedButtonSettings::Settings* entry = nullptr;
    if (const MiniDatabase<EnhancedButtonSettings::Settings>* asset = EnhancedButtonSettings::Instance.Get())
        entry = (*asset)[buttonType];
    // A missing asset and a missing entry both end in the defaults. The member is a copy, so later
    // steps don't go back to the asset.
    settings = entry ? *entry : defaults;

    for (size_t i = scaleTweener.size(); i-- > 0;) {
        engine::TweenScale* tween = scaleTweener[i].Get();
        if (!tween) {
            engine::Log::Warning("Scale Tweeened [" + std::to_string(i) + "] is null", this);
            continue;
        }
        tween->SetEnabled(false);
        tween->SetMethod(engine::Tween::Method::EaseInOut);
        tween->SetDuration(settings.Duration);
        tween->from = StartScale(i);
        // The pressed size is a factor on the part's own scale: with the default 0.9, a part that
        // starts at 2 shrinks to 1.8.
        tween->to = engine::Vector3::Scale(StartScale(i), settings.PressedSize);
    }
    for (size_t i = colorTweener.size(); i-- > 0;) {
        engine::TweenColor* tween = colorTweener[i].Get();
        if (!tween) {
            engine::Log::Warning("Color Tweeened [" + std::to_string(i) + "] is null", this);
            continue;
        }
        tween->SetEnabled(false);
        tween->SetDuration(settings.Duration);
        // Both ends are tinted by the part's own colour. With the defaults a channel at 0.5 runs
        // from 0 to 0.185, not from 0.5.
        tween->from = settings.PressedStartColor * StartColor(i);
        tween->to = settings.PressedColor * StartColor(i);
        // The callback holds a Ref and tests it, so a finish that comes after the button is gone
        // does nothing. A forward finish is ignored, which keeps the pressed look while the finger
        // is down.
        tween->AddOnFinished(
            [self = engine::Ref<EnhancedButton>(this), i](engine::Tween&, engine::Tween::Direction direction) {
                if (self && direction == engine::Tween::Direction::Reverse) self->RestoreColorPart(i);
            });
    }
}

void EnhancedButton::RestoreColorPart(size_t i) {
    engine::TweenColor* tween = i < colorTweener.size() ? colorTweener[i].Get() : nullptr;
    if (!tween) return;
    if (auto* graphic = tween->Owner().GetComponent<engine::Graphic>()) graphic->SetMaterial(StartMaterial(i));
    // The reverse tween ends on its `from` colour, black by default, so the start colour has to be
    // set here explicitly.
    tween->SetValue(StartColor(i));
}

void EnhancedButton::OnEnable() {
    for (size_t i = 0; i < scaleTweener.size(); ++i) {
        engine::TweenScale* tween = scaleTweener[i].Get();
        if (!tween) continue;
        // A button disabled in the middle of a press would otherwise come back shrunk, so value,
        // factor and running state are all reset.
        tween->SetValue(StartScale(i));
        tween->SetFactor(0.0f);
        tween->SetEnabled(false);
    }
    for (size_t i = 0; i < colorTweener.size(); ++i) {
        engine::TweenColor* tween = colorTweener[i].Get();
        if (!tween) continue;
        RestoreColorPart(i);
        tween->SetFactor(0.0f);
        tween->SetEnabled(false);
    }
}

void EnhancedButton::OnPointerDown(engine::PointerEventData& /*data*/) {
    OnPress(true);
}

void EnhancedButton::OnPointerUp(engine::PointerEventData& /*data*/) {
    OnPress(false);
}

void EnhancedButton::OnPress(bool pressed) {
    const auto direction = pressed ? engine::Tween::Direction::Forward : engine::Tween::Direction::Reverse;
    for (const engine::Ref<engine::TweenScale>& tween : scaleTweener) {
        if (tween) tween->Play(direction);
    }
    for (const engine::Ref<engine::TweenColor>& tween : colorTweener) {
        if (!tween) continue;
        tween->Play(direction);
        // A release leaves the material alone; the finish callback added in Awake restores it once
        // the reverse tween ends.
        if (!pressed) continue;
        // The settings name the pressed look by sprite mode; another number names none.
        const bool knownMode =
            settings.Mode == int32_t(SpriteMode::Normal) || settings.Mode == int32_t(SpriteMode::Additive);
        auto* graphic = tween->Owner().GetComponent<engine::Graphic>();
        // An image without a material of its own swaps the default one it draws with.
        if (graphic && knownMode)
            graphic->SetMaterial(Materials::Swap(graphic->GetMaterial(), static_cast<SpriteMode>(settings.Mode)));
    }
    if (pressed && !settings.PressSound.empty()) SoundManager::Play(settings.PressSound);
    // Listeners hear both edges, true on press and false on release, after the tweens have been
    // started.
    ExtensionsCallbacks::Execute(OnTap, pressed);
}
