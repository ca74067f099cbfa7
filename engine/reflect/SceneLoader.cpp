/*
 * Builds objects from scene and template files, and data objects from data files. Each file read
 * gets a FileScope with its own fill context, roots and ids; Build walks the object entries, and
 * ClassInfo::Fill reads the fields of each behaviour or data object. References to objects are put
 * off until the context's Finish, while data files are loaded at once. The order is therefore
 * build, then Finish, then, for a scene, activate the roots. Templates and data objects are kept
 * in the loader under the path their file was found at, so a second request gives the same object.
 */
#include "engine/reflect/SceneLoader.h"

#include <array>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/ReferenceResolver.h"

namespace engine {

namespace {

// A content file's document; a missing file is reported by the caller in its own words, a broken one here.
std::unique_ptr<JsonDocument> ReadContent(std::string_view path, const std::shared_ptr<const Asset>& asset) {
    if (!asset) return nullptr;
    return SceneLoader::ParseScene(path, asset->Text());
}

// "templates/tree.json" gives "tree". The folder is cut off first, so a dot in a folder name does
// not count, and a dot that starts the file name is kept, so ".json" stays whole.
std::string FileStem(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return std::string(path);
}

// Climbs the parents and puts each name in front, giving "Tree/Branch/Leaf" from the root down,
// the form FindPath reads. Sibling names may repeat, so the text serves messages and is no unique
// key.
std::string PathOf(const Object& object) {
    std::string path = object.Name();
    for (const Object* o = object.Parent(); o; o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A member of an entry read through the same rules as a field of that type.
template <class M>
bool ReadMember(const DataValue& entry, std::string_view name, M& out, FillContext& context) {
    // A missing member answers false and leaves `out` alone, so callers put the default in `out`
    // first.
    const DataValue* value = entry.Find(name);
    if (!value) return false;
    FillContext::Step step(context, name);
    return FieldCodec<M>::Read(out, *value, context);
}

bool IsOneOf(std::string_view name, std::span<const std::string_view> names) {
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

// A class's constructor is game code: one that throws costs its object, not the load.
template <class B>
std::unique_ptr<B> Make(const ClassInfo& info, const DataValue* at, FillContext& context) {
    // Both handlers report the error and fall through to the null return, so a caller only has to
    // skip the entry and need not report it again.
    try {
        return info.Create<B>();
    } catch (const std::exception& e) {
        context.Error("making a " + info.Name() + " failed: " + e.what(), at);
    } catch (...) {
        context.Error("making a " + info.Name() + " failed", at);
    }
    return nullptr;
}

// Build warns about any member outside this list, so a new member read there has to be added here
// too.
constexpr std::string_view kObjectMembers[] = {"name",     "id",       "active", "layer",      "tag",
                                               "position", "rotation", "scale",  "behaviours", "children"};
// Handed to Fill beside the class's own fields: "enabled" belongs to the entry itself and is read
// by BuildBehaviours.
constexpr std::string_view kBehaviourMembers[] = {"enabled"};
// Resolve accepts exactly one of these in a reference, with an optional "class" beside it.
constexpr std::string_view kReferenceForms[] = {"path", "id", "scene", "template", "asset"};

}  // namespace

// One content file being read: its fill context, and the objects its paths and ids refer to.
class SceneLoader::FileScope final : public ReferenceResolver {
public:
    FileScope(SceneLoader& loader, std::string source, bool holdsObjects, bool holdsScene = false)
        : loader_(loader), context_(std::move(source)), holdsObjects_(holdsObjects), holdsScene_(holdsScene) {
        // Reference fields read through the context come back to Resolve here. The context is
        // given this scope's address, so the scope must stay where it was made.
        context_.SetResolver(this);
    }

    FillContext& Context() { return context_; }
    // Optional; while set, Build and BuildBehaviours add each object and behaviour with the
    // address of its entry, which is valid only as long as the document lives.
    void SetRecord(Record* record) { record_ = record; }

    // Makes the object an entry describes, with its behaviours and children. A root starts inactive whatever
    // the file says, so nothing wakes before the whole file is read; `rootActive` gets the authored flag.
    Object* Build(const DataValue& entry, Object* parent, bool& rootActive);

    void Resolve(const DataValue& value, const Target& target, Assign assign, FillContext& context) override;

private:
    void BuildBehaviours(Object& object, const DataValue& list);
    void ReadPlacement(Object& object, const DataValue& entry);
    Object* FindPath(std::string_view path) const;
    // The object itself when the field can hold it, else its first component of `className` (or of any class)
    // that the field can hold.
    Trackable* Pick(Object& object, const DataValue* className, const Target& target, const FillContext::Place& place,
                    FillContext& context);
    void ResolveLater(const DataValue& value, const DataValue& form, const Target& target, Assign assign,
                      FillContext& context);

    SceneLoader& loader_;
    FillContext context_;
    // False for data files and the shared content scope: references by path, id or scene path are
    // then refused.
    bool holdsObjects_;
    // Only decides what an unnamed root is called: "Object" in a scene, the file's stem in a
    // template.
    bool holdsScene_;
    // In file order. FindPath starts from these alone, which keeps a file's paths inside that
    // file.
    std::vector<Object*> roots_;
    // Held as Ref, so an object destroyed before the references resolve is found as none.
    std::unordered_map<std::string, Ref<Object>> ids_;
    Record* record_ = nullptr;
};

Object* SceneLoader::FileScope::Build(const DataValue& entry, Object* parent, bool& rootActive) {
    // Works depth first: the object, its own members, its behaviours, then its children through
    // this same method. An entry that is no object costs itself and all below it, while its
    // siblings are still built.
    if (!entry.IsObject()) {
        context_.Error("an object entry must be an object, found " + detail::FoundText(entry), &entry);
        return nullptr;
    }
    // A template's root is named after its file unless the file names it.
    std::string name = !parent && !holdsScene_ ? FileStem(context_.Source()) : "Object";
    ReadMember(entry, "name", name, context_);
    Object* object = Object::Create(name, parent);
    // Recorded before the children are built, so a parent stands ahead of its descendants.
    if (record_) record_->objects.emplace_back(object, &entry);
    // The location is shared by the whole recursion, so it is put back at the end. Otherwise an
    // error about a following child entry that is no object would name the child before it.
    const std::string previousLocation = context_.Location();
    context_.SetLocation("object " + Quoted(PathOf(*object)));

    bool active = true;
    ReadMember(entry, "active", active, context_);
    // A child can take its authored flag at once, because the inactive root above keeps the whole
    // tree asleep.
    if (parent) {
        object->SetActive(active);
    } else {
        object->SetActive(false);
        rootActive = active;
        roots_.push_back(object);
    }
    std::string id;
    if (ReadMember(entry, "id", id, context_)) {
        // The first object keeps a repeated id. The later one is still built, but cannot be
        // referred to by that id.
        if (ids_.count(id)) {
            context_.Error("the id " + Quoted(id) + " is already given to object " + Quoted(PathOf(*ids_[id])),
                           entry.Find("id"));
        } else {
            ids_[id] = object;
        }
    }
    int layer = 0;
    if (ReadMember(entry, "layer", layer, context_)) object->SetLayer(layer);
    std::string tag;
    if (ReadMember(entry, "tag", tag, context_)) object->SetTag(tag);
    ReadPlacement(*object, entry);
    // An unknown member is only a warning: a misspelt "postion" leaves the position at its default
    // and the object is built all the same.
    for (size_t i = 0; i < entry.Count(); ++i) {
        if (!IsOneOf(entry.NameAt(i), kObjectMembers))
            context_.Warning("an object entry has no member " + Quoted(entry.NameAt(i)), entry.At(i));
    }
    if (const DataValue* behaviours = entry.Find("behaviours")) BuildBehaviours(*object, *behaviours);
    if (const DataValue* children = entry.Find("children")) {
        if (!children->IsArray()) {
            context_.Error("\"children\" must be a list, found " + detail::FoundText(*children), children);
        } else {
            for (size_t i = 0; i < children->Count(); ++i) {
                // Build writes this flag only for roots, so for a child it just fills the
                // parameter.
                bool unused = true;
                Build(*children->At(i), object, unused);
            }
        }
    }
    context_.SetLocation(previousLocation);
    return object;
}

void SceneLoader::FileScope::ReadPlacement(Object& object, const DataValue& entry) {
    Transform& transform = object.GetTransform();
    // Each part starts from the transform's present value and is set only when its read succeeds,
    // so a part left out of the entry keeps what the new object had.
    Vector3 v = transform.LocalPosition();
    if (ReadMember(entry, "position", v, context_)) transform.SetLocalPosition(v);
    // Rotations are authored as Euler degrees, the engine's one convention.
    v = transform.LocalEulerAngles();
    if (ReadMember(entry, "rotation", v, context_)) transform.SetLocalEulerAngles(v);
    v = transform.LocalScale();
    if (ReadMember(entry, "scale", v, context_)) transform.SetLocalScale(v);
}

void SceneLoader::FileScope::BuildBehaviours(Object& object, const DataValue& list) {
    if (!list.IsArray()) {
        context_.Error("\"behaviours\" must be a list, found " + detail::FoundText(list), &list);
        return;
    }
    // From here on, a bad entry is reported and skipped, and the rest of the list is still built.
    const ClassInfo* behaviourClass = context_.ClassOf(typeid(Behaviour));
    const std::string objectLocation = context_.Location();
    for (size_t i = 0; i < list.Count(); ++i) {
        const DataValue& entry = *list.At(i);
        // The index stands in until the class name is known: messages begin with "object 'Tree',
        // behaviour 0" at first and with "object 'Tree', Spinner" once the entry has named its
        // class.
        context_.SetLocation(objectLocation + ", behaviour " + std::to_string(i));
        const DataValue* className = entry.IsObject() ? entry.Find("class") : nullptr;
        if (!className || !className->IsText()) {
            context_.Error("a behaviour entry is an object that names its \"class\"", &entry);
            continue;
        }
        context_.SetLocation(objectLocation + ", " + std::string(className->TextValue()));
        const ClassInfo* info = context_.FindClass(className->TextValue());
        if (!info) {
            context_.Error("no class is registered as " + Quoted(className->TextValue()), className);
            continue;
        }
        // Make<Behaviour> needs a concrete class derived from Behaviour, so both are checked
        // before it. A class that fails both tests is reported as abstract.
        if (!info->DerivesFrom(*behaviourClass) || info->IsAbstract()) {
            context_.Error("class " + info->Name() + (info->IsAbstract() ? " is abstract" : " is not a behaviour"),
                           className);
            continue;
        }
        std::unique_ptr<Behaviour> made = Make<Behaviour>(*info, className, context_);
        if (!made) continue;
        // The object owns the behaviour from here on; the plain pointer only serves to set it up.
        Behaviour* behaviour = object.AddComponent(std::move(made), info->BehaviourCopier());
        if (record_) record_->behaviours.emplace_back(behaviour, &entry);
        bool enabled = true;
        if (ReadMember(entry, "enabled", enabled, context_)) behaviour->SetEnabled(enabled);
        // Fill works on the class `info` describes, so it gets the address of the whole object;
        // the Behaviour part may lie at another address within it.
        info->Fill(dynamic_cast<void*>(behaviour), entry, context_, kBehaviourMembers);
    }
    context_.SetLocation(objectLocation);
}

Object* SceneLoader::FileScope::FindPath(std::string_view path) const {
    // For "Tree/Branch/Leaf" the roots are matched against "Tree", and "Branch/Leaf" is then
    // sought below the match. Roots may share a name: when one lacks the rest of the path the next
    // is tried, and the first hit in file order wins. A path without a slash names a root itself.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* root : roots_) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Object* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneLoader::FileScope::Resolve(const DataValue& value, const Target& target, Assign assign,
                                     FillContext& context) {
    // Accepts one form and an optional "class", in either order. {"path": "Tree", "id": "t1"}
    // fails at the second form because `form` is already set, and an empty object fails because
    // `form` stays null.
    const DataValue* form = nullptr;
    std::string_view formName;
    bool wellFormed = value.IsObject();
    for (size_t i = 0; wellFormed && i < value.Count(); ++i) {
        const std::string_view name = value.NameAt(i);
        if (name == "class") continue;
        if (!IsOneOf(name, kReferenceForms) || form) wellFormed = false;
        form = value.At(i);
        formName = name;
    }
    if (!wellFormed || !form || !form->IsText()) {
        context.Error(
            "a reference is {\"path\": ...}, {\"id\": ...}, {\"scene\": ...}, {\"template\": ...} or {\"asset\": ...}, "
            "found " +
                detail::FoundText(value),
            &value);
        return;
    }
    const DataValue* className = value.Find("class");
    // A data object has no components to choose from, so "class" beside "asset" is refused.
    if (className && (!className->IsText() || formName == "asset")) {
        context.Error("\"class\" of a reference names the component of an object or a template", className);
        return;
    }
    // Resolved at once, since a data object depends on nothing in the referring file. The type is
    // checked before `assign`, so the field never receives an object it cannot hold.
    if (formName == "asset") {
        DataObject* data = loader_.Data(form->TextValue());
        if (!data) {
            context.Error("no data file at " + Quoted(form->TextValue()), &value);
        } else if (!target.accepts(data)) {
            const ClassInfo* held = context.Registry().ClassOfObject(*data);
            context.Error("the data file " + Quoted(form->TextValue()) + " holds " +
                              (held ? "a " + held->Name() : std::string("another class")) +
                              ", which the field cannot hold",
                          &value);
        } else {
            assign(data);
        }
        return;
    }
    if (formName != "template" && !holdsObjects_) {
        context.Error("only templates and data files can be referred to from here", &value);
        return;
    }
    ResolveLater(value, *form, target, std::move(assign), context);
}

// Objects may be referred to before the file has made them, and templates are built once the referring file
// is read, so these wait for the end of the file.
void SceneLoader::FileScope::ResolveLater(const DataValue& value, const DataValue& form, const Target& target,
                                          Assign assign, FillContext& context) {
    // The form is told apart by its address in the document. Resolve let only one form through, so
    // at most one flag is true, and none means "path".
    const bool isTemplate = &form == value.Find("template");
    const bool isId = &form == value.Find("id");
    const bool isScene = &form == value.Find("scene");
    const DataValue* className = value.Find("class");
    // Runs at Finish. It keeps pointers into the document and references to the scope and the
    // context, so all three must outlive that call; `target` and `assign` are held by value. The
    // place is taken now, because by Finish the context's location has moved on and errors would
    // name the wrong field.
    context.Defer([this, &form, className, isTemplate, isId, isScene, target, assign = std::move(assign), &context,
                   place = context.Here(&value)] {
        const std::string text(form.TextValue());
        Object* object = nullptr;
        if (isTemplate) {
            object = loader_.Template(text);
            if (!object) return context.ErrorAt(place, "no template at " + Quoted(text));
        } else if (isScene) {
            // A template's own paths stay inside it; this is how it names what the loaded scene holds.
            object = Runtime::Current().Find(text);
            if (!object) return context.ErrorAt(place, "no object of the scene at path " + Quoted(text));
        } else if (isId) {
            auto it = ids_.find(text);
            object = it == ids_.end() ? nullptr : it->second.Get();
            if (!object) return context.ErrorAt(place, "no object has the id " + Quoted(text));
        } else {
            object = FindPath(text);
            if (!object) return context.ErrorAt(place, "no object at path " + Quoted(text));
        }
        if (Trackable* picked = Pick(*object, className, target, place, context)) assign(picked);
    });
}

Trackable* SceneLoader::FileScope::Pick(Object& object, const DataValue* className, const Target& target,
                                        const FillContext::Place& place, FillContext& context) {
    // A named class always means a component: the object itself is then not considered, even if
    // the field could hold it. The component must satisfy the field and derive from the named
    // class, and the first such in component order is taken.
    const ClassInfo* wanted = nullptr;
    if (className) {
        wanted = context.FindClass(className->TextValue());
        if (!wanted) {
            context.ErrorAt(place, "no class is registered as " + Quoted(className->TextValue()));
            return nullptr;
        }
    } else if (target.accepts(&object)) {
        return &object;
    }
    for (Behaviour* component : object.Components()) {
        if (!target.accepts(component)) continue;
        const ClassInfo* info = wanted ? context.Registry().ClassOfObject(*component) : nullptr;
        if (!wanted || (info && info->DerivesFrom(*wanted))) return component;
    }
    context.ErrorAt(place, "object " + Quoted(PathOf(object)) + " has no " +
                               (wanted ? wanted->Name() + " component" : std::string("component the field can hold")));
    return nullptr;
}

SceneLoader& SceneLoader::Current() {
    static SceneLoader loader;
    return loader;
}

// The shared scope belongs to no file: its source is empty and it holds no objects, so only
// templates and data files can be referred to through it. It lives as long as the loader.
SceneLoader::SceneLoader() : contentScope_(std::make_unique<FileScope>(*this, "", false)) {}

// Defined here because FileScope must be a complete type where the pointer to it is destroyed.
SceneLoader::~SceneLoader() = default;

ReferenceResolver& SceneLoader::ContentResolver() {
    return *contentScope_;
}

std::vector<Object*> SceneLoader::LoadScene(std::string_view path) {
    // Every failure is logged and gives an empty list, as does a scene without objects, so the
    // result alone does not tell the two apart.
    auto asset = ResourceLoader::Current().Load(path);
    if (!asset) {
        Log::Error(std::string(path) + ": no such scene");
        return {};
    }
    auto document = ReadContent(path, asset);
    if (!document) return {};
    return BuildScene(path, *document);
}

std::unique_ptr<JsonDocument> SceneLoader::ParseScene(std::string_view path, std::string_view text) {
    // Reports a parse error itself, so callers simply return on null.
    JsonDocument::Error error;
    auto document = JsonDocument::Parse(text, &error);
    if (!document) Log::Error(std::string(path) + ": " + error.Text());
    return document;
}

std::vector<Object*> SceneLoader::BuildScene(std::string_view path, const JsonDocument& document) {
    return BuildScene(path, document, nullptr);
}

std::vector<Object*> SceneLoader::BuildScene(std::string_view path, const JsonDocument& document, Record* record) {
    // The scope lasts only for this call, so every deferred reference has to run before it
    // returns.
    FileScope scope(*this, std::string(path), true, true);
    scope.SetRecord(record);
    FillContext& context = scope.Context();
    const DataValue& root = document.Root();
    const DataValue* objects = root.IsObject() ? root.Find("objects") : nullptr;
    if (!objects || !objects->IsArray()) {
        context.Error("a scene is an object with a list of \"objects\"", &root);
        return {};
    }
    for (size_t i = 0; i < root.Count(); ++i) {
        if (root.NameAt(i) != "objects") context.Warning("a scene has no member " + Quoted(root.NameAt(i)), root.At(i));
    }
    std::vector<std::pair<Object*, bool>> built;
    for (size_t i = 0; i < objects->Count(); ++i) {
        bool active = true;
        // A null root has already been reported; it is left out and the remaining entries are
        // still built.
        if (Object* object = scope.Build(*objects->At(i), nullptr, active)) built.emplace_back(object, active);
    }
    // Must come before activation, so that a behaviour waking up finds its references already set.
    context.Finish();
    std::vector<Ref<Object>> roots;
    for (auto [object, active] : built)
        roots.emplace_back(object);
    // A behaviour woken by an earlier root may destroy a later one, so each is checked before it is activated.
    for (size_t i = 0; i < built.size(); ++i) {
        if (roots[i]) roots[i]->SetActive(built[i].second);
    }
    // Checked again after all activations, because a later root may have destroyed an earlier one.
    // The caller gets the survivors in file order.
    std::vector<Object*> alive;
    for (const auto& root : roots) {
        if (root) alive.push_back(root.Get());
    }
    return alive;
}

// Files are cached by the path they were found at, so "templates/tree" and "templates/tree.json" are one.
Object* SceneLoader::Template(std::string_view path) {
    auto asset = ResourceLoader::Current().Load(path);
    // Not logged here: a missing file gives null and the caller words the error.
    if (!asset) return nullptr;
    const std::string& key = asset->Path();
    // The Ref is empty once a cached template has been destroyed, and the file is then built anew
    // under the same key.
    if (auto it = templates_.find(key); it != templates_.end() && it->second) return it->second.Get();
    auto document = ReadContent(path, asset);
    if (!document) return nullptr;
    FileScope scope(*this, key, true);
    // A template's root stays inactive, as Build leaves every root; its authored flag is read but
    // not applied.
    bool unused = true;
    Object* root = scope.Build(document->Root(), nullptr, unused);
    if (!root) return nullptr;
    // Known before its references resolve, so templates that refer to each other find one another.
    templates_[key] = root;
    scope.Context().Finish();
    return root;
}

std::string SceneLoader::TemplatePath(const Object& root) const {
    // Only the root of a cached template matches; one of its children or an object of a scene
    // gives an empty path.
    for (const auto& [path, object] : templates_) {
        if (object.Get() == &root) return path;
    }
    return {};
}

std::string SceneLoader::DataPath(const DataObject& data) const {
    // Objects that come from a data source are not entered in this map by Data, so they give an
    // empty path.
    for (const auto& [path, object] : data_) {
        if (object.Get() == &data) return path;
    }
    return {};
}

std::vector<std::pair<std::string, SceneLoader::DataSource>>& SceneLoader::Sources() {
    // Made on first use, so a source can be registered during static initialisation, whatever the
    // order of the source files.
    static std::vector<std::pair<std::string, DataSource>> sources;
    return sources;
}

void SceneLoader::SetDataSource(std::string folder, DataSource source) {
    // The closing slash makes the prefix test match whole folder names: "data/items/" takes
    // "data/items/sword" but not "data/items2/sword". It also makes "data/items" and "data/items/"
    // one entry, whose source is replaced when set again.
    if (!folder.ends_with('/')) folder += '/';
    for (auto& [known, existing] : Sources()) {
        if (known == folder) {
            existing = std::move(source);
            return;
        }
    }
    Sources().emplace_back(std::move(folder), std::move(source));
}

DataObject* SceneLoader::Data(std::string_view path) {
    // Sources come before files, and the first matching folder in order of registration answers
    // alone, even with null. With "a/" registered before "a/b/", the path "a/b/c" goes to "a/".
    for (const auto& [folder, source] : Sources()) {
        if (path.starts_with(folder)) return source(path);
    }
    auto asset = ResourceLoader::Current().Load(path);
    if (!asset) return nullptr;
    const std::string& key = asset->Path();
    if (auto it = data_.find(key); it != data_.end() && it->second) return it->second.Get();
    auto document = ReadContent(path, asset);
    if (!document) return nullptr;
    FileScope scope(*this, key, false);
    FillContext& context = scope.Context();
    const DataValue& root = document->Root();
    const DataValue* className = root.IsObject() ? root.Find("class") : nullptr;
    if (!className || !className->IsText()) {
        context.Error("a data file is an object that names its \"class\"", &root);
        return nullptr;
    }
    const ClassInfo* info = context.FindClass(className->TextValue());
    const ClassInfo* dataClass = context.ClassOf(typeid(DataObject));
    if (!info || !info->DerivesFrom(*dataClass) || info->IsAbstract()) {
        context.Error(info ? "class " + info->Name() + " is not a data object that can be created"
                           : "no class is registered as " + Quoted(className->TextValue()),
                      className);
        return nullptr;
    }
    std::unique_ptr<DataObject> made = Make<DataObject>(*info, className, context);
    if (!made) return nullptr;
    // Adopt takes over ownership; the plain pointer is what gets cached, filled and returned.
    DataObject* data = DataObject::Adopt(std::move(made));
    data->SetName(FileStem(key));
    // Cached before Fill because asset references load at once: if file A names B and B names A, B
    // receives this same object, still being filled, where otherwise the two would load each other
    // without end.
    data_[key] = data;
    info->Fill(dynamic_cast<void*>(data), root, context);
    // Runs the template references that Fill put off, while the document and the scope they point
    // into still exist.
    context.Finish();
    return data;
}

}  // namespace engine
