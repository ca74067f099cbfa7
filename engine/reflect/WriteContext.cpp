/*
 * Turns live objects back into JSON members, holding on to the authored form wherever it still
 * fits. Both WriteFields overloads pair each field with a function that finds the part of the
 * object holding it, then hand the list to WriteMembers, which walks the authored members first
 * and the remaining fields after. Each field's Write receives this context, through which class
 * names, references and asset paths are formed. Error counts and logs a problem without stopping
 * the write.
 */
#include "engine/reflect/WriteContext.h"

#include <functional>
#include <vector>

#include "engine/io/Asset.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/DataValue.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

WriteContext::WriteContext(std::string target, const ClassRegistry* registry)
    : target_(std::move(target)), registry_(registry ? registry : &ClassRegistry::Global()) {}

const ClassInfo* WriteContext::ClassOf(std::type_index type) const {
    return registry_->ClassOf(type);
}

// Tries the authored spelling, then the short name, and takes either only if the registry leads it
// back to this very ClassInfo. A short name that finds another class therefore falls through to
// the full name.
std::string WriteContext::ClassName(const ClassInfo& info, const DataValue* authored) const {
    if (authored && authored->IsText() && registry_->Find(authored->TextValue()) == &info)
        return std::string(authored->TextValue());
    if (registry_->Find(info.Name()) == &info) return info.Name();
    return info.FullName();
}

JsonValue WriteContext::Reference(Trackable&, const DataValue* authored, const ReferenceResolver::Target&) {
    if (authored) return JsonValue::From(*authored);
    Error("a reference can only be written back as it was read here");
    return {};
}

JsonValue WriteContext::AssetReference(const Asset& asset, const DataValue* authored) {
    const DataValue* path = authored && authored->IsObject() ? authored->Find("asset") : nullptr;
    if (path && path->IsText()) {
        if (path->TextValue() == asset.Path()) return JsonValue::From(*authored);
        // A different spelling may still lead to the same asset, so it is loaded and the resulting
        // paths compared before the authored form is given up.
        auto found = ResourceLoader::Current().Load(path->TextValue());
        if (found && found->Path() == asset.Path()) return JsonValue::From(*authored);
    }
    JsonValue form = JsonValue::Object();
    form.Set("asset", JsonValue::Text(asset.Path()));
    return form;
}

void WriteContext::Error(std::string_view problem) {
    ++errors_;
    Log::Error(target_ + ": " + std::string(problem));
}

template <class Fields>
JsonValue WriteContext::WriteMembers(const Fields& fields, const void* object, const void* defaults,
                                     const DataValue* authored) {
    JsonValue out = JsonValue::Object();
    std::vector<bool> written(fields.size(), false);
    auto index = [&fields](std::string_view name) -> std::ptrdiff_t {
        // A later declaration of a name hides an earlier one, as it does when reading.
        for (size_t i = fields.size(); i-- > 0;) {
            if (fields[i].first->Name() == name) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    };
    if (authored && authored->IsObject()) {
        for (size_t i = 0; i < authored->Count(); ++i) {
            const std::string_view name = authored->NameAt(i);
            // Left out of the result, so a caller that wants the class name in the output has to
            // set it itself.
            if (name == "class") continue;
            const std::ptrdiff_t at = index(name);
            JsonValue value;
            // The test for a negative index must come first, since it keeps an unknown name from
            // indexing the list. A field whose Write answers false also falls back to its authored
            // value.
            if (at < 0 || !fields[at].first->Write(fields[at].second(object), authored->At(i), *this, value))
                value = JsonValue::From(*authored->At(i));
            // Marked even when the authored value was kept, or the second pass could write the
            // field again.
            if (at >= 0) written[at] = true;
            out.Set(name, std::move(value));
        }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        // Hidden declarations are passed over too: with fields A, B, A the lookup of A gives 2, so
        // entry 0 is skipped and entry 2 is written.
        if (written[i] || index(fields[i].first->Name()) != static_cast<std::ptrdiff_t>(i)) continue;
        JsonValue value;
        if (!fields[i].first->Write(fields[i].second(object), nullptr, *this, value)) continue;
        // Value and default are compared as written JSON, not in memory. If the default cannot be
        // written, the value is kept.
        if (defaults) {
            JsonValue fallback;
            if (fields[i].first->Write(fields[i].second(defaults), nullptr, *this, fallback) && fallback == value)
                continue;
        }
        out.Set(fields[i].first->Name(), std::move(value));
    }
    return out;
}

JsonValue WriteContext::WriteFields(const ClassInfo& info, const void* object, const void* defaults,
                                    const DataValue* authored) {
    using Owner = std::function<const void*(const void*)>;
    std::vector<std::pair<const FieldInfo*, Owner>> fields;
    for (const ClassInfo::FieldRef& ref : info.Fields()) {
        const std::type_index type = ref.owner->Type();
        // An inherited field needs the address of its owner's part of the object, which can differ
        // from the object's own address.
        fields.emplace_back(ref.field, [&info, type](const void* o) -> const void* {
            return o ? info.Upcast(const_cast<void*>(o), type) : nullptr;
        });
    }
    return WriteMembers(fields, object, defaults, authored);
}

JsonValue WriteContext::WriteFields(const FieldTable& table, const void* object, const void* defaults,
                                    const DataValue* authored) {
    using Owner = std::function<const void*(const void*)>;
    std::vector<std::pair<const FieldInfo*, Owner>> fields;
    for (const auto& field : table.Fields())
        fields.emplace_back(field.get(), [](const void* o) { return o; });
    return WriteMembers(fields, object, defaults, authored);
}

}  // namespace engine
