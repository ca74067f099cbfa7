/*
 * Turns a formula text into a tree of ParsedFormula nodes by splitting it again and again at its
 * loosest operator. ParseText first swaps each bracketed part for a token and stores its contents
 * in m_BracketHeap, then hands the rest to the first reading that applies; those readings call
 * ParseText on their pieces. Nodes are made through m_Context, the formula being built, which
 * Parse sets for the length of one call together with an empty heap. Text that no reading accepts
 * ends in a ParseException.
 */
#include "foundation/ExpressionParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

namespace {

using Generator = ParsedFormula::Generator;
using Delegate = ParsedFormula::CustomFunction::Delegate;

// Deeper than any authored formula; it keeps a runaway text (or a token that names its own bracket) from
// exhausting the stack.
constexpr int kMaxDepth = 256;

constexpr std::string_view kBracketNotClosed = "Bracket not closed!";
constexpr std::string_view kBadToken = "Can't parse substitude token";
constexpr std::string_view kUnexpectedEnd = "Reached unexpected end within the parsing tree. Expression: ";
// The section sign, as UTF-8.
constexpr std::string_view kSection = "\xC2\xA7";

// A missing argument counts as 0, so min(3) compares 3 with 0 and gives 0.
double Arg(std::span<const double> args, size_t index) {
    return index < args.size() ? args[index] : 0.0;
}

// Either argument not a number gives not a number.
double Smaller(double a, double b) {
    // Comparisons with not a number are false, so without this test a bad first argument would
    // vanish and the second would be returned.
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a < b ? a : b;
}
double Larger(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a > b ? a : b;
}

// A word of the formula language and the code behind it; the function receives the argument values
// already evaluated.
struct Entry {
    std::string_view name;
    Delegate function;
};

// Matched by prefix in this order, which is why "ceiling" precedes "ceil" and "atan2" precedes "atan".
constexpr Entry kFuncs[] = {
    {"sqrt", [](std::span<const double> a, Generator&) { return std::sqrt(Arg(a, 0)); }},
    {"abs", [](std::span<const double> a, Generator&) { return std::fabs(Arg(a, 0)); }},
    {"ln", [](std::span<const double> a, Generator&) { return std::log(Arg(a, 0)); }},
    {"lg", [](std::span<const double> a, Generator&) { return std::log10(Arg(a, 0)); }},
    {"floor", [](std::span<const double> a, Generator&) { return std::floor(Arg(a, 0)); }},
    {"ceiling", [](std::span<const double> a, Generator&) { return std::ceil(Arg(a, 0)); }},
    {"ceil", [](std::span<const double> a, Generator&) { return std::ceil(Arg(a, 0)); }},
    // The game never leaves the default rounding mode, so this rounds halves to even.
    {"round", [](std::span<const double> a, Generator&) { return std::nearbyint(Arg(a, 0)); }},
    {"sin", [](std::span<const double> a, Generator&) { return std::sin(Arg(a, 0)); }},
    {"cos", [](std::span<const double> a, Generator&) { return std::cos(Arg(a, 0)); }},
    {"tan", [](std::span<const double> a, Generator&) { return std::tan(Arg(a, 0)); }},
    {"asin", [](std::span<const double> a, Generator&) { return std::asin(Arg(a, 0)); }},
    {"acos", [](std::span<const double> a, Generator&) { return std::acos(Arg(a, 0)); }},
    {"atan2", [](std::span<const double> a, Generator&) { return std::atan2(Arg(a, 0), Arg(a, 1)); }},
    {"atan", [](std::span<const double> a, Generator&) { return std::atan(Arg(a, 0)); }},
    {"min", [](std::span<const double> a, Generator&) { return Smaller(Arg(a, 0), Arg(a, 1)); }},
    {"max", [](std::span<const double> a, Generator&) { return Larger(Arg(a, 0), Arg(a, 1)); }},
    {"rnd",
     [](std::span<const double> a, Generator& random) {
         // One number is drawn whatever the argument count. With a draw of 0.5, rnd(2,5) gives 3.5
         // and rnd(4) gives 2; no arguments, or more than two, give the draw itself.
         const double r = random.Next();
         if (a.size() == 2) return a[0] + r * (a[1] - a[0]);
         if (a.size() == 1) return r * a[0];
         return r;
     }},
    {"lerp", [](std::span<const double> a, Generator&) { return a.size() >= 3 ? a[0] + (a[1] - a[0]) * a[2] : 0.0; }},
    {"ifelse", [](std::span<const double> a, Generator&) { return a.size() >= 3 ? (a[0] > 0.5 ? a[1] : a[2]) : 0.0; }},
};

// Also matched by prefix and by exact case, so a parameter name cannot begin with "e" or "PI":
// "energy" reads as the constant e, while "Energy" stays a name.
constexpr Entry kConsts[] = {
    {"PI", [](std::span<const double>, Generator&) { return std::numbers::pi; }},
    {"e", [](std::span<const double>, Generator&) { return std::numbers::e; }},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Keeps empty pieces, so there is always one piece more than there are separators: "-5" split at
// the minus gives "" and "5". The callers decide what an empty piece means.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Expects an opening bracket at the given place and counts nesting from there: in "(a(b))" the
// bracket at 0 closes at 5. No match gives npos.
size_t MatchingBracket(std::string_view text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Digits with at most one point, digits on at least one side of it, then an optional exponent of e or E and
// digits. No sign, no hex, no "inf": only the two words below.
bool IsNumberText(std::string_view text) {
    if (text == "Infinity" || text == "NaN") return true;
    size_t i = 0;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // At least one digit has to follow, so "1e5" is a number and "1e" is not. A signed
        // exponent does not get here whole: ParseText has already split "1e-5" at the minus.
        const size_t exponent = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == exponent) return false;
    }
    return i == text.size();
}

// Where the first significant digit of a number text stands, as a power of ten; only the sign matters.
long Magnitude(std::string_view text) {
    long position = 0;
    bool seenPoint = false;
    bool significant = false;
    size_t i = 0;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            seenPoint = true;
        } else if (!seenPoint) {
            // Zeros ahead of the first significant digit do not count, so "012.5" stands at 2.
            if (significant || text[i] != '0') ++position, significant = true;
        } else if (!significant) {
            if (text[i] != '0') break;
            --position;
        }
    }
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The cap stops a long run of exponent digits from overflowing the long; the result stays
        // below a million, far beyond the range of a double.
        for (++i; i < text.size() && exponent < 100000; ++i)
            exponent = exponent * 10 + (text[i] - '0');
    }
    return position + exponent;
}

double NumberValue(std::string_view text) {
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    double value = 0.0;
    // The text has passed IsNumberText, so the end needs no check. An out-of-range result leaves
    // the value untouched, which is why that case is decided separately below.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Too large a number reads as infinity and too small a one as 0, the way arithmetic would give them.
    if (error == std::errc::result_out_of_range) {
        return Magnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

bool IsTableName(std::string_view text) {
    for (const Entry& entry : kFuncs)
        if (text == entry.name) return true;
    for (const Entry& entry : kConsts)
        if (text == entry.name) return true;
    return false;
}

bool IsValidName(std::string_view text) {
    if (text.empty()) return false;
    // Only the start of a name is restricted: an ASCII letter, "$" or the section sign. After it
    // anything but white space is accepted, digits and points included.
    if (!IsAsciiLetter(text.front()) && text.front() != '$' && !text.starts_with(kSection)) return false;
    for (char c : text)
        if (IsBlank(c)) return false;
    return !IsTableName(text);
}

}  // namespace

std::unique_ptr<ParsedFormula> ExpressionParser::Parse(std::string_view formula) {
    auto parsed = std::make_unique<ParsedFormula>();
    // The node makers reach the new formula through this pointer. It is cleared on both ways out,
    // so the parser keeps no pointer to a formula that the caller owns or that the exception
    // destroys.
    m_Context = parsed.get();
    m_BracketHeap.clear();
    try {
        parsed->ExpressionTree = ParseText(formula, 0);
    } catch (...) {
        m_Context = nullptr;
        m_BracketHeap.clear();
        throw;
    }
    m_Context = nullptr;
    m_BracketHeap.clear();
    return parsed;
}

const ParsedFormula::IValue* ExpressionParser::ParseText(std::string_view input, int depth) {
    if (++depth > kMaxDepth) throw ParseException("Formula nested too deeply");
    // The pieces passed on below are views into this local string, so it has to live until their
    // parsing returns. With the brackets cut, an operator found in it belongs to this level:
    // "(a+b)*c" has become "&0;*c", and the plus is out of sight.
    const std::string text = CutBrackets(std::string(Trim(input)));
    const std::string_view view = text;
    // The order of these tests is the precedence, loosest first, because the operator split first
    // ends up nearest the root. "2+3*4" splits at the plus into 2 and "3*4", which gives 14.
    // Moving a test changes what existing formulas mean.
    if (view.find(',') != std::string_view::npos) return ParseList(view, depth);
    if (view.find('+') != std::string_view::npos) return ParseSum(view, depth);
    if (view.find('-') != std::string_view::npos) return ParseDifference(view, depth);
    if (view.find('*') != std::string_view::npos) return ParseProduct(view, depth);
    if (view.find('/') != std::string_view::npos) return ParseQuotient(view, depth);
    if (view.find('^') != std::string_view::npos) return ParsePower(view, depth);
    // Functions come before bracket tokens because "sqrt&0;" holds a token too, and
    // ParseBracketToken would drop the name in front of it.
    if (const IValue* node = ParseFunction(view, depth)) return node;
    if (const IValue* node = ParseConstant(view)) return node;
    if (const IValue* node = ParseBracketToken(view, depth)) return node;
    // Numbers come before names, as "Infinity" and "NaN" would also pass for parameter names.
    if (const IValue* node = ParseNumber(view)) return node;
    if (const IValue* node = ParseName(view)) return node;
    throw ParseException(std::string(kUnexpectedEnd) + text);
}

// Brackets group because their contents wait in the heap until their token is reached.
std::string ExpressionParser::CutBrackets(std::string text) {
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(')) {
        // Only the outermost pair is cut here. "round(G/(S+500))" becomes "round&0;" with
        // "G/(S+500)" as element 0; the inner pair is cut when that element is parsed. An empty
        // pair throws just like an unclosed one.
        const size_t close = MatchingBracket(text, open);
        if (close == std::string::npos || close == open + 1) throw ParseException(std::string(kBracketNotClosed));
        // The number is the index the contents are about to get. A token holds no operator
        // character, so the later splits leave it whole.
        std::string token = "&" + std::to_string(m_BracketHeap.size()) + ";";
        m_BracketHeap.push_back(text.substr(open + 1, close - open - 1));
        text.replace(open, close - open + 1, token);
    }
    return text;
}

const ParsedFormula::IValue* ExpressionParser::ParseList(std::string_view text, int depth) {
    std::vector<const IValue*> values;
    for (std::string_view piece : Split(text, ','))
        if (!Trim(piece).empty()) values.push_back(ParseText(piece, depth));
    return m_Context->Make<ParsedFormula::MultiParameterList>(std::move(values));
}

const ParsedFormula::IValue* ExpressionParser::ParseSum(std::string_view text, int depth) {
    std::vector<const IValue*> values;
    for (std::string_view piece : Split(text, '+'))
        if (!piece.empty()) values.push_back(ParseText(piece, depth));
    // A single value needs no sum around it.
    if (values.size() == 1) return values.front();
    return m_Context->Make<ParsedFormula::OperationSum>(values);
}

// The first piece stands as it is and every later one is wrapped (negated or inverted); empty pieces vanish.
template <class Wrap>
std::vector<const ParsedFormula::IValue*> ExpressionParser::ParseFirstThenWrapped(std::string_view text, char separator,
                                                                                  int depth) {
    const std::vector<std::string_view> pieces = Split(text, separator);
    std::vector<const IValue*> values;
    if (!pieces.front().empty()) values.push_back(ParseText(pieces.front(), depth));
    // Wrapping each later piece by itself keeps the usual left-to-right result: "10-3-2" is 10 +
    // (-3) + (-2), which is 5, and "8/2/4" is 8 times 1/2 times 1/4, which is 1. A leading
    // separator leaves the first piece empty, so "-5" is just the negated 5 and "/4" is 1/4.
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (!pieces[i].empty()) values.push_back(m_Context->Make<Wrap>(ParseText(pieces[i], depth)));
    }
    return values;
}

// So a sign binds as loosely as a difference, and a--b is a - b.
const ParsedFormula::IValue* ExpressionParser::ParseDifference(std::string_view text, int depth) {
    std::vector<const IValue*> values = ParseFirstThenWrapped<ParsedFormula::OperationNegate>(text, '-', depth);
    if (values.size() == 1) return values.front();
    return m_Context->Make<ParsedFormula::OperationSum>(values);
}

const ParsedFormula::IValue* ExpressionParser::ParseProduct(std::string_view text, int depth) {
    std::vector<const IValue*> values;
    for (std::string_view piece : Split(text, '*'))
        values.push_back(ParseText(piece, depth));
    return m_Context->Make<ParsedFormula::OperationProduct>(std::move(values));
}

// A product even of one factor.
const ParsedFormula::IValue* ExpressionParser::ParseQuotient(std::string_view text, int depth) {
    return m_Context->Make<ParsedFormula::OperationProduct>(
        ParseFirstThenWrapped<ParsedFormula::OperationReciprocal>(text, '/', depth));
}

// Split at the first "^" only, so a^b^c is a^(b^c).
const ParsedFormula::IValue* ExpressionParser::ParsePower(std::string_view text, int depth) {
    const size_t at = text.find('^');
    const IValue* base = ParseText(text.substr(0, at), depth);
    // The remaining carets stay in this half and are split in turn: 2^3^2 is 2^9, which is 512. An
    // empty half on either side throws.
    const IValue* power = ParseText(text.substr(at + 1), depth);
    return m_Context->Make<ParsedFormula::OperationPower>(base, power);
}

// The argument text follows the name directly, so sqrtx is the root of x.
const ParsedFormula::IValue* ExpressionParser::ParseFunction(std::string_view text, int depth) {
    for (const Entry& entry : kFuncs) {
        // The first entry that fits wins, and a parameter name that begins with a function's name
        // is taken for a call: "cost" is the cosine of t. A function name with nothing after it
        // throws, because its argument text is empty.
        if (!text.starts_with(entry.name)) continue;
        const IValue* argument = ParseText(text.substr(entry.name.size()), depth);
        std::vector<const IValue*> params;
        // A bracket with commas comes back as a list node, whose values become the separate
        // arguments; anything else is a single argument. This is how min(a,b) gets two and sqrt(x)
        // one.
        if (auto* list = dynamic_cast<const ParsedFormula::MultiParameterList*>(argument)) {
            params = list->Values();
        } else {
            params.push_back(argument);
        }
        return m_Context->Make<ParsedFormula::CustomFunction>(std::string(entry.name), entry.function,
                                                              std::move(params), m_Context->Random());
    }
    return nullptr;
}

// The rest of the text after a constant's name is ignored: PI2 is pi.
const ParsedFormula::IValue* ExpressionParser::ParseConstant(std::string_view text) {
    for (const Entry& entry : kConsts) {
        if (!text.starts_with(entry.name)) continue;
        // A constant is a function without arguments, so the tree needs no node type of its own
        // for it.
        return m_Context->Make<ParsedFormula::CustomFunction>(std::string(entry.name), entry.function,
                                                              std::vector<const IValue*>{}, m_Context->Random());
    }
    return nullptr;
}

// Text around the token is dropped: 2(3) is 3.
const ParsedFormula::IValue* ExpressionParser::ParseBracketToken(std::string_view text, int depth) {
    const size_t amp = text.find('&');
    const size_t semi = text.find(';');
    // The shortest token, "&0;", has its semicolon at index 2, so an earlier one cannot end a
    // token and the text is left to the later readings.
    if (amp == std::string_view::npos || semi == std::string_view::npos || semi < 2) return nullptr;
    if (semi < amp) throw ParseException(std::string(kBadToken));
    const std::string_view digits = text.substr(amp + 1, semi - amp - 1);
    size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The digits must fill the space between the marks and name an element that has already been
    // cut; with three elements in the heap "&3;" throws.
    if (digits.empty() || !IsDigit(digits.front()) || error != std::errc() || end != digits.data() + digits.size() ||
        index >= m_BracketHeap.size()) {
        throw ParseException(std::string(kBadToken));
    }
    // A copy: parsing the element may cut further brackets and grow the heap under it.
    const std::string inner = m_BracketHeap[index];
    // The depth carries on into the element, so nested brackets count towards the limit.
    return ParseText(inner, depth);
}

const ParsedFormula::IValue* ExpressionParser::ParseNumber(std::string_view text) {
    // Null means "not a number" and lets ParseText go on to names; it is not a failure yet.
    if (!IsNumberText(text)) return nullptr;
    return m_Context->Make<ParsedFormula::Number>(NumberValue(text));
}

const ParsedFormula::IValue* ExpressionParser::ParseName(std::string_view text) {
    // This is the last reading, so null here makes ParseText throw. "2x" ends that way: it is no
    // number, and a name cannot start with a digit.
    if (!IsValidName(text)) return nullptr;
    return m_Context->ParameterNamed(text);
}
