/*
 * Swaps the fonts of a set of labels by the rules of the current language and can put them back.
 * Each change first reverts the labels, then looks up the new rules, records the unswapped state
 * if it is not yet held, and applies the swaps. RevertInfo runs parallel to possibleTargets, so
 * both are walked by the same index.
 */
#include "gui/text/LanguageFontSwapper.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/Language.h"
#include "gui/text/LanguageFontSwapperSettings.h"

REGISTER_CLASS(LanguageFontSwapper, LanguageReciever)

LanguageFontSwapper::OrignalState::OrignalState(engine::Text& label)
    : Target(&label), Font(label.Settings().font), size(label.Settings().size), spacing(label.Settings().lineSpacing) {}

void LanguageFontSwapper::OrignalState::DoRevert() const {
    engine::Text* label = Target.Get();
    // A default state, recorded for an empty position, has no label, and a recorded label may be
    // gone by now.
    if (!label) return;
    engine::TextRenderer::Settings& settings = label->EditSettings();
    settings.font = Font;
    settings.size = size;
    settings.lineSpacing = spacing;
}

void LanguageFontSwapper::Describe(engine::ClassBuilder<LanguageFontSwapper>& c) {
    c.Field("possibleTargets", &LanguageFontSwapper::possibleTargets)
        .Field("isSwapped", &LanguageFontSwapper::isSwapped)
        .Field("RevertInfo", &LanguageFontSwapper::RevertInfo);
}

// States that came with the saved scene are applied and dropped, so the next swap records anew
// from unswapped labels.
void LanguageFontSwapper::Awake() {
    if (RevertInfo.empty()) return;
    Revert();
    RevertInfo.clear();
    isSwapped = false;
}

void LanguageFontSwapper::OnEnable() {
    LanguageReciever::OnEnable();
    // A disabled receiver is not told of changes, so the current language is applied on enabling.
    ChangedLanguage(Language::CurrentLanguage());
}

void LanguageFontSwapper::Revert() const {
    for (auto it = RevertInfo.rbegin(); it != RevertInfo.rend(); ++it)
        it->DoRevert();
}

void LanguageFontSwapper::ChangedLanguage(LanguageCode code) {
    // Without the revert the factors would pile up: size 20 at 0.5 gives 10, and a second pass
    // would give 5.
    if (isSwapped) Revert();
    isSwapped = false;

    const LanguageFontSwapperSettings::SwapInfo* rules = LanguageFontSwapperSettings::GetInfo(code);
    if (!rules) return;
    isSwapped = true;

    // Recorded after the revert above, so what it holds is the unswapped state.
    if (RevertInfo.size() < possibleTargets.size()) {
        RevertInfo.assign(possibleTargets.size(), OrignalState());
        for (size_t i = possibleTargets.size(); i-- > 0;)
            if (engine::Text* label = possibleTargets[i].Get()) RevertInfo[i] = OrignalState(*label);
    }

    for (size_t i = possibleTargets.size(); i-- > 0;) {
        engine::Text* label = possibleTargets[i].Get();
        if (!label) continue;
        const std::string& font = label->Settings().font;
        // Of two rules for one font, the later one in the list holds.
        for (auto swap = rules->Swaps.rbegin(); swap != rules->Swaps.rend(); ++swap) {
            // The first match ends the search; otherwise a rule whose Source is the font just put
            // in could swap the label again.
            if (swap->Source != font) continue;
            engine::TextRenderer::Settings& settings = label->EditSettings();
            settings.font = swap->Target;
            // The cast cuts the fraction off, so 15 at 0.5 becomes 7; the default of -1 leaves the
            // size alone.
            if (swap->fontResize > 0.0f)
                settings.size = static_cast<int>(swap->fontResize * static_cast<float>(settings.size));
            settings.lineSpacing *= swap->spacingResize;
            break;
        }
    }
}
