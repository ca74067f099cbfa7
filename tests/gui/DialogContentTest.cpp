/*
 * Loads the shipped main scene and checks that its single dialog can show each record that
 * EveryRecord makes. A record is looked up by its class among the dialog's links: exactly one link
 * must match, and the part it names must agree to serve the record. Log capture starts before the
 * load, so an error reported while the scene is read fails the test as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"
#include "gui/UIDialog.h"

namespace {

// Every record class the dialog shows, each as a record the serving part must take.
std::vector<std::shared_ptr<const UIDialogData>> EveryRecord() {
    // A record class linked in the dialog has to be listed here too, since the two sizes are
    // compared at the end.
    return {std::make_shared<UIDialog::Label>(),
            std::make_shared<UIDialog::ItemList>(),
            std::make_shared<UIDialog::ItemListBuy>(),
            std::make_shared<UIDialog::Progressbar>(),
            std::make_shared<UIDialog::StorageProgressbar>(),
            std::make_shared<UIDialog::TimerProgressbar>(),
            std::make_shared<UIDialog::TextInput>(),
            std::make_shared<UIDialog::VideoButton>(),
            std::make_shared<UIDialogButton::ButtonDefault>(),
            std::make_shared<UIDialogButton::ButtonBlue>(),
            std::make_shared<UIDialogButton::ButtonRed>(),
            std::make_shared<UIDialogButton::ButtonConfirm>()};
}

TEST(DialogContentTest, TheShippedDialogLinksEveryRecordToAPartThatServesIt) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope resources{shipped};
    engine::Runtime runtime;
    engine::SceneLoader loader;
    engine::LogCapture log;
    std::vector<UIDialog*> dialogs;
    for (engine::Object* root : loader.LoadScene("scenes/main.json"))
        root->GetComponentsInChildren(dialogs, true);
    ASSERT_EQ(dialogs.size(), 1u);
    const UIDialog& dialog = *dialogs.front();
    EXPECT_TRUE(dialog.titleText && dialog.elementPanel && dialog.buttonPanel && dialog.closeButton);
    const engine::ClassRegistry& classes = engine::ClassRegistry::Global();
    for (const auto& record : EveryRecord()) {
        const engine::ClassInfo* type = classes.ClassOfObject(*record);
        ASSERT_NE(type, nullptr);
        SCOPED_TRACE(type->FullName());
        const UIDialogPart* part = nullptr;
        int linked = 0;
        // The walk does not stop at a match, so a second link for the same class is counted and
        // fails the check.
        for (const UIDialog::TypeLink& link : dialog.links)
            if (link.DataType.Type() == type) {
                ++linked;
                part = link.Prefab.Get();
            }
        EXPECT_EQ(linked, 1);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->Serves(*record));
    }
    // With each record linked once, equal sizes leave no link over for a class outside the list.
    EXPECT_EQ(dialog.links.size(), EveryRecord().size());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
