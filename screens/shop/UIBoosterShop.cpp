#include "screens/shop/UIBoosterShop.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UIBoosterShop, WindowBase)

void UIBoosterShop::Open(int32_t /*itemId*/) {
    Open();
}
