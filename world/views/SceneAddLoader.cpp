#include "world/views/SceneAddLoader.h"

#include <memory>

#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneManager.h"

REGISTER_CLASS(SceneAddLoader, engine::Behaviour)

void SceneAddLoader::LoadInfo::Describe(engine::ClassBuilder<LoadInfo>& c) {
    c.Field("Name", &LoadInfo::Name).Field("IsAsync", &LoadInfo::IsAsync);
}

void SceneAddLoader::Describe(engine::ClassBuilder<SceneAddLoader>& c) {
    c.Field("Scenes", &SceneAddLoader::Scenes);
}

// A scene still being read counts as loaded: a second copy of it would double its objects.
void SceneAddLoader::Awake() {
    // A scene built straight from its file, outside any scene manager (a tool's or a test's town), stands alone.
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) return;
    for (const LoadInfo& info : Scenes) {
        if (scenes->IsLoadedOrLoading(info.Name)) continue;
        if (info.IsAsync) {
            const std::shared_ptr<engine::SceneManager::Operation> load =
                scenes->LoadAsync(info.Name, engine::SceneManager::Mode::Additive);
            load->SetPriority(0);
            load->SetAllowActivation(true);
        } else {
            scenes->Load(info.Name, engine::SceneManager::Mode::Additive);
        }
    }
}
