#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Indents a compact JSON text for people to read: logs, error reports, JsonObject::ToString. It works on the
// characters alone, without reading the value, so it also copes with texts the reader would refuse.
class JsonFormatter {
public:
    enum class JsonContextType : uint8_t { Object = 0, Array = 1 };

    // The indented text, or nothing when a closing bracket or a comma comes with no bracket open, or when
    // brackets nest deeper than the reader accepts.
    static std::optional<std::string> prettyPrint(std::string_view input);

private:
    static constexpr std::string_view indent = "  ";
    static constexpr char newLine = '\n';
    static constexpr char space = ' ';

    std::optional<std::string> print(std::string_view input);
    void BreakLine(std::string& output) const;

    bool inDoubleString = false;
    bool inSingleString = false;
    char prevChar = '\0';
    std::vector<JsonContextType> context;
};
