#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/TweenColor.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Material.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/Callback.h"
#include "gui/controls/EnhancedButtonSettings.h"

// Press feedback for any pressable element: while the finger is down its parts shrink and darken (their material
// swapped for the pressed variant) and a press sound plays; on release they return. The look comes from the
// settings entry of its button type, read once, at creation.
class EnhancedButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // Serves when there is no settings asset or it has no entry for the button type.
    static const EnhancedButtonSettings::Settings defaults;

    int32_t buttonType = 0;
    std::vector<engine::Ref<engine::TweenScale>> scaleTweener;
    std::vector<engine::Ref<engine::TweenColor>> colorTweener;
    std::vector<engine::Vector3> startScale;
    std::vector<engine::Color> startColor;
    // Each colour part's normal material; none draws with the default one.
    std::vector<std::shared_ptr<engine::Material>> startMaterial;
    Callback<void(bool)> OnTap;

    const EnhancedButtonSettings::Settings& CurrentSettings() const { return settings; }

    void OnPointerDown(engine::PointerEventData& data) override;
    // Screens may call it themselves to release the button.
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPress(bool pressed);

    static void Describe(engine::ClassBuilder<EnhancedButton>& c);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Vector3 StartScale(size_t i) const;
    engine::Color StartColor(size_t i) const;
    std::shared_ptr<engine::Material> StartMaterial(size_t i) const;
    // The colour part's look as it stands unpressed.
    void RestoreColorPart(size_t i);

    EnhancedButtonSettings::Settings settings;
};
