#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class ClassInfo;
class ClassRegistry;
class DataValue;
class ReferenceResolver;

// The state of one fill: which file is being read and where in it, so every error line names the file and the
// field; the classes to create objects from; and the work that must wait until the whole file is read
// (references that point forward, after-load hooks).
class FillContext {
public:
    // `source` names the file in error lines ("scenes/main.json"); the global registry when none is given.
    explicit FillContext(std::string source, const ClassRegistry* registry = nullptr);
    FillContext(const FillContext&) = delete;
    FillContext& operator=(const FillContext&) = delete;
    // Work still pending is dropped unrun: a context that was never finished must not touch its objects.
    ~FillContext() = default;

    const std::string& Source() const { return source_; }
    const ClassRegistry& Registry() const { return *registry_; }

    // What is being filled inside the file, e.g. "object 'Town/Farm', Farm"; shown before the field.
    void SetLocation(std::string location) { location_ = std::move(location); }
    const std::string& Location() const { return location_; }

    // Authored files warn about members that name no field (usually a typo); overwriting from a text that
    // carries more than the class's fields does not.
    void SetWarnUnknown(bool warn) { warnUnknown_ = warn; }

    // One step into a member or an element, undone when it goes out of scope.
    class Step {
    public:
        Step(FillContext& context, std::string_view member);
        Step(FillContext& context, size_t index);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        FillContext& context_;
        size_t length_;
    };

    // The current field, e.g. "stages[2].delay"; empty at the top.
    const std::string& FieldPath() const { return path_; }

    // Where a value sits, kept for an error found only after the file was read (a reference that points
    // forward), when the context has long moved on.
    struct Place {
        std::string location;
        std::string path;
        int line = 0;
    };
    Place Here(const DataValue* at = nullptr) const;
    void ErrorAt(const Place& place, std::string_view problem);

    // "<source>:<line>: <location>: field '<path>': <problem>", each part only when known.
    std::string Describe(std::string_view problem, const DataValue* at = nullptr) const;
    std::string Describe(const Place& place, std::string_view problem) const;
    void Error(std::string_view problem, const DataValue* at = nullptr);
    void Warning(std::string_view problem, const DataValue* at = nullptr);
    void UnknownField(const DataValue& at);
    int ErrorCount() const { return errors_; }

    // Resolves references for this file; without one, only templates and data files can be referred to.
    void SetResolver(ReferenceResolver* resolver) { resolver_ = resolver; }
    ReferenceResolver& Resolver() const;

    const ClassInfo* FindClass(std::string_view name) const;
    const ClassInfo* ClassOf(std::type_index type) const;

    // Runs in Finish, in the order deferred, before any after-load hook.
    void Defer(std::function<void()> work);
    void QueueAfterLoad(void (*hook)(void*), void* object);
    // Resolves what was deferred, then runs the after-load hooks in the order the objects finished filling
    // (nested objects before the object that holds them). A hook that throws is logged and the rest still run.
    void Finish();

private:
    std::string source_;
    const ClassRegistry* registry_;
    ReferenceResolver* resolver_ = nullptr;
    std::string location_;
    std::string path_;
    bool warnUnknown_ = true;
    int errors_ = 0;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::pair<void (*)(void*), void*>> afterLoad_;
};

}  // namespace engine
