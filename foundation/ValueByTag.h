#pragma once

#include <cstdint>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/ItemData.h"

// Values keyed by item family: an ordered list of (filter, value) pairs, where the value for an item is that of
// the first filter that accepts it by its tags.
class ValueByTag {
public:
    class Filter {
    public:
        // The item must carry at least one of these tags (bits 0 to 30 by default).
        int32_t TagInclude = 2147483647;
        // The item must carry none of these.
        int32_t TagExclude = 0;
        // An item without any tag is accepted.
        bool IncludeUntagged = false;

        bool CheckFilter(const ItemData* item) const;

        static void Describe(engine::ClassBuilder<Filter>& c) {
            c.Field("TagInclude", &Filter::TagInclude)
                .Field("TagExclude", &Filter::TagExclude)
                .Field("IncludeUntagged", &Filter::IncludeUntagged);
        }
    };

    class FilteredValueBase {
    public:
        ValueByTag::Filter Filter;

        static void Describe(engine::ClassBuilder<FilteredValueBase>& c) {
            c.Field("Filter", &FilteredValueBase::Filter);
        }
    };

    // The first element whose filter accepts the item; nothing without an item or a match.
    template <class V>
    static const V* GetByItem(const std::vector<V>& values, const ItemData* item) {
        if (!item) return nullptr;
        for (const V& value : values) {
            if (value.Filter.CheckFilter(item)) return &value;
        }
        return nullptr;
    }

    // Masks every filter with the bits that are item tags (an authoring step).
    template <class V>
    static void RefreshFilters(std::vector<V>& values) {
        const int32_t tags = TagBits();
        for (V& value : values) {
            value.Filter.TagInclude &= tags;
            value.Filter.TagExclude &= tags;
        }
    }

private:
    // The low n bits, n the number of item tag names of the shared item database.
    static int32_t TagBits();
};

// What the concrete forms share but the type of their value: Values, and the value for an item.
template <class V>
class ValueByTagOf : public ValueByTag {
public:
    class FilteredValue : public ValueByTag::FilteredValueBase {
    public:
        V Value{};
        static void Describe(engine::ClassBuilder<FilteredValue>& c) {
            c.Field("Filter", &FilteredValue::Filter).Field("Value", &FilteredValue::Value);
        }
    };

    std::vector<FilteredValue> Values;

    // The value of the first element that accepts the item, else `defaultValue`.
    V GetByItem(const ItemData* item, V defaultValue) const {
        const FilteredValue* found = ValueByTag::GetByItem(Values, item);
        return found ? found->Value : defaultValue;
    }
    void RefreshFilters() { ValueByTag::RefreshFilters(Values); }
};
