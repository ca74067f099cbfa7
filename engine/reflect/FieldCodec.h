#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/DataValue.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FieldTable.h"
#include "engine/reflect/FillContext.h"

namespace engine {

template <class T>
class ClassBuilder;

// A class or record that declares its authored fields: `static void Describe(engine::ClassBuilder<T>&)`.
template <class T>
concept Describable = requires(ClassBuilder<T>& builder) {
    T::Describe(builder);
};

// The game gives enumeration fields their member names by declaring, beside its name tables,
//     std::optional<int64_t> ReadEnumName(std::type_identity<E>, std::string_view text);
// found by argument-dependent lookup. Without one an enumeration field reads numbers only.
template <class E>
concept EnumWithNames = std::is_enum_v<E> && requires(std::string_view text) {
    { ReadEnumName(std::type_identity<E>{}, text) } -> std::convertible_to<std::optional<int64_t>>;
};

namespace detail {

std::string FoundText(const DataValue& value);
// The whole number a value holds, written with or without a fraction of zero.
std::optional<double> WholeNumber(const DataValue& value);

}  // namespace detail

// How a field of type M is read. Each specialisation gives Kind and Read; an unsupported member type does not
// compile, so a class cannot declare a field the loader would silently skip.
template <class M>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind Kind = FieldKind::Bool;
    static bool Read(bool& out, const DataValue& value, FillContext& context) {
        if (!value.IsBool()) {
            context.Error("expected true or false, found " + detail::FoundText(value), &value);
            return false;
        }
        out = value.BoolValue();
        return true;
    }
};

template <class M>
requires(std::integral<M> && !std::same_as<M, bool>) struct FieldCodec<M> {
    static constexpr FieldKind Kind = FieldKind::Integer;
    static bool Read(M& out, const DataValue& value, FillContext& context) {
        if (value.IsInteger()) {
            const int64_t v = value.IntegerValue();
            if (std::in_range<M>(v)) {
                out = static_cast<M>(v);
                return true;
            }
        } else if (auto whole = detail::WholeNumber(value)) {
            // Beyond 64-bit integers only unsigned 64-bit fields are left, which a double reaches inexactly.
            if (*whole >= static_cast<double>(std::numeric_limits<M>::min()) &&
                *whole <= static_cast<double>(std::numeric_limits<M>::max()) && *whole < 0x1p64) {
                out = static_cast<M>(*whole);
                return true;
            }
        } else {
            context.Error("expected a whole number, found " + detail::FoundText(value), &value);
            return false;
        }
        context.Error("the number " + detail::FoundText(value) + " does not fit the field", &value);
        return false;
    }
};

template <std::floating_point M>
struct FieldCodec<M> {
    static constexpr FieldKind Kind = FieldKind::Float;
    static bool Read(M& out, const DataValue& value, FillContext& context) {
        if (!value.IsNumber()) {
            context.Error("expected a number, found " + detail::FoundText(value), &value);
            return false;
        }
        const double v = value.NumberValue();
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<M>::max())) {
            context.Error("the number " + detail::FoundText(value) + " does not fit the field", &value);
            return false;
        }
        out = static_cast<M>(v);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static bool Read(std::string& out, const DataValue& value, FillContext& context) {
        if (!value.IsText()) {
            context.Error("expected a text, found " + detail::FoundText(value), &value);
            return false;
        }
        out = std::string(value.TextValue());
        return true;
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static constexpr FieldKind Kind = FieldKind::Enum;
    static bool Read(E& out, const DataValue& value, FillContext& context) {
        using U = std::underlying_type_t<E>;
        std::optional<int64_t> number;
        if (value.IsInteger()) {
            number = value.IntegerValue();
        } else if (value.IsText()) {
            if constexpr (EnumWithNames<E>) number = ReadEnumName(std::type_identity<E>{}, value.TextValue());
            if (!number) {
                context.Error("'" + std::string(value.TextValue()) + "' is not a member of the enumeration", &value);
                return false;
            }
        } else {
            context.Error("expected a member name or number, found " + detail::FoundText(value), &value);
            return false;
        }
        if (!std::in_range<U>(*number)) {
            context.Error("the number " + std::to_string(*number) + " does not fit the enumeration", &value);
            return false;
        }
        out = static_cast<E>(static_cast<U>(*number));
        return true;
    }
};

// A list is replaced as a whole: authored lists are read in full, never merged element by element.
template <class E, class A>
struct FieldCodec<std::vector<E, A>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static bool Read(std::vector<E, A>& out, const DataValue& value, FillContext& context) {
        if (!value.IsArray()) {
            context.Error("expected a list, found " + detail::FoundText(value), &value);
            return false;
        }
        out.clear();
        out.resize(value.Count());
        bool ok = true;
        for (size_t i = 0; i < value.Count(); ++i) {
            FillContext::Step step(context, i);
            if constexpr (std::is_same_v<E, bool>) {
                bool element = false;
                ok = FieldCodec<bool>::Read(element, *value.At(i), context) && ok;
                out[i] = element;
            } else {
                ok = FieldCodec<E>::Read(out[i], *value.At(i), context) && ok;
            }
        }
        return ok;
    }
};

// A nested record held by value: its named fields are overwritten, the rest keep their values.
template <class R>
requires(std::is_class_v<R>&& Describable<R>) struct FieldCodec<R> {
    static constexpr FieldKind Kind = FieldKind::Record;
    static bool Read(R& out, const DataValue& value, FillContext& context) {
        // A registered record also carries the fields of its registered parents.
        if (const ClassInfo* info = context.ClassOf(typeid(R))) return info->Fill(&out, value, context);
        return TableOf<R>().Fill(&out, value, context);
    }
};

namespace detail {

// The class a nested object is made of: the one its "class" member names, or the field's own class.
const ClassInfo* ClassForObject(const DataValue& value, const ClassInfo* base, const ClassInfo* current,
                                FillContext& context);

template <class B, class Holder>
bool ReadObject(Holder& out, const DataValue& value, FillContext& context) {
    static_assert(std::is_polymorphic_v<B>, "an object made by class name needs a polymorphic base");
    if (value.IsNull()) {
        out.reset();
        return true;
    }
    if (!value.IsObject()) {
        context.Error("expected an object, found " + FoundText(value), &value);
        return false;
    }
    const ClassInfo* base = context.ClassOf(typeid(B));
    if (!base) {
        context.Error("the field's class is not registered", &value);
        return false;
    }
    const ClassInfo* current = out ? context.ClassOf(typeid(*out)) : nullptr;
    const ClassInfo* info = ClassForObject(value, base, current, context);
    if (!info) return false;
    if (info != current) {
        auto made = info->Create<B>();
        if (!made) {
            context.Error("class " + info->Name() + " cannot be created", &value);
            return false;
        }
        out = std::move(made);
    }
    return info->Fill(dynamic_cast<void*>(out.get()), value, context);
}

}  // namespace detail

// A nested object whose class the authored data names: {"class": "Derived", ...fields}. Without "class" an
// object that is already there is overwritten, or one of the field's own class is made.
template <class B>
struct FieldCodec<std::unique_ptr<B>> {
    static constexpr FieldKind Kind = FieldKind::Object;
    static bool Read(std::unique_ptr<B>& out, const DataValue& value, FillContext& context) {
        return detail::ReadObject<B>(out, value, context);
    }
};

template <class B>
struct FieldCodec<std::shared_ptr<B>> {
    static constexpr FieldKind Kind = FieldKind::Object;
    static bool Read(std::shared_ptr<B>& out, const DataValue& value, FillContext& context) {
        return detail::ReadObject<B>(out, value, context);
    }
};

}  // namespace engine
