#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

// The game's one clock: whole seconds of the device's local time (counted from 1 January of year 1), the quick
// ticks within them, one-shot events per owner at a given second, the play time and the duration texts.
//
// Time here is never frame time: a pause of the application does not stop it, and seconds that passed during
// a pause are not replayed. Listeners compute from elapsed time. The clock follows the device's clock, also
// when that is set back.
class Clocks : public engine::Behaviour {
public:
    // A callback list whose subscribing may happen on any thread; raising stays on the main thread.
    class SharedCallback {
    public:
        using Token = Callback<void()>::Token;
        Token Subscribe(std::function<void()> handler);
        bool Unsubscribe(Token token);
        size_t Count() const;
        void Clear();
        // Raises the handlers subscribed when it begins; a failing handler ends the raising.
        void Raise() const;

    private:
        mutable std::mutex mutex_;
        Callback<void()> callback_;
    };

    struct TimeEvent {
        const void* Owner = nullptr;  // compared by identity; nothing is an owner like any other
        int64_t Time = 0;             // the second, in the unit of `time`, at which it falls due
        std::function<void()> Event;
    };

    static constexpr int32_t kDefaultTicksPerSecond = 5;

    // Authored: quick ticks per second, and whether quick ticks are kept at all.
    int32_t ticksPerSecond = kDefaultTicksPerSecond;
    bool UseQuickTime = false;

    static void Describe(engine::ClassBuilder<Clocks>& c);

    static engine::Ref<Clocks> instance;
    static SharedCallback OnTick;       // once per change of the whole second
    static SharedCallback OnQuickTick;  // once per change of the quick tick, while quick ticks are on
    static inline int64_t time = 0;     // the current whole second
    static inline int64_t QuickTime = 0;
    static inline int64_t divider = 10'000'000;  // calendar ticks per quick tick; a whole second until the wake
    static inline int64_t _sessionStartAt = 0;
    static inline int64_t _totalTimeEx = 0;  // play seconds of earlier runs, as the profile loaded them
    static std::vector<TimeEvent> events;

    // ---- time values ----
    // The instance's ticks per second; the default while there is none.
    static int32_t TicksPerSecond();
    static float TickLength() { return 1.0f / static_cast<float>(TicksPerSecond()); }
    static double TimePricese();
    static double QuickTimePricese();
    // The part of the current second that has passed, from 0 up to but not including 1.
    static float tillTick();
    // A calendar date, in 100-nanosecond ticks, in the unit of `time`.
    static int64_t ToTime(int64_t _time);
    static int64_t UnixTime();
    // A time further from now than the calendar's years (0001 to 9999) is taken at that distance.
    static int64_t Time2QuickTime(int64_t _timeEnd);
    static int64_t QuickTime2Time(int64_t _quickTimeEnd);

    // ---- play time ----
    static int64_t timeSienceStartup() { return time - _sessionStartAt; }
    static int64_t totalTimeInGame() { return timeSienceStartup() + _totalTimeEx; }
    // Kept only while no earlier value was: the profile load sets it once per run.
    static void SetTotalTimeInGame(int64_t value);

    // ---- timed events ----
    // Replaces the owner's pending event, if any, by one due at `_targetTime`. An event for a second that has
    // already passed fires at the next change of second.
    static void Subscribe(const void* _owner, int64_t _targetTime, std::function<void()> _event);
    static void Unsubscribe(const void* _owner);
    static bool IsSubscribed(const void* _owner);

    // Starts a routine on the instance; empty, with an error line, before it woke.
    static engine::RoutineHandle Coroutine(engine::Routine _routine);

    // ---- display texts, through the current language ----
    static std::string SecToTime(float sec);
    static std::string SecToTimeWithoutLetters(float sec);
    static std::array<int32_t, 4> SecToArray(float sec);
    static std::string HourToString(int32_t hour);
    // The next hour of the list after the current local hour, wrapping to the next day; 5 for an empty list.
    static int32_t GetClosestHour(std::vector<int32_t> hourList);

    // Forgets the run's state (ticks, events, play time, tick listeners); tests start from a known state with it.
    static void Reset();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Brings `time` and `QuickTime` up to the calendar and fires what fell due.
    void Step();
};
