#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/DataValue.h"

namespace engine {

// Authored content files are strict standard JSON, read here in one pass. Unlike the game's lenient reader
// this one refuses anything outside the standard (trailing commas, comments, bare words, duplicate members,
// broken UTF-8), because a typo in content should stop the file with its line and column rather than load
// half of it.
class JsonDocument {
public:
    struct Error {
        std::string message;
        int line = 0;
        int column = 0;
        // "line 3, column 14: <message>"
        std::string Text() const;
    };

    // Deeper nesting than this is refused rather than risking the stack on hostile input.
    static constexpr int kMaxDepth = 128;

    // The document, or nullptr with `error` filled when the text is not one strict JSON value.
    static std::unique_ptr<JsonDocument> Parse(std::string_view text, Error* error = nullptr);

    const DataValue& Root() const { return *root_; }

    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

private:
    class Parser;

    class Node final : public DataValue {
    public:
        Kind GetKind() const override { return kind; }
        bool BoolValue() const override { return kind == Kind::Bool && boolean; }
        double NumberValue() const override { return kind == Kind::Number ? number : 0.0; }
        bool IsInteger() const override { return kind == Kind::Number && integer; }
        int64_t IntegerValue() const override { return IsInteger() ? integerValue : 0; }
        std::string_view TextValue() const override { return kind == Kind::Text ? std::string_view(text) : ""; }
        size_t Count() const override { return count; }
        const DataValue* At(size_t index) const override;
        std::string_view NameAt(size_t index) const override;
        const DataValue* Find(std::string_view name) const override;
        int Line() const override { return line; }

        const JsonDocument* document = nullptr;
        Kind kind = Kind::Null;
        bool boolean = false;
        bool integer = false;
        int line = 0;
        uint32_t first = 0;
        uint32_t count = 0;
        double number = 0.0;
        int64_t integerValue = 0;
        std::string text;
    };

    JsonDocument() = default;

    std::deque<Node> nodes_;
    // Children of every container, each container's run contiguous; names_ runs beside it for objects.
    std::vector<const Node*> children_;
    std::vector<std::string> names_;
    const Node* root_ = nullptr;
};

}  // namespace engine
