#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/GUIItem.h"

// A tab button with a badge counting new content in its category; a click passes the category number on.
class TabItem : public GUIItem {
public:
    engine::Ref<engine::UIImage> icon;
    // Its parent object is the badge.
    engine::Ref<engine::Text> CountOfNew;
    engine::Ref<engine::Button> myButton;
    // Clips "Pressed" and "Normal"; may be absent.
    engine::Ref<engine::ClipPlayer> anims;
    // Takes "IsSelected"; may be absent.
    engine::Ref<engine::Animator> animsNew;
    std::function<void(int32_t)> onClick;
    int32_t CatNo = 0;
    // The selection state last shown.
    bool exActive = false;

    using GUIItem::Init;
    void Init(std::shared_ptr<engine::Sprite> iconSprite, int countOfNew, bool active, int32_t catNo,
              std::function<void(int32_t)> callback);
    // The name is not shown.
    void Init(std::shared_ptr<engine::Sprite> iconSprite, const std::string& name, bool active, int32_t catNo,
              std::function<void(int32_t)> callback);
    // A count of -1 leaves the badge as it is.
    void Reset(bool active, int countOfNew);
    void PlayAnim(bool active);
    void OnClick();

    static void Describe(engine::ClassBuilder<TabItem>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitCommon(std::shared_ptr<engine::Sprite> iconSprite, bool active, int32_t catNo,
                    std::function<void(int32_t)> callback);
    void ShowBadge(int countOfNew);
};
