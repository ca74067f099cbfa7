#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/text/LanguageReciever.h"
#include "gui/text/TextMeshWithDuplicate.h"

// The languages demo: its buttons switch the language by name, and the sign in the world shows the one in use.
class LanguageDemo : public LanguageReciever {
public:
    // A language's member name, "RU".
    void Switch(std::string language);
    void ChangedLanguage(LanguageCode code) override;

    static void Describe(engine::ClassBuilder<LanguageDemo>& c);

protected:
    void OnEnable() override;

private:
    engine::Ref<TextMeshWithDuplicate> sign_;
};
