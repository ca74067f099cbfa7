#include "screens/UIBoosterShop.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/GUIManager.h"

REGISTER_CLASS(UIBoosterShop, engine::Behaviour)

void UIBoosterShop::Awake() {
    GUIManager::RegisterWindow(this);
}

void UIBoosterShop::OnDestroy() {
    GUIManager::UnregisterWindow(this);
}
