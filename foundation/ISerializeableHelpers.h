#pragma once

#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "foundation/Extensions.h"
#include "foundation/ISerializable.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"

// Lists of records and of plain values as JSON arrays.
class ISerializeableHelpers {
public:
    // An array element that is neither an object nor null, where a record was expected.
    class CastError : public std::bad_cast {
    public:
        explicit CastError(std::string what) : what_(std::move(what)) {}
        const char* what() const noexcept override { return what_.c_str(); }

    private:
        std::string what_;
    };

    // Each record's Serialize in list order; records that are null are skipped. The elements may be smart or
    // plain pointers to records, or records themselves.
    template <std::ranges::range List>
    static JsonArrayPtr Serialize(List&& list) {
        auto array = std::make_shared<JsonArray>(static_cast<int32_t>(std::ranges::distance(list)));
        for (auto&& record : list) {
            if constexpr (requires { record->Serialize(); }) {
                if (record) array->Add(record->Serialize());
            } else {
                array->Add(record.Serialize());
            }
        }
        return array;
    }
    // An empty array for no list.
    template <std::ranges::range List>
    static JsonArrayPtr Serialize(List* list) {
        return list ? Serialize(*list) : std::make_shared<JsonArray>();
    }

    // The values themselves, in order.
    template <std::ranges::range List>
    static JsonArrayPtr ToJsonArray(const List& list) {
        return std::make_shared<JsonArray>(list);
    }
    template <std::ranges::range List>
    static JsonArrayPtr ToJsonArray(const List* list) {
        return list ? ToJsonArray(*list) : std::make_shared<JsonArray>();
    }

    // Element i converted by Extensions::Cast, with T's zero value as the fall-back; empty for no array.
    template <class T>
    static std::vector<T> FromJsonArray(const JsonArrayPtr& list) {
        std::vector<T> values;
        if (!list) return values;
        values.reserve(list->Count());
        for (const AnyValue& value : *list)
            values.push_back(Extensions::Cast<T>(value, T{}));
        return values;
    }

    // A new record per element, filled from it (null elements included); empty for no array. Throws CastError
    // for an element of any other kind.
    template <class TRecord>
    static std::vector<std::shared_ptr<TRecord>> Deserialize(const JsonArrayPtr& array) {
        std::vector<std::shared_ptr<TRecord>> records;
        if (!array) return records;
        records.reserve(array->Count());
        for (size_t i = 0; i < array->Count(); ++i) {
            const AnyValue& value = (*array)[i];
            JsonObjectPtr data = value.RefAs<JsonObject>();
            if (!data && !value.IsNone())
                throw CastError("Element " + std::to_string(i) + " of the array is a " + value.KindName() +
                                ", not an object");
            auto record = std::make_shared<TRecord>();
            record->Deserialize(data);
            records.push_back(std::move(record));
        }
        return records;
    }
    // The member `key` read as an array; empty when it is missing.
    template <class TRecord>
    static std::vector<std::shared_ptr<TRecord>> Deserialize(const JsonObjectPtr& object, std::string_view key) {
        return Deserialize<TRecord>(JSONHelper::Get<JsonArrayPtr>(object, key));
    }
};
