/*
 * Passes a language name on to the global language switch and writes the current language's name
 * on a sign. The sign is updated from ChangedLanguage, not from Switch.
 */
#include "app/LanguageDemo.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/Language.h"
#include "gui/text/LocalizationSettings.h"

REGISTER_CLASS(LanguageDemo, LanguageReciever)

void LanguageDemo::Describe(engine::ClassBuilder<LanguageDemo>& c) {
    c.Field("sign", &LanguageDemo::sign_).Operation("Switch", &LanguageDemo::Switch);
}

void LanguageDemo::Switch(std::string language) {
    Language::SwitchLanguage(LocalizationSettings::GetLanguageEnum(language));
}

void LanguageDemo::ChangedLanguage(LanguageCode code) {
    if (TextMeshWithDuplicate* sign = sign_.Get()) sign->SetText(Language::NameOf(code));
}

void LanguageDemo::OnEnable() {
    LanguageReciever::OnEnable();
    // Fills the sign at once with the language already in use, without waiting for a change.
    ChangedLanguage(Language::CurrentLanguage());
}
