/*
 * Turns scene names into live root objects, at once or spread over several frames, and keeps track
 * of the active scene. Both routes end in Build on the main thread; a background load gets there
 * through steps that the runtime's scene hook drives by calling Poll. Poll holds one operation in
 * running_ and the others in pending_, and Advance takes the running one as far as its read, its
 * parse and its activation flag allow. scenes_ owns the scenes, so a Scene pointer is good only
 * until the next single load reaches Build.
 */
#include "engine/reflect/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

namespace {

// Answers by reference so that the constructor and destructor can assign it; the static inside
// exists from the first call on, whatever the order in which other statics are made.
SceneManager*& CurrentManager() {
    static SceneManager* current = nullptr;
    return current;
}

// Progress of a background load by its step.
constexpr float kReading = 0.3f;
// Set when its step begins: 0.6 means the file has been read and its parse started.
constexpr float kParsing = 0.6f;
constexpr float kWaiting = 0.9f;

// The background threads are short work that always ends; a frame that waits for one polls it.
template <class Pending>
void AwaitDone(const Pending& pending) {
    while (!pending.Done())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace

std::vector<Object*> SceneManager::Scene::Roots() const {
    std::vector<Object*> out;
    for (const auto& r : roots_)
        if (Object* o = r.Get()) out.push_back(o);
    return out;
}

// previous_ takes the old current manager before the body installs this one, so the destructor can
// put it back.
SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime), previous_(CurrentManager()) {
    kept_.name_ = "Kept";
    kept_.loaded_ = true;
    CurrentManager() = this;
    runtime_.SetSceneHook([this] { Poll(); });
}

SceneManager::~SceneManager() {
    runtime_.SetSceneHook({});
    if (CurrentManager() == this) CurrentManager() = previous_;
}

SceneManager* SceneManager::Current() {
    return CurrentManager();
}

// "town" gives "scenes/town.json", while "levels/town" is taken as it stands, with no ending
// added.
std::string SceneManager::PathOf(std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.ends_with(".json")) return std::string(name);
    return "scenes/" + std::string(name) + ".json";
}

std::string SceneManager::NameOf(std::string_view path) {
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (path.ends_with(".json")) path.remove_suffix(5);
    return std::string(path);
}

// All that can fail on the file comes before Build, which is why a failed single load leaves the
// current scene alone.
SceneManager::Scene* SceneManager::Load(std::string_view name, Mode mode) {
    const std::string path = PathOf(name);
    auto asset = ResourceLoader::Current().Load(path);
    if (!asset) {
        Log::Error(path + ": no such scene");
        return nullptr;
    }
    auto document = SceneLoader::ParseScene(path, asset->Text());
    if (!document) return nullptr;
    return Build(NameOf(path), path, *document, mode);
}

SceneManager::Scene* SceneManager::Build(const std::string& name, const std::string& path, const JsonDocument& document,
                                         Mode mode) {
    if (mode == Mode::Single) {
        runtime_.UnloadScene();
        scenes_.clear();
        // active_ points into the scenes just freed. Callbacks of a single load therefore get
        // nullptr as the previous scene.
        active_ = nullptr;
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->path_ = path;
    Scene* made = scene.get();
    // Listed before its objects are built, so a behaviour that wakes during the build can already
    // find the scene by name, though not yet loaded and without roots.
    scenes_.push_back(std::move(scene));
    for (Object* root : SceneLoader::Current().BuildScene(path, document))
        made->roots_.emplace_back(root);
    made->loaded_ = true;
    if (mode == Mode::Single) loadedAt_ = runtime_.Time().Time();
    if (mode == Mode::Single || !active_) ChangeActive(made);
    return made;
}

// Only queues the request; Poll starts it in a later frame, and a missing file shows up as an
// operation that is done but not succeeded.
std::shared_ptr<SceneManager::Operation> SceneManager::LoadAsync(std::string_view name, Mode mode) {
    auto op = std::make_shared<Operation>();
    op->name_ = std::string(name);
    op->path_ = PathOf(name);
    op->mode_ = mode;
    op->order_ = nextOrder_++;
    op->requestFrame_ = runtime_.Time().FrameCount();
    pending_.push_back(op);
    return op;
}

void SceneManager::Poll() {
    // One load at a time; the next to start is the highest priority, the earliest among equals.
    for (int guard = 0; guard < 16; ++guard) {
        if (!running_) {
            // Priorities are compared at this moment, so a change counts until the load starts.
            // With priorities 0, 5, 5 in request order, the second is taken.
            auto next = std::min_element(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
                return a->priority_ != b->priority_ ? a->priority_ > b->priority_ : a->order_ < b->order_;
            });
            if (next == pending_.end()) return;
            running_ = *next;
            pending_.erase(next);
        }
        Operation& op = *running_;
        // Nothing completes in the frame it was asked for.
        if (op.requestFrame_ >= runtime_.Time().FrameCount()) return;
        Advance(op);
        // An unfinished load keeps its place, so one held back by its activation flag also holds
        // up those behind it.
        if (!op.done_) return;
        running_.reset();
    }
}

// The steps are separate tests, not alternatives, so one call can pass through several of them
// when their work is ready.
void SceneManager::Advance(Operation& op) {
    if (op.step_ == Operation::Step::Queued) {
        op.read_ = ResourceLoader::Current().LoadAsync(op.path_);
        op.step_ = Operation::Step::Reading;
        op.progress_ = kReading;
    }
    if (op.step_ == Operation::Step::Reading) {
        if (awaitSteps_) AwaitDone(op.read_);
        if (!op.read_.Done()) return;
        auto asset = op.read_.Result();
        if (!asset) {
            Log::Error(op.path_ + ": no such scene");
            Finish(op, nullptr);
            return;
        }
        // The worker gets its own copies of the path and the asset and never touches op, which
        // belongs to the main thread.
        op.parse_ = WorkerTask<std::shared_ptr<JsonDocument>>::Run([path = op.path_, asset] {
            return std::shared_ptr<JsonDocument>(SceneLoader::ParseScene(path, asset->Text()));
        });
        op.step_ = Operation::Step::Parsing;
        op.progress_ = kParsing;
    }
    if (op.step_ == Operation::Step::Parsing) {
        if (awaitSteps_) AwaitDone(op.parse_);
        if (!op.parse_.Done()) return;
        if (!op.parse_.Succeeded() || !*op.parse_.Result()) {
            Finish(op, nullptr);
            return;
        }
        op.step_ = Operation::Step::Waiting;
        op.progress_ = kWaiting;
    }
    if (op.step_ == Operation::Step::Waiting && op.allowActivation_) {
        const auto document = *op.parse_.Result();
        Finish(op, Build(NameOf(op.path_), op.path_, *document, op.mode_));
    }
}

// A null scene marks a failure, yet progress still reaches 1 so that requesters stop waiting.
// Dropping parse_ releases its hold on the document even if the requester keeps the operation.
void SceneManager::Finish(Operation& op, Scene* scene) {
    op.scene_ = scene;
    op.step_ = Operation::Step::Done;
    op.progress_ = 1.0f;
    op.done_ = true;
    op.parse_ = {};
}

std::vector<SceneManager::Scene*> SceneManager::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        out.push_back(s.get());
    return out;
}

SceneManager::Scene* SceneManager::SceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

// Takes the bare name: "town" matches a load of "scenes/town.json", the full path does not.
bool SceneManager::IsLoadedOrLoading(std::string_view name) const {
    if (SceneByName(name)) return true;
    auto named = [&](const std::shared_ptr<Operation>& op) { return op && NameOf(op->path_) == name; };
    return named(running_) || std::any_of(pending_.begin(), pending_.end(), named);
}

// Gathered anew at each call into the same object, so an earlier answer changes with the next
// call.
const SceneManager::Scene& SceneManager::KeptScene() {
    kept_.roots_.clear();
    for (Object* root : runtime_.Roots())
        if (root->KeepAcrossScenes()) kept_.roots_.emplace_back(root);
    return kept_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    const bool ours = std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (!ours) return false;
    if (scene != active_) ChangeActive(scene);
    return true;
}

// active_ is set before the callbacks run, so they see the new scene as the active one.
void SceneManager::ChangeActive(Scene* scene) {
    Scene* previous = active_;
    active_ = scene;
    activeChanged_.Call(previous, scene);
}

int SceneManager::AddActiveSceneChanged(ActiveChanged callback) {
    return activeChanged_.Add(std::move(callback));
}

bool SceneManager::RemoveActiveSceneChanged(int handle) {
    return activeChanged_.Remove(handle);
}

double SceneManager::TimeSinceLevelLoad() const {
    return runtime_.Time().Time() - loadedAt_;
}

}  // namespace engine
