/*
 * Tests how the window manager looks up registered windows by type and what closing all windows
 * does to an open dialog. The lookup tests add windows and destroy one; the dialog test records
 * which actions run, and in what order, for a cancel and for a button press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "screens/shop/UIBoosterShop.h"
#include "tests/support/Dialog.h"
#include "tests/support/Windows.h"

namespace {

// A bank window of a second class, to tell the registration order from the class.
class SecondBank : public UIBoosterShop {};
REGISTER_CLASS(SecondBank, UIBoosterShop)

class GUIManagerWindowsTest : public ::testing::Test {
protected:
    // Closes a dialog that a failed assertion may have left open.
    ~GUIManagerWindowsTest() override { testsupport::CloseDialog(); }

    engine::Runtime runtime;
};

TEST_F(GUIManagerWindowsTest, WindowsAreFoundByInterfaceInTheOrderTheyRegistered) {
    // The derived class is added first, so a list ordered by class rather than by registration
    // would come out differently.
    auto* second = testsupport::AddWindow<SecondBank>("Second");
    auto* first = testsupport::AddWindow<UIBoosterShop>("First");
    EXPECT_EQ(GUIManager::GetWindows<IBank>(), (std::vector<IBank*>{second, first}));
    EXPECT_EQ(GUIManager::GetWindows<SecondBank>(), std::vector<SecondBank*>{second});
    // Destroying the object must take the window off the list at once, with no frame stepped in
    // between.
    engine::DestroyNow(&second->Owner());
    EXPECT_EQ(GUIManager::GetWindows<IBank>(), std::vector<IBank*>{first});
}

TEST_F(GUIManagerWindowsTest, ClosingAllWindowsCancelsTheOpenDialog) {
    testsupport::AddDialog();
    std::vector<std::string> calls;
    UIDialog::Show("title", [&] { calls.push_back("cancel"); },
                   {std::make_shared<UIDialog::Label>("text"),
                    std::make_shared<UIDialogButton::ButtonDefault>("ok", [&] { calls.push_back("ok"); }),
                    std::make_shared<UIDialogButton::ButtonRed>(
                        "no", [&] { calls.push_back("no"); }, true)});
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(testsupport::OpenDialog()->elements.size(), 3u);
    // The label is an element but no button: 3 elements, 2 buttons.
    EXPECT_EQ(testsupport::OpenDialog()->buttons.size(), 2u);
    GUIManager::CloseAllWindows(false);
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    // "no" runs because its button was made with the closing flag true; "ok" has no such flag and
    // stays silent.
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "no"})) << "the cancel action, then the close actions";

    calls.clear();
    UIDialog::Show("title", [&] { calls.push_back("cancel"); },
                   {std::make_shared<UIDialogButton::ButtonDefault>("ok", [&] { calls.push_back("ok"); })});
    testsupport::PressDialogButton(0);
    EXPECT_EQ(calls, std::vector<std::string>{"ok"}) << "a choice is no cancel";
}

}  // namespace
