/*
 * Answers which font swaps a language needs. Enabling a component makes it the instance, and
 * GetInfo searches its rules through Swappers, giving null where a step finds nothing.
 */
#include "gui/text/LanguageFontSwapperSettings.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(LanguageFontSwapperSettings, engine::Behaviour)

void LanguageFontSwapperSettings::Describe(engine::ClassBuilder<LanguageFontSwapperSettings>& c) {
    c.Field("swappers", &LanguageFontSwapperSettings::swappers);
}

void LanguageFontSwapperSettings::OnEnable() {
    // The latest component enabled takes over from an earlier one.
    instance_ = this;
    Owner().SetKeepAcrossScenes(true);
}

const std::vector<LanguageFontSwapperSettings::SwapInfo>* LanguageFontSwapperSettings::Swappers() {
    const LanguageFontSwapperSettings* settings = instance();
    return settings ? &settings->swappers : nullptr;
}

const LanguageFontSwapperSettings::SwapInfo* LanguageFontSwapperSettings::GetInfo(LanguageCode code) {
    const std::vector<SwapInfo>* rules = Swappers();
    if (!rules) return nullptr;
    // The result points into swappers, so it must not be kept past a change to that list.
    for (const SwapInfo& info : *rules)
        if (info.Code == code) return &info;
    return nullptr;
}
