#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Callback.h"
#include "gui/LanguageCode.h"
#include "gui/controls/GUIItem.h"
#include "screens/settings/UILanguageSelect.h"

// One language of the language window, its name in that language's own font; the tick marks the current
// language. A current-language button stands for whatever language is current: it takes its label and font when
// enabled, and only its tick follows later switches.
class UILanguageSelectButton : public GUIItem {
public:
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Object> ActiveLanguageTick;
    bool ShowAsCurrentLanguage = false;
    // The language this button stands for.
    LanguageCode usedCode = LanguageCode::N;

    using GUIItem::Init;
    void Init(const UILanguageSelect::LanguageInfo* info);
    void Deinit() override;
    void ChangedLanguage(LanguageCode code);

    static void Describe(engine::ClassBuilder<UILanguageSelectButton>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The label's look before any font swap, taken at the first initialisation.
    void RememberOrRestoreLook(engine::Text& label);
    void ApplyFontSwap(engine::Text& label) const;

    bool lookRemembered_ = false;
    std::string font_;
    int32_t fontSize_ = 0;
    float lineSpacing_ = 1.0f;
    Callback<void(LanguageCode)>::Token languageToken_;
};
