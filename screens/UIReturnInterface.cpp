/*
 * Counts openings in the OnOpen hook, after the base class has done its part; the reset also works
 * without a window.
 */
#include "screens/UIReturnInterface.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UIReturnInterface, WindowBase)

void UIReturnInterface::OnOpen() {
    WindowBase::OnOpen();
    ++openCount_;
}

void UIReturnInterface::ResetForTests() {
    openCount_ = 0;
    if (UIReturnInterface* window = instance()) window->CloseNow();
}
