#include "foundation/Clocks.h"

#include "engine/time/CalendarClock.h"

void Clocks::Refresh() {
    time = engine::CalendarClock::Current().LocalTicks() / engine::ticks::kPerSecond;
}

void Clocks::Awake() {
    instance = this;
    Refresh();
}

void Clocks::Update() {
    Refresh();
}

void Clocks::OnDestroy() {
    if (instance == this) instance = nullptr;
}
