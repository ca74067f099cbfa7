#pragma once

#include <cstdint>

#include "gui/windows/WindowBase.h"

// The window that welcomes the player back after time was skipped. Until its content arrives it opens as a plain
// window and counts its openings.
class UIReturnInterface : public WindowBase {
public:
    // The registered window, or none.
    static UIReturnInterface* instance() { return GetElement<UIReturnInterface>(); }

    // How many times the window was opened.
    static int32_t OpenCount() { return openCount_; }
    static void ResetForTests();

protected:
    void OnOpen() override;

private:
    static inline int32_t openCount_ = 0;
};
