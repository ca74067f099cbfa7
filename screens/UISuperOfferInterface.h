#pragma once

#include "gui/windows/WindowBase.h"

// The special offer window. Until its content arrives it opens as a plain window and counts its openings.
class UISuperOfferInterface : public WindowBase {
public:
    static int OpenCount() { return openCount_; }
    static void ResetOpenCount() { openCount_ = 0; }

protected:
    void OnOpen() override;

private:
    static inline int openCount_ = 0;
};
