#pragma once

#include "engine/util/ScopedUse.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/io/Asset.h"

namespace engine {

// The assets shipped with the game, read from the content folder by path.
//
// A path is relative to the content root, '/'-separated. It names a file either in full ("Texts/a.txt")
// or without its extension ("Texts/a"), as the game's code names its assets; when several files share the
// name, the first in name order is taken. A path that is absolute or holds "..", a backslash or NUL is
// refused with an error line and gives nothing.
//
// A missing asset gives nothing and no log line: the game probes for assets (a language table, a
// product's decoration) and reports the absence in its own words where it matters. A file that exists but
// cannot be read is an error line.
//
// Loaded assets stay cached, shared by everyone who asks for them, until ReleaseUnused drops those that
// nobody holds any more. Load, LoadAsync, List and ReleaseUnused belong to the main thread; asynchronous
// requests are read on one background thread.
class ResourceLoader {
public:
    // A pending asynchronous load, polled from the main thread (a routine waits until Done).
    class Request {
    public:
        Request() = default;
        // True once the load has finished, whether it found the asset or not. An empty request is done.
        bool Done() const { return !state_ || state_->done.load(std::memory_order_acquire); }
        // The asset, or nothing while pending and when the load found nothing.
        std::shared_ptr<const Asset> Result() const { return Done() && state_ ? state_->result : nullptr; }
        const std::string& Path() const;

    private:
        friend class ResourceLoader;
        struct State {
            std::string path;
            std::atomic<bool> done{false};
            std::shared_ptr<const Asset> result;
        };
        explicit Request(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    // $TOWN_CONTENT_DIR when set, else "content" in the working folder. The app and the tests set the
    // root they were built with.
    static std::filesystem::path DefaultRoot();

    explicit ResourceLoader(std::filesystem::path root = DefaultRoot());
    ~ResourceLoader();
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    // The loader the game uses; a process-wide one over DefaultRoot until another is installed.
    static ResourceLoader& Current();
    // nullptr restores the process-wide loader. Returns the previous installed loader.
    static ResourceLoader* Use(ResourceLoader* loader);

    // Changing the root forgets every cached asset.
    void SetRoot(std::filesystem::path root);
    std::filesystem::path Root() const;

    std::shared_ptr<const Asset> Load(std::string_view path);
    Request LoadAsync(std::string_view path);
    bool Exists(std::string_view path) const;
    // Every asset under the folder and its subfolders, as paths Load accepts (with extension), in name
    // order. Hidden files and folders (a name starting with '.') are no assets. "" lists the whole root.
    std::vector<std::string> List(std::string_view folder) const;

    // Drops every cached asset nothing outside the cache holds; returns how many.
    size_t ReleaseUnused();
    // Drops one asset from the cache, by any name Load takes for it, whoever still holds it: the next Load reads
    // the file again, and copies already handed out stay valid. False when it was not cached.
    bool Release(std::string_view path);
    size_t CachedCount() const;

private:
    struct Job {
        std::shared_ptr<Request::State> state;
        std::filesystem::path root;
        uint64_t generation = 0;
    };

    std::shared_ptr<const Asset> Cached(const std::string& key) const;
    std::shared_ptr<const Asset> Fetch(const std::filesystem::path& root, uint64_t generation, const std::string& key);
    void WorkerLoop();

    mutable std::mutex mutex_;  // guards everything below; the worker thread inserts into the cache
    std::filesystem::path root_;
    uint64_t generation_ = 0;  // bumped by SetRoot so a late read of the old root stays out of the cache
    std::unordered_map<std::string, std::string> found_;  // requested path -> file path it resolved to
    std::unordered_map<std::string, std::shared_ptr<const Asset>> assets_;  // by file path

    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

// Installs a loader for as long as it lives, then puts the previous one back.
using ResourceScope = ScopedUse<ResourceLoader, &ResourceLoader::Use>;

}  // namespace engine
