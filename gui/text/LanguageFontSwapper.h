#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "gui/text/LanguageReciever.h"

// Gives the labels of a window or panel the fonts their language needs: on every change of language the labels
// go back to the fonts they were made with, then take the new language's swap rules (LanguageFontSwapperSettings).
class LanguageFontSwapper : public LanguageReciever {
public:
    // A label's font, size and line spacing before any swap.
    struct OrignalState {
        engine::Ref<engine::Text> Target;
        std::string Font;
        int size = 0;
        float spacing = 1.0f;

        OrignalState() = default;
        explicit OrignalState(engine::Text& label);
        void DoRevert() const;

        static void Describe(engine::ClassBuilder<OrignalState>& c) {
            c.Field("Target", &OrignalState::Target)
                .Field("Font", &OrignalState::Font)
                .Field("size", &OrignalState::size)
                .Field("spacing", &OrignalState::spacing);
        }
    };

    // The labels it may change.
    std::vector<engine::Ref<engine::Text>> possibleTargets;
    // The labels carry replacement fonts now.
    bool isSwapped = false;
    // The unswapped state of each label, by its position in possibleTargets; empty while nothing was swapped.
    std::vector<OrignalState> RevertInfo;

    void ChangedLanguage(LanguageCode code) override;

    static void Describe(engine::ClassBuilder<LanguageFontSwapper>& c);

protected:
    // A scene saved while swapped starts with its unswapped fonts.
    void Awake() override;
    void OnEnable() override;

private:
    void Revert() const;
};
