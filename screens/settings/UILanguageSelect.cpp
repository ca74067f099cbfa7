/*
 * Builds the list of languages and switches to the one tapped. The first opening fills the list
 * through Init, with one cell for each entry that Language knows; later openings keep those cells.
 * The cells draw themselves and follow language changes on their own, so this window redraws
 * nothing after a switch.
 */
#include "screens/settings/UILanguageSelect.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "screens/settings/UILanguageSelectButton.h"
#include "screens/settings/UISettingsInterface.h"

REGISTER_CLASS(UILanguageSelect, WindowBase)

void UILanguageSelect::LanguageInfo::Describe(engine::ClassBuilder<LanguageInfo>& c) {
    c.Field("Code", &LanguageInfo::Code).Field("LocalName", &LanguageInfo::LocalName);
}

void UILanguageSelect::Describe(engine::ClassBuilder<UILanguageSelect>& c) {
    c.Field("BackButton", &UILanguageSelect::BackButton)
        .Field("CloseButton", &UILanguageSelect::CloseButton)
        .Field("Options", &UILanguageSelect::Options)
        .Field("LanguageNames", &UILanguageSelect::LanguageNames);
}

// These listeners are bound here and not in OnOpen, so reopening the window does not add them
// again.
void UILanguageSelect::Awake() {
    WindowBase::Awake();
    engine::Ref<UILanguageSelect> self(this);
    if (engine::Button* back = BackButton.Get())
        back->OnClick().AddListener([] { GUIManager::OpenWindow<UISettingsInterface>(); });
    if (engine::Button* close = CloseButton.Get()) {
        close->OnClick().AddListener([self] {
            if (UILanguageSelect* window = self.Get()) window->Close();
        });
    }
}

void UILanguageSelect::OnOpen() {
    WindowBase::OnOpen();
    Init();
}

// If a code is listed twice, the first entry wins.
const UILanguageSelect::LanguageInfo* UILanguageSelect::Find(LanguageCode code) const {
    for (const LanguageInfo& info : LanguageNames)
        if (info.Code == code) return &info;
    return nullptr;
}

void UILanguageSelect::Init() {
    if (isInit) return;
    isInit = true;
    GUIList* list = Options.Get();
    if (!list) return;
    for (const LanguageInfo& info : LanguageNames) {
        if (!Language::HasLanguage(info.Code)) continue;
        auto* cell = list->GetItem<UILanguageSelectButton>();
        if (!cell) continue;
        // The cell reads the entry during this call and stores no pointer to it.
        cell->Init(&info);
        // The listener captures a copy of the code, so it does not depend on the entry staying in
        // place.
        const LanguageCode code = info.Code;
        if (engine::Button* button = cell->Button.Get())
            button->OnClick().AddListener([code] { Language::SwitchLanguage(code); });
    }
}
