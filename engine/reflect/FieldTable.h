#pragma once

#include <any>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/DataValue.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/OperationInfo.h"

namespace engine {

// What one class declares about itself in its `Describe`: its own authored fields (not its parents'), named
// constants, annotations and its after-load hook. Built once per class, on first use.
class FieldTable {
public:
    using Hook = void (*)(void*);

    FieldTable() = default;
    FieldTable(FieldTable&&) = default;
    FieldTable& operator=(FieldTable&&) = default;

    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return fields_; }
    const FieldInfo* Find(std::string_view name) const;
    // A second field of the same name replaces the first: the last declaration is the one that is read.
    void Add(std::unique_ptr<FieldInfo> field);

    // The member functions content may call by name; a second of the same name replaces the first.
    const std::vector<OperationInfo>& Operations() const { return operations_; }
    const OperationInfo* FindOperation(std::string_view name) const;
    void AddOperation(OperationInfo operation);

    void AddConstant(std::string name, std::any value);
    const std::any* FindConstant(std::string_view name) const;
    void AddAnnotation(std::any annotation) { annotations_.push_back(std::move(annotation)); }
    const std::vector<std::any>& Annotations() const { return annotations_; }

    // Runs once a load has filled the object and resolved its references.
    Hook AfterLoad() const { return afterLoad_; }
    void SetAfterLoad(Hook hook) { afterLoad_ = hook; }

    bool IsAbstract() const { return abstract_; }
    void SetAbstract(bool abstract) { abstract_ = abstract; }
    bool IsGeneric() const { return generic_; }
    void SetGeneric(bool generic) { generic_ = generic; }

    // Overwrites the fields of a record of this table's class that `value` names; the others keep their values.
    bool Fill(void* object, const DataValue& value, FillContext& context) const;

    // The member loop shared by records and registered classes. `lookup(name)` gives the field and the address
    // of the object that holds it, or {nullptr, nullptr}. "class" is never a field; `skip` names more members
    // that the caller reads itself.
    template <class Lookup>
    static bool FillMembers(const DataValue& value, FillContext& context, Lookup&& lookup, Hook hook, void* hookObject,
                            std::span<const std::string_view> skip = {});

private:
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::vector<std::pair<std::string, std::any>> constants_;
    std::vector<OperationInfo> operations_;
    std::vector<std::any> annotations_;
    Hook afterLoad_ = nullptr;
    bool abstract_ = false;
    bool generic_ = false;
};

// The table of T, built from T::Describe on first use; defined with ClassBuilder.
template <class T>
const FieldTable& TableOf();

template <class Lookup>
bool FieldTable::FillMembers(const DataValue& value, FillContext& context, Lookup&& lookup, Hook hook, void* hookObject,
                             std::span<const std::string_view> skip) {
    if (!value.IsObject()) {
        context.Error("expected an object, found " + std::string(DataValue::KindName(value.GetKind())), &value);
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < value.Count(); ++i) {
        const std::string_view name = value.NameAt(i);
        if (name == "class") continue;
        bool skipped = false;
        for (std::string_view s : skip)
            skipped = skipped || s == name;
        if (skipped) continue;
        const DataValue& member = *value.At(i);
        FillContext::Step step(context, name);
        auto [field, owner] = lookup(name);
        if (!field) {
            context.UnknownField(member);
            continue;
        }
        if (!field->Read(owner, member, context)) ok = false;
    }
    if (hook) context.QueueAfterLoad(hook, hookObject);
    return ok;
}

}  // namespace engine
