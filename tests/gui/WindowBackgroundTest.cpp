/*
 * Steps the dimming layer behind windows through known frame times: two panels fade between zero
 * and their authored alpha, while a click catcher switches without a fade. Show chooses panels and
 * catcher by the bits of a mode and, when given a target, first moves the layer to just before it
 * under the same parent. Fades advance in Frame, so a test makes a request, steps, and compares
 * the alpha with speed times elapsed time. The last tests send clicks to the catcher to see what
 * counts as open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestWindows.h"
#include "engine/core/Object.h"
#include "engine/ui/ClickArea.h"
#include "engine/ui/UIImage.h"
#include "gui/GUIManager.h"
#include "gui/windows/ShowHidePanel.h"
#include "gui/windows/WindowBackground.h"
#include "gui/windows/WindowSettings.h"
#include "tests/engine/UiTest.h"
#include "tests/support/Windows.h"
#include "world/views/EntityFarmView.h"

namespace {

using Mode = WindowBackground::Mode;
using engine::Object;

// The background as the scene has it: the dim panel (alpha 0.6) and the vignette (alpha 0.8), both hidden, and the
// click catcher, over the whole screen, fading at 2 alpha units a second.
class WindowBackgroundTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        MakeEventSystem();
        windows = Box("Windows", &canvas->Owner(), {0, 0}, {720, 1280});
        engine::RectTransform* layer = Box("Background", &windows->Owner(), {0, 0}, {720, 1280});
        solid = Panel("Solid", &layer->Owner(), 0.6f);
        vignette = Panel("Vignette", &layer->Owner(), 0.8f);
        click = BoxWith<engine::ClickArea>("Click", &layer->Owner(), {0, 0}, {720, 1280});
        click->SetEnabled(false);
        background = layer->Owner().AddComponent<WindowBackground>();
        background->solidBackground = solid;
        background->vignetteBackground = vignette;
        background->clickArea = click;
        background->speed = 2.0f;
    }
    void TearDown() override {
        // The farm mode is static, and one test sets it to Market, which counts as open. Left like
        // that, it would change what a click does in the next test.
        EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
        UiTest::TearDown();
    }

    ShowHidePanel* Panel(const std::string& name, Object* parent, float alpha) {
        Object* o = &Box(name, parent, {0, 0}, {720, 1280})->Owner();
        auto* image = o->AddComponent<engine::UIImage>();
        // Alpha and enabled state come before the ShowHidePanel, because the panel takes the
        // image's alpha as its shown one and then starts at zero. Added earlier, it would miss the
        // authored value.
        image->SetAlpha(alpha);
        image->SetEnabled(false);
        return o->AddComponent<ShowHidePanel>();
    }
    static float Alpha(const ShowHidePanel* panel) { return panel->Image->Alpha(); }
    static bool Shown(const ShowHidePanel* panel) { return panel->Image->Enabled(); }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* windows = nullptr;
    ShowHidePanel* solid = nullptr;
    ShowHidePanel* vignette = nullptr;
    engine::ClickArea* click = nullptr;
    WindowBackground* background = nullptr;
};

TEST_F(WindowBackgroundTest, AHiddenPanelTakesItsAuthoredAlphaAsItsShownOneAndStartsAtZero) {
    EXPECT_FLOAT_EQ(solid->visibleAlpha, 0.6f);
    EXPECT_FLOAT_EQ(Alpha(solid), 0.0f);
    EXPECT_FALSE(Shown(solid));
    EXPECT_EQ(WindowBackground::Instance(), background);
    click->SetEnabled(true);
    Frame();
    EXPECT_TRUE(click->Mesh().Vertices().empty()) << "the catcher draws nothing";
}

TEST_F(WindowBackgroundTest, AFadeMovesLinearlyAtTheSpeedFromTheEndOfTheFrameOfTheRequest) {
    WindowBackground::Show(Mode::Solid);
    EXPECT_TRUE(Shown(solid));
    EXPECT_FLOAT_EQ(Alpha(solid), 0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        // One step moves 0.1 s * 2 units a second = 0.2, so the alphas are 0.2, 0.4 and 0.6. The
        // fourth step would give 0.8 and is held at 0.6.
        Frame(0.1f);
        seen.push_back(Alpha(solid));
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 0.2f, 1e-5f);
    EXPECT_NEAR(seen[1], 0.4f, 1e-5f);
    EXPECT_NEAR(seen[2], 0.6f, 1e-5f);
    EXPECT_NEAR(seen[3], 0.6f, 1e-5f) << "clamped at the authored alpha";
    EXPECT_FALSE(Shown(vignette));
}

TEST_F(WindowBackgroundTest, HidingAHiddenPanelFinishesAtTheEndOfThatFrameWithTheImageDisabled) {
    int hidden = 0;
    solid->OnHidden.Subscribe([&] { ++hidden; });
    WindowBackground::Hide();
    EXPECT_TRUE(Shown(solid)) << "enabled while the hide runs";
    Frame(0.1f);
    EXPECT_FALSE(Shown(solid));
    EXPECT_FLOAT_EQ(Alpha(solid), 0.0f);
    // The event comes once even though the panel was hidden before the request, so a listener
    // waiting for it is not left hanging.
    EXPECT_EQ(hidden, 1);
}

TEST_F(WindowBackgroundTest, ModeFiveAfterModeTwoSwapsThePanelsAndTurnsTheCatcherOnAtOnce) {
    WindowBackground::Show(Mode::Vignette);
    // Five steps allow a change of 1.0, more than the 0.8 the vignette needs, so the swap starts
    // from a finished fade.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    ASSERT_NEAR(Alpha(vignette), 0.8f, 1e-5f);
    EXPECT_FALSE(click->Enabled());
    WindowBackground::Show(Mode::SolidClickable);
    EXPECT_TRUE(click->Enabled());
    Frame(0.1f);
    // Both fades run side by side: the solid panel rises from 0 to 0.2 while the vignette falls
    // from 0.8 to 0.6.
    EXPECT_NEAR(Alpha(solid), 0.2f, 1e-5f);
    EXPECT_NEAR(Alpha(vignette), 0.6f, 1e-5f);
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_TRUE(Shown(solid));
    EXPECT_FALSE(Shown(vignette));
    // SolidClickable is 5 and Vignette is 2. Joined they make 7, and each part has to follow its
    // own bit, not a list of known modes.
    WindowBackground::Show(Mode::Solid | Mode::Vignette | Mode::Clickable);
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_TRUE(Shown(solid) && Shown(vignette) && click->Enabled()) << "7 acts by its bits";
}

TEST_F(WindowBackgroundTest, AShowBegunBeforeAHideFinishesKeepsTheImageEnabled) {
    int hidden = 0;
    solid->OnHidden.Subscribe([&] { ++hidden; });
    WindowBackground::Show(Mode::Solid);
    for (int i = 0; i < 4; ++i)
        Frame(0.1f);
    // One step of hiding takes the alpha from 0.6 to 0.4. The new show must cancel the hide, whose
    // end would disable the image and raise OnHidden.
    WindowBackground::Hide();
    Frame(0.1f);
    EXPECT_NEAR(Alpha(solid), 0.4f, 1e-5f);
    WindowBackground::Show(Mode::Solid);
    for (int i = 0; i < 4; ++i)
        Frame(0.1f);
    EXPECT_TRUE(Shown(solid));
    EXPECT_NEAR(Alpha(solid), 0.6f, 1e-5f);
    EXPECT_EQ(hidden, 0);
}

TEST_F(WindowBackgroundTest, TheLayerMovesUnderTheTargetsParentJustBeforeItAndFirstForATargetAtIndexZero) {
    Object* lower = &Box("Lower", &windows->Owner(), {0, 0}, {100, 100})->Owner();
    Object* upper = &Box("Upper", &windows->Owner(), {0, 0}, {100, 100})->Owner();
    Object* popups = &Box("Popups", &canvas->Owner(), {0, 0}, {720, 1280})->Owner();
    Object* first = &Box("First", popups, {0, 0}, {100, 100})->Owner();
    Object* second = &Box("Second", popups, {0, 0}, {100, 100})->Owner();
    Object* layer = &background->Owner();

    // The children start as Background 0, Lower 1, Upper 2 and end as Lower 0, Background 1, Upper
    // 2. Taking the layer out shifts Upper down by one, so its old index 2 would put the layer
    // above it.
    WindowBackground::Show(upper->GetComponent<engine::RectTransform>(), Mode::Solid);
    EXPECT_EQ(layer->Parent(), &windows->Owner());
    EXPECT_EQ(layer->SiblingIndex() + 1, upper->SiblingIndex());
    EXPECT_LT(lower->SiblingIndex(), layer->SiblingIndex());

    // The layer comes from another parent this time, so nothing shifts down: First 0, Second 1
    // become layer 0, First 1, Second 2.
    background->SetMode(first, Mode::Solid);
    ASSERT_EQ(first->SiblingIndex(), 1) << "the layer went in first";
    EXPECT_EQ(layer->Parent(), popups);
    EXPECT_EQ(layer->SiblingIndex(), 0);
    EXPECT_EQ(second->SiblingIndex(), 2);

    WindowBackground::Show(Mode::Vignette);
    EXPECT_EQ(layer->Parent(), popups) << "without a target the layer stays";
}

TEST_F(WindowBackgroundTest, AClickOnTheCatcherClosesAndHidesOnlyWhenSomethingCountsAsOpen) {
    WindowBackground::Show(Mode::Clickable);
    // The point is the middle of the 720 x 1280 screen, which the catcher covers.
    Click({360, 640});
    EXPECT_TRUE(click->Enabled()) << "nothing open: the click does nothing";

    // A farm mode other than Normal counts as open, so the click closes even with no window.
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Market);
    Click({360, 640});
    EXPECT_FALSE(click->Enabled());
}

TEST_F(WindowBackgroundTest, WithOnlyPopupsOpenAClickClosesNothingAndAFullWindowClosesWithTheLayerHidden) {
    canvas->Owner().AddComponent<GUIManager>();
    auto* popup = testsupport::AddWindow<windowtest::WinA>("Popup");
    popup->settings = WindowSettings::Popup;
    auto* full = testsupport::AddWindow<windowtest::WinB>("Full");
    // The manager keeps its canvas disabled for the first tenth of a second and hides unopened
    // windows after their first frame. Ten frames of 0.02 s get past both before a click is sent.
    for (int i = 0; i < 10; ++i)
        Frame(0.02f);
    ASSERT_TRUE(popup->Open());
    WindowBackground::Show(popup, Mode::Clickable);
    Click({360, 640});
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_TRUE(click->Enabled());

    ASSERT_TRUE(full->Open());
    WindowBackground::Show(full, Mode::SolidClickable);
    Click({360, 640});
    EXPECT_FALSE(full->IsOpened());
    EXPECT_FALSE(click->Enabled());
}

}  // namespace
