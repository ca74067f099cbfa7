/*
 * Writes the text of a localisation key into a label, and writes it again whenever the key, its
 * values or the language changes or the component is enabled. Each entry point stores its
 * arguments first and then calls reWrite, which reads only the stored fields.
 */
#include "gui/text/UILocale.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "gui/Language.h"

REGISTER_CLASS(UILocale, LanguageReciever)

void UILocale::Describe(engine::ClassBuilder<UILocale>& c) {
    c.Field("_tag", &UILocale::_tag)
        .Field("capital", &UILocale::capital)
        .Field("data", &UILocale::data)
        .Field("_text", &UILocale::_text);
}

void UILocale::SetLocaleTag(std::string key) {
    _tag = std::move(key);
    reWrite();
}

void UILocale::Localize(std::string key, std::vector<std::string> values) {
    _tag = std::move(key);
    data = std::move(values);
    reWrite();
}

void UILocale::UpdateData(std::vector<std::string> values) {
    data = std::move(values);
    reWrite();
}

void UILocale::ChangedLanguage(LanguageCode) {
    reWrite();
}

void UILocale::OnEnable() {
    LanguageReciever::OnEnable();
    reWrite();
}

void UILocale::reWrite() {
    // Without a key the label keeps the text it already has.
    if (_tag.empty()) return;
    // The label on this object, else the first among its children; found once.
    if (!_text) _text = Owner().GetComponentInChildren<engine::Text>();
    engine::Text* label = _text.Get();
    if (!label) return;
    // Values win over capital: with both set, the text is not upper-cased here.
    if (!data.empty()) {
        label->SetText(Language::Get(_tag, data));
    } else if (capital) {
        label->SetText(Extensions::CapitalLocalize(_tag));
    } else {
        label->SetText(Language::Get(_tag));
    }
}
