#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

// A small map that keeps its keys in the order in which each first entered: save maps and request parameters,
// whose order is the order of what gets written or sent. It holds a dozen entries or so, so lookups walk the
// list; keys compare with anything they compare equal to (a std::string key with a string_view).
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries)
            Set(e.first, e.second);
    }

    // The key's value, or nullptr when the key is absent.
    template <class Q>
    const V* Find(const Q& key) const {
        for (const Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // The key's value; a default value for an absent key.
    template <class Q>
    const V& Get(const Q& key) const {
        static const V kNone{};
        const V* value = Find(key);
        return value ? *value : kNone;
    }
    template <class Q>
    bool Contains(const Q& key) const {
        return Find(key) != nullptr;
    }

    // Replaces the value in its place when the key is there, else adds the key at the end.
    template <class Q>
    void Set(const Q& key, V value) {
        for (Entry& e : entries_) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        entries_.emplace_back(K(key), std::move(value));
    }
    // Whether the key was there; the others keep their order.
    template <class Q>
    bool Remove(const Q& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { entries_.clear(); }

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> entries_;
};
