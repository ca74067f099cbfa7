/*
 * Draws one language button: its name, a font swapped by that language's rules, and a tick. Init
 * sets the code first and then the look, while OnEnable and OnDisable bracket a subscription that
 * moves the tick when the language changes. The label's first look is kept in the button, and each
 * font swap starts from it.
 */
#include "screens/settings/UILanguageSelectButton.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/Language.h"
#include "gui/text/LanguageFontSwapperSettings.h"
#include "gui/text/LanguageReciever.h"

REGISTER_CLASS(UILanguageSelectButton, GUIItem)

void UILanguageSelectButton::Describe(engine::ClassBuilder<UILanguageSelectButton>& c) {
    c.Field("Text", &UILanguageSelectButton::Text)
        .Field("Button", &UILanguageSelectButton::Button)
        .Field("ActiveLanguageTick", &UILanguageSelectButton::ActiveLanguageTick)
        .Field("ShowAsCurrentLanguage", &UILanguageSelectButton::ShowAsCurrentLanguage)
        .Field("usedCode", &UILanguageSelectButton::usedCode);
}

void UILanguageSelectButton::Init(const UILanguageSelect::LanguageInfo* info) {
    GUIItem::Init();
    if (!info) return;
    usedCode = info->Code;
    // Must follow the assignment of usedCode, which the tick is compared with.
    ChangedLanguage(Language::CurrentLanguage());
    engine::Text* label = Text.Get();
    if (!label) return;
    // A button that shows the current language gets only new text here; its font, size and spacing
    // are not touched.
    if (!ShowAsCurrentLanguage) {
        RememberOrRestoreLook(*label);
        ApplyFontSwap(*label);
    }
    label->SetText(info->LocalName);
}

// The first call records the look, later ones put it back. ApplyFontSwap multiplies the size and
// spacing in place, so without the restore a repeated Init would shrink the label again: 35 at
// 0.75 gives 26, then 19.
void UILanguageSelectButton::RememberOrRestoreLook(engine::Text& label) {
    if (!lookRemembered_) {
        const engine::TextRenderer::Settings& look = label.Settings();
        font_ = look.font;
        fontSize_ = look.size;
        lineSpacing_ = look.lineSpacing;
        lookRemembered_ = true;
        return;
    }
    engine::TextRenderer::Settings& look = label.EditSettings();
    look.font = font_;
    look.size = fontSize_;
    look.lineSpacing = lineSpacing_;
}

void UILanguageSelectButton::ApplyFontSwap(engine::Text& label) const {
    const LanguageFontSwapperSettings::SwapInfo* rules = LanguageFontSwapperSettings::GetInfo(usedCode);
    if (!rules) return;
    for (const LanguageFontSwapperSettings::SwapTarget& swap : rules->Swaps) {
        // Rules are matched against the remembered font, and only the first match is applied.
        if (swap.Source != font_) continue;
        engine::TextRenderer::Settings& look = label.EditSettings();
        look.font = swap.Target;
        // The cast truncates toward zero: 0.75 of 35 is 26.
        if (swap.fontResize > 0.0f) look.size = static_cast<int32_t>(swap.fontResize * static_cast<float>(look.size));
        look.lineSpacing *= swap.spacingResize;
        return;
    }
}

void UILanguageSelectButton::Deinit() {
    GUIItem::Deinit();
}

void UILanguageSelectButton::ChangedLanguage(LanguageCode code) {
    if (engine::Object* tick = ActiveLanguageTick.Get()) tick->SetActive(code == usedCode);
}

void UILanguageSelectButton::OnEnable() {
    GUIItem::OnEnable();
    const LanguageCode current = Language::CurrentLanguage();
    if (ShowAsCurrentLanguage) {
        if (const UILanguageSelect* window = UILanguageSelect::instance()) {
            // Init sets usedCode to the current language, so the tick shows. An unlisted language
            // gets only the base initialisation, and the label and usedCode stay as they were.
            if (const UILanguageSelect::LanguageInfo* info = window->Find(current))
                Init(info);
            else
                GUIItem::Init();
        }
    }
    ChangedLanguage(current);
    engine::Ref<UILanguageSelectButton> self(this);
    // The token is kept because OnDisable needs it to end this subscription; each enabling makes a
    // new one.
    languageToken_ = LanguageReciever::OnLanguageChanged.Subscribe([self](LanguageCode code) {
        if (UILanguageSelectButton* button = self.Get()) button->ChangedLanguage(code);
    });
}

void UILanguageSelectButton::OnDisable() {
    LanguageReciever::OnLanguageChanged.Unsubscribe(languageToken_);
    languageToken_ = {};
    GUIItem::OnDisable();
}
