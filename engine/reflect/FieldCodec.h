#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/DataValue.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FieldTable.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonValue.h"
#include "engine/reflect/ReferenceResolver.h"
#include "engine/reflect/WriteContext.h"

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
// A small value of float components, authored as an object of named components (only those named change)
// or as a list of `minCount` to all components in order. `parts` is changed only when the whole value reads.
bool ReadComponents(std::span<const std::string_view> names, std::span<float* const> parts, size_t minCount,
                    const DataValue& value, FillContext& context);
// A colour authored as "#RRGGBB" or "#RRGGBBAA"; channels in [0, 1].
std::optional<Color> ParseHexColor(std::string_view text);
bool ReadColor(Color& out, const DataValue& value, FillContext& context);
bool ReadColor32(Color32& out, const DataValue& value, FillContext& context);
// An asset by path through the resource loader: {"asset": "sprites/farm.png"}.
bool ReadAsset(std::shared_ptr<const Asset>& out, const DataValue& value, FillContext& context);

// The writing direction of the above. Components go in the form they were authored in: a list, or an object of
// the components it named (and any other that is not 0).
JsonValue WriteComponents(std::span<const std::string_view> names, std::span<const float> parts,
                          const DataValue* authored);
// "#RRGGBB" (or "#RRGGBBAA") when the channels are exact in that form and the colour was not authored as a list or
// an object; otherwise the components.
JsonValue WriteColor(const Color& color, const DataValue* authored);
JsonValue WriteColor32(const Color32& color, const DataValue* authored);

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
    static JsonValue Write(bool value, const DataValue*, WriteContext&) { return JsonValue::Bool(value); }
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
    static JsonValue Write(M value, const DataValue*, WriteContext&) {
        if constexpr (std::is_unsigned_v<M> && sizeof(M) == 8) {
            if (!std::in_range<int64_t>(value)) return JsonValue::Number(static_cast<double>(value));
        }
        return JsonValue::Integer(static_cast<int64_t>(value));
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
    static JsonValue Write(M value, const DataValue*, WriteContext&) {
        if constexpr (std::is_same_v<M, float>)
            return JsonValue::Float(value);
        else
            return JsonValue::Number(static_cast<double>(value));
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
    static JsonValue Write(const std::string& value, const DataValue*, WriteContext&) { return JsonValue::Text(value); }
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
    // By the member name it was authored with while that still names the value; otherwise by number, since an
    // enumeration's names are only known in the reading direction.
    static JsonValue Write(E value, const DataValue* authored, WriteContext&) {
        const auto number = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value));
        if constexpr (EnumWithNames<E>) {
            if (authored && authored->IsText() &&
                ReadEnumName(std::type_identity<E>{}, authored->TextValue()) == number)
                return JsonValue::Text(std::string(authored->TextValue()));
        }
        return JsonValue::Integer(number);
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
    static JsonValue Write(const std::vector<E, A>& value, const DataValue* authored, WriteContext& context) requires
        requires(const E& e) {
        FieldCodec<E>::Write(e, authored, context);
    }
    {
        JsonValue out = JsonValue::Array();
        const bool list = authored && authored->IsArray();
        for (size_t i = 0; i < value.size(); ++i) {
            const DataValue* was = list && i < authored->Count() ? authored->At(i) : nullptr;
            if constexpr (std::is_same_v<E, bool>)
                out.Push(FieldCodec<bool>::Write(value[i], was, context));
            else
                out.Push(FieldCodec<E>::Write(value[i], was, context));
        }
        return out;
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
    // The members it was authored with, and those that differ from a record made afresh.
    static JsonValue Write(const R& value, const DataValue* authored, WriteContext& context) {
        std::optional<R> fresh;
        if constexpr (std::is_default_constructible_v<R>) fresh.emplace();
        const void* defaults = fresh ? &*fresh : nullptr;
        if (const ClassInfo* info = context.ClassOf(typeid(R)))
            return context.WriteFields(*info, &value, defaults, authored);
        return context.WriteFields(TableOf<R>(), &value, defaults, authored);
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

template <class B>
JsonValue WriteObject(const B* object, const DataValue* authored, WriteContext& context) {
    if (!object) return {};
    const ClassInfo* base = context.ClassOf(typeid(B));
    const ClassInfo* info = context.ClassOf(typeid(*object));
    if (!info) {
        context.Error(std::string("an object of an unregistered class cannot be written"));
        return {};
    }
    void* fresh = info->CreateRaw();
    const void* defaults = fresh ? info->Upcast(fresh, info->Type()) : nullptr;
    const DataValue* authoredObject = authored && authored->IsObject() ? authored : nullptr;
    JsonValue fields = context.WriteFields(*info, dynamic_cast<const void*>(object), defaults, authoredObject);
    if (fresh) info->DestroyRaw(fresh);
    const DataValue* named = authoredObject ? authoredObject->Find("class") : nullptr;
    if (!named && info == base) return fields;
    JsonValue out = JsonValue::Object();
    out.Set("class", JsonValue::Text(context.ClassName(*info, named)));
    for (size_t i = 0; i < fields.Count(); ++i)
        out.Set(fields.NameAt(i), fields.At(i));
    return out;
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
    static JsonValue Write(const std::unique_ptr<B>& value, const DataValue* authored, WriteContext& context) {
        return detail::WriteObject<B>(value.get(), authored, context);
    }
};

template <class B>
struct FieldCodec<std::shared_ptr<B>> {
    static constexpr FieldKind Kind = FieldKind::Object;
    static bool Read(std::shared_ptr<B>& out, const DataValue& value, FillContext& context) {
        return detail::ReadObject<B>(out, value, context);
    }
    static JsonValue Write(const std::shared_ptr<B>& value, const DataValue* authored, WriteContext& context) {
        return detail::WriteObject<B>(value.get(), authored, context);
    }
};

// Engine values read by their float components: the component names authored data uses, the members, and how
// many leading components a list form must give at least.
template <class V>
struct Components;

template <>
struct Components<Vector2> {
    static constexpr std::string_view names[] = {"x", "y"};
    static constexpr float Vector2::*members[] = {&Vector2::x, &Vector2::y};
};
template <>
struct Components<Vector3> {
    static constexpr std::string_view names[] = {"x", "y", "z"};
    static constexpr float Vector3::*members[] = {&Vector3::x, &Vector3::y, &Vector3::z};
};
template <>
struct Components<Vector4> {
    static constexpr std::string_view names[] = {"x", "y", "z", "w"};
    static constexpr float Vector4::*members[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
};
template <>
struct Components<Quaternion> {
    static constexpr std::string_view names[] = {"x", "y", "z", "w"};
    static constexpr float Quaternion::*members[] = {&Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w};
};
template <>
struct Components<Rect> {
    static constexpr std::string_view names[] = {"x", "y", "width", "height"};
    static constexpr float Rect::*members[] = {&Rect::x, &Rect::y, &Rect::width, &Rect::height};
};

template <class V>
requires requires {
    Components<V>::members;
}
struct FieldCodec<V> {
    static constexpr FieldKind Kind = FieldKind::Value;
    static bool Read(V& out, const DataValue& value, FillContext& context) {
        constexpr size_t count = std::size(Components<V>::members);
        float* parts[count];
        for (size_t i = 0; i < count; ++i)
            parts[i] = &(out.*Components<V>::members[i]);
        return detail::ReadComponents(Components<V>::names, parts, count, value, context);
    }
    static JsonValue Write(const V& value, const DataValue* authored, WriteContext&) {
        constexpr size_t count = std::size(Components<V>::members);
        float parts[count];
        for (size_t i = 0; i < count; ++i)
            parts[i] = value.*Components<V>::members[i];
        return detail::WriteComponents(Components<V>::names, parts, authored);
    }
};

// Colours also read as hexadecimal text.
template <>
struct FieldCodec<Color> {
    static constexpr FieldKind Kind = FieldKind::Value;
    static bool Read(Color& out, const DataValue& value, FillContext& context) {
        return detail::ReadColor(out, value, context);
    }
    static JsonValue Write(const Color& value, const DataValue* authored, WriteContext&) {
        return detail::WriteColor(value, authored);
    }
};

template <>
struct FieldCodec<Color32> {
    static constexpr FieldKind Kind = FieldKind::Value;
    static bool Read(Color32& out, const DataValue& value, FillContext& context) {
        return detail::ReadColor32(out, value, context);
    }
    static JsonValue Write(const Color32& value, const DataValue* authored, WriteContext&) {
        return detail::WriteColor32(value, authored);
    }
};

// A scene object, a component, a template or a data object; the forms are the resolver's. The field is none
// until (and unless) the reference resolves.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind Kind = FieldKind::Reference;
    static bool Read(Ref<T>& out, const DataValue& value, FillContext& context) {
        out = nullptr;
        if (value.IsNull()) return true;
        const int errors = context.ErrorCount();
        ReferenceResolver::Target target{typeid(T), [](Trackable* t) { return dynamic_cast<T*>(t) != nullptr; }};
        context.Resolver().Resolve(
            value, target, [&out](Trackable* t) { out = Ref<T>(dynamic_cast<T*>(t)); }, context);
        return context.ErrorCount() == errors;
    }
    static JsonValue Write(const Ref<T>& value, const DataValue* authored, WriteContext& context) {
        T* target = value.Get();
        if (!target) return {};
        ReferenceResolver::Target field{typeid(T), [](Trackable* t) { return dynamic_cast<T*>(t) != nullptr; }};
        return context.Reference(*target, authored, field);
    }
};

template <>
struct FieldCodec<std::shared_ptr<const Asset>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static bool Read(std::shared_ptr<const Asset>& out, const DataValue& value, FillContext& context) {
        return detail::ReadAsset(out, value, context);
    }
    static JsonValue Write(const std::shared_ptr<const Asset>& value, const DataValue* authored,
                           WriteContext& context) {
        if (!value) return {};
        return context.AssetReference(*value, authored);
    }
};

}  // namespace engine
