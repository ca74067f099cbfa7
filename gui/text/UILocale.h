#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "gui/text/LanguageReciever.h"

// An interface label that shows a key in the current language, again on every change of language.
class UILocale : public LanguageReciever {
public:
    const std::string& LocaleTag() const { return _tag; }
    // Stores the key and shows it.
    void SetLocaleTag(std::string key);
    // Shown with the first character upper-cased; values in the placeholders take precedence.
    bool capital = false;

    // Stores the key and the values and shows them.
    void Localize(std::string key, std::vector<std::string> values = {});
    // Stores the values and shows them, so that the next change of language shows them too.
    void UpdateData(std::vector<std::string> values);
    void ChangedLanguage(LanguageCode code) override;

    static void Describe(engine::ClassBuilder<UILocale>& c);

protected:
    void OnEnable() override;

private:
    void reWrite();

    std::string _tag;
    std::vector<std::string> data;
    engine::Ref<engine::Text> _text;
};
