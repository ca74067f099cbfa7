/*
 * Mirrors a tree of JSON values as a tree of views: the constructor settles the kind of each value
 * and builds one child per member or element, in the same order. The accessors then answer by that
 * kind and go back to the source value for its content. Names are not copied, so a child is
 * matched to its member by position alone.
 */
#include "foundation/JsonDataValue.h"

#include <limits>

#include "foundation/EnumInfo.h"
#include "foundation/Extensions.h"

JsonDataValue::JsonDataValue(const AnyValue& value, int depth) : value_(&value) {
    switch (value.kind()) {
        case AnyValue::Kind::None:
            break;
        case AnyValue::Kind::Bool:
            kind_ = Kind::Bool;
            break;
        case AnyValue::Kind::Char:
        case AnyValue::Kind::Enum:
            kind_ = Kind::Text;
            text_ = Extensions::Cast<std::string>(value);
            break;
        case AnyValue::Kind::String:
            kind_ = Kind::Text;
            break;
        case AnyValue::Kind::Ref:
            // Past the reader's bound the tree is either hostile or holds itself; it reads as null there.
            if (depth >= MiniJson::kMaxDepth) break;
            // A reference that is neither an object nor an array leaves kind_ at Null.
            if (auto object = value.RefAs<JsonObject>()) {
                kind_ = Kind::Object;
                object_ = object.get();
                children_.reserve(object->Count());
                for (const auto& member : *object)
                    children_.push_back(JsonDataValue(member.second, depth + 1));
            } else if (auto array = value.RefAs<JsonArray>()) {
                kind_ = Kind::Array;
                children_.reserve(array->Count());
                for (const AnyValue& element : *array)
                    children_.push_back(JsonDataValue(element, depth + 1));
            }
            break;
        default:
            kind_ = Kind::Number;
            break;
    }
}

bool JsonDataValue::BoolValue() const {
    const bool* b = value_->Get<bool>();
    return b && *b;
}

double JsonDataValue::NumberValue() const {
    return kind_ == Kind::Number ? Extensions::Cast<double>(*value_) : 0.0;
}

bool JsonDataValue::IsInteger() const {
    if (!value_->IsInteger()) return false;
    const uint64_t* wide = value_->Get<uint64_t>();
    // A uint64_t can exceed what IntegerValue returns: 9223372036854775808 is no integer here and
    // gives 0 there, while NumberValue still gives about 9.22e18.
    return !wide || *wide <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

int64_t JsonDataValue::IntegerValue() const {
    return IsInteger() ? Extensions::Cast<int64_t>(*value_) : 0;
}

std::string_view JsonDataValue::TextValue() const {
    if (kind_ != Kind::Text) return {};
    // A stored string is viewed where it lies; only the converted kinds fall back to text_.
    const std::string* text = value_->String();
    return text ? std::string_view(*text) : std::string_view(text_);
}

const engine::DataValue* JsonDataValue::At(size_t index) const {
    return index < children_.size() ? &children_[index] : nullptr;
}

// Position i must mean the same in object_ and children_, so the object may not gain, lose or
// reorder members while the view is in use.
std::string_view JsonDataValue::NameAt(size_t index) const {
    if (!object_ || index >= children_.size()) return {};
    return (object_->begin() + static_cast<std::ptrdiff_t>(index))->first;
}

const engine::DataValue* JsonDataValue::Find(std::string_view name) const {
    if (!object_) return nullptr;
    size_t index = 0;
    for (const auto& member : *object_) {
        // The child is reached by position, which is why the members are counted here instead of
        // asking the object's own Find.
        if (member.first == name) return &children_[index];
        ++index;
    }
    return nullptr;
}
