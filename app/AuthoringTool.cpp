/*
 * Runs one authoring step on one object of a scene without an editor and writes the outcome back.
 * Run picks between the picture trim and RunStep, and turns a thrown Failure into an error line
 * and exit code 2. RunStep checks its arguments, loads the scene, finds or adds the behaviour,
 * takes snapshots, runs the step and compares the result with them. New files and the scene text
 * are gathered in memory first, so a Failure before the final write loop leaves this tool's output
 * files unwritten.
 */
#include "app/AuthoringTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/SceneWriter.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "visuals/SpriteTools.h"

namespace {

// The buttons each class offers; `reset` and `edited` run the operations "Reset" and "Edited".
const std::map<std::string, std::vector<std::string>>& Buttons() {
    // Keyed by registered class name. A button must be listed here and also be an operation of the
    // class, because RunStep checks both.
    static const std::map<std::string, std::vector<std::string>> buttons = {
        {"ProjectObjects", {"Execute"}},  {"ShoreCreator", {"Regenerate"}}, {"DepthOffset", {"Apply"}},
        {"SetMaterialText", {"DoApply"}}, {"MeshSorter", {"SortMesh"}},
    };
    return buttons;
}

// Thrown wherever a command cannot go on and caught in Run.
struct Failure {
    std::string text;
};

// References in an edited value name objects of the scene being edited.
class EditResolver final : public engine::ReferenceResolver {
public:
    explicit EditResolver(engine::SceneWriter& writer) : writer_(writer) {}
    void Resolve(const engine::DataValue& value, const Target& target, Assign assign,
                 engine::FillContext& context) override {
        // When Denoted gives null, the field is left unassigned and the error is tied to the value
        // in question.
        if (engine::Trackable* found = writer_.Denoted(value, target))
            assign(found);
        else
            context.Error("the reference names nothing of the scene the field can hold", &value);
    }

private:
    engine::SceneWriter& writer_;
};

std::string Trimmed(const std::string& path) {
    std::filesystem::path file(path);
    std::shared_ptr<engine::Texture> texture;
    // The failure is said once, by the tool.
    engine::LogCapture quiet;
    // A file on disk wins; any other path is looked up among the content textures.
    if (std::filesystem::is_regular_file(file)) {
        texture = engine::Texture::Load(file.string());
    } else {
        texture = engine::RenderAssets::TextureAt(path);
    }
    if (!texture) throw Failure{"no picture at '" + path + "'"};
    const engine::Rect r = SpriteTools::FindTrimRect(texture.get());
    return "x " + engine::JsonWriter::WriteLine(engine::JsonValue::Float(r.x)) + ", y " +
           engine::JsonWriter::WriteLine(engine::JsonValue::Float(r.y)) + ", width " +
           engine::JsonWriter::WriteLine(engine::JsonValue::Float(r.width)) + ", height " +
           engine::JsonWriter::WriteLine(engine::JsonValue::Float(r.height));
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The folder for a scene's meshes may not exist yet; one that does is accepted as it is.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // A failed open and a failed write both leave the stream in a failed state, so one test covers
    // the two.
    if (!stream) throw Failure{"cannot write " + file.string()};
}

// A mesh name becomes one file name: a slash would otherwise start a subfolder, so 'roof/left'
// turns into 'roof_left'.
std::string FileName(std::string name) {
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    return name.empty() ? "mesh" : name;
}

int RunStep(const std::vector<std::string>& a, std::FILE* out) {
    const std::string& command = a[0];
    if (command != "reset" && command != "press" && command != "edited") throw Failure{"no command '" + command + "'"};
    // The counts include the command word. For edited it is 4 or 6, since FIELD and JSON come
    // together; 5 is refused. The test must stand before the reads of a[1] to a[3].
    const size_t needed = command == "press" ? 5 : 4;
    if (a.size() < needed || (command == "reset" && a.size() != 4) || (command == "press" && a.size() != 5) ||
        (command == "edited" && a.size() != 4 && a.size() != 6))
        throw Failure{std::string("wrong arguments for ") + command};
    const std::string& sceneName = a[1];
    const std::string& objectPath = a[2];
    const std::string& className = a[3];

    const engine::ClassRegistry& registry = engine::ClassRegistry::Global();
    const engine::ClassInfo* info = registry.Find(className);
    const engine::ClassInfo* behaviourClass = registry.ClassOf(typeid(engine::Behaviour));
    // An abstract class is refused because reset may have to create an instance.
    if (!info || !info->DerivesFrom(*behaviourClass) || info->IsAbstract())
        throw Failure{"no behaviour class '" + className + "'"};
    std::string operation = command == "reset" ? "Reset" : "Edited";
    if (command == "press") {
        // Looked up by the name the registry holds, not by the text typed on the command line.
        const auto found = Buttons().find(info->Name());
        const std::string& button = a[4];
        if (found == Buttons().end() ||
            std::find(found->second.begin(), found->second.end(), button) == found->second.end())
            throw Failure{"no button '" + button + "' on " + className};
        operation = button;
    }
    const engine::ClassInfo::OperationRef step = info->FindOperation(operation);
    // The step is called below with an empty argument, so an operation that expects one is
    // refused.
    if (!step.operation || step.operation->argument != engine::ArgumentKind::None)
        throw Failure{"class " + className + " has no " + command + " step"};

    const std::string scenePath = "scenes/" + sceneName + ".json";
    // The name becomes part of a path that is read here and written at the end, so one containing
    // '..' is refused. Loading the text now tells a missing scene from one that does not read.
    if (sceneName.empty() || sceneName.find("..") != std::string::npos ||
        !engine::ResourceLoader::Current().Load(scenePath))
        throw Failure{"no scene '" + sceneName + "' in content/scenes"};

    // Locals are destroyed in reverse order, so the runtime outlives the loader and the writer
    // that work within it.
    engine::Runtime runtime;
    engine::SceneLoader loader;
    engine::SceneWriter writer(scenePath, loader);
    {
        // What the scene says while it loads is the scene's own business, not a change.
        engine::LogCapture quiet;
        if (!writer.Load()) throw Failure{"the scene '" + sceneName + "' does not read"};
        // What the loader could not build would be missing from the scene written back.
        for (const std::string& line : quiet.Errors()) {
            // Only messages that begin with the scene's own path stop the run; other errors
            // captured during the load do not.
            if (line.starts_with(scenePath)) throw Failure{"the scene does not load whole: " + line};
        }
    }
    engine::Object* object = writer.Find(objectPath);
    if (!object) throw Failure{"no object '" + objectPath + "' in scene '" + sceneName + "'"};
    engine::Behaviour* behaviour = nullptr;
    for (engine::Behaviour* b : object->Components()) {
        const engine::ClassInfo* c = registry.ClassOfObject(*b);
        // A component of a derived class answers to the name as well, and the first match in
        // component order is taken.
        if (c && c->DerivesFrom(*info)) {
            behaviour = b;
            break;
        }
    }
    std::vector<std::string> lines;
    if (!behaviour) {
        // Only reset may add the behaviour; press and edited need it to be there already.
        if (command != "reset") throw Failure{"object '" + objectPath + "' has no " + className};
        behaviour = object->AddComponent(info->Create<engine::Behaviour>(), info->BehaviourCopier());
        lines.push_back("added " + info->Name() + " to " + objectPath);
    }
    // The step may destroy the behaviour it runs on, so it is held by a reference that can be
    // tested afterwards.
    const engine::Ref<engine::Behaviour> kept(behaviour);
    // Taken before an edited value is set, so that the edit itself is reported as a change. It
    // comes after a missing behaviour is added, so the starting values of a new one are not.
    const engine::JsonValue before = writer.BehaviourFields(*behaviour, nullptr);

    if (command == "edited" && a.size() == 6) {
        const auto field = info->FindField(a[4]);
        if (!field.field) throw Failure{"class " + className + " has no field '" + a[4] + "'"};
        engine::JsonDocument::Error error;
        auto value = engine::JsonDocument::Parse(a[5], &error);
        if (!value) throw Failure{"the value of " + a[4] + " is not JSON: " + error.Text()};
        EditResolver resolver(writer);
        engine::LogCapture problems;
        engine::FillContext context("the value of " + a[4]);
        context.SetResolver(&resolver);
        // The field may belong to a base class. The pointer is first taken to the complete object
        // and then moved to the part that declares the field, because Read works on an untyped
        // address and the two can differ.
        void* owner = info->Upcast(dynamic_cast<void*>(behaviour), field.owner->Type());
        field.field->Read(owner, value->Root(), context);
        context.Finish();
        // Looked at after Finish, so that one check covers both calls. A bad value ends the run
        // before the step is called.
        if (!problems.Errors().empty()) throw Failure{problems.Errors().front()};
    }

    // Snapshot of the meshes and renderers, so that those the step makes are written to files.
    std::vector<std::pair<engine::Ref<engine::MeshFilter>, const engine::Mesh*>> meshes;
    // Remembers which renderers were there before the step; those not found here later count as
    // made by it.
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (engine::Object* root : writer.Roots()) {
        for (engine::MeshFilter* f : root->GetComponentsInChildren<engine::MeshFilter>(true))
            meshes.emplace_back(f, f->SharedMesh().get());
        for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true))
            renderers.emplace_back(r);
    }
    {
        engine::LogCapture said;
        // The same move to the declaring class as for a field: the operation may be inherited.
        step.operation->call(info->Upcast(dynamic_cast<void*>(behaviour), step.owner->Type()), {});
        for (const engine::LogLine& line : said.Lines()) {
            // Errors get a prefix among the printed lines; they do not stop the scene from being
            // written.
            if (line.level == engine::LogLevel::Info || line.level == engine::LogLevel::Warning)
                lines.push_back(line.text);
            else
                lines.push_back("error: " + line.text);
        }
    }
    if (kept) {
        const engine::JsonValue after = writer.BehaviourFields(*kept, nullptr);
        for (size_t i = 0; i < after.Count(); ++i) {
            // A field that had no value before counts as changed, while one that is gone
            // afterwards is not reported.
            const engine::JsonValue* was = before.Find(after.NameAt(i));
            if (!was || !(*was == after.At(i)))
                lines.push_back(objectPath + " " + info->Name() + "." + after.NameAt(i) + " = " +
                                engine::JsonWriter::WriteLine(after.At(i)));
        }
    }

    const std::filesystem::path root = engine::ResourceLoader::Current().Root();
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    const std::string sceneStem = std::filesystem::path(sceneName).filename().string();
    for (engine::Object* r : writer.Roots()) {
        for (engine::MeshFilter* f : r->GetComponentsInChildren<engine::MeshFilter>(true)) {
            // A mesh that already has an asset has a file to refer to, so it needs no new one.
            if (!f->SharedMesh() || f->MeshAsset()) continue;
            auto was = std::find_if(meshes.begin(), meshes.end(), [f](const auto& m) { return m.first.Get() == f; });
            // The stored pointer is used for comparison alone. A filter that still holds the same
            // mesh is skipped; a new filter, or an old one given another mesh, goes on to be
            // written.
            if (was != meshes.end() && was->second == f->SharedMesh().get()) continue;
            // Only the last part of the scene name is used: scene 'demo/town' with mesh 'roof'
            // gives meshes/town/roof.json.
            const std::string path = "meshes/" + sceneStem + "/" + FileName(f->SharedMesh()->Name()) + ".json";
            const std::string text = engine::RenderAssets::MeshText(*f->SharedMesh());
            files.emplace_back(root / path, text);
            // The asset is made from the text in memory, so the scene can name the file before it
            // exists. This must come before writer.Text() for the reference to appear in the
            // scene.
            f->SetMeshAsset(std::make_shared<engine::Asset>(path, text));
        }
    }
    // A renderer the step made with materials handed over in code refers to their files.
    for (engine::Object* r : writer.Roots()) {
        for (engine::MeshRenderer* renderer : r->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (std::find(renderers.begin(), renderers.end(), renderer) != renderers.end()) continue;
            // Leaves alone a renderer that already refers to files or has no materials to look up.
            if (!renderer->MaterialAssets().empty() || renderer->SharedMaterials().empty()) continue;
            std::vector<std::shared_ptr<const engine::Asset>> files;
            for (const auto& material : renderer->SharedMaterials()) {
                const std::string path = material ? engine::RenderAssets::MaterialPath(*material) : "";
                // A material without a path keeps a null entry, so the assets stay in step with
                // the materials by index.
                files.push_back(path.empty() ? nullptr : engine::ResourceLoader::Current().Load(path));
            }
            renderer->SetSharedMaterials(renderer->SharedMaterials(), std::move(files));
        }
    }
    std::string text;
    {
        engine::LogCapture problems;
        // Produced after both passes above so that it holds their new references. Errors here end
        // the run before the first file is written.
        text = writer.Text();
        if (!problems.Errors().empty()) throw Failure{problems.Errors().front()};
    }
    const auto original = engine::ResourceLoader::Current().Load(scenePath);
    // An unchanged scene is not rewritten. When it has changed it joins the list last, after the
    // meshes it names, so a mesh that cannot be written stops the run before the scene refers to
    // it.
    if (!original || original->Text() != text) files.emplace_back(root / scenePath, text);
    for (const auto& [file, content] : files) {
        WriteFile(file, content);
        lines.push_back("wrote " + std::filesystem::relative(file, root).string());
    }
    // Printed after the writes, so a failed run shows its error line without a list of changes.
    for (const std::string& line : lines)
        std::fprintf(out, "%s\n", line.c_str());
    return 0;
}

}  // namespace

const char* AuthoringTool::Usage() {
    return "usage: town tool reset SCENE OBJECT CLASS\n"
           "       town tool press SCENE OBJECT CLASS BUTTON\n"
           "       town tool edited SCENE OBJECT CLASS [FIELD JSON]\n"
           "       town tool trim PNG\n"
           "SCENE names a file of content/scenes without .json, OBJECT a path of names from a root "
           "(\"Town/Decorations\").\n"
           "reset: RemoveEmptyRenderers, MeshDivider, MeshMerger, SpriteSorter, AnimatableSortingOrder, BatchShower\n"
           "press: ProjectObjects Execute, ShoreCreator Regenerate, DepthOffset Apply, SetMaterialText DoApply,\n"
           "       MeshSorter SortMesh\n"
           "edited: MeshCombiner\n"
           "trim: the box of the picture's visible pixels, from its lower-left corner";
}

int AuthoringTool::Run(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        // Usage asked for is normal output with code 0; usage shown for missing arguments is an
        // error with code 2.
        std::fprintf(arguments.empty() ? err : out, "%s\n", Usage());
        return arguments.empty() ? 2 : 0;
    }
    try {
        // Handled apart because it works on a picture and needs no scene, object or class.
        if (arguments[0] == "trim") {
            if (arguments.size() != 2) throw Failure{"wrong arguments for trim"};
            std::fprintf(out, "%s\n", Trimmed(arguments[1]).c_str());
            return 0;
        }
        return RunStep(arguments, out);
    } catch (const Failure& failure) {
        std::fprintf(err, "town tool: %s\n", failure.text.c_str());
        return 2;
    }
}
