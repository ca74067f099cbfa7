#pragma once

#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"
#include "screens/daily/UIDailyBonus.h"

namespace testsupport {

// While today's reward waits, the sample town's daily building selects itself two seconds after the own town
// shows, and its window opens over whatever the test is about. While one of these lives, the reward is taken the
// moment the window opens, as a player who knows the game would: the window closes at once and collects.
class DailyTakenOnOpen {
public:
    DailyTakenOnOpen() {
        token_ = WindowBase::OnOpened.Subscribe([](WindowBase* window) {
            if (auto* daily = dynamic_cast<UIDailyBonus*>(window)) daily->CloseNow();
        });
    }
    ~DailyTakenOnOpen() { WindowBase::OnOpened.Unsubscribe(token_); }
    DailyTakenOnOpen(const DailyTakenOnOpen&) = delete;
    DailyTakenOnOpen& operator=(const DailyTakenOnOpen&) = delete;

private:
    Callback<void(WindowBase*)>::Token token_;
};

}  // namespace testsupport
