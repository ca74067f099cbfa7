/*
 * Looks up a class's fields, operations and constants by exact name, scanning plain vectors front
 * to back, and fills a record through its fields. Add, AddOperation and AddConstant overwrite an
 * entry of the same name in its slot, so names stay unique and keep the order of their first
 * declaration.
 */
#include "engine/reflect/FieldTable.h"

namespace engine {

const FieldInfo* FieldTable::Find(std::string_view name) const {
    for (const auto& field : fields_) {
        if (field->Name() == name) return field.get();
    }
    return nullptr;
}

void FieldTable::Add(std::unique_ptr<FieldInfo> field) {
    for (auto& existing : fields_) {
        if (existing->Name() == field->Name()) {
            // The assignment destroys the old FieldInfo, so a pointer that Find returned for this
            // name dangles from here on.
            existing = std::move(field);
            return;
        }
    }
    fields_.push_back(std::move(field));
}

const OperationInfo* FieldTable::FindOperation(std::string_view name) const {
    for (const OperationInfo& op : operations_) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

void FieldTable::AddOperation(OperationInfo operation) {
    for (OperationInfo& existing : operations_) {
        if (existing.name == operation.name) {
            existing = std::move(operation);
            return;
        }
    }
    // Operations are held by value and growth can move them, so a pointer from FindOperation holds
    // only until the next addition.
    operations_.push_back(std::move(operation));
}

std::string_view ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Integer:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::Text:
            return "text";
        case ArgumentKind::Reference:
            return "object";
        // None has no written name; ArgumentKindFromName does not try it, so empty text gives
        // nullopt.
        case ArgumentKind::None:
            break;
    }
    return {};
}

std::optional<ArgumentKind> ArgumentKindFromName(std::string_view name) {
    for (ArgumentKind k : {ArgumentKind::Bool, ArgumentKind::Integer, ArgumentKind::Float, ArgumentKind::Text,
                           ArgumentKind::Reference}) {
        if (ArgumentKindName(k) == name) return k;
    }
    return std::nullopt;
}

void FieldTable::AddConstant(std::string name, std::any value) {
    for (auto& [existing, held] : constants_) {
        if (existing == name) {
            held = std::move(value);
            return;
        }
    }
    constants_.emplace_back(std::move(name), std::move(value));
}

const std::any* FieldTable::FindConstant(std::string_view name) const {
    for (const auto& [existing, held] : constants_) {
        if (existing == name) return &held;
    }
    return nullptr;
}

bool FieldTable::Fill(void* object, const DataValue& value, FillContext& context) const {
    auto lookup = [&](std::string_view name) -> std::pair<const FieldInfo*, void*> {
        const FieldInfo* field = Find(name);
        return {field, field ? object : nullptr};
    };
    // A hook is only queued by this call, so `object` must stay alive until the context's Finish
    // has run.
    return FillMembers(value, context, lookup, afterLoad_, object);
}

}  // namespace engine
