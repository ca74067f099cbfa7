#pragma once

#include <optional>
#include <string>

#include "engine/anim/TweenColor.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "screens/hud/SoaringText.h"

namespace testsupport {

// The scene's soaring text as the main scene carries it (the behaviour above its text's object), for tests that
// read which message a piece of the game showed.
class SoaringTextProbe {
public:
    SoaringTextProbe() {
        engine::Object* root = engine::Object::Create("Soaring text");
        engine::Object* label = engine::Object::Create("Text", root);
        label->SetActive(false);
        text_ = engine::Ref<engine::Text>(label->AddComponent<engine::Text>());
        soaring_ = engine::Ref<SoaringText>(root->AddComponent<SoaringText>());
        soaring_->text = text_;
        // The tweens stay off until the message soars.
        auto* fade = label->AddComponent<engine::TweenColor>();
        fade->to = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
        fade->SetEnabled(false);
        auto* grow = label->AddComponent<engine::TweenScale>();
        grow->to = engine::Vector3(1.5f, 1.5f, 1.5f);
        grow->SetEnabled(false);
        soaring_->colorTweener = engine::Ref<engine::TweenColor>(fade);
        soaring_->scaleTweener = engine::Ref<engine::TweenScale>(grow);
        root_ = engine::Ref<engine::Object>(root);
    }
    ~SoaringTextProbe() {
        if (engine::Object* root = root_.Get()) engine::DestroyNow(root);
    }
    SoaringTextProbe(const SoaringTextProbe&) = delete;
    SoaringTextProbe& operator=(const SoaringTextProbe&) = delete;

    SoaringText& Behaviour() const { return *soaring_.Get(); }
    // The message standing or soaring now; none while hidden.
    std::optional<std::string> Shown() const {
        if (!soaring_ || !soaring_->IsActive()) return std::nullopt;
        return soaring_->CurrentText();
    }
    float Duration() const { return soaring_->duration; }
    // The message grows and fades.
    bool Soaring() const { return Shown() && soaring_->scaleTweener->Enabled() && soaring_->colorTweener->Enabled(); }
    // Hidden, as before any message.
    void Clear() const {
        if (SoaringText* soaring = soaring_.Get()) soaring->Hide();
    }

private:
    engine::Ref<engine::Object> root_;
    engine::Ref<engine::Text> text_;
    engine::Ref<SoaringText> soaring_;
};

}  // namespace testsupport
