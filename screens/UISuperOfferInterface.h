#pragma once

#include "gui/windows/WindowBase.h"

// The special offer window. Until its content arrives it opens as a plain window and counts its openings.
class UISuperOfferInterface : public WindowBase {
public:
    static int OpenCount() { return openCount_; }
    static void ResetOpenCount() { openCount_ = 0; }

    // Until the offer's content arrives, tests decide whether its open conditions let it open now.
    static void SetCanBeOpened(bool value) { canBeOpened_ = value; }
    bool CanBeOpened(bool checkTryOpen, bool checkCanOpen) override {
        return canBeOpened_ && WindowBase::CanBeOpened(checkTryOpen, checkCanOpen);
    }

protected:
    // Nothing to show without a running offer.
    bool TryOpen() override;
    void OnOpen() override;

private:
    static inline int openCount_ = 0;
    static inline bool canBeOpened_ = true;
};
