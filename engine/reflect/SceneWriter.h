#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/JsonValue.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/WriteContext.h"

namespace engine {

class Behaviour;
class JsonDocument;
class Object;

// Writes a scene back into its content form, the other direction of SceneLoader. It loads the scene itself, so
// that it knows what every object and behaviour was built from, and takes stock of what they hold once the
// scene is awake. Writing then keeps every authored value that nothing changed since, in the form it was written
// (member order, reference forms and all), and writes what changed, what was added and nothing that was removed:
// a scene written back without a change gives the authored data again. Objects and behaviours that the game
// itself made while the scene woke are not content and are not written.
class SceneWriter final : public WriteContext {
public:
    explicit SceneWriter(std::string path, SceneLoader& loader = SceneLoader::Current());
    ~SceneWriter() override;

    // Loads the scene into the current runtime; false, with an error line, when it is missing or does not read.
    bool Load();
    const std::string& Path() const { return path_; }
    // The scene's roots as they stand (the destroyed ones left out).
    std::vector<Object*> Roots() const;
    // The object at a path of names from a root ("Town/Decorations"), first in child order; nullptr when none.
    Object* Find(std::string_view path) const;

    // The scene in its content form, as it stands now.
    JsonValue Document();
    // The same as the text of a content file.
    std::string Text();

    // What an authored reference names now in this scene: an object, a component, a template or a data object.
    Trackable* Denoted(const DataValue& form, const ReferenceResolver::Target& field);
    // The behaviour's fields as they would be written (its class and enabled flag first).
    JsonValue BehaviourFields(Behaviour& behaviour, const DataValue* authored);

    JsonValue Reference(Trackable& target, const DataValue* authored, const ReferenceResolver::Target& field) override;

private:
    struct Entry {
        const DataValue* authored = nullptr;
        JsonValue baseline;  // what it held when the scene had woken
    };

    JsonValue ObjectEntry(Object& object);
    JsonValue BehaviourEntry(Behaviour& behaviour);
    // Every member but behaviours and children, as the object holds them now.
    JsonValue ObjectMembers(const Object& object) const;
    // The authored members where nothing changed since the scene woke, the current ones where something did.
    JsonValue Merge(const JsonValue& now, const Entry* entry, std::span<const std::string_view> order) const;
    Trackable* Pick(Object& object, const DataValue* className, const ReferenceResolver::Target& field) const;
    bool IsAuthoredOrNew(const Trackable& thing) const;
    const Entry* Find(const Trackable& thing) const;
    void Index();

    std::string path_;
    SceneLoader& loader_;
    std::unique_ptr<JsonDocument> document_;
    SceneLoader::Record record_;
    std::vector<Ref<Object>> roots_;
    std::vector<std::pair<Ref<Trackable>, Entry>> entries_;
    // What existed when the scene had woken; anything else was made afterwards and is written as new.
    std::vector<Ref<Trackable>> existing_;
    std::unordered_map<std::string, Ref<Object>> ids_;
    // Built for one write.
    std::unordered_map<const Trackable*, const Entry*> byThing_;
    std::unordered_set<const Trackable*> existingNow_;
    std::unordered_map<const Object*, std::string> idOf_;
    std::unordered_map<const ClassInfo*, void*> defaults_;
};

}  // namespace engine
