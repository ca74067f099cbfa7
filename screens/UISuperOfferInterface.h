#pragma once

// The special offer window. Until the window itself arrives it records how often it was opened.
class UISuperOfferInterface {
public:
    static void Open() { ++openCount_; }
    static int OpenCount() { return openCount_; }
    static void ResetOpenCount() { openCount_ = 0; }

    // ---- whether its open conditions let it open now; until the window arrives, tests set the answer ----
    static bool CanBeOpened() { return canBeOpened_; }
    static void SetCanBeOpened(bool value) { canBeOpened_ = value; }

private:
    static inline int openCount_ = 0;
    static inline bool canBeOpened_ = true;
};
