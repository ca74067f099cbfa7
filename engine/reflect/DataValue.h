#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// A read-only view of one value of authored data. The field filler reads only through this, so the strict
// content reader and the game's own JSON model can both feed it without the engine knowing either.
class DataValue {
public:
    enum class Kind : uint8_t { Null, Bool, Number, Text, Array, Object };

    virtual ~DataValue() = default;

    virtual Kind GetKind() const = 0;
    // Each accessor gives its kind's zero when the value is of another kind.
    virtual bool BoolValue() const = 0;
    virtual double NumberValue() const = 0;
    // True when the number was written as a whole number that fits 64 bits; IntegerValue is then exact.
    virtual bool IsInteger() const = 0;
    virtual int64_t IntegerValue() const = 0;
    virtual std::string_view TextValue() const = 0;

    // Elements of an array or members of an object, in written order; 0 for every other kind.
    virtual size_t Count() const = 0;
    // Element or member value `index`; nullptr past the end.
    virtual const DataValue* At(size_t index) const = 0;
    // Member name `index` of an object; empty for arrays and past the end.
    virtual std::string_view NameAt(size_t index) const = 0;
    // The member of that name; nullptr when absent or when this is not an object.
    virtual const DataValue* Find(std::string_view name) const = 0;

    // Where the value was written, for error lines; 0 when the source does not know.
    virtual int Line() const { return 0; }

    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsText() const { return GetKind() == Kind::Text; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    static std::string_view KindName(Kind kind);
};

}  // namespace engine
