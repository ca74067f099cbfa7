/*
 * Notes the requested item id, then opens as a plain window.
 */
#include "screens/UIBoosterShop.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UIBoosterShop, WindowBase)

void UIBoosterShop::Open(int32_t itemId) {
    opened.push_back(itemId);
    Open();
}
