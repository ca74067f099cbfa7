#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "foundation/EnumInfo.h"
#include "foundation/TypeNames.h"

// A member of a registered enumeration, kept with its table so it can be written by name.
struct EnumValue {
    const EnumInfo* info = nullptr;
    int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

// Base of everything a loose value holds by reference: JSON objects and arrays, records.
class RefValue {
public:
    virtual ~RefValue() = default;
    // The class's short name, as conversion warnings show it ("JsonObject").
    virtual std::string TypeName() const;
    // The record's own equality, for code that matches records by content; identity unless a record defines it.
    // Comparing two loose values (==) stays by identity.
    virtual bool Equals(const RefValue& other) const { return this == &other; }
};

// The loosely typed value that JSON members, conversions and reflected reads pass around.
// It keeps the exact kind it was stored with.
class AnyValue {
public:
    enum class Kind : uint8_t {
        None,
        Bool,
        SByte,
        Byte,
        Int16,
        UInt16,
        Int32,
        UInt32,
        Int64,
        UInt64,
        Single,
        Double,
        Char,
        String,
        Enum,
        Ref,
    };

    // A kind as a conversion target, with the table of the enumeration an Enum target means.
    struct Type {
        Kind kind = Kind::None;
        const EnumInfo* enumInfo = nullptr;
        bool operator==(const Type&) const = default;
    };

    using Storage = std::variant<std::monostate, bool, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t,
                                 uint64_t, float, double, char32_t, std::string, EnumValue, std::shared_ptr<RefValue>>;

    AnyValue() = default;
    AnyValue(std::nullptr_t) {}
    AnyValue(bool v) : v_(v) {}
    AnyValue(char32_t v) : v_(v) {}
    AnyValue(float v) : v_(v) {}
    AnyValue(double v) : v_(v) {}
    AnyValue(std::string v) : v_(std::move(v)) {}
    AnyValue(std::string_view v) : v_(std::string(v)) {}
    AnyValue(const char* v) : v_(std::string(v ? v : "")) {}
    AnyValue(EnumValue v) : v_(v) {}
    template <RegisteredEnum E>
    AnyValue(E v)
        : v_(EnumValue{&EnumInfo::Of<E>(), static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(v))}) {}
    template <class T, std::enable_if_t<std::is_base_of_v<RefValue, T>, int> = 0>
    AnyValue(std::shared_ptr<T> v) {
        if (v) v_ = std::shared_ptr<RefValue>(std::move(v));
    }
    // Every integer kind keeps its own width and sign (long and long long both map to 64 bits).
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                            !std::is_same_v<T, char32_t> && !std::is_same_v<T, char>,
                                        int> = 0>
    AnyValue(T v) {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) == 1)
                v_ = static_cast<int8_t>(v);
            else if constexpr (sizeof(T) == 2)
                v_ = static_cast<int16_t>(v);
            else if constexpr (sizeof(T) == 4)
                v_ = static_cast<int32_t>(v);
            else
                v_ = static_cast<int64_t>(v);
        } else {
            if constexpr (sizeof(T) == 1)
                v_ = static_cast<uint8_t>(v);
            else if constexpr (sizeof(T) == 2)
                v_ = static_cast<uint16_t>(v);
            else if constexpr (sizeof(T) == 4)
                v_ = static_cast<uint32_t>(v);
            else
                v_ = static_cast<uint64_t>(v);
        }
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    // The stored kind; an enumeration member carries its table.
    Type type() const {
        auto e = Get<EnumValue>();
        return {kind(), e ? e->info : nullptr};
    }
    // Short kind names for messages: "Int32", "Double", "String", "Boolean"; None is "None", Enum and Ref
    // without a value to name are "Enum" and "Object".
    static std::string_view KindName(Kind kind);
    // The short name of this value's kind; an enumeration member gives its enumeration's name and a
    // referenced object its class's name.
    std::string KindName() const;
    bool IsNone() const { return v_.index() == 0; }
    bool IsNumber() const { return kind() >= Kind::SByte && kind() <= Kind::Double; }
    bool IsInteger() const { return kind() >= Kind::SByte && kind() <= Kind::UInt64; }

    // The stored value when it is exactly of kind T, else nullptr.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&v_);
    }
    template <class T>
    T* Get() {
        return std::get_if<T>(&v_);
    }
    const std::string* String() const { return Get<std::string>(); }
    const std::shared_ptr<RefValue>* Ref() const { return Get<std::shared_ptr<RefValue>>(); }
    // The referenced object when it is a T (its own class or a class derived from it).
    template <class T>
    std::shared_ptr<T> RefAs() const {
        if (auto r = Ref()) return std::dynamic_pointer_cast<T>(*r);
        return nullptr;
    }

    const Storage& storage() const { return v_; }

    // Same kind and same value; references compare by identity.
    bool operator==(const AnyValue& other) const { return v_ == other.v_; }

private:
    Storage v_;
};
