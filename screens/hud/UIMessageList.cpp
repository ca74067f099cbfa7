/*
 * Puts messages into a pool of list cells, freeing the oldest when the limit is reached. The
 * static Show finds the list that woke last and passes the message to ShowItem.
 */
#include "screens/hud/UIMessageList.h"

#include "engine/reflect/ClassRegistry.h"
#include "screens/hud/UIMessageListItem.h"

REGISTER_CLASS(UIMessageList, engine::Behaviour)

void UIMessageList::Describe(engine::ClassBuilder<UIMessageList>& c) {
    c.Field("MaxItems", &UIMessageList::MaxItems)
        .Field("Items", &UIMessageList::Items)
        .Field("Effect", &UIMessageList::Effect);
}

void UIMessageList::Awake() {
    instance_ = engine::Ref<UIMessageList>(this);
}

void UIMessageList::Show(const std::string& text, const std::string& icon, const std::string& targetIcon) {
    if (UIMessageList* list = instance()) list->ShowItem(text, icon, targetIcon);
}

void UIMessageList::ShowItem(const std::string& text, const std::string& icon, const std::string& targetIcon) {
    GUIList* items = Items.Get();
    if (!items) return;
    // A negative MaxItems counts as 0, since casting it directly would give a huge limit. With a
    // limit of 3 and three cells showing, one is hidden before the new one is taken.
    if (items->CountActive() >= static_cast<size_t>(MaxItems > 0 ? MaxItems : 0))
        if (GUIItem* oldest = items->GetFirst()) items->HideItem(oldest);
    if (auto* cell = items->GetItem<UIMessageListItem>()) cell->Init(text, icon, targetIcon);
    if (engine::ParticleSystem* effect = Effect.Get()) effect->Play();
}
