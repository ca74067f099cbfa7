/*
 * Labels a language button with its code and passes presses on to whoever set OnPress. Awake
 * writes one label into both texts and hooks up the click, so SetActive only has to swap
 * visibility: the okImage and activeText pair against the frameImage and passiveText pair.
 */
#include "screens/hud/LanguageToggleButton.h"

#include <cctype>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/EnumInfo.h"

REGISTER_CLASS(LanguageToggleButton, engine::Behaviour)

void LanguageToggleButton::Describe(engine::ClassBuilder<LanguageToggleButton>& c) {
    c.Field("okImage", &LanguageToggleButton::okImage)
        .Field("frameImage", &LanguageToggleButton::frameImage)
        .Field("activeText", &LanguageToggleButton::activeText)
        .Field("passiveText", &LanguageToggleButton::passiveText)
        .Field("myLanguage", &LanguageToggleButton::myLanguage);
}

std::string LanguageToggleButton::ToStandartRegister(std::string_view text) {
    std::string result(text);
    // An empty text has no first letter to raise, and a single letter keeps its case: "e" stays
    // "e".
    if (result.size() < 2) return result;
    // Language codes are plain ASCII letters and underscores.
    result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    for (size_t i = 1; i < result.size(); ++i)
        result[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(result[i])));
    return result;
}

void LanguageToggleButton::Awake() {
    const std::string label = ToStandartRegister(EnumInfo::Of<LanguageCode>().Format(static_cast<int64_t>(myLanguage)));
    if (activeText) activeText->SetText(label);
    if (passiveText) passiveText->SetText(label);
    if (auto* button = GetComponent<engine::Button>()) button->OnClick().AddListener([this] { Press(); });
}

void LanguageToggleButton::Press() {
    // OnPress is read at the moment of the press, so it may be assigned before or after Awake;
    // with none set, a press does nothing.
    if (OnPress) OnPress(myLanguage);
}

void LanguageToggleButton::SetActive(bool active) {
    if (okImage) okImage->SetEnabled(active);
    if (activeText) activeText->SetEnabled(active);
    if (frameImage) frameImage->SetEnabled(!active);
    if (passiveText) passiveText->SetEnabled(!active);
}
