#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

template <class E>
struct EnumRegistration;

// The name table of one enumeration: saves, JSON and the device report write members by name, and old saves
// may hold either names or numbers. Register an enumeration once, at global scope, right after it:
//   ENUM_NAMES(DisplayType, Normal, Popup, DoNotShow)
//   ENUM_FLAG_NAMES(Tags, None, Red, Blue)      // values combine as "Red, Blue"
class EnumInfo {
public:
    struct Member {
        std::string name;
        int64_t value = 0;
    };

    // `members` is the text of the registration list ("A, B, C"), in the order of `values`.
    EnumInfo(std::string_view qualifiedName, std::string_view members, std::vector<int64_t> values, int width,
             bool isSigned, bool isFlags);

    // The last component of the declared name: "FuncMode" for Extensions::FuncMode.
    const std::string& Name() const { return name_; }
    // Storage width in bytes.
    int Width() const { return width_; }
    bool IsSigned() const { return signed_; }
    bool IsFlags() const { return flags_; }
    const std::vector<Member>& Members() const { return members_; }

    // The first member that holds exactly this value.
    const Member* Find(int64_t value) const;
    const Member* Find(std::string_view name) const;
    // Whether the value fits the storage width and sign.
    bool Fits(int64_t value) const;

    // Member names, exact letter case, white space around each; several names separated by "," combine their
    // values; a decimal number gives that value whether or not a member holds it. None for anything else and
    // for a number that does not fit the storage.
    std::optional<int64_t> Parse(std::string_view text) const;
    // The member's name; for a flag enumeration a combination of members joined by ", "; otherwise the number.
    std::string Format(int64_t value) const;
    void Append(std::string& out, int64_t value) const;

    template <class E>
    static const EnumInfo& Of() {
        static_assert(
            requires { EnumRegistration<E>::Info(); }, "register the enumeration with ENUM_NAMES or ENUM_FLAG_NAMES");
        return EnumRegistration<E>::Info();
    }

    template <class E>
    static EnumInfo Make(std::string_view qualifiedName, std::string_view members, bool isFlags,
                         const auto& enumerators) {
        using U = std::underlying_type_t<E>;
        std::vector<int64_t> values;
        values.reserve(enumerators.size());
        for (E e : enumerators)
            values.push_back(static_cast<int64_t>(static_cast<U>(e)));
        return EnumInfo(qualifiedName, members, std::move(values), static_cast<int>(sizeof(U)), std::is_signed_v<U>,
                        isFlags);
    }

private:
    void AppendNumber(std::string& out, int64_t value) const;

    std::string name_;
    std::vector<Member> members_;
    int width_;
    bool signed_;
    bool flags_;
};

// Whether E has a name table.
template <class E>
concept RegisteredEnum = std::is_enum_v<E> && requires {
    { EnumRegistration<E>::Info() } -> std::same_as<const EnumInfo&>;
};

// Authored data and saves name a registered enumeration's members by name or by number; the engine's field
// tables find this through argument-dependent lookup, so every registered enumeration reads both ways.
template <RegisteredEnum E>
std::optional<int64_t> ReadEnumName(std::type_identity<E>, std::string_view text) {
    return EnumInfo::Of<E>().Parse(text);
}

#define TOWN_ENUM_REGISTRATION(Type, isFlags, ...)                                               \
    template <>                                                                                  \
    struct EnumRegistration<Type> {                                                              \
        static const EnumInfo& Info() {                                                          \
            static const EnumInfo info = EnumInfo::Make<Type>(#Type, #__VA_ARGS__, isFlags, [] { \
                using enum Type;                                                                 \
                return std::array{__VA_ARGS__};                                                  \
            }());                                                                                \
            return info;                                                                         \
        }                                                                                        \
    };

#define ENUM_NAMES(Type, ...) TOWN_ENUM_REGISTRATION(Type, false, __VA_ARGS__)
#define ENUM_FLAG_NAMES(Type, ...) TOWN_ENUM_REGISTRATION(Type, true, __VA_ARGS__)
