/*
 * Writes a live scene back as JSON and keeps the authored form of whatever has not changed. Load
 * builds the scene and stores a baseline reading for each surviving object and behaviour that has
 * an authored entry; Document reads them again, and Merge decides member by member between the
 * authored value and the present one. The lookups by pointer go through maps that Index fills, so
 * Index has to run first, as it does in Document. Reference works in the other direction from
 * Denoted: it finds a form for a target, while Denoted follows a form to its target.
 */
#include "engine/reflect/SceneWriter.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/JsonWriter.h"

namespace engine {

namespace {

// Members in the order a new entry gets them; an authored entry keeps its own order.
constexpr std::string_view kObjectOrder[] = {"name",     "id",       "active", "layer",      "tag",
                                             "position", "rotation", "scale",  "behaviours", "children"};
// A behaviour's own fields are not listed; in a new entry Merge puts them after these two.
constexpr std::string_view kBehaviourOrder[] = {"class", "enabled"};

JsonValue Vector(Vector3 v) {
    JsonValue out = JsonValue::Array();
    for (const float c : {v.x, v.y, v.z})
        out.Push(JsonValue::Float(c));
    return out;
}

// Takes everything below the object, authored or not, so that Load also knows the things that
// waking made.
void CollectSubtree(Object& object, std::vector<Ref<Trackable>>& out) {
    out.emplace_back(&object);
    for (Behaviour* b : object.Components())
        out.emplace_back(b);
    for (Object* child : object.Children())
        CollectSubtree(*child, out);
}

// Gives names from the root down, such as "Town/House/Door". Siblings may share a name, so a path
// need not lead back to the same object; Reference checks that with Find.
std::string PathOf(const Object& object) {
    std::string path = object.Name();
    for (const Object* o = object.Parent(); o; o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

}  // namespace

// The base is initialised before the members, so it gets path while it is still whole; the move
// comes after.
SceneWriter::SceneWriter(std::string path, SceneLoader& loader)
    : WriteContext(path), path_(std::move(path)), loader_(loader) {}

SceneWriter::~SceneWriter() {
    // BehaviourFields adds a map entry for a class even when it makes no default instance, hence
    // the null test.
    for (auto& [info, object] : defaults_) {
        if (object) info->DestroyRaw(object);
    }
}

// Adds to the lists without clearing them, so it is meant to be called once per writer.
bool SceneWriter::Load() {
    auto asset = ResourceLoader::Current().Load(path_);
    if (!asset) {
        Log::Error(path_ + ": no such scene");
        return false;
    }
    // Kept as a member because the entries hold pointers into this document.
    document_ = SceneLoader::ParseScene(path_, asset->Text());
    if (!document_) return false;
    for (Object* root : loader_.BuildScene(path_, *document_, &record_))
        roots_.emplace_back(root);
    // Taken once the scene is awake, so that what waking changed or made counts as the scene's starting point.
    for (const auto& [object, entry] : record_.objects) {
        // Waking can destroy an object or a behaviour that the file describes; it then gets no
        // baseline and does not appear in the output.
        if (!object) continue;
        // The baseline comes from the same function that ObjectEntry uses later, so a difference
        // between the two readings means a real change.
        entries_.push_back({Ref<Trackable>(object.Get()), Entry{entry, ObjectMembers(*object)}});
        const DataValue* id = entry->Find("id");
        if (id && id->IsText()) ids_[std::string(id->TextValue())] = object;
    }
    // Comes after the objects because ids_ must be complete before an authored reference by id can
    // be followed.
    for (const auto& [behaviour, entry] : record_.behaviours) {
        if (!behaviour) continue;
        entries_.push_back({Ref<Trackable>(behaviour.Get()), Entry{entry, BehaviourFields(*behaviour, entry)}});
    }
    // Includes what waking made. Such a thing is in existing_ but has no entry, and that is how
    // IsAuthoredOrNew tells it from one added later.
    for (const auto& root : roots_) {
        if (root) CollectSubtree(*root, existing_);
    }
    return true;
}

std::vector<Object*> SceneWriter::Roots() const {
    std::vector<Object*> alive;
    for (const auto& root : roots_) {
        if (root) alive.push_back(root.Get());
    }
    return alive;
}

// For "Town/House/Door" the roots are searched for "Town", and "House/Door" is left to that root's
// own Find. When several roots share the first name, the next is tried if one lacks the rest.
Object* SceneWriter::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* root : Roots()) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Object* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The maps are keyed by plain addresses, so they are rebuilt from the live references each time;
// otherwise a new object at a dead one's address could be taken for it. byThing_ points into
// entries_, which must not grow while the map is in use.
void SceneWriter::Index() {
    byThing_.clear();
    existingNow_.clear();
    idOf_.clear();
    for (const auto& [thing, entry] : entries_) {
        if (thing) byThing_[thing.Get()] = &entry;
    }
    for (const auto& thing : existing_) {
        if (thing) existingNow_.insert(thing.Get());
    }
    for (const auto& [id, object] : ids_) {
        if (object) idOf_[object.Get()] = id;
    }
}

const SceneWriter::Entry* SceneWriter::Find(const Trackable& thing) const {
    auto it = byThing_.find(&thing);
    return it == byThing_.end() ? nullptr : it->second;
}

// False only for a thing that was there after loading but has no authored entry, such as a child
// that a behaviour made on waking. It is left out of the file, since the next load would have it
// made again.
bool SceneWriter::IsAuthoredOrNew(const Trackable& thing) const {
    return Find(thing) || !existingNow_.count(&thing);
}

JsonValue SceneWriter::Document() {
    Index();
    JsonValue root = JsonValue::Object();
    JsonValue objects = JsonValue::Array();
    for (Object* object : Roots()) {
        if (IsAuthoredOrNew(*object)) objects.Push(ObjectEntry(*object));
    }
    if (document_ && document_->Root().IsObject()) {
        const DataValue& authored = document_->Root();
        for (size_t i = 0; i < authored.Count(); ++i) {
            // Set here to take its authored place among the other members, and copied because the
            // list is needed again below. The Set after the loop covers a document without this
            // member.
            if (authored.NameAt(i) == "objects")
                root.Set("objects", objects);
            else
                root.Set(authored.NameAt(i), JsonValue::From(*authored.At(i)));
        }
    }
    root.Set("objects", std::move(objects));
    return root;
}

std::string SceneWriter::Text() {
    return JsonWriter::Write(Document());
}

// Reads local values and the object's own active flag, so moving or switching off a parent does
// not count as a change to its children.
JsonValue SceneWriter::ObjectMembers(const Object& object) const {
    const Transform& t = object.GetTransform();
    JsonValue out = JsonValue::Object();
    out.Set("name", JsonValue::Text(object.Name()));
    out.Set("active", JsonValue::Bool(object.ActiveSelf()));
    out.Set("layer", JsonValue::Integer(object.Layer()));
    out.Set("tag", JsonValue::Text(object.Tag()));
    out.Set("position", Vector(t.LocalPosition()));
    out.Set("rotation", Vector(t.LocalEulerAngles()));
    out.Set("scale", Vector(t.LocalScale()));
    return out;
}

// Take an authored entry with name and position, whose object has since moved and had its layer
// set to 3. The name is copied from the file, the position comes from now, and the layer is
// inserted between them. An unchanged tag that the file never mentioned stays out.
JsonValue SceneWriter::Merge(const JsonValue& now, const Entry* entry, std::span<const std::string_view> order) const {
    JsonValue out = JsonValue::Object();
    const DataValue* authored = entry && entry->authored && entry->authored->IsObject() ? entry->authored : nullptr;
    auto changed = [&](std::string_view name, const JsonValue& value) {
        // A member without a baseline counts as changed; that covers new things and members added
        // to now after the baseline's kind of reading, such as the lists.
        const JsonValue* before = entry ? entry->baseline.Find(name) : nullptr;
        return !before || !(*before == value);
    };
    if (authored) {
        for (size_t i = 0; i < authored->Count(); ++i) {
            const std::string_view name = authored->NameAt(i);
            const JsonValue* value = now.Find(name);
            // An unchanged member keeps its authored value as the file wrote it, and an authored
            // member that now lacks is carried over too, except for the two lists.
            if (value && changed(name, *value))
                out.Set(name, *value);
            else if (name != "behaviours" && name != "children")
                out.Set(name, JsonValue::From(*authored->At(i)));
        }
    }
    // A member new to the entry goes before the first one that comes after it in the usual order.
    auto rank = [&order](std::string_view name) {
        // A name outside the order ranks behind all listed ones.
        const auto at = std::find(order.begin(), order.end(), name);
        return at == order.end() ? order.size() : static_cast<size_t>(at - order.begin());
    };
    auto add = [&](std::string_view name) {
        if (out.Find(name)) return;
        const JsonValue* value = now.Find(name);
        // With an authored entry, an unchanged member is left out because the file did without it;
        // with none, everything in now is written.
        if (!value || (authored && !changed(name, *value))) return;
        size_t index = out.Count();
        if (rank(name) < order.size()) {
            for (size_t i = 0; i < out.Count(); ++i) {
                // With name and position present, layer has rank 3, which is above name's 0 and
                // below position's 5, so it goes in at index 1.
                if (rank(out.NameAt(i)) > rank(name)) {
                    index = i;
                    break;
                }
            }
        }
        out.Insert(index, name, *value);
    };
    for (std::string_view name : order)
        add(name);
    // The second pass picks up the members outside the order; add skips those already placed.
    for (size_t i = 0; i < now.Count(); ++i)
        add(now.NameAt(i));
    return out;
}

JsonValue SceneWriter::ObjectEntry(Object& object) {
    const Entry* entry = Find(object);
    JsonValue now = ObjectMembers(object);
    if (const Entry* e = entry; e && e->authored) {
        // The id is not part of ObjectMembers, as the live object does not supply it here; it
        // comes from the authored entry.
        if (const DataValue* id = e->authored->Find("id")) now.Set("id", JsonValue::From(*id));
    }
    if (!entry) {
        // A new object leaves out what every object has anyway.
        const JsonValue defaults[] = {JsonValue::Bool(true),   JsonValue::Integer(0),   JsonValue::Text("Untagged"),
                                      Vector(Vector3::Zero()), Vector(Vector3::Zero()), Vector(Vector3::One())};
        constexpr std::string_view names[] = {"active", "layer", "tag", "position", "rotation", "scale"};
        // The two arrays are matched by index and must stay in step. The name is not among them,
        // so a new object always writes it.
        for (size_t i = 0; i < std::size(names); ++i) {
            if (*now.Find(names[i]) == defaults[i]) now.Remove(names[i]);
        }
    }
    JsonValue behaviours = JsonValue::Array();
    for (Behaviour* b : object.Components()) {
        if (IsAuthoredOrNew(*b)) behaviours.Push(BehaviourEntry(*b));
    }
    JsonValue children = JsonValue::Array();
    for (Object* child : object.Children()) {
        if (IsAuthoredOrNew(*child)) children.Push(ObjectEntry(*child));
    }
    const DataValue* authored = entry ? entry->authored : nullptr;
    // A list that the file had is written even when it is now empty; otherwise removing the last
    // behaviour would not show.
    if (behaviours.Count() > 0 || (authored && authored->Find("behaviours"))) now.Set("behaviours", behaviours);
    if (children.Count() > 0 || (authored && authored->Find("children"))) now.Set("children", children);
    JsonValue out = Merge(now, entry, kObjectOrder);
    // The lists always hold what is there now; Merge leaves them to this.
    if (now.Find("behaviours")) out.Set("behaviours", *now.Find("behaviours"));
    if (now.Find("children")) out.Set("children", *now.Find("children"));
    return out;
}

// Serves both for the baseline in Load and for the present state in BehaviourEntry, so both have
// the same members in the same form.
JsonValue SceneWriter::BehaviourFields(Behaviour& behaviour, const DataValue* authored) {
    const ClassInfo* info = Registry().ClassOfObject(behaviour);
    if (!info) return JsonValue::Object();
    void*& fresh = defaults_[info];
    // Only a behaviour without an authored entry causes a default instance to be made. There is
    // one per class, kept for later calls and destroyed with the writer.
    if (!fresh && !authored) fresh = info->CreateRaw();
    const void* defaults = fresh ? info->Upcast(fresh, info->Type()) : nullptr;
    // The cast to const void gives the start of the complete object, wherever its Behaviour part
    // lies within it.
    JsonValue fields = WriteFields(*info, dynamic_cast<const void*>(&behaviour), defaults, authored);
    // Taken out here and set again below from Enabled(), so that it stands right after the class.
    fields.Remove("enabled");
    JsonValue out = JsonValue::Object();
    const DataValue* named = authored ? authored->Find("class") : nullptr;
    out.Set("class", JsonValue::Text(ClassName(*info, named)));
    out.Set("enabled", JsonValue::Bool(behaviour.Enabled()));
    for (size_t i = 0; i < fields.Count(); ++i)
        out.Set(fields.NameAt(i), fields.At(i));
    return out;
}

JsonValue SceneWriter::BehaviourEntry(Behaviour& behaviour) {
    const Entry* entry = Find(behaviour);
    // Has to come before the fields are read: for an unregistered class BehaviourFields gives an
    // empty object, without the enabled member that is read below.
    if (!Registry().ClassOfObject(behaviour)) {
        Error("object '" + PathOf(behaviour.Owner()) + "' holds a behaviour of an unregistered class");
        return {};
    }
    JsonValue now = BehaviourFields(behaviour, entry ? entry->authored : nullptr);
    if (!entry && now.Find("enabled")->BoolValue()) now.Remove("enabled");
    return Merge(now, entry, kBehaviourOrder);
}

// Without a class name the object itself wins if the field accepts it, then its first accepted
// component. With one, only components are considered, and a class derived from the named one also
// matches. A name that is not text or not registered gives nullptr.
Trackable* SceneWriter::Pick(Object& object, const DataValue* className, const ReferenceResolver::Target& field) const {
    const ClassInfo* wanted = nullptr;
    if (className) {
        wanted = className->IsText() ? Registry().Find(className->TextValue()) : nullptr;
        if (!wanted) return nullptr;
    } else if (field.accepts(&object)) {
        return &object;
    }
    for (Behaviour* component : object.Components()) {
        if (!field.accepts(component)) continue;
        const ClassInfo* info = wanted ? Registry().ClassOfObject(*component) : nullptr;
        if (!wanted || (info && info->DerivesFrom(*wanted))) return component;
    }
    return nullptr;
}

// Follows a form to what it leads to now, or nullptr. The first of path, id, scene, template and
// asset that holds text decides; a later one is not tried if that one finds nothing.
Trackable* SceneWriter::Denoted(const DataValue& form, const ReferenceResolver::Target& field) {
    if (!form.IsObject()) return nullptr;
    const DataValue* className = form.Find("class");
    auto text = [&form](std::string_view name) -> std::optional<std::string> {
        const DataValue* v = form.Find(name);
        if (!v || !v->IsText()) return std::nullopt;
        return std::string(v->TextValue());
    };
    Object* object = nullptr;
    if (auto path = text("path")) {
        object = Find(*path);
    } else if (auto id = text("id")) {
        auto it = ids_.find(*id);
        object = it == ids_.end() ? nullptr : it->second.Get();
    } else if (auto scene = text("scene")) {
        object = Runtime::Current().Find(*scene);
    } else if (auto path = text("template")) {
        object = loader_.Template(*path);
    } else if (auto path = text("asset")) {
        DataObject* data = loader_.Data(*path);
        // A data object has no components, so it goes straight to the field's test and a class in
        // the form plays no part.
        return data && field.accepts(data) ? data : nullptr;
    }
    return object ? Pick(*object, className, field) : nullptr;
}

JsonValue SceneWriter::Reference(Trackable& target, const DataValue* authored, const ReferenceResolver::Target& field) {
    // The authored form is kept as long as it still leads to the target, even where another form
    // would be chosen for a new reference.
    if (authored && Denoted(*authored, field) == &target) return JsonValue::From(*authored);
    Object* object = dynamic_cast<Object*>(&target);
    Behaviour* component = dynamic_cast<Behaviour*>(&target);
    // A component is reached through its owner; the class is added at the end only if the owner
    // alone does not lead to it.
    if (component) object = &component->Owner();
    JsonValue form = JsonValue::Object();
    if (auto* data = dynamic_cast<DataObject*>(&target)) {
        const std::string path = loader_.DataPath(*data);
        if (path.empty()) {
            Error("a reference to the data object '" + data->Name() + "', which no data file holds");
            return {};
        }
        form.Set("asset", JsonValue::Text(path));
        return form;
    }
    if (!object) {
        Error("a reference to something that is neither an object nor a component");
        return {};
    }
    Object* root = object;
    // Whether the object belongs to the scene or to a template is decided by its topmost parent.
    while (root->Parent())
        root = root->Parent();
    const bool inScene = std::any_of(roots_.begin(), roots_.end(), [root](const auto& r) { return r.Get() == root; });
    if (inScene) {
        auto id = idOf_.find(object);
        const bool byId = id != idOf_.end() && authored && authored->IsObject() && authored->Find("id");
        const std::string path = PathOf(*object);
        // Find answers the first match, so of two roots named "Lamp" the second fails this test
        // and needs an id. A reference authored by id stays with the id if the object has one.
        if (!byId && Find(path) == object) {
            form.Set("path", JsonValue::Text(path));
        } else if (id != idOf_.end()) {
            form.Set("id", JsonValue::Text(id->second));
        } else {
            Error("a reference to object '" + path + "', which an earlier object of the same path hides");
            return {};
        }
    } else if (object == root && !loader_.TemplatePath(*root).empty()) {
        form.Set("template", JsonValue::Text(loader_.TemplatePath(*root)));
    } else {
        Error("a reference to object '" + PathOf(*object) + "', which is neither in the scene nor a template");
        return {};
    }
    // Asks what the form would lead to without a class. If that is already this component, the
    // shorter form is enough.
    if (component && Pick(*object, nullptr, field) != component) {
        const ClassInfo* info = Registry().ClassOfObject(*component);
        if (!info) {
            Error("a reference to a component of an unregistered class");
            return {};
        }
        form.Set("class", JsonValue::Text(ClassName(*info)));
        // A component behind another of its class is out of reach of every form.
        for (Behaviour* other : object->Components()) {
            const ClassInfo* c = Registry().ClassOfObject(*other);
            // Applies the same conditions as Pick, so the first component to pass is the one that
            // the form would lead to. With two lights on one object, a reference to the second
            // meets the first here and becomes an error.
            if (!field.accepts(other) || !c || !c->DerivesFrom(*info)) continue;
            if (other != component) {
                Error("a reference to a component of object '" + PathOf(*object) +
                      "' behind another of the same class");
                return {};
            }
            break;
        }
    }
    return form;
}

}  // namespace engine
