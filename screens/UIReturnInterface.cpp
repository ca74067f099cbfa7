#include "screens/UIReturnInterface.h"

UIReturnInterface* UIReturnInterface::instance() {
    static UIReturnInterface window;
    return &window;
}

void UIReturnInterface::Open(EntityBase* /*entity*/) {
    open_ = true;
    ++openCount_;
}

void UIReturnInterface::ResetForTests() {
    open_ = false;
    openCount_ = 0;
}
