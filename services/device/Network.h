#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

class Player;

// Whether the game can reach the internet: a ping of a public name resolver at start-up, and again whenever a
// screen that needs the network asks. The answer is one flag, read by the video buttons.
class Network {
public:
    // Mobile data counts as reachable.
    static constexpr bool allowCarrierDataNetwork = true;
    // Seconds a ping may take before it counts as no answer.
    static constexpr float waitingTime = 2.0f;

    // False until the first check ends; each check overwrites it.
    static bool IsInternetAvailable() { return isInternetAvailable; }
    // The address pinged, authored with the phone's settings.
    static const std::string& pingAddress();

    // Once per process, before the first scene: with a network reachable, a check on the own player (now, or on
    // its first load); without one, no internet and no ping.
    static void Init();
    // Pings on the owner's routines; the flag follows the answer, or turns false after `waitingTime` without
    // one, and the callback hears it a frame later. The check ends with its owner, as every routine does.
    static engine::RoutineHandle CheckConnection(engine::Behaviour* owner, std::function<void(bool)> callback);

    // Back to the state of a new process; tests start from it.
    static void ResetForTests();

private:
    static bool Reachable();
    static engine::Routine Ping(std::function<void(bool)> callback);

    static inline bool isInternetAvailable = false;
    static inline bool initialized = false;
    static inline bool startupCheckBegun = false;
    static inline Callback<void(Player*, bool)>::Token firstLoadToken;
};
