#pragma once

#include <string_view>

#include "foundation/Extensions.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"

// Typed reads of JSON members. Saves and replies are read through here so that a missing, null or
// unconvertible member never fails the reader: it falls back to what the caller says.
class JSONHelper {
public:
    // The member converted by Extensions::Cast; `def` when there is no object, no such member, a null member
    // or a member that does not convert. Enumerations read by member name or by number.
    template <class TResult>
    [[nodiscard]] static TResult Get(const JsonObjectPtr& obj, std::string_view key, const TResult& def = TResult{}) {
        const AnyValue* member = obj ? obj->Find(key) : nullptr;
        return member ? Extensions::Cast<TResult>(*member, def) : def;
    }

    // Reads into `value`, which stays as it is when there is no object or no such member, and serves as the
    // fall-back of the conversion otherwise.
    template <class TResult>
    static void Get(const JsonObjectPtr& obj, std::string_view key, TResult& value) {
        const AnyValue* member = obj ? obj->Find(key) : nullptr;
        if (member) value = Extensions::Cast<TResult>(*member, value);
    }

    // Never empty-handed: a newly made TResult (zero, or a new object or array) when the member is missing
    // or does not convert, through Extensions::CastNew.
    template <class TResult>
    [[nodiscard]] static TResult GetForced(const JsonObjectPtr& obj, std::string_view key) {
        const AnyValue* member = obj ? obj->Find(key) : nullptr;
        return Extensions::CastNew<TResult>(member ? *member : AnyValue());
    }
};
