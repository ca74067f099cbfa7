#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"

namespace engine {

// What a named operation takes: nothing, or one argument of these kinds.
enum class ArgumentKind : uint8_t { None, Bool, Integer, Float, Text, Reference };

// The argument an authored binding (or code calling by name) hands a named operation.
struct OperationArgument {
    ArgumentKind kind = ArgumentKind::None;
    bool boolValue = false;
    int64_t integerValue = 0;
    double floatValue = 0.0;
    std::string textValue;
    Ref<Trackable> reference;  // an object or a component

    static OperationArgument Bool(bool v) {
        OperationArgument a;
        a.kind = ArgumentKind::Bool;
        a.boolValue = v;
        return a;
    }
    static OperationArgument Integer(int64_t v) {
        OperationArgument a;
        a.kind = ArgumentKind::Integer;
        a.integerValue = v;
        return a;
    }
    static OperationArgument Float(double v) {
        OperationArgument a;
        a.kind = ArgumentKind::Float;
        a.floatValue = v;
        return a;
    }
    static OperationArgument Text(std::string v) {
        OperationArgument a;
        a.kind = ArgumentKind::Text;
        a.textValue = std::move(v);
        return a;
    }
    static OperationArgument Reference(Trackable* v) {
        OperationArgument a;
        a.kind = ArgumentKind::Reference;
        a.reference = v;
        return a;
    }
};

// The name authored data uses for an argument kind ("bool", "int", "float", "text", "object"); empty for None.
std::string_view ArgumentKindName(ArgumentKind kind);
std::optional<ArgumentKind> ArgumentKindFromName(std::string_view name);

// One member function that content may call by name. `owner` is always a pointer to exactly the class whose table
// holds the operation; the argument has already been checked against `argument` (a reference may still be none).
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    // For a reference argument: whether a target is of the parameter's class.
    bool (*accepts)(Trackable*) = nullptr;
    std::function<void(void* owner, const OperationArgument&)> call;
};

namespace detail {

template <class A>
struct OperationParameter;

template <>
struct OperationParameter<bool> {
    static constexpr ArgumentKind kind = ArgumentKind::Bool;
    static bool From(const OperationArgument& a) { return a.boolValue; }
};
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct OperationParameter<I> {
    static constexpr ArgumentKind kind = ArgumentKind::Integer;
    static I From(const OperationArgument& a) { return static_cast<I>(a.integerValue); }
};
template <class F>
requires std::is_floating_point_v<F>
struct OperationParameter<F> {
    static constexpr ArgumentKind kind = ArgumentKind::Float;
    static F From(const OperationArgument& a) { return static_cast<F>(a.floatValue); }
};
template <>
struct OperationParameter<std::string> {
    static constexpr ArgumentKind kind = ArgumentKind::Text;
    static const std::string& From(const OperationArgument& a) { return a.textValue; }
};
template <class P>
struct OperationParameter<P*> {
    static constexpr ArgumentKind kind = ArgumentKind::Reference;
    static P* From(const OperationArgument& a) { return dynamic_cast<P*>(a.reference.Get()); }
    static bool Accepts(Trackable* t) { return dynamic_cast<P*>(t) != nullptr; }
};

}  // namespace detail

}  // namespace engine
