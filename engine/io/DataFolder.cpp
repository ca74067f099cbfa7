/*
 * Picks the data folder, creates it when needed and runs file operations on relative paths inside
 * it. Each operation sends its path through Resolve, which checks it and joins it to the folder,
 * and then works through FileIo or std::filesystem. One mutex guards the chosen folder and the
 * record of the folder that failed; another guards the test hook. The asynchronous calls resolve
 * the path on the calling thread and leave the file work to a worker, so a later change of folder
 * does not redirect a request already made.
 */
#include "engine/io/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/io/FileIo.h"
#include "engine/io/SafePath.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "town";

// A local static is built on first use, so it is ready even when another static object's
// initialiser gets here first. It guards Override and Unusable.
std::mutex& PathMutex() {
    static std::mutex mutex;
    return mutex;
}

// An empty path means that no override is set. Hold PathMutex for as long as the reference is
// used.
std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

// The folder that could not be created, once that was said.
std::filesystem::path& Unusable() {
    static std::filesystem::path path;
    return path;
}

// The password database is asked only when HOME is unset or empty. getpwuid_r can return 0 with no
// entry found, so both are tested, and pw_dir points into the local buffer, so it is copied into
// the returned path before the buffer goes away.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

// TOWN_DATA_DIR names the folder itself, while XDG_DATA_HOME names its parent: /data gives /data
// for the first and /data/town for the second. Without any home the result is relative to the
// working directory.
std::filesystem::path DefaultLocation() {
    if (const char* dir = std::getenv("TOWN_DATA_DIR"); dir && *dir) return dir;
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / kFolderName;
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return std::filesystem::path(kFolderName);
    return home / ".local" / "share" / kFolderName;
}

std::string Quote(std::string_view relative) {
    return "\"" + SafePath::Printable(relative) + "\"";
}

std::mutex& FaultMutex() {
    static std::mutex mutex;
    return mutex;
}

DataFolder::FaultHook& Faults() {
    static DataFolder::FaultHook hook;
    return hook;
}

// The error a test's hook gives the operation; empty to let it run.
std::string InjectedFault(std::string_view operation, std::string_view relative) {
    // The hook runs with the mutex held, so its calls never overlap. It must not call SetFaultHook
    // or a DataFolder operation that asks for faults, as the mutex is not recursive and the thread
    // would deadlock.
    std::lock_guard lock(FaultMutex());
    return Faults() ? Faults()(operation, relative) : std::string();
}

}  // namespace

void DataFolder::SetFaultHook(FaultHook hook) {
    std::lock_guard lock(FaultMutex());
    Faults() = std::move(hook);
}

std::filesystem::path DataFolder::Location() {
    {
        // The block ends the lock before the environment is read, and the override is returned as
        // a copy made under it.
        std::lock_guard lock(PathMutex());
        if (!Override().empty()) return Override();
    }
    return DefaultLocation();
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = Location();
    Prepare(folder);
    return folder;
}

bool DataFolder::Usable() {
    return Prepare(Location());
}

// Creates the folder and remembers the last one that failed. Two failures in a row for one folder
// give one line; a success in between clears the record, so a new failure is logged again. A
// folder that already exists counts as a success.
bool DataFolder::Prepare(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::lock_guard lock(PathMutex());
    if (!ec) {
        if (Unusable() == folder) Unusable().clear();
        return true;
    }
    // Every later use fails for the same reason: the folder is named once, with what follows from it.
    if (Unusable() != folder) {
        Unusable() = folder;
        Log::Error("Data folder \"" + folder.string() + "\" could not be created (" + ec.message() +
                   "); preferences and files are kept in memory for this run");
    }
    return false;
}

void DataFolder::SetPath(std::filesystem::path path) {
    std::lock_guard lock(PathMutex());
    Override() = std::move(path);
}

// The check comes first, so a refused path creates nothing. An accepted one creates the data
// folder as a side effect of Path, even when the caller only asks whether a file exists.
std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view relative) {
    if (!SafePath::Check(relative, "data file")) return std::nullopt;
    return Path() / SafePath::Normalise(relative);
}

std::optional<std::string> DataFolder::ReadText(std::string_view relative) {
    std::optional<std::filesystem::path> file = Resolve(relative);
    // No line is needed for an unusable folder, since Prepare has already named it.
    if (!file || !Usable()) return std::nullopt;
    std::string text;
    std::string error;
    switch (FileIo::Read(*file, text, error)) {
        case FileIo::Status::Ok:
            return text;
        case FileIo::Status::Missing:
            return std::nullopt;
        case FileIo::Status::Failed:
            break;
    }
    Log::Error("Data file " + Quote(relative) + " could not be read (" + error + ")");
    return std::nullopt;
}

bool DataFolder::Write(std::string_view relative, std::string_view bytes) {
    std::optional<std::filesystem::path> file = Resolve(relative);
    if (!file || !Usable()) return false;
    std::string error = InjectedFault("write", relative);
    // An injected fault skips the write altogether and then shares the error line of a real
    // failure.
    if (error.empty() && FileIo::WriteAtomic(*file, bytes, error)) return true;
    Log::Error("Data file " + Quote(relative) + " could not be written (" + error + ")");
    return false;
}

// The static empty string gives the reference something to refer to while the read is unfinished
// or after it failed.
const std::string& DataFolder::FileRequest::Bytes() const {
    static const std::string none;
    return Succeeded() && task_.Result() ? *task_.Result() : none;
}

DataFolder::FileRequest DataFolder::ReadAsync(std::string_view relative) {
    FileRequest request;
    std::optional<std::filesystem::path> file = Resolve(relative);
    if (!file) {
        // A set error_ makes the request done and failed at once, although no task was started.
        request.error_ = "refused path " + Quote(relative);
        return request;
    }
    // The worker may run after the caller's string is gone, so the lambda owns its path and its
    // quoted name instead of keeping the view.
    request.task_ = WorkerTask<std::string>::Run([file = *file, quoted = Quote(relative)] {
        std::string text, error;
        switch (FileIo::Read(file, text, error)) {
            case FileIo::Status::Ok:
                return text;
            case FileIo::Status::Missing:
                // A throw is how the worker marks the request as failed, and this text is what
                // Error() gives. It skips the log line, leaving the caller to judge a missing
                // file.
                throw std::runtime_error("missing");
            case FileIo::Status::Failed:
                break;
        }
        Log::Error("Data file " + quoted + " could not be read (" + error + ")");
        throw std::runtime_error(error);
    });
    return request;
}

DataFolder::FileRequest DataFolder::WriteAsync(std::string_view relative, std::string bytes) {
    FileRequest request;
    std::optional<std::filesystem::path> file = Resolve(relative);
    if (!file) {
        request.error_ = "refused path " + Quote(relative);
        return request;
    }
    // The plain relative path is kept for the hook and the quoted one for the log. Success returns
    // an empty string, so Bytes() is empty after a write.
    request.task_ = WorkerTask<std::string>::Run(
        [file = *file, relative = std::string(relative), quoted = Quote(relative), bytes = std::move(bytes)] {
            std::string error = InjectedFault("write", relative);
            if (error.empty() && FileIo::WriteAtomic(file, bytes, error)) return std::string();
            Log::Error("Data file " + quoted + " could not be written (" + error + ")");
            throw std::runtime_error(error);
        });
    return request;
}

namespace {

bool Report(std::error_code ec, const char* what, std::string_view relative) {
    if (!ec) return true;
    Log::Error(std::string("Data file ") + Quote(relative) + " could not be " + what + " (" + ec.message() + ")");
    return false;
}

// A fault the test's hook gives the operation, reported as the file system's own would be; false then.
bool Allowed(std::string_view operation, const char* what, std::string_view relative) {
    const std::string fault = InjectedFault(operation, relative);
    if (fault.empty()) return true;
    Log::Error(std::string("Data file ") + Quote(relative) + " could not be " + what + " (" + fault + ")");
    return false;
}

}  // namespace

bool DataFolder::Rename(std::string_view from, std::string_view to) {
    std::optional<std::filesystem::path> source = Resolve(from);
    std::optional<std::filesystem::path> target = Resolve(to);
    // The hook is asked only once both paths are accepted, and before the disk is touched.
    if (!source || !target || !Allowed("rename", "renamed", from)) return false;
    std::error_code ec;
    std::filesystem::create_directories(target->parent_path(), ec);
    // A failure to create the parent is dropped on purpose: the rename then fails as well, and its
    // own error is the one reported.
    ec.clear();
    std::filesystem::rename(*source, *target, ec);
    return Report(ec, "renamed", from);
}

bool DataFolder::Delete(std::string_view relative) {
    std::optional<std::filesystem::path> file = Resolve(relative);
    if (!file || !Allowed("delete", "deleted", relative)) return false;
    std::error_code ec;
    // remove leaves the error clear when nothing was there, so that counts as success; a folder
    // with content sets it.
    std::filesystem::remove(*file, ec);
    return Report(ec, "deleted", relative);
}

bool DataFolder::Exists(std::string_view relative) {
    std::optional<std::filesystem::path> file = Resolve(relative);
    if (!file) return false;
    std::error_code ec;
    // An error while looking, such as a denied permission, also answers false and gives no line.
    // Folders count as existing too.
    return std::filesystem::exists(*file, ec);
}

bool DataFolder::CreateFolder(std::string_view relative) {
    std::optional<std::filesystem::path> folder = Resolve(relative);
    if (!folder || !Allowed("create", "created", relative)) return false;
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    return Report(ec, "created", relative);
}

// Swaps the override under one lock, so no other thread sees it half changed. The saved path may
// be empty, which brings back the default later. Scopes must end in the reverse order of their
// creation: with B opened inside A, ending B puts A's folder back.
DataFolderScope::DataFolderScope(std::filesystem::path path) {
    std::lock_guard lock(PathMutex());
    previous_ = std::move(Override());
    Override() = std::move(path);
}

// This also discards whatever SetPath set while the scope was alive.
DataFolderScope::~DataFolderScope() {
    std::lock_guard lock(PathMutex());
    Override() = std::move(previous_);
}

}  // namespace engine
