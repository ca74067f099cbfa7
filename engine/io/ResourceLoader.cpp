/*
 * Finds asset files under a root folder, reads them and shares them through a cache. One map holds
 * assets by their real file path, and a second leads from each requested name to that path. Direct
 * loads and the background worker meet in the same fetch step, which does its disk work without
 * the mutex and takes it just to look at or change the cache. A generation number, taken together
 * with the root, tells that step whether the root has changed since the load began.
 */
#include "engine/io/ResourceLoader.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/io/FileIo.h"
#include "engine/io/SafePath.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

ResourceLoader*& Installed() {
    static ResourceLoader* loader = nullptr;
    return loader;
}

// "content/" and "content" must give the same relative paths when listing.
std::filesystem::path Tidy(std::filesystem::path root) {
    root = root.lexically_normal();
    // "content/" has an empty last part after normalising, and its parent path is "content". The
    // second test leaves a bare "/" alone.
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();
    return root;
}

bool IsHidden(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

// The file a requested path names: the path itself, or a file in its folder that adds one extension.
std::optional<std::string> Resolve(const std::filesystem::path& root, const std::string& key) {
    // The empty key would name the root folder itself, which is no asset.
    if (key.empty()) return std::nullopt;
    const std::filesystem::path full = root / key;
    std::error_code ec;
    if (std::filesystem::is_regular_file(full, ec)) return key;

    const std::string name = full.filename().string();
    std::string best;
    for (std::filesystem::directory_iterator it(full.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // Accepts the name, one dot and a non-empty extension without further dots. For "a",
        // "a.txt" passes, while "a.", "ab.txt" and "a.b.txt" do not.
        if (candidate.size() <= name.size() + 1 || candidate.compare(0, name.size(), name) != 0 ||
            candidate[name.size()] != '.' || candidate.find('.', name.size() + 1) != std::string::npos) {
            continue;
        }
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // Directory order is unspecified, so the smallest name wins: "a.json" is taken before
        // "a.txt" on every machine.
        if (best.empty() || candidate < best) best = candidate;
    }
    if (best.empty()) return std::nullopt;
    const size_t slash = key.rfind('/');
    // Puts the folder back in front: "Texts/a" with the match "a.txt" gives "Texts/a.txt".
    return slash == std::string::npos ? best : key.substr(0, slash + 1) + best;
}

}  // namespace

const std::string& ResourceLoader::Request::Path() const {
    static const std::string none;
    return state_ ? state_->path : none;
}

std::filesystem::path ResourceLoader::DefaultRoot() {
    if (const char* dir = std::getenv("TOWN_CONTENT_DIR"); dir && *dir) return dir;
    return "content";
}

ResourceLoader::ResourceLoader(std::filesystem::path root) : root_(Tidy(std::move(root))) {}

ResourceLoader::~ResourceLoader() {
    {
        // The flag is set under the mutex so that the worker cannot miss the wake-up between
        // testing its condition and going to sleep. After the join no other thread takes jobs, so
        // the queue can be walked without the lock.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Whoever still polls a request that never ran sees it finish with nothing.
    for (Job& job : queue_)
        job.state->done.store(true, std::memory_order_release);
}

ResourceLoader& ResourceLoader::Current() {
    static ResourceLoader fallback;
    ResourceLoader* loader = Installed();
    return loader ? *loader : fallback;
}

ResourceLoader* ResourceLoader::Use(ResourceLoader* loader) {
    ResourceLoader* previous = Installed();
    Installed() = loader;
    return previous;
}

void ResourceLoader::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    root_ = Tidy(std::move(root));
    ++generation_;
    found_.clear();
    assets_.clear();
}

std::filesystem::path ResourceLoader::Root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

// The caller must hold the mutex. The key is tried as a file path first, then through the name
// map. A remembered name may outlive its asset, because ReleaseUnused clears only the assets, so
// the second lookup can come up empty too.
std::shared_ptr<const Asset> ResourceLoader::Cached(const std::string& key) const {
    auto asset = assets_.find(key);
    if (asset == assets_.end()) {
        auto found = found_.find(key);
        if (found == found_.end()) return nullptr;
        asset = assets_.find(found->second);
    }
    return asset == assets_.end() ? nullptr : asset->second;
}

std::shared_ptr<const Asset> ResourceLoader::Load(std::string_view path) {
    if (!SafePath::Check(path, "asset")) return nullptr;
    const std::string key = SafePath::Normalise(path);
    std::filesystem::path root;
    uint64_t generation;
    {
        // Root and generation are copied under one lock so that they belong together. The lock
        // ends before the disk is touched.
        std::lock_guard lock(mutex_);
        if (auto asset = Cached(key)) return asset;
        root = root_;
        generation = generation_;
    }
    return Fetch(root, generation, key);
}

// Runs on the loading thread or on the worker. Call it without the mutex held, since it locks the
// mutex itself and a second lock by the same thread would be undefined behaviour.
std::shared_ptr<const Asset> ResourceLoader::Fetch(const std::filesystem::path& root, uint64_t generation,
                                                   const std::string& key) {
    std::optional<std::string> file = Resolve(root, key);
    if (!file) return nullptr;
    {
        // Another name for an asset already loaded ("Texts/a" after "Texts/a.txt").
        std::lock_guard lock(mutex_);
        if (generation == generation_) {
            auto asset = assets_.find(*file);
            if (asset != assets_.end()) {
                found_[key] = *file;
                return asset->second;
            }
        }
    }
    std::string bytes;
    std::string error;
    switch (FileIo::Read(root / *file, bytes, error)) {
        case FileIo::Status::Ok:
            break;
        case FileIo::Status::Missing:
            return nullptr;
        case FileIo::Status::Failed:
            Log::Error("Asset \"" + *file + "\" could not be read (" + error + ")");
            return nullptr;
    }
    auto loaded = std::make_shared<const Asset>(*file, std::move(bytes));
    std::lock_guard lock(mutex_);
    // The root changed during the read. The requester still gets the asset, but caching it would
    // mix old content into the new root.
    if (generation != generation_) return loaded;
    // Two loads of one asset may race (a request and a direct load); the first one in is kept.
    auto [slot, inserted] = assets_.try_emplace(*file, loaded);
    found_[key] = *file;
    // Returns the cached asset, which is the other thread's if that one was inserted first, so
    // both callers share one object.
    return slot->second;
}

ResourceLoader::Request ResourceLoader::LoadAsync(std::string_view path) {
    auto state = std::make_shared<Request::State>();
    state->path = std::string(path);
    Request request(state);
    if (!SafePath::Check(path, "asset")) {
        state->done.store(true, std::memory_order_release);
        return request;
    }
    // The worker uses this as its key. A refused request keeps the path as it was given.
    state->path = SafePath::Normalise(path);
    {
        std::lock_guard lock(mutex_);
        if (auto asset = Cached(state->path)) {
            state->result = std::move(asset);
            state->done.store(true, std::memory_order_release);
            return request;
        }
        // The job carries the root and generation of this moment, so a later SetRoot does not
        // redirect a request already made.
        queue_.push_back(Job{state, root_, generation_});
        // The thread starts with the first request that has to be read, so a loader used just for
        // direct loads never has one.
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
    return request;
}

void ResourceLoader::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping comes before the remaining jobs; the destructor marks those as done.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // The result is written before the flag is stored with release order. A poller that sees
        // true through the acquire load in Done therefore sees the finished result as well.
        job.state->result = Fetch(job.root, job.generation, job.state->path);
        job.state->done.store(true, std::memory_order_release);
    }
}

bool ResourceLoader::Exists(std::string_view path) const {
    if (!SafePath::Check(path, "asset")) return false;
    const std::string key = SafePath::Normalise(path);
    std::filesystem::path root;
    {
        std::lock_guard lock(mutex_);
        if (Cached(key)) return true;
        root = root_;
    }
    return Resolve(root, key).has_value();
}

std::vector<std::string> ResourceLoader::List(std::string_view folder) const {
    std::vector<std::string> paths;
    if (!SafePath::Check(folder, "asset folder")) return paths;
    const std::filesystem::path root = Root();
    const std::filesystem::path start = root / SafePath::Normalise(folder);
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator
             it(start, std::filesystem::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (IsHidden(it->path())) {
            // Without this, files inside a hidden folder would be listed, as their own names need
            // not start with a dot.
            it.disable_recursion_pending();
            continue;
        }
        std::error_code typeError;
        // Relative to the root and not to the listed folder, so that the path can be passed
        // straight to Load.
        if (it->is_regular_file(typeError)) paths.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

size_t ResourceLoader::ReleaseUnused() {
    std::lock_guard lock(mutex_);
    // A count of 1 means the cache is the sole owner, and the held mutex keeps a lookup from
    // handing out another reference meanwhile.
    return std::erase_if(assets_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

bool ResourceLoader::Release(std::string_view path) {
    if (!SafePath::Check(path, "asset")) return false;
    const std::string key = SafePath::Normalise(path);
    std::lock_guard lock(mutex_);
    std::string file = key;
    if (auto found = found_.find(key); found != found_.end()) file = found->second;
    // Forgets every name that led to this file, so the next Load by such a name looks at the
    // folder again.
    std::erase_if(found_, [&](const auto& entry) { return entry.second == file; });
    return assets_.erase(file) > 0;
}

size_t ResourceLoader::CachedCount() const {
    std::lock_guard lock(mutex_);
    return assets_.size();
}

}  // namespace engine
