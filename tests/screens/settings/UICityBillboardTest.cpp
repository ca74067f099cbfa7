/*
 * Drives the rename window through its text field and buttons, then reads the name held by the
 * sign entity on the map. The fixture has already loaded the scene, and its Open and Press run 30
 * frames, so the show and close clips are over before a test checks the result. The field keeps
 * its text from one opening to the next, so a test that needs an exact text clears it first.
 */
#include "screens/settings/UICityBillboard.h"

#include <gtest/gtest.h>

#include <string>

#include "SettingsWindowFixture.h"
#include "tests/support/MapTap.h"
#include "world/EntityCityBillboard.h"

namespace {

class UICityBillboardTest : public SettingsWindowFixture {
protected:
    static UICityBillboard& Rename() { return Window<UICityBillboard>(); }
    static EntityCityBillboard& Sign() { return *Own().GetEntity<EntityCityBillboard>(); }
    // Typed through the field as the player types: focused, the text, then a frame.
    void Type(const std::string& text) {
        // The frame runs before the field is deactivated, because the field takes the typed text
        // while it has the focus.
        engine::InputField& field = *Rename().inputField;
        field.ActivateInputField();
        engine::Input::TypeText(text);
        Frames(1);
        field.DeactivateInputField();
    }
    void ClearField() { Rename().inputField->SetText(""); }
};

TEST_F(UICityBillboardTest, OkHandsTheNameAsTypedToTheSignAndCloses) {
    struct Case {
        const char* typed;
        const char* stored;  // none: the old name stays
        bool pasted;         // a tab cannot be typed, but a field may be given one
    };
    // The cases share one sign, so each starts from the name the last one left. Three spaces are
    // refused, yet spaces around a name are stored untrimmed and a lone tab counts as a name.
    const Case cases[] = {
        {"   ", nullptr, false},
        {" Oak Vale ", " Oak Vale ", false},
        {"\t", "\t", true},
        {"Elm", "Elm", false},
    };
    for (const Case& c : cases) {
        const std::string before = Sign()._cityName;
        Open<UICityBillboard>();
        ClearField();
        if (c.pasted)
            Rename().inputField->SetText(c.typed);
        else
            Type(c.typed);
        Press(Rename().okButton.Get());
        EXPECT_FALSE(Rename().IsOpened()) << "'" << c.typed << "'";
        EXPECT_EQ(Sign()._cityName, c.stored ? std::string(c.stored) : before) << "'" << c.typed << "'";
    }
}

TEST_F(UICityBillboardTest, CloseAndTheBackKeyNeverRename) {
    Sign().SetCityName("Birch");
    Open<UICityBillboard>();
    Type("Maple");
    Press(Rename().closeButton.Get());
    EXPECT_FALSE(Rename().IsOpened());
    EXPECT_EQ(Sign()._cityName, "Birch");

    Open<UICityBillboard>();
    EXPECT_EQ(Rename().inputField->GetText(), "Maple") << "the window sets no text into the field";
    testsupport::PressBack([this](int n) { Frames(n); });
    Frames(30);
    EXPECT_FALSE(Rename().IsOpened());
    EXPECT_EQ(Sign()._cityName, "Birch");
    // The buttons' listeners went with the close: OK on a closed window does nothing.
    Rename().okButton->Press();
    EXPECT_EQ(Sign()._cityName, "Birch");
    EXPECT_EQ(Rename().okButton->OnClick().ListenerCount(), 0u);
}

TEST_F(UICityBillboardTest, TheFieldTakesTwentyFourCharactersAtMost) {
    Open<UICityBillboard>();
    ClearField();
    EXPECT_EQ(Rename().inputField->CharacterLimit(), 24);
    // The text has 34 characters and is cut after the 24th. The limit counts characters, not
    // bytes: the first letter takes two bytes in UTF-8, so a limit in bytes would end at "Be".
    Type("Ünterwald am See und Berg dahinter");
    EXPECT_EQ(Rename().inputField->GetText(), "Ünterwald am See und Ber");
}

TEST_F(UICityBillboardTest, ATapOnTheTownSignOpensTheWindow) {
    testsupport::TapOnMap(&Sign(), [this](int n) { Frames(n); });
    Frames(30);
    EXPECT_TRUE(Rename().IsOpened());
}

}  // namespace
