#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/ResourceLoader.h"
#include "engine/util/CallbackList.h"
#include "engine/util/WorkerTask.h"

namespace engine {

class JsonDocument;
class Object;
class Runtime;

// The scenes of one runtime, loaded by name from content/scenes/ (a name with a '/' or ".json" is a content path
// of its own) through the scene loader. A single load first destroys every root not kept across scenes; an
// additive one adds its roots. A background load reads and parses the file away from the frame and builds the
// objects on the main thread, in the scene-load stage of a later frame (see Runtime.h).
//
// A missing scene is an error line and changes nothing: a single load keeps the current scene.
class SceneManager {
public:
    enum class Mode { Single, Additive };

    class Scene {
    public:
        const std::string& Name() const { return name_; }
        const std::string& Path() const { return path_; }
        // Its root objects still there, in load order.
        std::vector<Object*> Roots() const;
        bool IsLoaded() const { return loaded_; }

    private:
        friend class SceneManager;
        std::string name_;
        std::string path_;
        std::vector<Ref<Object>> roots_;
        bool loaded_ = false;
    };

    // A background load, polled by its requester (a routine waits until Done).
    class Operation {
    public:
        // 0 while queued, 0.9 once loaded while activation waits, 1 when done.
        float Progress() const { return progress_; }
        bool Done() const { return done_; }
        // Whether the scene was built; false for a missing or unreadable one.
        bool Succeeded() const { return scene_ != nullptr; }
        Scene* GetScene() const { return scene_; }
        bool AllowActivation() const { return allowActivation_; }
        // False holds the loaded scene back, unbuilt, until set again.
        void SetAllowActivation(bool allow) { allowActivation_ = allow; }
        int Priority() const { return priority_; }
        // Pending loads start highest first, equal ones in request order.
        void SetPriority(int priority) { priority_ = priority; }

    private:
        friend class SceneManager;
        enum class Step { Queued, Reading, Parsing, Waiting, Done };
        std::string name_;
        std::string path_;
        Mode mode_ = Mode::Single;
        int priority_ = 0;
        uint64_t order_ = 0;
        int64_t requestFrame_ = 0;
        bool allowActivation_ = true;
        float progress_ = 0.0f;
        bool done_ = false;
        Step step_ = Step::Queued;
        ResourceLoader::Request read_;
        WorkerTask<std::shared_ptr<JsonDocument>> parse_;
        Scene* scene_ = nullptr;
    };

    // Installs itself as the runtime's scene-load stage (at most one per runtime) and as the current manager
    // until it goes.
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The most recently made manager still alive, nullptr when none.
    static SceneManager* Current();

    // Loads at once; nullptr for a missing or unreadable scene.
    Scene* Load(std::string_view name, Mode mode = Mode::Single);
    std::shared_ptr<Operation> LoadAsync(std::string_view name, Mode mode = Mode::Single);

    // The loaded scenes in load order.
    std::vector<Scene*> Scenes() const;
    Scene* SceneByName(std::string_view name) const;
    bool IsLoadedOrLoading(std::string_view name) const;
    // The objects kept across scene loads, as a scene of their own.
    const Scene& KeptScene();

    Scene* ActiveScene() const { return active_; }
    // False for a scene that is not loaded here.
    bool SetActiveScene(Scene* scene);
    using ActiveChanged = std::function<void(Scene* previous, Scene* current)>;
    int AddActiveSceneChanged(ActiveChanged callback);
    bool RemoveActiveSceneChanged(int handle);

    // Seconds of game time since the last single load finished.
    double TimeSinceLevelLoad() const;

    // The stage: moves the pending loads on.
    void Poll();

    // With this set, a background load still reads and parses away from the frame, but the frame that moves it on
    // waits for the step under way; so a run of a set number of frames does the same work in the same frames on
    // every machine, however fast its frames go.
    void SetAwaitSteps(bool await) { awaitSteps_ = await; }
    bool AwaitSteps() const { return awaitSteps_; }

private:
    static std::string PathOf(std::string_view name);
    static std::string NameOf(std::string_view path);
    Scene* Build(const std::string& name, const std::string& path, const JsonDocument& document, Mode mode);
    void Advance(Operation& op);
    void Finish(Operation& op, Scene* scene);
    void ChangeActive(Scene* scene);

    Runtime& runtime_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene kept_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<Operation>> pending_;
    std::shared_ptr<Operation> running_;
    uint64_t nextOrder_ = 0;
    double loadedAt_ = 0.0;
    bool awaitSteps_ = false;
    CallbackList<Scene*, Scene*> activeChanged_;
    SceneManager* previous_;
};

}  // namespace engine
