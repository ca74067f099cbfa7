#include "engine/log/Log.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// Held while a line is written, so that lines from background threads reach the sink one at a time and a sink
// is never called after it was replaced. Recursive, for a sink that writes a line itself.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

struct Listeners {
    int next = 1;
    std::vector<std::pair<int, Log::Listener>> list;
    bool calling = false;  // a line written by a listener reaches no listener
};

Listeners& TheListeners() {
    static Listeners listeners;
    return listeners;
}

// Under the sink's lock.
void CallListeners(const LogLine& line) {
    Listeners& l = TheListeners();
    if (l.calling || l.list.empty()) return;
    l.calling = true;
    // By index and handle, so that a listener that adds or removes listeners cannot invalidate the walk.
    for (size_t i = 0; i < l.list.size(); ++i) {
        const Log::Listener listener = l.list[i].second;
        try {
            listener(line, std::string_view());
        } catch (...) {  // NOLINT: a listener's failure costs it the line and nothing more
        }
    }
    l.calling = false;
}

void WriteStderr(const LogLine& line) {
    std::string out;
    out.reserve(line.text.size() + line.context.size() + 16);
    out += Log::LevelName(line.level);
    out += ": ";
    if (!line.context.empty()) {
        out += '[';
        out += line.context;
        out += "] ";
    }
    out += line.text;
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
        case LogLevel::Exception:
        case LogLevel::Assertion:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text, const LogContext* context) {
    LogLine line{level, std::string(text), context ? context->LogName() : std::string()};
    std::lock_guard lock(SinkMutex());
    // A copy, so that a sink may replace the sink while it runs.
    if (const Sink sink = CurrentSink()) {
        sink(line);
    } else {
        WriteStderr(line);
    }
    CallListeners(line);
}

bool Log::Assert(bool condition, std::string_view text, const LogContext* context) {
    if (!condition) Write(LogLevel::Assertion, text, context);
    return condition;
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(SinkMutex());
    Listeners& l = TheListeners();
    const int handle = l.next++;
    l.list.emplace_back(handle, std::move(listener));
    return handle;
}

bool Log::RemoveListener(int handle) {
    std::lock_guard lock(SinkMutex());
    auto& list = TheListeners().list;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first != handle) continue;
        list.erase(it);
        return true;
    }
    return false;
}

void Log::Error(std::string_view text, const LogContext* context) {
    Write(LogLevel::Error, text, context);
}
void Log::Warning(std::string_view text, const LogContext* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Info(std::string_view text, const LogContext* context) {
    Write(LogLevel::Info, text, context);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        if (line.level == level || (level == LogLevel::Error && IsErrorLevel(line.level))) out.push_back(line.text);
    }
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
