/*
 * Finds out whether the game is online by polling a ping from a routine and writing the outcome to
 * one shared flag. The start-up hook runs Init, which starts the check on the current player or
 * waits for the first load. Later checks come through CheckConnection and overwrite the same flag,
 * so the one that ends last decides it.
 */
#include "services/device/Network.h"

#include <memory>

#include "engine/phone/PhoneDevice.h"
#include "engine/phone/PhoneDeviceSettings.h"
#include "engine/reflect/StartupHooks.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "player/Player.h"

STARTUP_HOOK(Network::Init, 0)

const std::string& Network::pingAddress() {
    return engine::PhoneDeviceSettings::Get().pingAddress;
}

bool Network::Reachable() {
    switch (engine::Phone::Device().NetworkReachability()) {
        case engine::Reachability::ReachableViaLocalAreaNetwork:
            return true;
        case engine::Reachability::ReachableViaCarrierDataNetwork:
            return allowCarrierDataNetwork;
        case engine::Reachability::NotReachable:
            break;
    }
    return false;
}

void Network::Init() {
    if (initialized) return;
    initialized = true;
    if (!Reachable()) {
        isInternetAvailable = false;
        return;
    }
    if (Player* current = Player::Current()) {
        startupCheckBegun = true;
        CheckConnection(current, {});
        return;
    }
    // The handler stays for the run; only the first load of the run starts the check.
    firstLoadToken = Player::OnBeforeLoad.Subscribe([](Player* player, bool firstLoad) {
        if (!firstLoad || startupCheckBegun) return;
        startupCheckBegun = true;
        CheckConnection(player, {});
    });
}

engine::RoutineHandle Network::CheckConnection(engine::Behaviour* owner, std::function<void(bool)> callback) {
    // Without an owner no ping starts: the flag keeps its value and the callback is never called.
    if (!owner) return {};
    return owner->StartRoutine(Ping(std::move(callback)));
}

engine::Routine Network::Ping(std::function<void(bool)> callback) {
    const std::unique_ptr<engine::PhonePing> ping = engine::Phone::Device().Ping(pingAddress());
    // Unscaled: a game whose time stands still still learns whether it is online.
    const double sent = engine::FrameTime::Current().UnscaledTime();
    while (true) {
        // The reply is looked at before the clock, so an answer present in the frame where the two
        // seconds run out still counts. A time of 0 is online, -1 is not.
        if (ping->IsDone()) {
            isInternetAvailable = ping->Time() >= 0;
            break;
        }
        if (engine::FrameTime::Current().UnscaledTime() - sent >= waitingTime) {
            isInternetAvailable = false;
            break;
        }
        co_await engine::Wait::NextFrame();
    }
    // Even a ping that is done at the first look reports a frame later, so the callback never runs
    // inside CheckConnection.
    co_await engine::Wait::NextFrame();
    if (callback) callback(isInternetAvailable);
}

void Network::ResetForTests() {
    Player::OnBeforeLoad.Unsubscribe(firstLoadToken);
    firstLoadToken = {};
    isInternetAvailable = false;
    initialized = false;
    startupCheckBegun = false;
}
