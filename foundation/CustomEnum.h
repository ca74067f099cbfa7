#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/AnyValue.h"
#include "foundation/ExtensionsCast.h"

// The base of open enumerations: members are values of T, named constants are only the well-known ones, and
// any other value is as good a member (advertising placements, statistics event names). Two members are
// equal when their values are.
//
// The value may be nothing, as a text member read from a damaged record may be: it shows as "null", equals
// only another nothing, and converts to the target's zero.
template <class T>
class CustomEnum {
public:
    std::optional<T> Value;

    // T's zero value; for a text that is nothing, not the empty text.
    CustomEnum() {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) Value = T{};
    }
    explicit CustomEnum(T _value) : Value(std::move(_value)) {}
    virtual ~CustomEnum() = default;

    explicit operator T() const { return Value ? *Value : T{}; }

    friend bool operator==(const CustomEnum& _l, const CustomEnum& _r) { return _l.Value == _r.Value; }
    // The same test where either side may be nothing: the same object, or both present with equal values.
    static bool AreEqual(const CustomEnum* _l, const CustomEnum* _r) {
        if (_l == _r) return true;
        if (!_l || !_r) return false;
        return *_l == *_r;
    }

    // True only for another open enumeration of the same member kind with an equal value.
    template <class U>
    bool Equals(const U& other) const {
        if constexpr (std::is_base_of_v<CustomEnum, U>)
            return *this == other;
        else
            return false;
    }
    bool Equals(std::nullptr_t) const { return false; }

    size_t GetHashCode() const { return Value ? std::hash<T>{}(*Value) : 0; }

    std::string ToString() const { return Value ? ExtensionsCast::Cast<std::string>(AnyValue(*Value)) : "null"; }

    // The conversions of the value, or the target's zero when the value is nothing or does not convert.
    AnyValue::Kind GetTypeCode() const { return Value ? AnyValue(*Value).kind() : AnyValue::Kind::None; }
    bool ToBoolean() const { return To<bool>(); }
    char32_t ToChar() const { return To<char32_t>(); }
    int8_t ToSByte() const { return To<int8_t>(); }
    uint8_t ToByte() const { return To<uint8_t>(); }
    int16_t ToInt16() const { return To<int16_t>(); }
    uint16_t ToUInt16() const { return To<uint16_t>(); }
    int32_t ToInt32() const { return To<int32_t>(); }
    uint32_t ToUInt32() const { return To<uint32_t>(); }
    int64_t ToInt64() const { return To<int64_t>(); }
    uint64_t ToUInt64() const { return To<uint64_t>(); }
    float ToSingle() const { return To<float>(); }
    double ToDouble() const { return To<double>(); }
    AnyValue ToType(AnyValue::Type target) const {
        return Value ? ExtensionsCast::Cast(AnyValue(*Value), target, AnyValue()) : AnyValue();
    }

private:
    template <class R>
    R To() const {
        return Value ? ExtensionsCast::Cast<R>(AnyValue(*Value), R{}) : R{};
    }
};
