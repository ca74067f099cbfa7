#include "screens/UIBoiler.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"

REGISTER_CLASS(UIBoiler, WindowBase)

bool UIBoiler::Open(EntityBase* entity) {
    opened_.emplace_back(entity);
    WindowBase::Open();
    return true;
}

void UIBoiler::ResetForTests() {
    opened_.clear();
    CloseNow();
}
