#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ParsedFormula.h"

// Turns formula text into a ParsedFormula. The text is split at operator characters, loosest first, rather than
// tokenised; authored content relies on the quirks that come from that (prefix-matched names, a loose unary
// minus, text ahead of a bracket dropped), so they stay.
class ExpressionParser {
public:
    class ParseException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws ParseException when the text is no formula.
    std::unique_ptr<ParsedFormula> Parse(std::string_view formula);

private:
    using IValue = ParsedFormula::IValue;

    const IValue* ParseText(std::string_view input, int depth);
    std::string CutBrackets(std::string text);
    const IValue* ParseList(std::string_view text, int depth);
    const IValue* ParseSum(std::string_view text, int depth);
    template <class Wrap>
    std::vector<const IValue*> ParseFirstThenWrapped(std::string_view text, char separator, int depth);
    const IValue* ParseDifference(std::string_view text, int depth);
    const IValue* ParseProduct(std::string_view text, int depth);
    const IValue* ParseQuotient(std::string_view text, int depth);
    const IValue* ParsePower(std::string_view text, int depth);
    const IValue* ParseFunction(std::string_view text, int depth);
    const IValue* ParseConstant(std::string_view text);
    const IValue* ParseBracketToken(std::string_view text, int depth);
    const IValue* ParseNumber(std::string_view text);
    const IValue* ParseName(std::string_view text);

    // The bracket contents cut out so far; a token &n; stands for element n.
    std::vector<std::string> m_BracketHeap;
    ParsedFormula* m_Context = nullptr;
};
