/*
 * Fills one cell of the message feed and lets it take itself off the list. Init is called by
 * UIMessageList each time a cell is handed out, so it sets the text, icon and panel afresh over
 * whatever the last message left.
 */
#include "screens/hud/UIMessageListItem.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/GUIList.h"
#include "screens/hud/UIMessageList.h"

REGISTER_CLASS(UIMessageListItem, GUIItem)

namespace {

void ShowSprite(engine::UIImage* image, const std::string& path) {
    // An empty path clears the image, so a reused cell does not keep an old picture.
    if (image) image->SetSprite(path.empty() ? nullptr : engine::RenderAssets::SpriteAt(path));
}

}  // namespace

void UIMessageListItem::Describe(engine::ClassBuilder<UIMessageListItem>& c) {
    c.Field("Owner", &UIMessageListItem::ownerList)
        .Field("BoosterIcon", &UIMessageListItem::BoosterIcon)
        .Field("Text", &UIMessageListItem::Text)
        .Field("TargetPanel", &UIMessageListItem::TargetPanel)
        .Field("TargetIcon", &UIMessageListItem::TargetIcon);
    c.Operation("Hide", &UIMessageListItem::Hide);
}

void UIMessageListItem::Init(const std::string& text, const std::string& icon, const std::string& targetIcon) {
    GUIItem::Init();
    if (engine::Text* label = Text.Get()) label->SetText(text);
    const bool hasTarget = !targetIcon.empty();
    // With a target, the main image shows the target and the small panel shows the icon; without
    // one, the icon takes the main image and the panel is hidden.
    ShowSprite(BoosterIcon.Get(), hasTarget ? targetIcon : icon);
    if (engine::Object* panel = TargetPanel.Get()) panel->SetActive(hasTarget);
    if (hasTarget) ShowSprite(TargetIcon.Get(), icon);
}

void UIMessageListItem::Hide() {
    UIMessageList* list = ownerList.Get();
    // Goes through the list's HideItem, the same route ShowItem uses for the oldest cell. Without
    // an owner or its Items nothing happens.
    if (GUIList* items = list ? list->Items.Get() : nullptr) items->HideItem(this);
}
