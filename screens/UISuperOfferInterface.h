#pragma once

// The special offer window. Until the window itself arrives it records how often it was opened.
class UISuperOfferInterface {
public:
    static void Open() { ++openCount_; }
    static int OpenCount() { return openCount_; }
    static void ResetOpenCount() { openCount_ = 0; }

private:
    static inline int openCount_ = 0;
};
