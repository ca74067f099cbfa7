#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "gui/LanguageCode.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/WindowBase.h"

// The choice of language: one button per listed language that has a table, each under the language's own name
// and in a font that can show it. A tap switches the language at once and leaves the window open.
class UILanguageSelect : public WindowBase {
public:
    class LanguageInfo {
    public:
        LanguageCode Code = LanguageCode::N;
        // The language's name in that language.
        std::string LocalName;

        static void Describe(engine::ClassBuilder<LanguageInfo>& c);
    };

    // Opens the settings window.
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::Button> CloseButton;
    // Cells carry a UILanguageSelectButton.
    engine::Ref<GUIList> Options;
    // In the order the buttons appear; an entry without a table is left out.
    std::vector<LanguageInfo> LanguageNames;
    // The buttons are built; they are reused for the whole run.
    bool isInit = false;

    // The registered window, or none.
    static UILanguageSelect* instance() { return GetElement<UILanguageSelect>(); }
    // The entry of the code, none when it is not listed.
    const LanguageInfo* Find(LanguageCode code) const;
    void Init();

    static void Describe(engine::ClassBuilder<UILanguageSelect>& c);

protected:
    void Awake() override;
    void OnOpen() override;
};
