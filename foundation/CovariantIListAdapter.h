/*
 * Every call works directly on a vector that the caller owns; the adapter holds just a pointer to
 * it and no elements, so changes made on either side show on the other. Values coming in pass
 * through AsDerived before the vector is touched, and indexed calls go through CheckIndex first.
 * The vector must outlive the adapter, its copies and its iterators.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <vector>

// A list of TDerived seen as a list of TBase. Reads hand out the elements as TBase; everything that puts a
// TBase in or looks one up requires a TDerived (or nothing, which is stored as nothing) and throws
// std::bad_cast for any other TBase, since the wrapped list could not hold it.
template <class TBase, class TDerived>
requires std::is_base_of_v<TBase, TDerived>
class CovariantIListAdapter {
public:
    using Base = std::shared_ptr<TBase>;
    using Derived = std::shared_ptr<TDerived>;

    explicit CovariantIListAdapter(std::vector<Derived>& source) : source(&source) {}

    // Dereferencing builds a new shared pointer, so assigning to the result does not change the
    // list. It wraps a vector iterator and is invalidated by the same insertions and removals.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Base;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Base;

        Iterator() = default;
        explicit Iterator(typename std::vector<Derived>::const_iterator it) : it_(it) {}
        Base operator*() const { return *it_; }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++it_;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        typename std::vector<Derived>::const_iterator it_;
    };

    int Count() const { return static_cast<int>(source->size()); }
    bool IsReadOnly() const { return false; }
    void Clear() { source->clear(); }
    void RemoveAt(int index) {
        CheckIndex(index, source->size());
        source->erase(source->begin() + index);
    }

    Base Get(int index) const {
        CheckIndex(index, source->size());
        return (*source)[static_cast<size_t>(index)];
    }
    Base operator[](int index) const { return Get(index); }
    void Set(int index, const Base& value) {
        CheckIndex(index, source->size());
        (*source)[static_cast<size_t>(index)] = AsDerived(value);
    }

    // The conversion runs before push_back, so a value that throws leaves the list unchanged.
    void Add(const Base& value) { source->push_back(AsDerived(value)); }
    void Insert(int index, const Base& value) {
        // The limit is one higher than elsewhere because inserting at the end is allowed: with 3
        // elements, 0 to 3 pass and 4 throws.
        CheckIndex(index, source->size() + 1);
        source->insert(source->begin() + index, AsDerived(value));
    }
    bool Contains(const Base& value) const { return IndexOf(value) >= 0; }
    int IndexOf(const Base& value) const {
        // Elements match by pointer identity, not by content. Nothing is a valid thing to look
        // for: in {a, null, b, null} it is found at 1.
        const Derived wanted = AsDerived(value);
        for (size_t i = 0; i < source->size(); ++i)
            if ((*source)[i] == wanted) return static_cast<int>(i);
        return -1;
    }
    // Takes out the first match only: removing a from {a, b, a} leaves {b, a}.
    bool Remove(const Base& value) {
        const int index = IndexOf(value);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    // Copies the elements into `array` from `arrayIndex` on; the array must have room for them.
    void CopyTo(std::vector<Base>& array, int arrayIndex) const {
        // Checked before the first write, so a failed copy leaves the array as it was. With 3
        // elements and an array of 5, index 2 passes and 3 throws.
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) + source->size() > array.size())
            throw std::out_of_range("CopyTo: the array has no room from that index");
        for (size_t i = 0; i < source->size(); ++i)
            array[static_cast<size_t>(arrayIndex) + i] = (*source)[i];
    }

    Iterator begin() const { return Iterator(source->cbegin()); }
    Iterator end() const { return Iterator(source->cend()); }

    std::vector<Derived>* source;

private:
    static Derived AsDerived(const Base& value) {
        // Handled before the cast, so that a null cast result below can only mean a wrong type.
        if (!value) return nullptr;
        auto derived = std::dynamic_pointer_cast<TDerived>(value);
        if (!derived) throw std::bad_cast();
        return derived;
    }
    static void CheckIndex(int index, size_t limit) {
        // The sign is tested first, since a negative index would turn into a huge number in the
        // cast.
        if (index < 0 || static_cast<size_t>(index) >= limit) throw std::out_of_range("index outside the list");
    }
};
