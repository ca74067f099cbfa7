#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"

// Raising callbacks for Extensions: events, vetoes and the guarded raising of the profile load.
class ExtensionsCallbacks {
public:
    // How the answers of a veto combine. Every handler is asked either way.
    enum class FuncMode : int32_t { Any = 0, All = 1 };

    // Runs every handler once, in order, with the same argument values. Nothing for an absent callback.
    // A handler's exception leaves at once: later handlers do not run, earlier ones keep their effects.
    template <class... Args>
    static void Execute(const Callback<void(Args...)>& callback, std::type_identity_t<Args>... args) {
        auto list = callback.Snapshot();
        if (!list) return;
        for (const auto& handler : *list)
            handler.function(args...);
    }

    // The vetoes: `onNull` for an absent callback; false for a mode that is neither Any nor All, without asking
    // anyone; otherwise every handler is asked exactly once, in order, even after the answer is settled, and the
    // answers are combined by "all" or "any". A handler's exception escapes and stops the asking.
    static bool Execute(const Callback<bool()>& callback, FuncMode mode = FuncMode::Any, bool onNull = false) {
        return Ask(callback, mode, onNull);
    }
    template <class A1>
    static bool Execute(const Callback<bool(A1)>& callback, std::type_identity_t<A1> a1, FuncMode mode = FuncMode::Any,
                        bool onNull = false) {
        return Ask(callback, mode, onNull, a1);
    }
    template <class A1, class A2>
    static bool Execute(const Callback<bool(A1, A2)>& callback, std::type_identity_t<A1> a1,
                        std::type_identity_t<A2> a2, FuncMode mode = FuncMode::Any, bool onNull = false) {
        return Ask(callback, mode, onNull, a1, a2);
    }
    template <class A1, class A2, class A3>
    static bool Execute(const Callback<bool(A1, A2, A3)>& callback, std::type_identity_t<A1> a1,
                        std::type_identity_t<A2> a2, std::type_identity_t<A3> a3, FuncMode mode = FuncMode::Any,
                        bool onNull = false) {
        return Ask(callback, mode, onNull, a1, a2, a3);
    }
    template <class A1, class A2, class A3, class A4>
    static bool Execute(const Callback<bool(A1, A2, A3, A4)>& callback, std::type_identity_t<A1> a1,
                        std::type_identity_t<A2> a2, std::type_identity_t<A3> a3, std::type_identity_t<A4> a4,
                        FuncMode mode = FuncMode::Any, bool onNull = false) {
        return Ask(callback, mode, onNull, a1, a2, a3, a4);
    }

    // Runs every handler inside its own guard, so one failing handler does not keep the others from running.
    // None when nothing failed; otherwise one text per failure, in handler order, joined by "\n". A text is
    // the exception's C++ type, ": " and its message ("std::runtime_error: no such item").
    template <class... Args>
    static std::optional<std::string> TryExecute(const Callback<void(Args...)>& callback,
                                                 std::type_identity_t<Args>... args) {
        auto list = callback.Snapshot();
        if (!list) return std::nullopt;
        std::optional<std::string> failures;
        for (const auto& handler : *list) {
            try {
                handler.function(args...);
            } catch (...) {
                AppendFailure(failures, CurrentExceptionText());
            }
        }
        return failures;
    }

    template <class T, class F>
    static decltype(auto) DoWith(T&& value, F&& function) {
        return std::forward<F>(function)(std::forward<T>(value));
    }

    // The text TryExecute records for the exception being handled; call it inside a catch block.
    static std::string CurrentExceptionText();

private:
    template <class... Args, class... Values>
    static bool Ask(const Callback<bool(Args...)>& callback, FuncMode mode, bool onNull, Values&... values) {
        auto list = callback.Snapshot();
        if (!list) return onNull;
        if (mode != FuncMode::Any && mode != FuncMode::All) return false;
        bool any = false;
        bool all = true;
        for (const auto& handler : *list) {
            const bool answer = handler.function(values...);
            any = any || answer;
            all = all && answer;
        }
        return mode == FuncMode::All ? all : any;
    }

    static void AppendFailure(std::optional<std::string>& failures, const std::string& text);
};

ENUM_NAMES(ExtensionsCallbacks::FuncMode, Any, All)
