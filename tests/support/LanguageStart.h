#pragma once

#include "engine/io/PreferenceStore.h"
#include "gui/Language.h"

namespace testsupport {

// The language service as a fresh process starts it over the current content folder, with the language chosen
// before, so that what a test reads does not hang on the locale of the machine it runs on.
inline void StartLanguage(LanguageCode code = LanguageCode::EN_GB) {
    Language::ResetForTests();
    engine::PreferenceStore::Current().SetString(Language::PreferenceKey, Language::NameOf(code));
    Language::Init();
}

}  // namespace testsupport
