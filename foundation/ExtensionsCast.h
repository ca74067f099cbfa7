#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/AnyValue.h"
#include "foundation/EnumInfo.h"

namespace cast_detail {
// The storage kind of each standard target; void for targets without the standard conversion.
template <class T>
struct Storage {
    using type = void;
};
// clang-format off
template <> struct Storage<bool> { using type = bool; };
template <> struct Storage<float> { using type = float; };
template <> struct Storage<double> { using type = double; };
template <> struct Storage<char32_t> { using type = char32_t; };
template <> struct Storage<std::string> { using type = std::string; };
template <> struct Storage<signed char> { using type = int8_t; };
template <> struct Storage<unsigned char> { using type = uint8_t; };
template <> struct Storage<short> { using type = int16_t; };
template <> struct Storage<unsigned short> { using type = uint16_t; };
template <> struct Storage<int> { using type = int32_t; };
template <> struct Storage<unsigned int> { using type = uint32_t; };
template <> struct Storage<long> { using type = std::conditional_t<sizeof(long) == 8, int64_t, int32_t>; };
template <> struct Storage<unsigned long> { using type = std::conditional_t<sizeof(long) == 8, uint64_t, uint32_t>; };
template <> struct Storage<long long> { using type = int64_t; };
template <> struct Storage<unsigned long long> { using type = uint64_t; };
// clang-format on

template <class T>
constexpr bool kIsRefPtr = false;
template <class T>
constexpr bool kIsRefPtr<std::shared_ptr<T>> = std::is_base_of_v<RefValue, T>;
}  // namespace cast_detail

// The conversions of Extensions: loose values from saves, server replies and authored data become typed values
// here, and a failure always falls back to the caller's default instead of failing the caller.
class ExtensionsCast {
public:
    // The value when it already is a TResult; otherwise the standard conversion in the invariant number form;
    // an enumeration target also reads member names and numbers. The default when the value is absent or
    // nothing fits. A number beyond an enumeration's storage width gives the default.
    template <class TResult>
    static TResult Cast(const AnyValue& value, TResult def = TResult{});
    // A text literal as the default means a text target.
    static std::string Cast(const AnyValue& value, const char* def) { return Cast<std::string>(value, def); }

    // The same with the target given at run time; an enumeration target reads numbers only, never names.
    // A Ref target takes any referenced object.
    static AnyValue Cast(const AnyValue& value, AnyValue::Type target, const AnyValue& def);

    // Like Cast with a newly made TResult as the fall-back (zero, or a new object for a referenced class).
    // Without an enumeration step. A value that has no standard conversion at all (a referenced object of
    // another class) logs a warning.
    template <class TResult>
    static TResult CastNew(const AnyValue& value);

    // The short name of a target kind for messages: "Int32", "String", the enumeration's or class's name.
    template <class T>
    static std::string TargetName();

private:
    template <class T>
    using StorageOf = typename cast_detail::Storage<std::remove_cv_t<T>>::type;
    template <class T>
    static constexpr bool kIsStandard = !std::is_void_v<StorageOf<T>>;
    template <class T>
    static constexpr bool kIsRefPtr = cast_detail::kIsRefPtr<T>;

    template <class T>
    static T NewValue();

    // Whether the value is of a kind the standard conversion handles at all.
    static bool HasStandardConversion(const AnyValue& value);
    // The standard conversion into each storage kind; false when it fails.
    static bool Convert(const AnyValue& value, bool& out);
    static bool Convert(const AnyValue& value, int8_t& out);
    static bool Convert(const AnyValue& value, uint8_t& out);
    static bool Convert(const AnyValue& value, int16_t& out);
    static bool Convert(const AnyValue& value, uint16_t& out);
    static bool Convert(const AnyValue& value, int32_t& out);
    static bool Convert(const AnyValue& value, uint32_t& out);
    static bool Convert(const AnyValue& value, int64_t& out);
    static bool Convert(const AnyValue& value, uint64_t& out);
    static bool Convert(const AnyValue& value, float& out);
    static bool Convert(const AnyValue& value, double& out);
    static bool Convert(const AnyValue& value, char32_t& out);
    static bool Convert(const AnyValue& value, std::string& out);
    // The number an enumeration target takes from the value: its own member, a number, a boolean, a
    // character's code, and with `names` a member name text; none when nothing fits the table's storage.
    static std::optional<int64_t> EnumNumber(const AnyValue& value, const EnumInfo& info, bool names);
    static void WarnUnconvertible(const AnyValue& value, std::string_view target);
};

template <class TResult>
TResult ExtensionsCast::Cast(const AnyValue& value, TResult def) {
    if (value.IsNone()) return def;
    if constexpr (std::is_same_v<TResult, AnyValue>) {
        return value;
    } else if constexpr (kIsRefPtr<TResult>) {
        auto ref = value.RefAs<typename TResult::element_type>();
        return ref ? ref : def;
    } else if constexpr (RegisteredEnum<TResult>) {
        auto number = EnumNumber(value, EnumInfo::Of<TResult>(), true);
        return number ? static_cast<TResult>(static_cast<std::underlying_type_t<TResult>>(*number)) : def;
    } else if constexpr (kIsStandard<TResult>) {
        StorageOf<TResult> out{};
        return Convert(value, out) ? static_cast<TResult>(out) : def;
    } else {
        return def;
    }
}

template <class TResult>
TResult ExtensionsCast::CastNew(const AnyValue& value) {
    if (value.IsNone()) return NewValue<TResult>();
    if constexpr (std::is_same_v<TResult, AnyValue>) {
        return value;
    } else if constexpr (kIsRefPtr<TResult>) {
        if (auto ref = value.RefAs<typename TResult::element_type>()) return ref;
    } else if constexpr (RegisteredEnum<TResult>) {
        const EnumValue* member = value.Get<EnumValue>();
        if (member && member->info == &EnumInfo::Of<TResult>())
            return static_cast<TResult>(static_cast<std::underlying_type_t<TResult>>(member->value));
    } else if constexpr (kIsStandard<TResult>) {
        StorageOf<TResult> out{};
        if (Convert(value, out)) return static_cast<TResult>(out);
    }
    if (!HasStandardConversion(value)) WarnUnconvertible(value, TargetName<TResult>());
    return NewValue<TResult>();
}

template <class T>
T ExtensionsCast::NewValue() {
    if constexpr (kIsRefPtr<T>) {
        using E = typename T::element_type;
        if constexpr (std::is_default_constructible_v<E> && !std::is_abstract_v<E>)
            return std::make_shared<E>();
        else
            return nullptr;
    } else {
        return T{};
    }
}

template <class T>
std::string ExtensionsCast::TargetName() {
    if constexpr (std::is_same_v<T, AnyValue>) {
        return std::string(AnyValue::KindName(AnyValue::Kind::Ref));
    } else if constexpr (kIsRefPtr<T>) {
        return ShortTypeName(typeid(typename T::element_type));
    } else if constexpr (RegisteredEnum<T>) {
        return EnumInfo::Of<T>().Name();
    } else if constexpr (kIsStandard<T>) {
        return std::string(AnyValue::KindName(AnyValue(StorageOf<T>{}).kind()));
    } else {
        return ShortTypeName(typeid(T));
    }
}
