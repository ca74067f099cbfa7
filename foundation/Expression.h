#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "foundation/ParsedFormula.h"

namespace engine {
template <class T>
class ClassBuilder;
}

// An authored formula over named numbers, such as "round(G/(S + 500))". It is parsed on first use and the parsed
// form is kept, so per-frame callers pay only for walking the tree. An empty or broken formula gives 0.
class Expression {
public:
    struct Arg {
        Arg() = default;
        Arg(std::string key, double value) : Key(std::move(key)), Value(value) {}

        std::string Key;  // case-sensitive
        double Value = 0.0;

        // Authored as {"Key": "L", "Value": 2}.
        static void Describe(engine::ClassBuilder<Arg>& c);
    };
    using ArgList = std::vector<Arg>;

    Expression() = default;
    explicit Expression(std::string formula) : formula(std::move(formula)) {}
    // A copy takes the text only and parses on its own: two copies never share parameter values.
    Expression(const Expression& other) : formula(other.formula) {}
    Expression& operator=(const Expression& other);
    Expression(Expression&&) noexcept = default;
    Expression& operator=(Expression&&) noexcept = default;
    virtual ~Expression() = default;

    const std::string& Formula() const { return formula; }
    // A different text drops the parsed form; the same text keeps it and its parameter values.
    void Formula(std::string text);
    bool IsDefined() const { return !formula.empty(); }

    double Evaluate(std::span<const Arg> args = {});
    double Evaluate(std::initializer_list<Arg> args) { return Evaluate(std::span<const Arg>(args)); }
    // Applies each list in turn; a null list is skipped.
    double Evaluate(std::initializer_list<const ArgList*> lists);
    // Tells a failure apart from a result: no value when the text does not parse or the evaluation fails,
    // where Evaluate gives 0. An empty formula gives 0. Nothing is reported: the caller knows what the formula
    // is for and says so.
    std::optional<double> TryEvaluate(std::span<const Arg> args = {});

    // Rounded to the nearest integer, halves to even, after narrowing to single precision. A value that is no
    // 32-bit integer (not a number, infinite, out of range) gives 0 and is reported once per formula.
    int EvaluateToInt(std::span<const Arg> args = {}) { return ToInt(Evaluate(args)); }
    int EvaluateToInt(std::initializer_list<Arg> args) { return ToInt(Evaluate(args)); }
    int EvaluateToInt(std::initializer_list<const ArgList*> lists) { return ToInt(Evaluate(lists)); }

    // Parses when nothing is held; true when it parsed now. Throws ExpressionParser::ParseException.
    bool UpdateExpression();
    // The parsed formula's parameters, parsing first when needed; nullptr when the text is no formula.
    const ParsedFormula::ParameterMap* GetArguments();
    bool GotArgument(std::string_view name);
    // Sets every parameter the formula has among the arguments, in list order; other keys are ignored.
    void ApplyArguments(std::span<const Arg> args);

    // Runs before the arguments of an evaluation are applied.
    virtual void BeforeEvaluation() {}

    // Takes an authored formula and parses it now, so a broken one is reported while the content loads rather
    // than on its first evaluation. A text that does not parse leaves the formula as it was.
    bool ReadAuthored(std::string_view text, std::string& error);

protected:
    std::string formula;
    std::unique_ptr<ParsedFormula> exp;

private:
    template <class Apply>
    double EvaluateWith(const Apply& apply);
    bool TryParse();
    // Binds the arguments, the first at `place` in the evaluation's whole argument list; answers the place
    // after them.
    size_t Bind(std::span<const Arg> args, size_t place = 0);
    int ToInt(double value);

    bool intFaultReported_ = false;
};

// Authored formulas are texts: "Price": "round(G/(S + 500))".
namespace engine {
template <class E>
requires std::derived_from<E, Expression>
struct FieldCodec<E> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static bool Read(E& out, const DataValue& value, FillContext& context) {
        if (!value.IsText()) {
            context.Error("expected a formula as a text, found " + detail::FoundText(value), &value);
            return false;
        }
        std::string error;
        if (out.ReadAuthored(value.TextValue(), error)) return true;
        context.Error(error, &value);
        return false;
    }
    static JsonValue Write(const E& value, const DataValue*, WriteContext&) { return JsonValue::Text(value.Formula()); }
};
}  // namespace engine
