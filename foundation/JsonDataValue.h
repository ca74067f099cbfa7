#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/DataValue.h"
#include "engine/reflect/FillContext.h"
#include "foundation/AnyValue.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"
#include "foundation/MiniJson.h"

// Our JSON values as the engine's authored data, so the field tables can fill objects from saves, server
// replies and texts read by MiniJson. The view is built in one pass and refers to the values: they must
// outlive it.
class JsonDataValue final : public engine::DataValue {
public:
    explicit JsonDataValue(const AnyValue& value) : JsonDataValue(value, 0) {}

    Kind GetKind() const override { return kind_; }
    bool BoolValue() const override;
    double NumberValue() const override;
    bool IsInteger() const override;
    int64_t IntegerValue() const override;
    std::string_view TextValue() const override;
    size_t Count() const override { return children_.size(); }
    const DataValue* At(size_t index) const override;
    std::string_view NameAt(size_t index) const override;
    const DataValue* Find(std::string_view name) const override;

    // Overwrites the authored fields of `object` that `json` names; every other field keeps its value.
    // Errors are logged naming `source`; false when there were any.
    template <class T>
    static bool Overwrite(T& object, const JsonObjectPtr& json, std::string_view source = "JSON") {
        return Fill(object, AnyValue(json), source);
    }
    // The same from a text read by MiniJson, leniency included. A text that does not read logs an error.
    template <class T>
    static bool Overwrite(T& object, std::string_view json, std::string_view source = "JSON") {
        try {
            return Fill(object, MiniJson::Deserialize(json), source);
        } catch (const MiniJson::ReadError& error) {
            engine::Log::Error(std::string(source) + ": " + error.what());
            return false;
        }
    }

private:
    JsonDataValue(const AnyValue& value, int depth);

    template <class T>
    static bool Fill(T& object, const AnyValue& root, std::string_view source) {
        engine::FillContext context{std::string(source)};
        // Saves and replies carry more than one class reads.
        context.SetWarnUnknown(false);
        engine::AuthoredFields::Fill(object, JsonDataValue(root), context);
        context.Finish();
        return context.ErrorCount() == 0;
    }

    const AnyValue* value_;
    const JsonObject* object_ = nullptr;
    Kind kind_ = Kind::Null;
    // Enumeration members and characters have no text stored to point at.
    std::string text_;
    std::vector<JsonDataValue> children_;
};
