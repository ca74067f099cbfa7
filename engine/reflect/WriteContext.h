#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/reflect/JsonValue.h"
#include "engine/reflect/ReferenceResolver.h"

namespace engine {

class Asset;
class ClassInfo;
class ClassRegistry;
class DataValue;
class FieldInfo;
class FieldTable;
class Trackable;

// What writing authored values back needs beyond the values: the class names, and how the file being written
// names what its references point to. Every codec's Write is handed the value it was read from, when there was
// one, so that a value written back unchanged keeps the form it was authored in.
class WriteContext {
public:
    explicit WriteContext(std::string target, const ClassRegistry* registry = nullptr);
    virtual ~WriteContext() = default;
    WriteContext(const WriteContext&) = delete;
    WriteContext& operator=(const WriteContext&) = delete;

    const ClassRegistry& Registry() const { return *registry_; }
    const ClassInfo* ClassOf(std::type_index type) const;
    // The name that finds exactly this class again: its short name where no other class shares it.
    std::string ClassName(const ClassInfo& info, const DataValue* authored = nullptr) const;

    // The form of a reference to `target` (never null). The authored form is kept while it still names the
    // target; otherwise the file's own forms are tried. This base knows no file: only the authored form serves.
    virtual JsonValue Reference(Trackable& target, const DataValue* authored, const ReferenceResolver::Target& field);
    // {"asset": path}, or the authored form while it still names the same file.
    JsonValue AssetReference(const Asset& asset, const DataValue* authored);

    // "what: problem" as an error line naming the file being written; the value is written as none.
    void Error(std::string_view problem);
    int ErrorCount() const { return errors_; }
    const std::string& Target() const { return target_; }

    // The members of a record or object: those it was authored with, in their order (unknown ones as they
    // were), then every other field whose value differs from `defaults` (nullptr: every other field).
    JsonValue WriteFields(const ClassInfo& info, const void* object, const void* defaults, const DataValue* authored);
    JsonValue WriteFields(const FieldTable& table, const void* object, const void* defaults, const DataValue* authored);

private:
    template <class Fields>
    JsonValue WriteMembers(const Fields& fields, const void* object, const void* defaults, const DataValue* authored);

    std::string target_;
    const ClassRegistry* registry_;
    int errors_ = 0;
};

}  // namespace engine
