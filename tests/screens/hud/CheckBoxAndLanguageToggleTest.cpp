/*
 * Checks two small HUD buttons on bare objects, without a town. The language button shows its
 * code, reports its press and swaps between two looks, while the check box keeps its state in its
 * tick image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/hud/CheckBoxButton.h"
#include "screens/hud/LanguageToggleButton.h"

namespace {

// The first letter is raised and the rest lowered, so "pT_br" changes both ways and becomes
// "Pt_br". A one-letter code comes back as it was, "e" as "e", and an empty one stays empty.
TEST(LanguageToggleButtonTest, ACodeReadsWithOnlyItsFirstLetterCapital) {
    struct Case {
        const char* code;
        const char* shown;
    };
    for (const Case& c : {Case{"EN_US", "En_us"}, Case{"RU", "Ru"}, Case{"e", "e"}, Case{"", ""}, Case{"pT_br", "Pt_br"}})
        EXPECT_EQ(LanguageToggleButton::ToStandartRegister(c.code), c.shown) << c.code;
}

TEST(LanguageToggleButtonTest, ItShowsItsCodeTellsItsPressAndSwitchesItsLooks) {
    engine::Runtime runtime;
    engine::Object* object = engine::Object::Create("Language");
    // The object stays inactive until its fields are set, because the labels are filled from
    // myLanguage when it wakes.
    object->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    auto* toggle = object->AddComponent<LanguageToggleButton>();
    toggle->okImage = engine::Object::Create("Ok", object)->AddComponent<engine::UIImage>();
    toggle->frameImage = engine::Object::Create("Frame", object)->AddComponent<engine::UIImage>();
    toggle->activeText = engine::Object::Create("Active", object)->AddComponent<engine::Text>();
    toggle->passiveText = engine::Object::Create("Passive", object)->AddComponent<engine::Text>();
    toggle->myLanguage = LanguageCode::PT_BR;
    object->SetActive(true);
    EXPECT_EQ(toggle->activeText->GetText(), "Pt_br");
    EXPECT_EQ(toggle->passiveText->GetText(), "Pt_br");

    button->OnClick().Invoke();  // nobody listens yet
    std::vector<LanguageCode> pressed;
    toggle->OnPress = [&](LanguageCode code) { pressed.push_back(code); };
    button->OnClick().Invoke();
    EXPECT_EQ(pressed, std::vector<LanguageCode>{LanguageCode::PT_BR});

    // The tick image and the active text follow the flag, the frame and the passive text its
    // opposite. Running true and then false shows that each look also gives way to the other.
    for (bool active : {true, false}) {
        toggle->SetActive(active);
        EXPECT_EQ(toggle->okImage->Enabled(), active);
        EXPECT_EQ(toggle->activeText->Enabled(), active);
        EXPECT_EQ(toggle->frameImage->Enabled(), !active);
        EXPECT_EQ(toggle->passiveText->Enabled(), !active);
    }
}

TEST(CheckBoxButtonTest, EveryClickTurnsTheTickOverAndActiveSetsIt) {
    engine::Runtime runtime;
    engine::Object* object = engine::Object::Create("Check Box");
    auto* box = object->AddComponent<CheckBoxButton>();
    // With no image set, Active answers false instead of failing.
    EXPECT_FALSE(box->Active()) << "without a tick";
    box->checkImage = engine::Object::Create("Tick", object)->AddComponent<engine::UIImage>();
    // A new image is enabled, and Active reads that flag, so the box counts as ticked before the
    // first click.
    EXPECT_TRUE(box->Active());
    engine::PointerEventData click;
    box->OnPointerClick(click);
    EXPECT_FALSE(box->Active());
    box->OnPointerClick(click);
    EXPECT_TRUE(box->Active());
    // Checked on the image itself, so that the setter is not confirmed by its own getter.
    box->Active(false);
    EXPECT_FALSE(box->checkImage->Enabled());
}

}  // namespace
