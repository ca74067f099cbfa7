#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "player/PlayerStored.h"

class Player;
class Tutorial;

// The registry of scene tutorials, one stored part of each player. It counts how often each tutorial has been
// played (by its SavegameKey), announces their begin and end, refuses saving while a strong tutorial runs, stops
// the running tutorials before another profile replaces the counts, and drives the stages that want a frame.
//
// Weak and strong: while a running tutorial is strong its count already holds the current play and the profile
// is not saved, so a save can never record a half-played strong tutorial; while it is weak saving goes on and
// the count leaves the current play out until the tutorial stops.
class Tutorials : public PlayerStored {
public:
    static constexpr const char* NameShort = "tut";
    static constexpr const char* NameFull = "Tutorials";
    static void Describe(engine::ClassBuilder<Tutorials>& c) { DescribeNames(c); }

    // Plays by SavegameKey; sorted, so the saved text does not depend on the order of play.
    std::map<std::string, int32_t> playCount;

    Tutorials() = default;
    // A copy (a friend's player made from the template) starts with no counts and no subscriptions of its own yet.
    Tutorials(const Tutorials& other) : PlayerStored(other) {}

    // The scene tutorials registered as running, in registration order. A destroyed one reads as none.
    static inline std::vector<engine::Ref<Tutorial>> Active;
    // False only while the registry stops the tutorials before a load.
    static inline bool executeEvents = true;
    // (tutorial, play count)
    static inline Callback<void(Tutorial*, int32_t)> OnBegin;
    static inline Callback<void(Tutorial*, int32_t)> OnEnd;
    // Once per frame, whatever the number of enabled registry parts.
    static inline Callback<void()> OnUpdate;

    // The part of the own player, kept from the first use on; none once it is gone.
    static Tutorials* Current();
    static void Begin(Tutorial* tutorial);
    static void Stop(Tutorial* tutorial);
    static bool IsPlaying(const Tutorial* tutorial);
    // 0 for a key that was never counted and without a tutorial.
    static int32_t PlayCount(const Tutorial* tutorial);
    static void PlayeCountSet(const Tutorial* tutorial, int32_t count);

    JsonObjectPtr Serialize() override;
    void Deserialize(const JsonObjectPtr& data) override;

    // The class-wide state as a run starts.
    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void SetUp();
    static void SaveCheck(bool& allowed);
    static void LoadGuard(::Player* player, bool firstLoad);

    static inline engine::Ref<Tutorials> current_;
    static inline bool currentFound_ = false;
    Callback<void(::Player*, bool)>::Token loadGuard_;
};
