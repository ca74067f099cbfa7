#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/WorkerTask.h"

namespace engine {

// The player's own folder for files that outlive a run (cached downloads, pictures, the preference file).
// Paths handed to it are relative to the folder and are checked like any path from outside input: an
// absolute path, "..", a backslash or NUL is refused with an error line. Callers that join the folder and
// a path of their own drop the separator first. Safe to use from any thread.
class DataFolder {
public:
    // The folder, created when missing: the one SetPath gave, else $TOWN_DATA_DIR, else $XDG_DATA_HOME/town, else
    // ~/.local/share/town. A folder that cannot be created (a file stands in its place) is one error line, said
    // once; the files then live in memory: reads find nothing and writes fail, without a line of their own.
    static std::filesystem::path Path();
    // The folder exists or could be created.
    static bool Usable();
    // The folder Path would use, without creating it.
    static std::filesystem::path Location();
    // An empty path goes back to the default.
    static void SetPath(std::filesystem::path path);

    // Where a relative path lands under the folder; nothing for a refused path.
    static std::optional<std::filesystem::path> Resolve(std::string_view relative);
    // The whole file as text. Nothing for a refused path (error line), a missing file (no line: the caller
    // decides whether that is an error) or a file that cannot be read (error line).
    static std::optional<std::string> ReadText(std::string_view relative);
    // Replaces the file in one step, so it is never seen half written; creates missing folders.
    // False, with an error line, when refused or when the write fails.
    static bool Write(std::string_view relative, std::string_view bytes);

    // A whole-file read or write on the worker pool, polled from the main thread (once a frame, say).
    class FileRequest {
    public:
        FileRequest() = default;
        bool Done() const { return !error_.empty() || task_.Done(); }
        bool Succeeded() const { return error_.empty() && task_.Valid() && task_.Succeeded(); }
        // What was read (empty for a write), once it succeeded.
        const std::string& Bytes() const;
        // Why it failed, once done; empty after a success.
        const std::string& Error() const { return error_.empty() ? task_.Error() : error_; }

    private:
        friend class DataFolder;
        WorkerTask<std::string> task_;
        std::string error_;  // a refusal known before anything was queued
    };
    // A refused path fails at once with its error line; a missing file fails with "missing" and no line; a file
    // that cannot be read or written fails with the same line as ReadText and Write.
    static FileRequest ReadAsync(std::string_view relative);
    // Through a temporary file and a rename, as Write.
    static FileRequest WriteAsync(std::string_view relative, std::string bytes);

    // Each refuses a path as Resolve does and answers false with an error line when the file system refuses.
    // Renaming replaces a file at the new path.
    static bool Rename(std::string_view from, std::string_view to);
    // Deletes a file or an empty folder; a missing one is no error.
    static bool Delete(std::string_view relative);
    // False for a refused path (error line) and a missing file (no line).
    static bool Exists(std::string_view relative);
    // Creates the folder and any missing parents.
    static bool CreateFolder(std::string_view relative);

    // Tests make the folder fail as a failing disk would. When set, the hook is asked before every write
    // ("write"), rename ("rename"), deletion ("delete") and folder creation ("create"), from whichever thread
    // runs it; an error text it answers fails that operation with its usual error line, and the empty text lets
    // it run. An empty hook ends the faults.
    using FaultHook = std::function<std::string(std::string_view operation, std::string_view relative)>;
    static void SetFaultHook(FaultHook hook);

private:
    static bool Prepare(const std::filesystem::path& folder);
};

// Points the data folder at another place for as long as it lives; tests give it a temporary folder.
class DataFolderScope {
public:
    explicit DataFolderScope(std::filesystem::path path);
    ~DataFolderScope();
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace engine
