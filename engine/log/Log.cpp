#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>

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
        if (line.level == level) out.push_back(line.text);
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
