#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Exception and Assertion are errors of a particular source (a caught exception, a failed assertion); everything
// that treats lines as errors treats them so.
enum class LogLevel { Error, Warning, Info, Exception, Assertion };

// Error, Exception and Assertion.
constexpr bool IsErrorLevel(LogLevel level) {
    return level == LogLevel::Error || level == LogLevel::Exception || level == LogLevel::Assertion;
}

// Anything a log line can point at; scene objects implement it so a line shows whose it is.
class LogContext {
public:
    virtual ~LogContext() = default;
    virtual std::string LogName() const = 0;
};

struct LogLine {
    LogLevel level;
    std::string text;
    std::string context;  // name of the context object, empty when none
};

// The process-wide log sink. The game writes to stderr; tests install a capture. Lines may be written from any
// thread; the sink gets them one at a time.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Error(std::string_view text, const LogContext* context = nullptr);
    static void Warning(std::string_view text, const LogContext* context = nullptr);
    static void Info(std::string_view text, const LogContext* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const LogContext* context = nullptr);

    // Replaces the sink; an empty sink restores stderr. Returns the previous one.
    static Sink SetSink(Sink sink);

    // A line of the assertion kind when the condition does not hold; answers the condition.
    static bool Assert(bool condition, std::string_view text, const LogContext* context = nullptr);

    // Listeners see every line besides the sink, on the thread that writes it, one line at a time. A listener
    // that throws loses that line, the others still get it; a line a listener writes itself reaches the sink but
    // no listener. `trace` is the slot for a stack trace, empty here.
    using Listener = std::function<void(const LogLine& line, std::string_view trace)>;
    static int AddListener(Listener listener);
    // False for a handle that is not (or no longer) a listener's.
    static bool RemoveListener(int handle);

    // The name lines are printed with: the error kinds all print as "error".
    static std::string_view LevelName(LogLevel level);
};

// Collects every line written while it lives, then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // The error kinds count as one: Texts(LogLevel::Error) holds exception and assertion lines as well.
    std::vector<std::string> Texts(LogLevel level) const;
    std::vector<std::string> Errors() const { return Texts(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

}  // namespace engine
