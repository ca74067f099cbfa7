// Scenes, templates and data files are content files with references between them: any bytes must load without a
// crash, whatever they name. The same bytes are offered as a scene, a template and a data file, so one input can
// refer to itself through every reference form.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"

namespace {

class FuzzView : public engine::Behaviour {
public:
    std::string label;
    int count = 0;
    engine::Ref<engine::Object> target;
    static void Describe(engine::ClassBuilder<FuzzView>& c) {
        c.Field("label", &FuzzView::label).Field("count", &FuzzView::count).Field("target", &FuzzView::target);
    }
};

class FuzzSettings : public engine::DataObject {
public:
    float speed = 0;
    engine::Ref<engine::Object> prefab;
    engine::Ref<FuzzSettings> next;
    static void Describe(engine::ClassBuilder<FuzzSettings>& c) {
        c.Field("speed", &FuzzSettings::speed)
            .Field("prefab", &FuzzSettings::prefab)
            .Field("next", &FuzzSettings::next);
    }
};

class FuzzFarm : public engine::Behaviour {
public:
    engine::Ref<engine::Object> field;
    engine::Ref<FuzzView> view;
    engine::Ref<FuzzSettings> settings;
    std::shared_ptr<const engine::Asset> sign;
    std::vector<engine::Ref<engine::Object>> neighbours;
    static void Describe(engine::ClassBuilder<FuzzFarm>& c) {
        c.Field("field", &FuzzFarm::field)
            .Field("view", &FuzzFarm::view)
            .Field("settings", &FuzzFarm::settings)
            .Field("sign", &FuzzFarm::sign)
            .Field("neighbours", &FuzzFarm::neighbours);
    }

protected:
    // Touches what the references gave, as a behaviour that trusts its authored fields would.
    void Update() override {
        if (field) (void)field->ChildCount();
        if (view) (void)view->label.size();
        if (settings) (void)settings->Name();
        for (const auto& n : neighbours) {
            if (n) (void)n->Name();
        }
    }
};

const bool kRegistered = [] {
    auto& registry = engine::ClassRegistry::Global();
    registry.Add<FuzzView, engine::Behaviour>("FuzzView", "game");
    registry.Add<FuzzFarm, engine::Behaviour>("FuzzFarm", "game");
    registry.Add<FuzzSettings, engine::DataObject>("FuzzSettings", "game");
    return true;
}();

// Kept in a plain buffer: the clean-up at exit runs after static objects are gone.
char contentFolder[4096];

std::filesystem::path ContentFolder() {
    if (!contentFolder[0]) {
        const std::string pattern = (std::filesystem::temp_directory_path() / "town-fuzz-scene-XXXXXX").string();
        if (pattern.size() >= sizeof contentFolder) std::abort();
        pattern.copy(contentFolder, pattern.size());
        if (!::mkdtemp(contentFolder)) std::abort();
        const std::filesystem::path root(contentFolder);
        for (const char* sub : {"scenes", "templates", "data", "texts"})
            std::filesystem::create_directories(root / sub);
        std::ofstream(root / "texts" / "hello.txt") << "hello";
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(contentFolder, ec);
        });
    }
    return contentFolder;
}

void Put(const std::filesystem::path& file, std::string_view bytes) {
    // A new file rather than a truncated one, which ext4 would flush to disk on every run.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    (void)kRegistered;
    quiet.Clear();
    const std::filesystem::path root = ContentFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* file : {"scenes/fuzz.json", "templates/fuzz.json", "data/fuzz.json"})
        Put(root / file, bytes);

    engine::ResourceLoader resources(root);
    engine::ResourceScope scope(resources);
    engine::Runtime runtime;
    engine::SceneLoader loader;
    loader.LoadScene("scenes/fuzz.json");
    (void)loader.Template("templates/fuzz");
    (void)loader.Data("data/fuzz");
    // Whatever loaded wakes, runs a frame and goes.
    for (engine::Object* o : runtime.Roots())
        o->SetActive(true);
    runtime.Step(1.0f / 60.0f);
    runtime.UnloadScene();
    return 0;
}
