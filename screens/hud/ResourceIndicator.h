#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/controls/GUIItem.h"

namespace engine {
class Text;
class Transform;
class TweenColor;
class TweenScale;
class UIImage;
}  // namespace engine
class UIValueSlider;

// A HUD counter: an icon with its number, and sometimes a bar. It never watches the items: the drop animation
// drives it while item particles fly to its icon, so the number moves as they land, the icon pulses at every
// landing and gives a longer pulse at the last one.
class ResourceIndicator : public GUIItem {
public:
    engine::Ref<engine::TweenScale> iconScaleTweener;
    engine::Ref<engine::TweenColor> iconColorTweener;
    engine::Ref<engine::Text> label;
    engine::Ref<UIValueSlider> expSlider;
    engine::Ref<engine::UIImage> icon;
    std::string soundOnHit;
    double value = 0.0;
    double targetValue = 0.0;
    int32_t stepsCount = 0;

    using GUIItem::Init;

    // Where the flights aim: the icon.
    engine::Transform* target() const;
    void IconEnable(bool enabled);
    void Init(double value);
    // At once, without steps.
    void SetTargetValue(double value);
    void FinalPulse(float duration);
    void FinalPulseAnimation(float duration);

    // The counter protocol.
    virtual void AnimationStart() {}
    virtual void AnimationEnd() {}
    virtual void SetValue(double value);
    virtual void SetTargetValue(double target, int32_t steps);
    // The value shown once the next landing has taken its share.
    virtual double VisualValue() const;
    virtual void ValueTweenProgress();
    virtual void Pulse();
    virtual void ColorTweenerOnFinished();
    virtual void FinalPulse();

    static void Describe(engine::ClassBuilder<ResourceIndicator>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void PlaySoundOnHit() const;
};
