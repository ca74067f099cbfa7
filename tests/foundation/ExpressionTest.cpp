/*
 * Checks formula texts from parsing to value. A table of formulas fixes the grammar and its
 * arithmetic; the tests after it cover parameters that persist between evaluations, conversion to
 * int, parse failures, random draws, copies and loading from JSON. The last two tests compare
 * evaluation with the parsed tree and check how arguments find their parameters. Many tests hold a
 * LogCapture, because whether a failure is logged, and how often, is part of the expected
 * behaviour.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/time/Random.h"
#include "foundation/Expression.h"
#include "foundation/ExpressionParser.h"
#include "foundation/ExpressionSavedArgs.h"

using Arg = Expression::Arg;
using ArgList = Expression::ArgList;

namespace {

// One row of the formula table. An expected value of NaN accepts any NaN result.
struct Case {
    const char* formula;
    ArgList args;
    double expected;
};

// GoogleTest finds this overload through the argument's type and shows the formula when it prints
// a parameter.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.formula << '"';
}

class FormulaTable : public testing::TestWithParam<Case> {};

TEST_P(FormulaTable, GivesItsValueAndLogsNothing) {
    const Case& c = GetParam();
    engine::LogCapture log;
    Expression expression(c.formula);
    const double value = expression.Evaluate(c.args);
    // NaN is unequal to itself, so it needs a test of its own before the ordinary comparison.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(value)) << value;
    } else {
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
    // This holds for rows whose text does not parse as well: they give 0 and stay silent.
    EXPECT_TRUE(log.Lines().empty());
}

const double kNaN = std::nan("");
const double kInf = INFINITY;

// Powers group from the right, so "2 ^ 3 ^ 2" is 2 ^ 9 = 512, while quotients group from the left,
// so "10 / 4 / 5" is 2.5 / 5 = 0.5. A sign binds more loosely than a power: "-2 ^ 2" is -(2 ^ 2) =
// -4. It also splits the text before a quotient does, so "a/-b" with 5 and 3 is 5 - 3 = 2. Rows
// that expect 0 mix real zeros with texts that fail to parse; the failure tests further down tell
// them apart.
INSTANTIATE_TEST_SUITE_P(
    Edges, FormulaTable,
    testing::Values(
        Case{"", {}, 0}, Case{"  ", {}, 0}, Case{"2.5", {}, 2.5}, Case{"1 + 2 * 3", {}, 7}, Case{"(1 + 2) * 3", {}, 9},
        Case{"2 ^ 3 ^ 2", {}, 512}, Case{"-2 ^ 2", {}, -4}, Case{"2 ^ (-1)", {}, 0.5}, Case{"10 / 4 / 5", {}, 0.5},
        Case{"/4", {}, 0.25}, Case{"a--b", {{"a", 5}, {"b", 3}}, 2}, Case{"a/-b", {{"a", 5}, {"b", 3}}, 2},
        Case{"2*-3", {}, 0}, Case{"2^-1", {}, 0}, Case{"round(2.5)", {}, 2}, Case{"round(3.5)", {}, 4},
        Case{"round(-2.5)", {}, -2}, Case{"ceiling(1.2)", {}, 2}, Case{"ceil(1.2)", {}, 2}, Case{"sqrt(9, 100)", {}, 3},
        Case{"sqrt()", {}, 0}, Case{"max(3)", {}, 3}, Case{"min(3)", {}, 0},
        Case{"atan2(1, 1)", {}, std::numbers::pi / 4}, Case{"lerp(0, 10, 0.25)", {}, 2.5}, Case{"lerp(1, 2)", {}, 0},
        Case{"ifelse(1, 2, 3)", {}, 2}, Case{"ifelse(0.5, 2, 3)", {}, 3}, Case{"ifelse(NaN, 2, 3)", {}, 3},
        Case{"(1, 2) + 3", {}, 4}, Case{"1, 2", {}, 1}, Case{"2(3)", {}, 3}, Case{"sqrtx", {{"x", 16}}, 4},
        Case{"PI2", {}, std::numbers::pi}, Case{"exp", {}, std::numbers::e}, Case{"maxL", {{"L", 4}}, 4},
        Case{"a b", {{"a", 1}, {"b", 1}}, 0}, Case{"_x", {{"x", 1}}, 0}, Case{"$a", {{"$a", 7}}, 7},
        Case{"\xC2\xA7"
             "a",
             {{"\xC2\xA7"
               "a",
               7}},
             7},
        // Numbers: "." always, digits on one side at least, an unsigned exponent, two words and nothing else.
        Case{".5", {}, 0.5}, Case{"5.", {}, 5}, Case{"1.5e3", {}, 1500}, Case{"2E2", {}, 200}, Case{".", {}, 0},
        Case{"1e", {}, 0}, Case{"0x10", {}, 0}, Case{"1.5.2", {}, 0}, Case{"Infinity", {}, kInf}, Case{"NaN", {}, kNaN},
        Case{"inf", {{"inf", 3}}, 3}, Case{"1e400", {}, kInf},
        // Arithmetic hands infinities and not-a-number through.
        Case{"1/0", {}, kInf}, Case{"ln(0)", {}, -kInf}, Case{"sqrt(0-1)", {}, kNaN}, Case{"max(NaN, 1)", {}, kNaN},
        // Prefix matching: a name that begins with a function or a constant is one.
        Case{"absolute", {{"olute", -3}}, 3}, Case{"energy", {{"energy", 5}}, std::numbers::e},
        Case{"E5", {{"E5", 6}}, 6},
        // Sums flatten, so this adds left to right: 1e16 + 1 rounds back to 1e16 twice.
        Case{"1e16 + (1 + 1)", {}, 1e16},
        // A lone sign gives an empty sum; an empty list or quotient is 0 too.
        Case{"-", {}, 0}, Case{",", {}, 0}, Case{"/", {}, 0}, Case{"-(1 + 2)", {}, -3}, Case{"(3)2", {}, 3},
        Case{"1 + + 2", {}, 0}, Case{"1++2", {}, 3}, Case{"&0;", {}, 0}, Case{"(1", {}, 0}, Case{"1)", {}, 0},
        // The function table takes its argument text after the name, so rnd alone is a parse failure.
        Case{"rnd", {}, 0}, Case{"sqrt", {}, 0}, Case{"PI", {}, std::numbers::pi}, Case{"e", {}, std::numbers::e}));

// Stored formulas are invariant: a device that writes decimal commas must not change what "2.5" means.
class CommaPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ExpressionTest, ReadsPointUnderADecimalCommaLocale) {
    // The new locale owns the facet and deletes it, so nothing here has to free it. The old global
    // locale is kept because the change affects the whole process.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // The name is copied into a string because the next setlocale call may overwrite the buffer
    // that the returned pointer refers to.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Names differ between systems, so the first one installed wins. If none is, only the C++
    // locale set above is put to the test.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    Expression expression("2.5");
    const double value = expression.Evaluate();
    // Both locales go back before the comparison, so that its message and the tests that follow do
    // not run under decimal commas.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
    EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(ExpressionTest, ParametersPersistBetweenEvaluations) {
    Expression expression("L * 2");
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"L", 3}}), 6);
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 6);
    // When a name occurs twice in one list the later entry wins: 5 * 2 = 10.
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"L", 1}, {"L", 5}}), 10);
    // A name the formula does not use is ignored and adds no parameter; L is still 5.
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"X", 100}}), 10);
    EXPECT_FALSE(expression.GotArgument("X"));
}

TEST(ExpressionTest, SeveralListsApplyInTurnAndSkipMissingOnes) {
    Expression expression("a * 10 + b");
    const ArgList first{{"a", 1}, {"b", 2}};
    const ArgList second{{"b", 7}};
    // The first list sets a = 1 and b = 2, the null pointer is skipped, and the second list
    // replaces b: 1 * 10 + 7 = 17.
    EXPECT_DOUBLE_EQ(expression.Evaluate({&first, nullptr, &second}), 17);
    // In the opposite order b ends as 2, which gives 12.
    EXPECT_EQ(expression.EvaluateToInt({&second, &first}), 12);
}

TEST(ExpressionTest, CallArgumentsOverrideSavedOnes) {
    ExpressionSavedArgs expression("L + T");
    // Saved arguments are applied again for each evaluation, before those of the call. Hence T = 5
    // lasts for one call only (10 + 5 = 15), whereas a plain Expression would keep it.
    expression.SavedArguments = {{"L", 10}, {"T", 1}};
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 11);
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"T", 5}}), 15);
    // The saved value comes back on the next evaluation that does not name it.
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 11);
    // The form that takes pointers to lists must respect the saved values too: L = 2 from the call
    // and T = 1 from the saved list give 3.
    const ArgList call{{"L", 2}};
    EXPECT_DOUBLE_EQ(expression.Evaluate({&call}), 3);
}

TEST(ExpressionTest, EvaluateToIntRoundsHalvesToEvenInSinglePrecision) {
    // 2^24 + 1 has no float of its own and lies halfway between two, so it goes to the even one,
    // 16777216. 2147483520 is the largest float below 2^31. The smallest int is written as a
    // difference because 2147483648 alone does not fit an int.
    struct IntCase {
        const char* formula;
        int expected;
    } cases[] = {{"2.5", 2},
                 {"3.5", 4},
                 {"-2.5", -2},
                 {"2^24 + 1", 16777216},
                 {"2147483520", 2147483520},
                 {"0-2147483648", -2147483647 - 1},
                 {"", 0}};
    engine::LogCapture log;
    for (const IntCase& c : cases)
        EXPECT_EQ(Expression(c.formula).EvaluateToInt(), c.expected) << c.formula;
    // An empty formula is a plain 0 here and not a failed conversion, so it too must log nothing.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ExpressionTest, EvaluateToIntGivesZeroAndReportsOnceForNoInteger) {
    // These give NaN, both infinities, 2^31 (one more than the largest int), and values far out of
    // range; the last becomes 3e20 only through its argument.
    for (const char* formula : {"NaN", "1/0", "0-1/0", "2147483648", "1e300", "x * 1e20"}) {
        // A fresh capture for each formula keeps the counts apart.
        engine::LogCapture log;
        Expression expression(formula);
        EXPECT_EQ(expression.EvaluateToInt({{"x", 3}}), 0) << formula;
        // The second call gives 0 again but must not add a second report.
        EXPECT_EQ(expression.EvaluateToInt({{"x", 3}}), 0) << formula;
        // This has to be an ASSERT, since the next line reads the first error.
        ASSERT_EQ(log.Errors().size(), 1u) << formula;
        EXPECT_NE(log.Errors()[0].find(formula), std::string::npos) << log.Errors()[0];
    }
    // A new text is a new formula, reported anew.
    engine::LogCapture log;
    Expression expression("NaN");
    expression.EvaluateToInt();
    expression.Formula("0/0");
    expression.EvaluateToInt();
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(ExpressionTest, SameTextKeepsParametersAndNewTextStartsAtZero) {
    Expression expression("L * 2");
    expression.Evaluate({{"L", 3}});
    // Setting an equal text changes nothing, so L is still 3 and the result 6.
    expression.Formula("L * 2");
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 6);
    expression.Formula("L * 3");
    // The new text has a new parameter L that starts at 0, although the name is the same.
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 0);
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"L", 2}}), 6);
    // Going back to an earlier text does not bring its values back either.
    expression.Formula("L * 2");
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 0);
}

TEST(ExpressionTest, ArgumentsOfTheParsedFormula) {
    Expression good("L * 2 + L / T");
    // Asking for an argument parses the text if that has not happened yet; no evaluation is needed
    // first.
    EXPECT_TRUE(good.GotArgument("L"));
    // Parameter names are case-sensitive.
    EXPECT_FALSE(good.GotArgument("l"));
    const ParsedFormula::ParameterMap* parameters = good.GetArguments();
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->size(), 2u);
    // One node per name: setting it once reaches every occurrence.
    parameters->at("L")->SetValue(4);
    parameters->at("T")->SetValue(2);
    // With L = 4 and T = 2 this is 4 * 2 + 4 / 2 = 10. Values set directly on the nodes are seen
    // by the evaluation.
    EXPECT_DOUBLE_EQ(good.Evaluate(), 10);

    Expression bad("2 *");
    EXPECT_FALSE(bad.GotArgument("L"));
    // The map exists only after a successful parse, so callers must expect null here.
    EXPECT_EQ(bad.GetArguments(), nullptr);
    EXPECT_FALSE(Expression().IsDefined());
    // IsDefined tells whether there is a text, not whether that text parses.
    EXPECT_TRUE(bad.IsDefined());
}

TEST(ExpressionTest, ApplyArgumentsParsesFirstWhenNeeded) {
    Expression expression("L + 1");
    // L = 4 must survive the parse that this call sets off, and Q, which the formula lacks, is
    // dropped. The evaluation then gives 4 + 1.
    expression.ApplyArguments(std::vector<Arg>{{"L", 4}, {"Q", 9}});
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 5);
}

TEST(ExpressionTest, ParseFailureIsSilentAndTriedAgain) {
    engine::LogCapture log;
    Expression expression("2 *");
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 0);
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 0);
    EXPECT_TRUE(log.Lines().empty());
    // Nothing was kept, so the text is parsed again, and the failure reaches a caller that asks for it.
    EXPECT_THROW(expression.UpdateExpression(), ExpressionParser::ParseException);
    expression.Formula("2 * 4");
    // True means that a parse took place; the second call finds the tree up to date and returns
    // false.
    EXPECT_TRUE(expression.UpdateExpression());
    EXPECT_FALSE(expression.UpdateExpression());
}

TEST(ExpressionTest, ParseFailuresCarryTheirMessages) {
    // The "unexpected end" message quotes the part that could not be read rather than the whole
    // text: for "2 * (3 ^ #)" that is just "#", and for blanks alone it is empty.
    struct MessageCase {
        const char* formula;
        std::string message;
    } cases[] = {
        {"(1 + 2", "Bracket not closed!"},
        {"sqrt()", "Bracket not closed!"},
        {"&3;", "Can't parse substitude token"},
        {"(1) + &x;", "Can't parse substitude token"},
        {"ab;&0;", "Can't parse substitude token"},
        {"_x", "Reached unexpected end within the parsing tree. Expression: _x"},
        {"2 * (3 ^ #)", "Reached unexpected end within the parsing tree. Expression: #"},
        {"  ", "Reached unexpected end within the parsing tree. Expression: "},
    };
    for (const MessageCase& c : cases) {
        Expression expression(c.formula);
        try {
            expression.UpdateExpression();
            // Without this line a formula that suddenly parses would pass unnoticed, as the check
            // sits in the handler.
            ADD_FAILURE() << c.formula << " parsed";
        } catch (const ExpressionParser::ParseException& failure) {
            EXPECT_EQ(failure.what(), c.message) << c.formula;
        }
    }
}

TEST(ExpressionTest, SelfReferringAndDeepTextsFailWithoutCrashing) {
    // The brackets are balanced, so only their depth can make this text fail.
    std::string brackets = std::string(5000, '(') + "1" + std::string(5000, ')');
    std::string functions;
    std::string powers = "1";
    for (int i = 0; i < 2000; ++i)
        functions += "sqrt", powers += "^1";
    functions += "x";
    for (const std::string& formula : {std::string("(&0;)"), brackets, functions, powers}) {
        engine::LogCapture log;
        Expression expression(formula);
        // With x = 1 the bracket, function and power texts would all come to 1 if they were
        // computed. The expected 0 therefore proves that they were refused and not evaluated.
        EXPECT_DOUBLE_EQ(expression.Evaluate({{"x", 1}}), 0) << formula.substr(0, 20);
        EXPECT_TRUE(log.Lines().empty());
    }
    // Long flat texts are no problem, nor is ordinary nesting.
    std::string sum = "1";
    for (int i = 0; i < 2000; ++i)
        sum += "+1";
    // A sum of 2001 ones shows that the limit is on depth and not on length.
    EXPECT_DOUBLE_EQ(Expression(sum).Evaluate(), 2001);
    EXPECT_DOUBLE_EQ(Expression("((((((((((((((((((((1)))))))))))))))))))) + 1").Evaluate(), 2);
}

// Random texts over the formula's alphabet: whatever they hold, parsing and evaluating stay safe and agree
// between two evaluations.
TEST(ExpressionTest, ArbitraryTextsNeverCrash) {
    // The escape \xA7 ends at the x because x is no hexadecimal digit. An "a" in its place would
    // be read as part of the escape, which is why the formula table splits its literal there.
    static const char kAlphabet[] = "0123456789.eE+-*/^(),&; $\xC2\xA7xyLsqrtabminlerpifPI";
    // The fixed seed produces the same texts on each run, so a failure can be repeated.
    engine::SeededRandom random(1234);
    engine::LogCapture log;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = random.Int(0, 24);
        for (int k = 0; k < length; ++k)
            text += kAlphabet[random.Int(0, sizeof kAlphabet - 1)];
        Expression expression(text);
        const double first = expression.Evaluate({{"x", 2}, {"y", 3}});
        // No arguments are passed, so x and y must still hold 2 and 3 from the first call for the
        // results to agree.
        const double second = expression.Evaluate();
        // A text with rnd may draw a new number each time, and NaN never equals itself, so both
        // are left out of the comparison.
        if (text.find("rnd") == std::string::npos && !std::isnan(first)) {
            EXPECT_EQ(first, second) << text;
        }
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ExpressionTest, RndStaysInRangeAndRepeatsUnderAFixedSeed) {
    // Each call builds a new source with the same seed and a new expression inside its scope, so
    // two calls with the same formula must return equal lists.
    auto draws = [](const char* formula) {
        engine::SeededRandom seeded(99);
        engine::RandomScope scope(seeded);
        Expression expression(formula);
        std::vector<double> values;
        for (int i = 0; i < 200; ++i)
            values.push_back(expression.Evaluate({{"a", 5}, {"b", 8}}));
        return values;
    };
    // Without a usable range, as in "rnd(,)", or with three arguments, the draw lies between 0 and
    // 1. One argument is the upper bound and two are both bounds.
    struct RangeCase {
        const char* formula;
        double low, high;
    } cases[] = {{"rnd(,)", 0, 1}, {"rnd(1, 2, 3)", 0, 1}, {"rnd(a)", 0, 5}, {"rnd(a, b)", 5, 8}};
    for (const RangeCase& c : cases) {
        const std::vector<double> values = draws(c.formula);
        for (double v : values) {
            EXPECT_GE(v, c.low) << c.formula;
            // The upper bound itself is never drawn, hence LT here and GE for the lower one.
            EXPECT_LT(v, c.high) << c.formula;
        }
        EXPECT_EQ(values, draws(c.formula)) << c.formula;
        // Guards against a generator that is seeded anew for each evaluation, which would return
        // one number 200 times and still pass the other checks.
        EXPECT_NE(values.front(), values.back()) << c.formula;
    }
}

TEST(ExpressionTest, EachFormulaDrawsFromItsOwnGeneratorLastArgumentFirst) {
    engine::ScriptedRandom shared;
    // Each formula with rnd takes one integer from the shared source as its seed. The first two
    // get 7 and so produce the same sequence; the third gets 8 and must differ.
    shared.QueueInts({7, 7, 8});
    engine::RandomScope scope(shared);
    Expression reference("rnd(,)");
    const double d1 = reference.Evaluate();
    const double d2 = reference.Evaluate();
    // lerp(a, b, 0) is a, the first argument, which is computed after the second one.
    Expression pair("lerp(rnd(,), rnd(,), 0)");
    // The pair has the sequence d1, d2. Its second argument is computed first and takes d1, which
    // leaves d2 for the first argument, the one that lerp returns.
    EXPECT_EQ(pair.Evaluate(), d2);
    EXPECT_NE(d1, d2);
    // A new text is a new generator, seeded anew from the shared source.
    Expression other("rnd(,)");
    EXPECT_NE(other.Evaluate(), d1);
    // Three formulas took one integer each; the second draw of the first formula took none.
    EXPECT_EQ(shared.IntDraws().size(), 3u);
    // Formulas without rnd never touch the shared source.
    Expression plain("L * 2");
    plain.Evaluate({{"L", 1}});
    EXPECT_EQ(shared.IntDraws().size(), 3u);
}

// A failure after a good parse is reported by the evaluation that parsed, and later ones stay quiet.
class ThrowingHook : public Expression {
public:
    using Expression::Expression;
    // The hook runs after the text has been parsed, so its exception stands for a failure that is
    // not a parse failure.
    void BeforeEvaluation() override { throw std::runtime_error("hook failed"); }
};

TEST(ExpressionTest, FailureAfterParsingIsLoggedOnceByTheParsingCall) {
    engine::LogCapture log;
    ThrowingHook expression("1 + 1");
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 0);
    // The tree from the first call is still in place, so this call parses nothing and therefore
    // logs nothing.
    EXPECT_DOUBLE_EQ(expression.Evaluate(), 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("hook failed"), std::string::npos);
}

TEST(ExpressionTest, TryEvaluateTellsAFailureApartFromAResultAndReportsNothing) {
    engine::LogCapture log;
    const Expression::Arg args[] = {{"L", 2.0}};
    EXPECT_EQ(Expression("L * 3").TryEvaluate(args), std::optional<double>(6.0));
    // An empty text is a valid result of 0, whereas a text that does not parse gives no value at
    // all.
    EXPECT_EQ(Expression("").TryEvaluate(), std::optional<double>(0.0));
    EXPECT_EQ(Expression("2 *").TryEvaluate(), std::nullopt);
    // An exception from the hook also becomes an empty result here, without the error that
    // Evaluate would log.
    EXPECT_EQ(ThrowingHook("1 + 1").TryEvaluate(), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ExpressionTest, CopiesDoNotShareParameters) {
    Expression original("L");
    original.Evaluate({{"L", 4}});
    // The copy takes the text but not the value 4. Its own L starts at 0, and evaluating it leaves
    // the original as it was.
    Expression copy = original;
    EXPECT_DOUBLE_EQ(copy.Evaluate(), 0);
    EXPECT_DOUBLE_EQ(original.Evaluate(), 4);
    EXPECT_EQ(copy.Formula(), "L");
}

struct Reward {
    // The default is a text as well: an authored field accepts a formula only as a string, never
    // as a bare number.
    Expression count{"1"};
    static void Describe(engine::ClassBuilder<Reward>& c) { c.Field("count", &Reward::count); }
};

TEST(ExpressionTest, AnAuthoredFormulaIsATextParsedWhileTheContentLoads) {
    engine::LogCapture log;
    Reward reward;
    EXPECT_TRUE(engine::AuthoredFields::Overwrite(reward, R"({"count": "L * 2"})", "rewards.json"));
    EXPECT_DOUBLE_EQ(reward.count.Evaluate({{"L", 3}}), 6);
    // A refused formula leaves the field as it was, which the check of Formula() below relies on.
    EXPECT_FALSE(engine::AuthoredFields::Overwrite(reward, R"({"count": "2 * (L"})", "rewards.json"));
    EXPECT_FALSE(engine::AuthoredFields::Overwrite(reward, R"({"count": 4})", "rewards.json"));
    EXPECT_EQ(reward.count.Formula(), "L * 2");
    ASSERT_EQ(log.Errors().size(), 2u);
    // Only the start is compared, so the parser's own message after the colon may change freely.
    EXPECT_TRUE(log.Errors()[0].starts_with("rewards.json:1: field 'count': the formula \"2 * (L\" does not parse: "))
        << log.Errors()[0];
    EXPECT_EQ(log.Errors()[1], "rewards.json:1: field 'count': expected a formula as a text, found 4");
}

}  // namespace

// Evaluation runs a flat program made from the parsed tree; it gives what walking the tree gives, to the bit,
// for formulas of every node kind.
TEST(ExpressionTest, TheFlatProgramGivesWhatTheTreeGivesToTheBit) {
    const char* formulas[] = {"4 * I * (1 + T / 10) ^ (L - 1)",
                              "round(G/(S + 500))",
                              "max(1, round(PF * S / (P * SF) + (L - 1) / 4))",
                              "-a - b + a/-b",
                              "2 ^ 3 ^ 2 / a",
                              "min(a, b, 3) * sqrt(abs(a - b))",
                              "(a, b)",
                              "a--b*0.1+1e3",
                              "-0 + 0 * a"};
    std::mt19937_64 random(7);
    for (const char* text : formulas) {
        SCOPED_TRACE(text);
        Expression expression(text);
        // The tree is parsed separately and shares no parameters with the expression, so each side
        // must be given its arguments on its own.
        std::unique_ptr<ParsedFormula> tree = ExpressionParser().Parse(text);
        for (int i = 0; i < 200; ++i) {
            ArgList args;
            // The remainder runs from 0 to 4000, so the values go from -20.00 to 20.00 in steps of
            // 0.01. Zeros and negative numbers are wanted, as they lead to divisions by zero and
            // to NaN from roots and powers.
            for (const char* name : {"I", "T", "L", "G", "S", "PF", "P", "SF", "a", "b"})
                args.emplace_back(name, static_cast<double>(random() % 4001) / 100.0 - 20.0);
            for (const Arg& arg : args)
                if (auto it = tree->Parameters.find(arg.Key); it != tree->Parameters.end())
                    it->second->SetValue(arg.Value);
            const double fromTree = tree->ExpressionTree->Value();
            const double fromProgram = expression.Evaluate(args);
            if (std::isnan(fromTree)) {
                EXPECT_TRUE(std::isnan(fromProgram));
            } else {
                // -0.0 and 0.0 compare equal, so the sign is checked separately; otherwise a lost
                // minus sign on a zero would go unseen.
                EXPECT_EQ(std::signbit(fromProgram), std::signbit(fromTree));
                EXPECT_EQ(fromProgram, fromTree);
            }
        }
    }
}

// Arguments are matched to parameters by their place in the list, as long as the name there stays the same.
TEST(ExpressionTest, ArgumentsThatChangeTheirPlaceOrNameStillReachTheirParameters) {
    Expression expression("a - 10 * b");
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"a", 1}, {"b", 2}}), -19);
    // The names have swapped places. Matching by place alone would give 1 - 20 = -19 again instead
    // of 2 - 10 = -8.
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"b", 1}, {"a", 2}}), -8);
    // An unknown name in front shifts the others by one place: 4 - 30 = -26.
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"x", 5}, {"b", 3}, {"a", 4}}), -26);
    // b is not named and keeps its 3: 7 - 30 = -23.
    EXPECT_DOUBLE_EQ(expression.Evaluate({{"a", 7}}), -23);
    const ArgList first = {{"x", 1}, {"a", 100}};
    const ArgList second = {{"b", 1}};
    EXPECT_DOUBLE_EQ(expression.Evaluate({&first, &second}), 90);
    EXPECT_DOUBLE_EQ(expression.Evaluate({&second, &first}), 90);
    // a is in neither list and stays 100 from the call before.
    EXPECT_DOUBLE_EQ(expression.Evaluate({&second, &second}), 90);
}
