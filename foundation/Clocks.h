#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

// The game's clock: whole seconds of the device's local time, kept current once per frame. Time here is never
// frame time, so a pause of the application does not stop it.
class Clocks : public engine::Behaviour {
public:
    // The current whole second since the start of the calendar, in local time.
    static inline int64_t time = 0;
    static inline Clocks* instance = nullptr;

    // Reads the calendar clock into `time`.
    static void Refresh();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
