/*
 * Drives a tab button: its icon, selection animation, new-content badge and click callback. Both
 * Init forms go through InitCommon, and Reset later refreshes selection and badge. The button
 * listener lives only between OnEnable and OnDisable, and a click reaches the stored callback with
 * CatNo.
 */
#include "gui/controls/TabItem.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TabItem, GUIItem)

void TabItem::Describe(engine::ClassBuilder<TabItem>& c) {
    c.Field("icon", &TabItem::icon)
        .Field("CountOfNew", &TabItem::CountOfNew)
        .Field("myButton", &TabItem::myButton)
        .Field("anims", &TabItem::anims)
        .Field("animsNew", &TabItem::animsNew)
        .Field("CatNo", &TabItem::CatNo);
}

void TabItem::InitCommon(std::shared_ptr<engine::Sprite> iconSprite, bool active, int32_t catNo,
                         std::function<void(int32_t)> callback) {
    GUIItem::Init();
    onClick = std::move(callback);
    CatNo = catNo;
    if (engine::UIImage* image = icon.Get()) image->SetSprite(std::move(iconSprite));
    // PlayAnim compares with exActive, so the field must be updated after the call; the other way
    // round no change would ever be seen.
    PlayAnim(active);
    exActive = active;
}

void TabItem::Init(std::shared_ptr<engine::Sprite> iconSprite, int countOfNew, bool active, int32_t catNo,
                   std::function<void(int32_t)> callback) {
    InitCommon(std::move(iconSprite), active, catNo, std::move(callback));
    ShowBadge(countOfNew);
}

void TabItem::Init(std::shared_ptr<engine::Sprite> iconSprite, const std::string& /*name*/, bool active, int32_t catNo,
                   std::function<void(int32_t)> callback) {
    InitCommon(std::move(iconSprite), active, catNo, std::move(callback));
}

void TabItem::Reset(bool active, int countOfNew) {
    PlayAnim(active);
    exActive = active;
    if (countOfNew != -1) ShowBadge(countOfNew);
}

// A count of 0 or less hides the badge and leaves the old text in the hidden label.
void TabItem::ShowBadge(int countOfNew) {
    engine::Text* label = CountOfNew.Get();
    if (!label) return;
    if (engine::Object* badge = label->Owner().Parent()) badge->SetActive(countOfNew > 0);
    if (countOfNew > 0) label->SetText(std::to_string(countOfNew));
}

void TabItem::PlayAnim(bool active) {
    // Repeating the shown state does not restart the clip. This method does not record the new
    // state; InitCommon and Reset do.
    if (active == exActive) return;
    if (engine::ClipPlayer* player = anims.Get()) player->Play(active ? "Pressed" : "Normal");
    if (engine::Animator* animator = animsNew.Get()) animator->SetBool("IsSelected", active);
}

void TabItem::OnEnable() {
    if (engine::Button* button = myButton.Get()) button->OnClick().AddListener([this] { OnClick(); });
}

void TabItem::OnDisable() {
    // Without this, each enable would add another listener and one click would call back several
    // times.
    if (engine::Button* button = myButton.Get()) button->OnClick().RemoveAllListeners();
    // Forgetting the selection lets the next PlayAnim(true) play again after the tab returns.
    exActive = false;
}

void TabItem::OnClick() {
    if (onClick) onClick(CatNo);
}
