/*
 * Checks which buttons the language window builds from its list, what a tap on one changes, and
 * how a label's font is swapped for its language. The tests start in English (UK) and read the
 * window through helpers that collect the shown option buttons in list order. The button for the
 * current language stands apart from those options and is looked up by its scene path. The option
 * buttons are built at the first opening, so a test that wants another list or font swap has to
 * set it before that.
 */
#include "screens/settings/UILanguageSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsWindowFixture.h"
#include "gui/Language.h"
#include "gui/text/LanguageFontSwapperSettings.h"
#include "screens/settings/UILanguageSelectButton.h"
#include "screens/settings/UISettingsInterface.h"

namespace {

// The shipped language window: English (UK), English (US), Portuguese, Russian and a German entry without a table.
class UILanguageSelectTest : public SettingsWindowFixture {
protected:
    // The base constructor has loaded the scene by now, so the switch reaches a live town. The
    // first tick and the first label the tests expect depend on this start.
    UILanguageSelectTest() {
        Language::SwitchLanguage(LanguageCode::EN_GB);
        Frames(1);
    }
    static UILanguageSelect& Languages() { return Window<UILanguageSelect>(); }
    static UILanguageSelectButton& Current() {
        return *engine::Runtime::Current().Find("GUI/Languages/Current")->GetComponent<UILanguageSelectButton>();
    }
    // The shown option buttons in list order.
    static std::vector<UILanguageSelectButton*> Options() {
        // Items of another type and items switched off are left out, so a hidden cell does not
        // count as an offered language.
        std::vector<UILanguageSelectButton*> shown;
        for (GUIItem* item : Languages().Options->Items())
            if (auto* button = dynamic_cast<UILanguageSelectButton*>(item); button && button->Owner().ActiveSelf())
                shown.push_back(button);
        return shown;
    }
    static std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (UILanguageSelectButton* button : Options())
            labels.push_back(button->Text->GetText());
        return labels;
    }
    // Returns a list rather than one code, so that no tick or two ticks at once fail the
    // comparison.
    static std::vector<LanguageCode> Ticked() {
        std::vector<LanguageCode> ticked;
        for (UILanguageSelectButton* button : Options())
            if (button->ActiveLanguageTick->ActiveSelf()) ticked.push_back(button->usedCode);
        return ticked;
    }
    // Null when no shown button has the code. The tests use the result unchecked, so they may ask
    // only for languages that are listed and have a table.
    static UILanguageSelectButton* Option(LanguageCode code) {
        for (UILanguageSelectButton* button : Options())
            if (button->usedCode == code) return button;
        return nullptr;
    }
};

TEST_F(UILanguageSelectTest, OneButtonPerListedLanguageWithATableInListOrder) {
    // These two checks guard the expectations below: five names are listed and German has no
    // table, which leaves four buttons. A German table would make the expected labels and the
    // count of four wrong.
    ASSERT_FALSE(Language::HasLanguage(LanguageCode::DE));
    ASSERT_EQ(Languages().LanguageNames.size(), 5u);
    Open<UILanguageSelect>();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"English (UK)", "English (US)", "Português (Brasil)", "Русский"}));
    EXPECT_EQ(Ticked(), (std::vector<LanguageCode>{LanguageCode::EN_GB}));
    EXPECT_EQ(Current().Text->GetText(), "English (UK)");
    EXPECT_TRUE(Current().ActiveLanguageTick->ActiveSelf());

    // The buttons are built once: a second opening adds none.
    Press(Languages().CloseButton.Get());
    EXPECT_FALSE(Languages().IsOpened());
    Open<UILanguageSelect>();
    EXPECT_EQ(Options().size(), 4u);
}

TEST_F(UILanguageSelectTest, ATapSwitchesAndStoresTheLanguageAndOnlyTheTicksFollowWhileOpen) {
    Open<UILanguageSelect>();
    // Press runs 30 frames after the tap, long enough for a close clip, so finding the window
    // still open afterwards means that the tap did not close it.
    Press(Option(LanguageCode::RU)->Button.Get());
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::RU);
    EXPECT_EQ(prefs.GetString("Language"), "RU");
    EXPECT_TRUE(Languages().IsOpened()) << "choosing leaves the window open";
    EXPECT_EQ(Ticked(), (std::vector<LanguageCode>{LanguageCode::RU}));
    // The current-language button keeps its label until it is shown again; its tick goes.
    EXPECT_EQ(Current().Text->GetText(), "English (UK)");
    EXPECT_FALSE(Current().ActiveLanguageTick->ActiveSelf());

    Press(Languages().CloseButton.Get());
    Open<UILanguageSelect>();
    EXPECT_EQ(Current().Text->GetText(), "Русский");
    EXPECT_TRUE(Current().ActiveLanguageTick->ActiveSelf());
}

TEST_F(UILanguageSelectTest, TheRussianButtonDrawsInItsSwappedFontAndTheOthersKeepTheirs) {
    Open<UILanguageSelect>();
    const engine::TextRenderer::Settings& russian = Option(LanguageCode::RU)->Text->Settings();
    EXPECT_EQ(russian.font, "Serif");
    // 32 times 0.9 is 28.8, so rounding to the nearest size would give 29 instead.
    EXPECT_EQ(russian.size, 28) << "0.9 of 32, cut toward zero";
    EXPECT_FLOAT_EQ(russian.lineSpacing, 1.2f);
    const engine::TextRenderer::Settings& english = Option(LanguageCode::EN_US)->Text->Settings();
    EXPECT_EQ(english.font, "Main");
    EXPECT_EQ(english.size, 32);
}

TEST_F(UILanguageSelectTest, ALanguageListedTwiceGetsTwoButtonsAndASwapResizesFromTheRememberedLook) {
    // The list is replaced before the first opening, because a later change would come after the
    // buttons are built.
    Languages().LanguageNames = {{LanguageCode::PT_BR, "Português"}, {LanguageCode::PT_BR, "Português"}};
    LanguageFontSwapperSettings* fonts = LanguageFontSwapperSettings::instance();
    ASSERT_NE(fonts, nullptr);
    // The label's font is "Main", so the first swap does not apply although it stands in front.
    // Taking it by mistake would give size 70 and line spacing 3 instead of 26 and 0.5.
    fonts->swappers.push_back({LanguageCode::PT_BR, {{"Other", "Serif", 2.0f, 3.0f}, {"Main", "Serif", 0.75f, 0.5f}}});
    // A label of 35 points, as a cell template might have.
    GUIItem* first = Languages().Options->GetItem(0, true);
    // The cell is changed and then cleared from the list before the opening, which takes it up
    // again as the first button. 35 times 0.75 is 26.25, cut to 26, while an untouched label of 32
    // would end at 24.
    dynamic_cast<UILanguageSelectButton*>(first)->Text->SetFontSize(35);
    Languages().Options->Clear();

    Open<UILanguageSelect>();
    const std::vector<UILanguageSelectButton*> buttons = Options();
    ASSERT_EQ(buttons.size(), 2u);
    const engine::TextRenderer::Settings& look = buttons[0]->Text->Settings();
    EXPECT_EQ(look.font, "Serif") << "the first swap whose source is the label's font";
    EXPECT_EQ(look.size, 26) << "0.75 of 35";
    EXPECT_FLOAT_EQ(look.lineSpacing, 0.5f);
    // Initialised again, the button starts from the look it remembered, not from the swapped one.
    buttons[0]->Init(&Languages().LanguageNames[0]);
    // Scaling the swapped size a second time would give 0.75 of 26, which is 19.5, cut to 19.
    EXPECT_EQ(buttons[0]->Text->Settings().size, 26);
    EXPECT_EQ(buttons[0]->Text->Settings().font, "Serif");
}

TEST_F(UILanguageSelectTest, BackOpensTheSettingsWindow) {
    Open<UILanguageSelect>();
    // Only the opening of the settings window is checked here, not whether the language window has
    // closed.
    Press(Languages().BackButton.Get());
    EXPECT_TRUE(Window<UISettingsInterface>().IsOpened());
}

TEST_F(UILanguageSelectTest, TheSettingsLanguageButtonOpensTheLanguageWindow) {
    Open<UISettingsInterface>();
    // Found by its path in the scene, so the test also covers the wiring of the button itself. The
    // path has to follow if the object is moved or renamed.
    engine::Object* button = runtime->Find("GUI/Settings/Language");
    ASSERT_NE(button, nullptr);
    Press(button->GetComponent<engine::Button>());
    EXPECT_TRUE(Languages().IsOpened());
}

}  // namespace
