#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The tutorial progress. While a strong tutorial runs, saving would store a half-played stage, so the part
// refuses every save that is not forced. Until the stage sequencer arrives it keeps its saved JSON as it was read,
// and the running flag is set by whoever drives the tutorial (tests, for now).
class Tutorial;

class Tutorials : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "tut";
    static constexpr const char* NameFull = "Tutorials";
    static void Describe(engine::ClassBuilder<Tutorials>& c) { DescribeNames(c); }

    bool strongTutorialRunning = false;

    // Play counts by SavegameKey.
    std::map<std::string, int32_t> playCount;

    // The scene tutorials registered as running, in registration order.
    static inline std::vector<engine::Ref<Tutorial>> Active;
    // False while the registry stops the tutorials before a load: no OnEnd then.
    static inline bool executeEvents = true;
    static inline Callback<void(Tutorial*, int32_t)> OnBegin;
    static inline Callback<void(Tutorial*, int32_t)> OnEnd;
    // Once per frame; the stages that asked for per-frame work listen.
    static inline Callback<void()> OnUpdate;

    // The registry part of the current player; none without one.
    static Tutorials* Current();
    // Registers the tutorial as running and counts the play.
    static void Begin(Tutorial* tutorial);
    static void Stop(Tutorial* tutorial);
    static bool IsPlaying(const Tutorial* tutorial);
    // The stored count, 0 when absent or without a tutorial.
    static int32_t PlayCount(const Tutorial* tutorial);
    static void PlayeCountSet(const Tutorial* tutorial, int32_t count);

    Tutorials() = default;
    Tutorials(const Tutorials& other) : KeepsJson<PlayerStored>(other) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Callback<void(bool&)>::Token veto_;
};
