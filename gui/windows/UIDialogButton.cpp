/*
 * Fills a dialog button from its record: label, press action and an optional item with its count.
 * A record may also add its press action to the dialog's pending close action, which Init receives
 * by reference and wraps.
 */
#include "gui/windows/UIDialogButton.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ItemData.h"
#include "gui/UIDialog.h"

REGISTER_CLASS(UIDialogPart, engine::Behaviour)
REGISTER_CLASS(UIDialogButton, UIDialogPart)

void UIDialogButton::Describe(engine::ClassBuilder<UIDialogButton>& c) {
    c.Field("Button", &UIDialogButton::Button)
        .Field("Text", &UIDialogButton::Text)
        .Field("ItemPanel", &UIDialogButton::ItemPanel)
        .Field("ItemIcon", &UIDialogButton::ItemIcon)
        .Field("ItemCount", &UIDialogButton::ItemCount);
}

void UIDialogButton::Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) {
    auto data = std::dynamic_pointer_cast<const Data>(record);
    if (!data) return;
    shown_ = data;
    // Wraps the action gathered so far instead of replacing it: with a cancel action A and a
    // button action B, closing runs A, then B. Without OnPressed the close action stays untouched.
    if (data->CallOnClose && data->OnPressed)
        onClose = [before = std::move(onClose), pressed = data->OnPressed] {
            if (before) before();
            pressed();
        };
    if (engine::Button* button = Button.Get()) {
        // Parts are pooled, so a reused button would otherwise still run the action of its
        // previous record.
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener(dialog.ExecuteAndClose(data->OnPressed));
    }
    if (engine::Text* label = Text.Get()) label->SetText(data->Text);
    if (engine::Object* panel = ItemPanel.Get()) panel->SetActive(data->Item.has_value());
    if (!data->Item) return;
    const ItemData* definition = data->Item->Data();
    if (engine::UIImage* icon = ItemIcon.Get())
        icon->SetSprite(definition && !definition->Icon().empty() ? engine::RenderAssets::SpriteAt(definition->Icon())
                                                                  : nullptr);
    // A count of zero or less leaves the label empty, so the icon stands alone.
    if (engine::Text* count = ItemCount.Get())
        count->SetText(data->Item->Count() > 0 ? DoubleShortenedHelper::ToStringShortened(data->Item->Count()) : "");
}
