#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Random.h"
#include "foundation/AnyValue.h"
#include "foundation/Grid.h"

namespace list_detail {

template <class L>
concept IndexedList = requires(const L& list, size_t i) {
    typename L::value_type;
    { list.size() } -> std::convertible_to<size_t>;
    list[i];
};

template <class M>
concept KeyedMap = requires(const M& map) {
    typename M::key_type;
    typename M::mapped_type;
    map.find(std::declval<const typename M::key_type&>());
};

// A list that may be absent is passed as a pointer (null: absent) or a smart pointer; a list passed directly is
// present.
template <class S>
auto Pointee(const S& source) {
    if constexpr (std::is_pointer_v<S>) {
        return static_cast<const std::remove_pointer_t<S>*>(source);
    } else if constexpr (requires {
                             source.get();
                             typename S::element_type;
                         }) {
        return static_cast<const typename S::element_type*>(source.get());
    } else {
        return &source;
    }
}

template <class S>
using Target = std::remove_cvref_t<decltype(*Pointee(std::declval<const S&>()))>;

template <class S>
concept ListSource = IndexedList<Target<S>>;
template <class S>
concept MapSource = KeyedMap<Target<S>>;

template <class S>
using Element = typename Target<S>::value_type;

// Kinds that can be absent: pointers, smart pointers, weak handles, optionals and loose values.
template <class V>
constexpr bool kNullable = std::is_pointer_v<V> || std::is_same_v<V, AnyValue> ||
                           std::is_base_of_v<engine::RefBase, V> || requires(const V& v) {
    v.get();
    typename V::element_type;
}
|| requires(const V& v) {
    v.has_value();
    typename V::value_type;
};

template <class V>
bool IsAbsent(const V& value) {
    if constexpr (std::is_same_v<V, AnyValue>) {
        return value.IsNone();
    } else if constexpr (std::is_pointer_v<V>) {
        return value == nullptr;
    } else if constexpr (std::is_base_of_v<engine::RefBase, V>) {
        return value.Target() == nullptr;
    } else if constexpr (requires { value.get(); }) {
        return value.get() == nullptr;
    } else if constexpr (requires { value.has_value(); }) {
        return !value.has_value();
    } else {
        return false;
    }
}

template <class T>
constexpr bool kIsSharedPtr = false;
template <class T>
constexpr bool kIsSharedPtr<std::shared_ptr<T>> = true;

// Whether T is one of the kinds a loose value stores directly.
template <class T, class Variant>
constexpr bool kStoredIn = false;
template <class T, class... Kinds>
constexpr bool kStoredIn<T, std::variant<Kinds...>> = (std::is_same_v<T, Kinds> || ...);

}  // namespace list_detail

// List and map helpers of Extensions. The game's convention is that a lookup answers a default instead of
// failing: an absent list (a null pointer) or an index outside the list gives the default. Operations that need
// a list take it by reference; an index that cannot be honoured there is the caller's error and throws
// std::out_of_range rather than touching memory outside the list.
class ExtensionsLists {
public:
    // ---- Element access ----

    template <list_detail::ListSource S>
    static list_detail::Element<S> Get(const S& list, int index, list_detail::Element<S> def = {}) {
        auto* l = list_detail::Pointee(list);
        if (!l || index < 0 || static_cast<size_t>(index) >= l->size()) return def;
        return (*l)[static_cast<size_t>(index)];
    }

    template <class T>
    static T Get(const Grid<T>* grid, int row, int column, std::type_identity_t<T> def = {}) {
        return IsInRange(grid, row, column) ? grid->At(row, column) : def;
    }
    template <class T>
    static T Get(const Grid<T>& grid, int row, int column, std::type_identity_t<T> def = {}) {
        return Get(&grid, row, column, std::move(def));
    }

    // The index clamped to the list; the default only for an empty list.
    template <list_detail::IndexedList L>
    static typename L::value_type GetClamped(const L& list, int index, typename L::value_type def = {}) {
        if (list.size() == 0) return def;
        const int last = static_cast<int>(list.size()) - 1;
        return list[static_cast<size_t>(std::clamp(index, 0, last))];
    }

    template <list_detail::ListSource S>
    static list_detail::Element<S> First(const S& list, list_detail::Element<S> def = {}) {
        return Get(list, 0, std::move(def));
    }

    template <list_detail::IndexedList L>
    static typename L::value_type Last(const L& list, typename L::value_type def = {}) {
        return Get(list, static_cast<int>(list.size()) - 1, std::move(def));
    }

    // The element that `before(x, y)` puts ahead of all others. The condition need not be a strict order (it
    // never reports equality), so it is never handed to a sort: one scan keeps a candidate until an element
    // the condition puts before it takes its place. For a strict order that is the order's first element.
    template <list_detail::ListSource S, class F>
    requires std::predicate < F&, const list_detail::Element<S>
    &, const list_detail::Element<S>& >
           static list_detail::Element<S> First(const S& list, F before, list_detail::Element<S> def = {}) {
        auto* l = list_detail::Pointee(list);
        if (!l || l->size() == 0) return def;
        size_t best = 0;
        for (size_t i = 1; i < l->size(); ++i)
            if (before((*l)[i], (*l)[best])) best = i;
        return (*l)[best];
    }

    // Inserts the default at the index when the list is not that long yet (the count itself appends), then
    // gives the element there.
    template <class T>
    static T& GetOrInsert(std::vector<T>& list, int index, std::type_identity_t<T> def = {}) {
        CheckInsertIndex(list, index, "GetOrInsert");
        if (static_cast<size_t>(index) == list.size()) list.push_back(std::move(def));
        return list[static_cast<size_t>(index)];
    }

    template <list_detail::ListSource S>
    static int CountSafe(const S& list) {
        auto* l = list_detail::Pointee(list);
        return l ? static_cast<int>(l->size()) : 0;
    }

    template <list_detail::ListSource S>
    static bool IsInRange(const S& list, int index) {
        auto* l = list_detail::Pointee(list);
        return l && index >= 0 && static_cast<size_t>(index) < l->size();
    }

    template <class T>
    static bool IsInRange(const Grid<T>* grid, int row, int column) {
        return grid && row >= 0 && row < grid->Rows() && column >= 0 && column < grid->Columns();
    }
    template <class T>
    static bool IsInRange(const Grid<T>& grid, int row, int column) {
        return IsInRange(&grid, row, column);
    }

    // ---- Changing a list ----

    // Replaces inside the list, inserts at the index otherwise (the count itself appends).
    template <class T>
    static void Set(std::vector<T>& list, int index, std::type_identity_t<T> value) {
        CheckInsertIndex(list, index, "Set");
        if (static_cast<size_t>(index) < list.size())
            list[static_cast<size_t>(index)] = std::move(value);
        else
            list.push_back(std::move(value));
    }

    // The first element equal to `old`, searched from the front.
    template <class T>
    static void Replace(std::vector<T>& list, const std::type_identity_t<T>& old, std::type_identity_t<T> value) {
        auto it = std::find(list.begin(), list.end(), old);
        if (it != list.end()) *it = std::move(value);
    }

    // Swaps two places when the list is present and both indices are 0 or more.
    template <class T>
    static void Exchange(std::vector<T>* list, int index1, int index2) {
        if (!list || index1 < 0 || index2 < 0) return;
        if (static_cast<size_t>(index1) >= list->size() || static_cast<size_t>(index2) >= list->size())
            throw std::out_of_range("Exchange: index beyond the list");
        std::swap((*list)[static_cast<size_t>(index1)], (*list)[static_cast<size_t>(index2)]);
    }
    template <class T>
    static void Exchange(std::vector<T>& list, int index1, int index2) {
        Exchange(&list, index1, index2);
    }

    // Swaps the first places of two values when both occur. A list of int always exchanges by index.
    template <class T>
    requires(!std::is_same_v<T, int>) static void Exchange(std::vector<T>* list, const std::type_identity_t<T>& value1,
                                                           const std::type_identity_t<T>& value2) {
        if (!list) return;
        auto first = std::find(list->begin(), list->end(), value1);
        auto second = std::find(list->begin(), list->end(), value2);
        if (first == list->end() || second == list->end()) return;
        T copy1 = *first;
        T copy2 = *second;
        *second = std::move(copy1);
        *first = std::move(copy2);
    }
    template <class T>
    requires(!std::is_same_v<T, int>) static void Exchange(std::vector<T>& list, const std::type_identity_t<T>& value1,
                                                           const std::type_identity_t<T>& value2) {
        Exchange(&list, value1, value2);
    }

    template <class T>
    static void AddOnce(std::vector<T>& list, std::type_identity_t<T> value) {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
    }

    template <class T>
    static void AddNotNull(std::vector<T>& list, std::type_identity_t<T> value) {
        if (!list_detail::IsAbsent(value)) list.push_back(std::move(value));
    }

    // Appends a loose value as a T: an absent value as absent (references) or the kind's zero; any value of
    // another kind throws std::bad_cast, since the caller promised a T.
    template <class T>
    static void AddCast(std::vector<T>& list, const AnyValue& value) {
        if (value.IsNone()) {
            if (!list_detail::kNullable<T>) throw std::bad_cast();
            list.push_back(T{});
        } else if constexpr (list_detail::kIsSharedPtr<T>) {
            using E = typename T::element_type;
            if constexpr (std::is_base_of_v<RefValue, E>) {
                if (auto ref = value.RefAs<E>()) return list.push_back(std::move(ref));
            }
            throw std::bad_cast();
        } else if constexpr (std::is_same_v<T, AnyValue>) {
            list.push_back(value);
        } else if constexpr (list_detail::kStoredIn<T, AnyValue::Storage>) {
            if (const T* exact = value.Get<T>()) return list.push_back(*exact);
            throw std::bad_cast();
        } else {
            throw std::bad_cast();
        }
    }
    // The same for an object seen through a base class.
    template <class T, class U>
    static void AddCast(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<U>& value) {
        if (!value) return list.push_back(nullptr);
        auto cast = std::dynamic_pointer_cast<T>(value);
        if (!cast) throw std::bad_cast();
        list.push_back(std::move(cast));
    }

    // Draws the elements one by one from those left: n draws with ranges n, n-1, ..., 1 from the shared
    // random source, so a scripted source replays a shuffle exactly.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        std::vector<T> working = std::move(list);
        list.clear();
        list.reserve(working.size());
        while (!working.empty()) {
            const int i = engine::Random::Range(0, static_cast<int>(working.size()));
            list.push_back(std::move(working[static_cast<size_t>(i)]));
            working.erase(working.begin() + i);
        }
        return list;
    }

    // One draw for a non-empty list, none for an empty one.
    template <list_detail::IndexedList L>
    static typename L::value_type GetRandom(const L& list, typename L::value_type valueForEmpty = {}) {
        if (list.size() == 0) return valueForEmpty;
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // ---- Searching and mapping ----

    // The last equal element's index (the search runs from the back); -1 when none or the list is absent.
    template <list_detail::ListSource S>
    static int IndexOf(const S& list, const list_detail::Element<S>& value) {
        return LastIndexWhere(list, [&value](const auto& e) { return e == value; });
    }
    template <list_detail::ListSource S, class F>
    requires std::predicate < F&, const list_detail::Element<S>
    & > static int IndexOf(const S& list, F condition) { return LastIndexWhere(list, condition); }

    template <list_detail::ListSource S>
    static bool Contains(const S& list, const list_detail::Element<S>& value) {
        return IndexOf(list, value) >= 0;
    }
    // Asked from the last element to the first, stopping at the first hit.
    template <list_detail::ListSource S, class F>
    requires std::predicate < F&, const list_detail::Element<S>
    & > static bool Contains(const S& list, F condition) { return LastIndexWhere(list, condition) >= 0; }
    // Whether any of the values occurs; the values are tried from the last to the first.
    template <list_detail::ListSource S, list_detail::IndexedList V>
    requires std::same_as<typename V::value_type, list_detail::Element<S>>
    static bool Contains(const S& list, const V& values) {
        for (size_t i = values.size(); i-- > 0;)
            if (Contains(list, values[i])) return true;
        return false;
    }

    // Element i of the result is the selector's answer for element i, but the selector is called from the
    // last element to the first; callers with side effects in the selector rely on that order.
    template <list_detail::IndexedList L, class F>
    static auto Select(const L& list, F selector) {
        using R = std::remove_cvref_t<std::invoke_result_t<F&, const typename L::value_type&>>;
        std::vector<R> results;
        results.reserve(list.size());
        for (size_t i = list.size(); i-- > 0;)
            results.push_back(selector(list[i]));
        std::reverse(results.begin(), results.end());
        return results;
    }
    // Over a sequence without indices, in sequence order.
    template <std::ranges::input_range R, class F>
    requires(!list_detail::IndexedList<std::remove_cvref_t<R>>) static auto Select(R&& sequence, F selector) {
        using Out = std::remove_cvref_t<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>>;
        std::vector<Out> results;
        for (auto&& e : sequence)
            results.push_back(selector(e));
        return results;
    }

    // The element kind's default for an empty list, else a left fold starting with the first element.
    template <list_detail::IndexedList L, class F>
    static typename L::value_type Aggregate(const L& list, F function) {
        using T = typename L::value_type;
        if (list.size() == 0) return T{};
        T accumulated = list[0];
        for (size_t i = 1; i < list.size(); ++i)
            accumulated = function(std::move(accumulated), list[i]);
        return accumulated;
    }

    template <std::ranges::input_range R>
    static auto ToList(R&& sequence) {
        return std::vector<std::ranges::range_value_t<R>>(std::ranges::begin(sequence), std::ranges::end(sequence));
    }
    template <std::ranges::input_range R>
    static auto ToArray(R&& sequence) {
        return ToList(std::forward<R>(sequence));
    }

    // ---- Maps ----

    // The stored value; the default for an absent map, an absent key or a key that is not there.
    template <list_detail::MapSource S>
    static typename list_detail::Target<S>::mapped_type GetOrDefault(
        const S& map, const typename list_detail::Target<S>::key_type& key,
        typename list_detail::Target<S>::mapped_type def = {}) {
        auto* m = list_detail::Pointee(map);
        if (!m || list_detail::IsAbsent(key)) return def;
        auto it = m->find(key);
        return it == m->end() ? def : it->second;
    }

    // The stored value, or a new one that is stored first, so the next call answers the same object.
    template <list_detail::KeyedMap M>
    static typename M::mapped_type& GetOrNew(M& map, const typename M::key_type& key) {
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(key, NewValue<typename M::mapped_type>()).first;
        return it->second;
    }

    // The stored value; when the key is not there, `value` is stored and answered.
    template <list_detail::KeyedMap M>
    static typename M::mapped_type& Request(M& map, const typename M::key_type& key, typename M::mapped_type value) {
        return map.try_emplace(key, std::move(value)).first->second;
    }

    template <list_detail::KeyedMap M>
    static void Replace(M& map, const typename M::key_type& key, typename M::mapped_type value) {
        map.insert_or_assign(key, std::move(value));
    }

    // Stores the value only when the key is not there yet.
    template <list_detail::KeyedMap M>
    static void AddOnce(M& map, const typename M::key_type& key, typename M::mapped_type value) {
        map.try_emplace(key, std::move(value));
    }

private:
    template <class T>
    static void CheckInsertIndex(const std::vector<T>& list, int index, const char* operation) {
        if (index < 0 || static_cast<size_t>(index) > list.size())
            throw std::out_of_range(std::string(operation) + ": index outside the list");
    }

    template <list_detail::ListSource S, class F>
    static int LastIndexWhere(const S& list, F condition) {
        auto* l = list_detail::Pointee(list);
        if (!l) return -1;
        for (size_t i = l->size(); i-- > 0;)
            if (condition((*l)[i])) return static_cast<int>(i);
        return -1;
    }

    // A new value as a parameterless constructor makes it: a new object for a shared pointer.
    template <class T>
    static T NewValue() {
        if constexpr (list_detail::kIsSharedPtr<T>)
            return std::make_shared<typename T::element_type>();
        else
            return T{};
    }
};
