/*
 * Implements the editing and text conversion of the loose-value list, leaving the JSON grammar to
 * MiniJson in both directions.
 */
#include "foundation/JsonArray.h"

#include <algorithm>
#include <iterator>

#include "foundation/MiniJson.h"

void JsonArray::Insert(size_t index, AnyValue value) {
    // Clamping keeps the iterator within begin() to end(): index 9 in a list of 3 becomes 3, which
    // appends.
    index = std::min(index, values_.size());
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

bool JsonArray::RemoveAt(size_t index) {
    if (index >= values_.size()) return false;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool JsonArray::Remove(const AnyValue& value) {
    auto it = std::find(values_.begin(), values_.end(), value);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

JsonArrayPtr JsonArray::FromValues(std::vector<AnyValue>& values) {
    auto array = std::make_shared<JsonArray>();
    array->values_.reserve(values.size());
    // The caller's vector keeps its size, but its elements are left moved-from, so their contents
    // must not be relied on afterwards.
    std::move(values.begin(), values.end(), std::back_inserter(array->values_));
    return array;
}

std::string JsonArray::ToJson() const {
    std::string out;
    MiniJson::Serialize(*this, out);
    return out;
}

std::string JsonArray::ToJson(const JsonArrayPtr& array) {
    return array ? array->ToJson() : std::string("null");
}

JsonArrayPtr JsonArray::FromJson(std::string_view jsonString) {
    return MiniJson::Deserialize(jsonString).RefAs<JsonArray>();
}
