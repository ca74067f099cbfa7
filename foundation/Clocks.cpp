#include "foundation/Clocks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/CalendarClock.h"
#include "foundation/InvariantNumber.h"
#include "gui/Language.h"

REGISTER_CLASS(Clocks, engine::Behaviour)

engine::Ref<Clocks> Clocks::instance;
Clocks::SharedCallback Clocks::OnTick;
Clocks::SharedCallback Clocks::OnQuickTick;
std::vector<Clocks::TimeEvent> Clocks::events = [] {
    std::vector<TimeEvent> list;
    list.reserve(10);
    return list;
}();

namespace {

constexpr int64_t kPerSecond = engine::ticks::kPerSecond;

int64_t LocalTicks() {
    return engine::CalendarClock::Current().LocalTicks();
}

// A duration as the display texts see it: whole milliseconds, halves away from zero.
struct Duration {
    int64_t hours = 0;  // whole days count 24 each
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t hourOfDay = 0;

    explicit Duration(float sec) {
        // The longest duration the texts show, about 29 000 years; anything longer, and NaN or infinity, cannot
        // become a whole number and shows as 0 s.
        constexpr double kLongest = 9.2e14;
        const double value = static_cast<double>(sec);
        if (!std::isfinite(value) || std::fabs(value) > kLongest) return;
        const int64_t ms = static_cast<int64_t>(value * 1000.0 + (value >= 0 ? 0.5 : -0.5));
        hours = ms / 3'600'000;
        hourOfDay = hours % 24;
        minutes = ms / 60'000 % 60;
        seconds = ms / 1000 % 60;
    }
};

std::string Digits(int64_t value, size_t width = 1) {
    std::string text = InvariantNumber::Format(value);
    const bool negative = !text.empty() && text[0] == '-';
    const size_t length = text.size() - (negative ? 1 : 0);
    if (length < width) text.insert(negative ? 1 : 0, width - length, '0');
    return text;
}

// The text of the key with {0} and {1} filled; the duration texts do this themselves, so a missing key shows
// only its marker.
std::string Text(std::string_view key, int64_t first, int64_t second = 0) {
    std::string text = Language::Get(key);
    const std::string values[] = {Digits(first), Digits(second)};
    for (size_t i = 0; i < 2; ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + values[i].size()))
            text.replace(at, placeholder.size(), values[i]);
    }
    return text;
}

}  // namespace

// ---- callbacks shared with other threads ----

Clocks::SharedCallback::Token Clocks::SharedCallback::Subscribe(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    return callback_.Subscribe(std::move(handler));
}

bool Clocks::SharedCallback::Unsubscribe(Token token) {
    std::lock_guard lock(mutex_);
    return callback_.Unsubscribe(token);
}

size_t Clocks::SharedCallback::Count() const {
    std::lock_guard lock(mutex_);
    return callback_.Count();
}

void Clocks::SharedCallback::Clear() {
    std::lock_guard lock(mutex_);
    callback_.Clear();
}

void Clocks::SharedCallback::Raise() const {
    std::shared_ptr<const Callback<void()>::List> handlers;
    {
        std::lock_guard lock(mutex_);
        handlers = callback_.Snapshot();
    }
    if (!handlers) return;
    for (const auto& handler : *handlers)
        handler.function();
}

// ---- the behaviour ----

void Clocks::Describe(engine::ClassBuilder<Clocks>& c) {
    c.Field("ticksPerSecond", &Clocks::ticksPerSecond).Field("UseQuickTime", &Clocks::UseQuickTime);
}

void Clocks::Awake() {
    instance = this;
    // A quick tick must be at least one calendar tick long, or the quick time would divide by zero.
    if (ticksPerSecond <= 0 || ticksPerSecond > kPerSecond) {
        engine::Log::Error("Clocks: ticksPerSecond " + std::to_string(ticksPerSecond) + " is not usable; using " +
                               std::to_string(kDefaultTicksPerSecond),
                           this);
        ticksPerSecond = kDefaultTicksPerSecond;
    }
    divider = kPerSecond / ticksPerSecond;
    try {
        Step();
    } catch (...) {
        // A failing event ends this step as it ends any other, but the session still starts now: `time` has moved.
        _sessionStartAt = time;
        throw;
    }
    _sessionStartAt = time;
}

void Clocks::Start() {
    Step();
}

void Clocks::Update() {
    Step();
}

void Clocks::OnApplicationPause(bool paused) {
    if (!paused) Step();
}

void Clocks::Step() {
    const int64_t now = LocalTicks() / kPerSecond;
    if (now != time) {
        time = now;
        for (size_t i = events.size(); i-- > 0;) {
            // An action may have taken events out: go on at the next lower index that still exists.
            if (i >= events.size()) {
                i = events.size();
                continue;
            }
            if (events[i].Time > time) continue;
            // Out of the list before it runs, so an action may subscribe its owner again.
            std::function<void()> due = std::move(events[i].Event);
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
            if (due) due();
        }
        OnTick.Raise();
    }
    if (UseQuickTime) {
        const int64_t quick = LocalTicks() / divider;
        if (quick != QuickTime) {
            QuickTime = quick;
            OnQuickTick.Raise();
        }
    }
}

void Clocks::Reset() {
    time = 0;
    QuickTime = 0;
    divider = kPerSecond;
    _sessionStartAt = 0;
    _totalTimeEx = 0;
    events.clear();
    OnTick.Clear();
    OnQuickTick.Clear();
}

// ---- time values ----

int32_t Clocks::TicksPerSecond() {
    const Clocks* clock = instance.Get();
    return clock ? clock->ticksPerSecond : kDefaultTicksPerSecond;
}

double Clocks::TimePricese() {
    return static_cast<double>(LocalTicks()) / static_cast<double>(kPerSecond);
}

double Clocks::QuickTimePricese() {
    return static_cast<double>(LocalTicks()) / static_cast<double>(divider);
}

float Clocks::tillTick() {
    return static_cast<float>(LocalTicks() % kPerSecond) / static_cast<float>(kPerSecond);
}

int64_t Clocks::ToTime(int64_t _time) {
    return _time / kPerSecond;
}

int64_t Clocks::UnixTime() {
    return (engine::CalendarClock::Current().UtcTicks() - engine::ticks::kUnixEpoch) / kPerSecond;
}

int64_t Clocks::Time2QuickTime(int64_t _timeEnd) {
    // Saved times come from outside: one beyond the calendar's years (0001 to 9999) is taken at their edge, so the
    // quick clock cannot overflow.
    constexpr int64_t kCalendarSeconds = 315'537'897'600;
    const int64_t gap = std::clamp(_timeEnd, time - kCalendarSeconds, time + kCalendarSeconds) - time;
    return QuickTime + TicksPerSecond() * gap;
}

int64_t Clocks::QuickTime2Time(int64_t _quickTimeEnd) {
    return time - (QuickTime - _quickTimeEnd) / TicksPerSecond();
}

void Clocks::SetTotalTimeInGame(int64_t value) {
    if (_totalTimeEx == 0) _totalTimeEx = value;
}

// ---- timed events ----

void Clocks::Subscribe(const void* _owner, int64_t _targetTime, std::function<void()> _event) {
    Unsubscribe(_owner);
    events.push_back({_owner, _targetTime, std::move(_event)});
}

void Clocks::Unsubscribe(const void* _owner) {
    for (size_t i = events.size(); i-- > 0;) {
        if (events[i].Owner == _owner) {
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool Clocks::IsSubscribed(const void* _owner) {
    return std::any_of(events.begin(), events.end(), [_owner](const TimeEvent& e) { return e.Owner == _owner; });
}

engine::RoutineHandle Clocks::Coroutine(engine::Routine _routine) {
    Clocks* clock = instance.Get();
    if (!clock) {
        engine::Log::Error("Clocks.Coroutine before the clock woke; nothing started");
        return {};
    }
    return clock->StartRoutine(std::move(_routine));
}

// ---- display texts ----

std::string Clocks::SecToTime(float sec) {
    const Duration d(sec);
    if (d.hours > 0) {
        if (d.minutes > 0) return Text("time_hm", d.hours, d.minutes);
        // Russian counts hours as 1, 2 to 4, and 5 and more, by the last digit outside the teens.
        const int64_t last = d.hours % 10;
        const bool teen = d.hours >= 10 && d.hours < 20;
        if (!teen && last == 1) return Text("time_h1", d.hours);
        if (!teen && last >= 2 && last <= 4) return Text("time_h2", d.hours);
        return Text("time_h5", d.hours);
    }
    if (d.minutes > 0) return d.seconds > 0 ? Text("time_ms", d.minutes, d.seconds) : Text("time_m", d.minutes);
    return Text("time_s", d.seconds);
}

std::string Clocks::SecToTimeWithoutLetters(float sec) {
    const Duration d(sec);
    if (d.hours > 0) return Digits(d.hours) + ":" + (d.minutes == 0 ? std::string("00") : Digits(d.minutes, 2));
    return Digits(d.minutes, 2) + ":" + Digits(d.seconds, 2);
}

std::array<int32_t, 4> Clocks::SecToArray(float sec) {
    const Duration d(sec);
    const int64_t high = d.hourOfDay == 0 ? d.minutes : d.hourOfDay;
    const int64_t low = d.hourOfDay == 0 ? d.seconds : d.minutes;
    return {static_cast<int32_t>(high / 10), static_cast<int32_t>(high % 10), static_cast<int32_t>(low / 10),
            static_cast<int32_t>(low % 10)};
}

std::string Clocks::HourToString(int32_t hour) {
    hour = std::clamp(hour, 0, 23);
    if (Language::CurrentLanguage() == LanguageCode::RU) return Digits(hour) + ":00";
    if (hour == 0) return "12 am";
    if (hour == 12) return "12 pm";
    if (hour < 12) return Digits(hour) + " am";
    return Digits(hour - 12) + " pm";
}

int32_t Clocks::GetClosestHour(std::vector<int32_t> hourList) {
    if (hourList.empty()) return 5;
    std::sort(hourList.begin(), hourList.end());
    const int32_t now = engine::ticks::ToCivil(LocalTicks()).hour;
    for (int32_t hour : hourList)
        if (hour > now) return hour;
    return hourList.front();
}
