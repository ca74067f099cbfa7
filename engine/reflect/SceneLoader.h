#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class DataObject;
class DataValue;
class JsonDocument;
class Object;
class ReferenceResolver;

// Builds scene objects, templates and data objects from content files (strict JSON under content/, read
// through the resource loader). content/README.md describes the file forms and the reference forms.
//
// Loading a scene, in this order:
//   1. every object of the file is made, in file order, each before its children, inactive at first;
//   2. their behaviours are made by class name, in order, and their authored fields filled;
//   3. references are resolved (they may point forward in the file), templates and data files built;
//   4. after-load hooks run, each object's nested objects before it, objects in file order;
//   5. the roots are activated as authored, in file order, which wakes and enables their behaviours (each
//      object before its children) as the runtime does for any activation; Start follows in the next frame.
// So an after-load hook sees every reference resolved and no behaviour awake yet.
//
// Main thread only, like all scene work. Objects go to the current runtime.
class SceneLoader {
public:
    static SceneLoader& Current();

    SceneLoader();
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Adds the scene's objects to the current runtime and answers its roots in file order; nothing, with an
    // error line, when the file is missing or unreadable. What cannot be built (an unknown class, a bad
    // value, a reference that does not resolve) is an error line naming the file and the field, and the rest
    // of the scene still loads.
    std::vector<Object*> LoadScene(std::string_view path);
    // The two halves of LoadScene, for a load in the background: the parse may run on any thread (a syntax error
    // is an error line and gives nothing); the build belongs to the main thread.
    static std::unique_ptr<JsonDocument> ParseScene(std::string_view path, std::string_view text);
    std::vector<Object*> BuildScene(std::string_view path, const JsonDocument& document);

    // What each object and behaviour of a scene was built from, for writing the scene back (SceneWriter). The
    // entries point into the document, which must outlive the record.
    struct Record {
        std::vector<std::pair<Ref<Object>, const DataValue*>> objects;
        std::vector<std::pair<Ref<Behaviour>, const DataValue*>> behaviours;
    };
    std::vector<Object*> BuildScene(std::string_view path, const JsonDocument& document, Record* record);

    // The path a template or data file was built from; empty for one this loader did not build.
    std::string TemplatePath(const Object& root) const;
    std::string DataPath(const DataObject& data) const;

    // The inactive instance of a template file, built on first use and shared while it lives; nullptr when
    // the file is missing or unreadable.
    Object* Template(std::string_view path);

    // The data object a content file describes, made on first use and shared while it lives; nullptr when
    // the file is missing or unreadable.
    DataObject* Data(std::string_view path);

    // Data files under `folder` that another loader makes, because they must be read together (the game's
    // definitions databases refer to each other's entries): Data of every scene loader asks `source` for them,
    // and its answer, nothing included, is final. A later source for the same folder replaces the earlier one.
    using DataSource = std::function<DataObject*(std::string_view path)>;
    static void SetDataSource(std::string folder, DataSource source);

    // Resolves references in fills that belong to no file (an overwrite from a text): templates and data
    // files only.
    ReferenceResolver& ContentResolver();

private:
    class FileScope;

    std::unordered_map<std::string, Ref<Object>> templates_;
    std::unordered_map<std::string, Ref<DataObject>> data_;
    static std::vector<std::pair<std::string, DataSource>>& Sources();
    std::unique_ptr<FileScope> contentScope_;
};

}  // namespace engine
