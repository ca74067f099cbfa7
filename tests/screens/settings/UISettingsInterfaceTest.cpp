#include "screens/settings/UISettingsInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "SettingsWindowFixture.h"
#include "engine/log/Log.h"
#include "foundation/BundleManager.h"
#include "foundation/CurrentBundle.h"
#include "foundation/StringUtils.h"
#include "gui/Language.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "services/device/UISystemInfo.h"
#include "tests/support/Dialog.h"
#include "visuals/SoundManager.h"

namespace {

class UISettingsInterfaceTest : public SettingsWindowFixture {
protected:
    static UISettingsInterface& Settings() { return Window<UISettingsInterface>(); }

    // The report of a player with a social id, a stored save, a load error and a refusing save veto.
    void PrepareReport() {
        // The values hold characters that have a meaning of their own in a link, such as &, ?, %,
        // + and =, so a part that went in unescaped would change the result.
        SocialManager::SetId("fb-4711");
        prefs.SetString("data_0", "UEsDBBQAAQAIAA+/==");
        Player::Current()->LastLoadError = "it: Unexpected token & more? 50% + 1";
        // The token is kept because TearDown needs it to lift the veto, which would otherwise go
        // on refusing saves.
        blocker = Player::SubscribeCanSave("Tutorial 'farm' is running", [](bool& allowed) { allowed = false; });
    }
    // Runs after each test, including those that never call PrepareReport, where the token is
    // still the default one. It comes before the fixture's destructor, so the town is still there.
    void TearDown() override {
        Player::UnsubscribeCanSave(blocker);
        SocialManager::SetId("");
    }
    // The link of the report as the fixture holds it, with this installation's device id put in.
    static std::string ExpectedLink(const std::string& fixture) {
        std::string link = FixtureText(fixture);
        // The fixture file may end in a line break, which the link does not have.
        while (!link.empty() && (link.back() == '\n' || link.back() == '\r'))
            link.pop_back();
        const std::string mark = "@IMEI@";
        // The search starts again from the front after each replacement, so it ends only as long
        // as the device id does not contain the mark itself.
        for (size_t at = link.find(mark); at != std::string::npos; at = link.find(mark))
            link.replace(at, mark.size(), NativeTools::IMEI());
        return link;
    }
    // The typed text goes through the dialog's own field, as the player types it.
    void TypeIntoDialog(const std::string& text) {
        // A failed ASSERT in here leaves only this helper, and the calling test runs on with its
        // next line.
        UIDialog* dialog = testsupport::Dialog();
        ASSERT_NE(dialog, nullptr);
        engine::InputField* field = nullptr;
        // If a dialog had several input parts, the last one would be used. The help dialog has
        // exactly one, which the help test checks.
        for (const UIDialog::TypeLink& part : dialog->existing)
            if (auto* input = dynamic_cast<UIDialogInput*>(part.Prefab.Get())) field = input->inputField.Get();
        ASSERT_NE(field, nullptr);
        field->ActivateInputField();
        engine::Input::TypeText(text);
        Frames(2);
        ASSERT_EQ(field->GetText(), text);
    }

    Callback<void(bool&)>::Token blocker;
};

TEST_F(UISettingsInterfaceTest, TheReportMailIsTheFixtureByteForByteAndNothingOfItReachesTheLog) {
    PrepareReport();
    // The capture starts after the setup, so the lines checked are those written from MakeReport
    // on.
    engine::LogCapture log;
    UISettingsInterface::MakeReport("Coins vanished & gems? +10\nsince today");
    EXPECT_EQ(NativeTools::lastOpenedURL, ExpectedLink("screens/report/issue_mail.txt"));
    for (const engine::LogLine& line : log.Lines()) {
        // One fragment for each private part: the link itself, the save, the player's text, the
        // social id and the load error. The device id differs between installations, so it is
        // checked separately.
        for (const char* secret : {"mailto", "UEsDBBQ", "Coins", "fb-4711", "Unexpected"})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(NativeTools::IMEI()), std::string::npos) << line.text;
    }
}

TEST_F(UISettingsInterfaceTest, AReportWithoutTextIsGameDataWhoseBodyStartsWithTheLoadError) {
    PrepareReport();
    UISettingsInterface::MakeReport("");
    const std::string expected =
        "mailto:" + BundleManager::HelpEmail() + "?subject=" + StringUtils::EscapeURL("Game data from fb-4711") +
        "&body=" + StringUtils::EscapeURL("Last Load Error:\nit: Unexpected token & more? 50% + 1\n");
    // With 0 as its last position, rfind can match only at the front, so this tests how the link
    // starts and leaves the rest of the body open.
    EXPECT_EQ(NativeTools::lastOpenedURL.rfind(expected, 0), 0u) << NativeTools::lastOpenedURL;
}

TEST_F(UISettingsInterfaceTest, HelpAsksForATextAndContinueMailsItAsAnIssueReport) {
    PrepareReport();
    UISettingsInterface::Help();
    Frames(30);
    ASSERT_TRUE(testsupport::DialogOpen());
    EXPECT_EQ(testsupport::DialogTitle(), Language::Get("rate_report"));
    const auto inputs = testsupport::DialogRecords<UIDialog::TextInput>();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0]->backgroundText, Language::Get("report_write"));
    const auto buttons = testsupport::DialogButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->Text, Language::Get("continue"));
    // The button's action must not run when the dialog is merely closed, or a player who backs out
    // would send a report.
    EXPECT_FALSE(buttons[0]->CallOnClose);

    TypeIntoDialog("My farm is gone");
    ASSERT_TRUE(testsupport::PressDialogButton(0));
    Frames(30);
    const std::string& link = NativeTools::lastOpenedURL;
    // The player's text is followed by an empty line and then the load error. The search may match
    // anywhere in the link, because the mail address stands in front of the subject.
    EXPECT_NE(link.find("?subject=" + StringUtils::EscapeURL("Issue report from fb-4711") +
                        "&body=" + StringUtils::EscapeURL("My farm is gone\n\nLast Load Error:\n")),
              std::string::npos)
        << link;
    EXPECT_FALSE(testsupport::DialogOpen());
}

TEST_F(UISettingsInterfaceTest, ClosingTheHelpDialogSendsNothing) {
    UISettingsInterface::Help();
    Frames(30);
    TypeIntoDialog("never mind");
    testsupport::CloseDialog();
    Frames(30);
    // This relies on no address having been opened since the test began.
    EXPECT_TRUE(NativeTools::lastOpenedURL.empty()) << NativeTools::lastOpenedURL;
}

TEST_F(UISettingsInterfaceTest, AfterThreeOpeningsEachLinkButtonActsOncePerTap) {
    // If a close left the listeners in place, the fourth opening would bring each button to four,
    // and one tap would act four times.
    for (int i = 0; i < 3; ++i) {
        Open<UISettingsInterface>();
        Press(Settings().closeButton.Get());
        ASSERT_FALSE(Settings().IsOpened());
    }
    Open<UISettingsInterface>();
    for (engine::Button* link :
         {Settings().forumButton.Get(), Settings().helpButton.Get(), Settings().policyButton.Get()})
        EXPECT_EQ(link->OnClick().ListenerCount(), 1u) << link->Owner().Name();

    // Counting starts just before the taps, so dialogs opened earlier do not matter.
    testsupport::OpenCounter<UIDialog> dialogs;
    Press(Settings().forumButton.Get());
    EXPECT_EQ(SocialManager::groupPageOpenings, 1);
    EXPECT_EQ(NativeTools::lastOpenedURL, BundleManager::forumLink());
    Press(Settings().policyButton.Get());
    EXPECT_EQ(NativeTools::lastOpenedURL, BundleManager::PrivacyLink());
    // The line above compares two values from the program, so a wrong privacy address could pass
    // there. The literal pins it down.
    EXPECT_EQ(NativeTools::lastOpenedURL, "https://town.invalid/privacy");
    Press(Settings().helpButton.Get());
    EXPECT_EQ(dialogs.Count(), 1);
}

TEST_F(UISettingsInterfaceTest, TheSwitchesFollowTheSoundSettingsAndTheirPreferences) {
    struct Case {
        const char* name;
        // Functions rather than stored values, so that the switch and the sound state are read
        // when the loop asks for them, after the window has opened and again after the tap.
        ModeSwitcher* (*looks)();
        bool (*on)();
        const char* preference;
    };
    const Case cases[] = {
        {"sound", [] { return Settings().soundButton.Get(); }, &SoundManager::sfx, "SFX"},
        {"music", [] { return Settings().musicButton.Get(); }, &SoundManager::music, "Music"},
    };
    Open<UISettingsInterface>();
    for (const Case& c : cases) {
        ModeSwitcher* looks = c.looks();
        ASSERT_NE(looks, nullptr) << c.name;
        ASSERT_TRUE(c.on()) << c.name;
        // Look 0 stands for on and look 1 for off, the reverse of the stored preference, which is
        // 0 for off.
        EXPECT_EQ(looks->Mode(), 0) << c.name;
        Press(looks->GetComponent<engine::Button>());
        EXPECT_FALSE(c.on()) << c.name;
        EXPECT_EQ(looks->Mode(), 1) << c.name;
        EXPECT_EQ(prefs.GetInt(c.preference), 0) << c.name;
        EXPECT_TRUE(Settings().IsOpened()) << c.name;
    }
    // A new opening shows what the sound manager holds, however it got there.
    SoundManager::ToggleSound(true);
    Press(Settings().closeButton.Get());
    Open<UISettingsInterface>();
    // Sound was tapped off and then turned on again through the manager, so it shows 0. Music was
    // only tapped off and still shows 1.
    EXPECT_EQ(Settings().soundButton->Mode(), 0);
    EXPECT_EQ(Settings().musicButton->Mode(), 1);
    Press(Settings().musicButton->GetComponent<engine::Button>());
    EXPECT_EQ(prefs.GetInt("Music"), 1);
}

TEST_F(UISettingsInterfaceTest, TheLoginButtonLogsInOrOutAndClosesTheWindow) {
    // Reads the look afresh on each call, also while the window is closed, which the checks after
    // each press depend on.
    auto loginLook = [] { return Settings().facebookButton->GetComponent<ModeSwitcher>()->Mode(); };
    SocialManager::loginSucceeds = true;
    Open<UISettingsInterface>();
    EXPECT_EQ(loginLook(), 0);
    Press(Settings().facebookButton.Get());
    EXPECT_FALSE(Settings().IsOpened());
    EXPECT_TRUE(SocialManager::facebookLoggedIn);
    EXPECT_EQ(loginLook(), 1) << "the login's end sets the look";

    Open<UISettingsInterface>();
    EXPECT_EQ(loginLook(), 1);
    // The same button now logs out, because the first press left the player logged in.
    Press(Settings().facebookButton.Get());
    EXPECT_FALSE(SocialManager::facebookLoggedIn);
    EXPECT_FALSE(Settings().IsOpened());
    EXPECT_EQ(loginLook(), 0);
}

TEST_F(UISettingsInterfaceTest, TheInformationButtonShowsTheDeviceReport) {
    Open<UISettingsInterface>();
    Press(Settings().infoButton.Get());
    UISystemInfo& info = Window<UISystemInfo>();
    EXPECT_TRUE(info.IsOpened());
    // The report is built a second time for the comparison, so its text must not change between
    // the opening and this line.
    EXPECT_EQ(info.infoText->GetText(), CurrentBundle::fullInfo());
    Press(info.closeButton.Get());
    EXPECT_FALSE(info.IsOpened());
}

TEST_F(UISettingsInterfaceTest, TheHudButtonOpensTheSettings) {
    // The button belongs to the HUD and not to the window, so it is found by its path, and the
    // settings window stays unopened until the press.
    engine::Object* hud = runtime->Find("GUI/HUD/Settings");
    ASSERT_NE(hud, nullptr);
    Press(hud->GetComponent<engine::Button>());
    EXPECT_TRUE(Settings().IsOpened());
}

}  // namespace
