/*
 * Evaluates a formula text through a parsed form that is made on demand and kept until the text
 * changes. An evaluation makes sure the form exists, runs the BeforeEvaluation hook, binds the
 * arguments to the form's parameters and then walks the tree. The hook may replace the text, so
 * the form has to be checked again after it. Evaluate turns a failure into 0, TryEvaluate into no
 * value, and ToInt narrows a result to an integer.
 */
#include "foundation/Expression.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/ExpressionParser.h"

void Expression::Arg::Describe(engine::ClassBuilder<Arg>& c) {
    c.Field("Key", &Arg::Key).Field("Value", &Arg::Value);
}

namespace {
std::string InvariantText(double value) {
    // The shortest text that reads back as the same double takes at most 24 characters, so the
    // buffer suffices and the result needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

Expression& Expression::operator=(const Expression& other) {
    if (this != &other) Formula(other.formula);
    return *this;
}

void Expression::Formula(std::string text) {
    if (text == formula) return;
    formula = std::move(text);
    exp.reset();
    // A new text may report its own integer fault once.
    intFaultReported_ = false;
}

double Expression::Evaluate(std::span<const Arg> args) {
    return EvaluateWith([&] { Bind(args); });
}

double Expression::Evaluate(std::initializer_list<const ArgList*> lists) {
    return EvaluateWith([&] {
        // The place runs on across the lists: after a list of two arguments the next one starts at
        // place 2. A null list takes up no place.
        size_t place = 0;
        for (const ArgList* list : lists)
            if (list) place = Bind(*list, place);
    });
}

std::optional<double> Expression::TryEvaluate(std::span<const Arg> args) {
    if (formula.empty()) return 0.0;
    if (!exp && !TryParse()) return std::nullopt;
    try {
        BeforeEvaluation();
        if (formula.empty()) return 0.0;
        // The hook may have set another text, which drops the parsed form, so both checks are
        // repeated before Bind uses it.
        if (!exp && !TryParse()) return std::nullopt;
        Bind(args);
        return exp->Evaluate();
    } catch (...) {
        return std::nullopt;
    }
}

template <class Apply>
double Expression::EvaluateWith(const Apply& apply) {
    if (formula.empty()) return 0.0;
    bool parsedNow = false;
    if (!exp) {
        // A text that does not parse stays silent and is tried again next time.
        if (!TryParse()) return 0.0;
        parsedNow = true;
    }
    // Only the evaluation that parsed reports, so a formula that fails every frame writes one line.
    try {
        // Inside the try, so a failure in the hook is handled like one in the formula.
        BeforeEvaluation();
        if (!exp) return 0.0;  // the hook changed the text
        apply();
        return exp->Evaluate();
    } catch (const std::exception& failure) {
        if (parsedNow) engine::Log::Error(std::string(failure.what()) + "\n  in the formula \"" + formula + "\"");
    } catch (...) {
        if (parsedNow) engine::Log::Error("Unknown failure\n  in the formula \"" + formula + "\"");
    }
    return 0.0;
}

bool Expression::TryParse() {
    try {
        exp = ExpressionParser().Parse(formula);
        return true;
    } catch (...) {
        exp.reset();
        return false;
    }
}

bool Expression::UpdateExpression() {
    if (exp) return false;
    // When Parse throws, the assignment never happens and the form stays empty.
    exp = ExpressionParser().Parse(formula);
    return true;
}

bool Expression::ReadAuthored(std::string_view text, std::string& error) {
    // An empty formula is a valid authored value: it evaluates to 0 without a report.
    if (text.empty()) {
        Formula(std::string());
        return true;
    }
    try {
        // Parsed into a local first, so the old text and its form survive a failure together.
        std::unique_ptr<ParsedFormula> parsed = ExpressionParser().Parse(text);
        formula = std::string(text);
        exp = std::move(parsed);
        intFaultReported_ = false;
        return true;
    } catch (const std::exception& failure) {
        error = "the formula \"" + std::string(text) + "\" does not parse: " + failure.what();
        return false;
    }
}

const ParsedFormula::ParameterMap* Expression::GetArguments() {
    if (!exp && !TryParse()) return nullptr;
    // The map belongs to the parsed form, so the pointer is good only until that form is replaced
    // or dropped.
    return &exp->Parameters;
}

bool Expression::GotArgument(std::string_view name) {
    const ParsedFormula::ParameterMap* parameters = GetArguments();
    return parameters && parameters->contains(name);
}

void Expression::ApplyArguments(std::span<const Arg> args) {
    if (!exp && !TryParse()) return;
    Bind(args);
}

// Needs a parsed form. The place advances for every argument, including one that matches no
// parameter, so later arguments keep their position.
size_t Expression::Bind(std::span<const Arg> args, size_t place) {
    for (const Arg& arg : args)
        if (ParsedFormula::Parameter* parameter = exp->ParameterForArgument(place++, arg.Key))
            parameter->SetValue(arg.Value);
    return place;
}

int Expression::ToInt(double value) {
    // Both narrowings are undefined in C++ outside their ranges, so the range is checked on each side of them.
    if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) {
        // Through single precision 16777217 becomes 16777216, and halves go to the even neighbour:
        // 2.5 gives 2 and 3.5 gives 4.
        const double rounded = std::nearbyint(static_cast<float>(value));
        if (rounded >= -2147483648.0 && rounded <= 2147483647.0) return static_cast<int>(rounded);
    }
    if (!intFaultReported_) {
        intFaultReported_ = true;
        engine::Log::Error("The formula \"" + formula + "\" gave " + InvariantText(value) +
                           ", which is no 32-bit integer; using 0");
    }
    return 0;
}
