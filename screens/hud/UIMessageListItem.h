#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/controls/GUIItem.h"

class UIMessageList;
namespace engine {
class Object;
class Text;
class UIImage;
}  // namespace engine

// One cell of the HUD's message feed: a text and an icon, or, for a message about something else (a booster
// applied to a building), that target large with the item small beside it.
class UIMessageListItem : public GUIItem {
public:
    // The list the cell belongs to; authored as "Owner" (the behaviour's own object is its Owner()).
    engine::Ref<UIMessageList> ownerList;
    engine::Ref<engine::UIImage> BoosterIcon;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Object> TargetPanel;
    engine::Ref<engine::UIImage> TargetIcon;

    // Icons are sprite asset paths; an empty target shows the icon alone.
    void Init(const std::string& text, const std::string& icon, const std::string& targetIcon);
    using GUIItem::Init;
    // Bound in the authored cell: the owning list hides it.
    void Hide();

    static void Describe(engine::ClassBuilder<UIMessageListItem>& c);
};
