#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class DataValue;
class FieldCloner;
class FillContext;
class JsonValue;
class WriteContext;

// What an authored field holds, for tools and for code that lists a class's fields.
enum class FieldKind : uint8_t {
    Bool,
    Integer,
    Float,
    Text,
    Enum,
    List,
    Record,     // a nested value with fields of its own
    Object,     // a nested object created by class name
    Reference,  // a scene object, a component or a template
    Asset,      // a content file by path
    Value,      // a small engine value: vectors, rotations, colours
};

// One authored field of one class: its name, what it holds, and how to read it into an object of that class.
// `owner` is always a pointer to exactly the class whose table holds the field.
class FieldInfo {
public:
    FieldInfo(std::string name, FieldKind kind, std::type_index type)
        : name_(std::move(name)), kind_(kind), type_(type) {}
    virtual ~FieldInfo() = default;
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    const std::string& Name() const { return name_; }
    FieldKind Kind() const { return kind_; }
    // The C++ type of the member.
    std::type_index Type() const { return type_; }

    // Overwrites the field from `value`; false after an error line, leaving the field as it was where it can.
    virtual bool Read(void* owner, const DataValue& value, FillContext& context) const = 0;
    virtual void* Address(void* owner) const = 0;
    // The field's value as authored data; `authored` is what it was read from, when it was. False when the field
    // has no written form, which then keeps what was authored.
    virtual bool Write(const void* owner, const DataValue* authored, WriteContext& context, JsonValue& out) const = 0;
    // Assigns the field of `from` to the field of `to` (both of the declaring class); false for a member that
    // cannot be assigned, which stays as it was.
    virtual bool CopyValue(void* to, const void* from) const = 0;
    // Makes the field of `to` a deep copy of the field of `from`: objects it points to (alone, in lists or in
    // nested records) are copied through `cloner`; values and scene references are copied as they are.
    virtual void CloneValue(void* to, const void* from, FieldCloner& cloner) const = 0;

    // The member itself when it is of type M, else nullptr.
    template <class M>
    M* Get(void* owner) const {
        return type_ == typeid(M) ? static_cast<M*>(Address(owner)) : nullptr;
    }
    template <class M>
    const M* Get(const void* owner) const {
        return Get<M>(const_cast<void*>(owner));
    }

private:
    std::string name_;
    FieldKind kind_;
    std::type_index type_;
};

}  // namespace engine
