#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/LanguageCode.h"

// One language of the language choice: it shows its code and tells whoever lists it when it is pressed.
class LanguageToggleButton : public engine::Behaviour {
public:
    engine::Ref<engine::UIImage> okImage;
    engine::Ref<engine::UIImage> frameImage;
    engine::Ref<engine::Text> activeText;
    engine::Ref<engine::Text> passiveText;
    LanguageCode myLanguage = LanguageCode::EN;
    std::function<void(LanguageCode)> OnPress;

    // "EN_US" reads "En_us"; a text of fewer than two characters stays as it is.
    static std::string ToStandartRegister(std::string_view text);
    void SetActive(bool active);

    static void Describe(engine::ClassBuilder<LanguageToggleButton>& c);

protected:
    void Awake() override;

private:
    void Press();
};
