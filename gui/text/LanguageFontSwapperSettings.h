#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/LanguageCode.h"

// The fonts each language draws with instead of the game's own, with the size and line spacing that suit them.
// One lives for the whole run: once enabled its object is kept across scene loads.
class LanguageFontSwapperSettings : public engine::Behaviour {
public:
    struct SwapTarget {
        std::string Source;          // the font to replace, by name
        std::string Target;          // the font to use
        float fontResize = -1.0f;    // a factor for the size, used only above 0
        float spacingResize = 1.0f;  // a factor for the line spacing, always applied
        static void Describe(engine::ClassBuilder<SwapTarget>& c) {
            c.Field("Source", &SwapTarget::Source)
                .Field("Target", &SwapTarget::Target)
                .Field("fontResize", &SwapTarget::fontResize)
                .Field("spacingResize", &SwapTarget::spacingResize);
        }
    };
    struct SwapInfo {
        LanguageCode Code = LanguageCode::N;
        std::vector<SwapTarget> Swaps = std::vector<SwapTarget>(1);
        static void Describe(engine::ClassBuilder<SwapInfo>& c) {
            c.Field("Code", &SwapInfo::Code).Field("Swaps", &SwapInfo::Swaps);
        }
    };

    static LanguageFontSwapperSettings* instance() { return instance_.Get(); }

    std::vector<SwapInfo> swappers;

    // The instance's rules, none without an instance.
    static const std::vector<SwapInfo>* Swappers();
    // The first rule for the language, none without an instance or a rule.
    static const SwapInfo* GetInfo(LanguageCode code);

    static void Describe(engine::ClassBuilder<LanguageFontSwapperSettings>& c);

protected:
    void OnEnable() override;

private:
    static inline engine::Ref<LanguageFontSwapperSettings> instance_;
};
