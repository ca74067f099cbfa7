// The three authored formulas of the shop and the producers, evaluated with their arguments bound by name and
// changed between evaluations, and parsed and evaluated once, against muparser with its variables bound once.
#include <benchmark/benchmark.h>

#include <muParser.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Expression.h"

namespace {

// The position of a name in `arguments` is also the index passed to ArgumentValue and the slot in
// the muparser values, so both libraries get the same number for the same name.
struct Formula {
    const char* name;
    const char* text;
    std::vector<std::string> arguments;
};

const Formula kFormulas[] = {
    {"upgrade price", "4 * I * (1 + T / 10) ^ (L - 1)", {"I", "T", "L"}},
    {"gold share", "round(G/(S + 500))", {"G", "S"}},
    {"production", "max(1, round(PF * S / (P * SF) + (L - 1) / 4))", {"PF", "S", "P", "SF", "L"}},
};

// Values that change every evaluation and stay in the formulas' ordinary range.
double ArgumentValue(size_t argument, uint64_t step) {
    // The remainder runs from 0 to 28, so a value lies between 1 and 29 and the divisors P and SF
    // are never zero. At step 1 the first three arguments are 8, 21 and 5, which makes the upgrade
    // price 4 * 8 * 3.1 ^ 4, about 2955.27.
    return 1.0 + static_cast<double>((step * 7 + argument * 13) % 29);
}

mu::value_type Round(mu::value_type value) {
    // Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return std::nearbyint(value);
}

// The parser keeps the addresses of the elements, not their numbers. `values` must already have
// its full size, and must neither be resized nor go away while the parser is in use.
void Define(mu::Parser& parser, const Formula& formula, std::vector<double>& values) {
    parser.DefineFun("round", Round);
    for (size_t i = 0; i < formula.arguments.size(); ++i)
        parser.DefineVar(formula.arguments[i], &values[i]);
    parser.SetExpr(formula.text);
}

void OursEvaluate(benchmark::State& state, const Formula& formula) {
    Expression expression(formula.text);
    Expression::ArgList args;
    for (const std::string& name : formula.arguments)
        args.emplace_back(name, 0.0);
    // MuparserEvaluate counts its steps from the same start, so both sides run through the same
    // sequence of values.
    uint64_t step = 0;
    for (auto _ : state) {
        ++step;
        for (size_t i = 0; i < args.size(); ++i)
            args[i].Value = ArgumentValue(i, step);
        benchmark::DoNotOptimize(expression.Evaluate(args));
    }
}

void MuparserEvaluate(benchmark::State& state, const Formula& formula) {
    mu::Parser parser;
    std::vector<double> values(formula.arguments.size());
    Define(parser, formula, values);
    parser.Eval();  // muparser compiles its byte code on the first evaluation
    uint64_t step = 0;
    for (auto _ : state) {
        ++step;
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = ArgumentValue(i, step);
        benchmark::DoNotOptimize(parser.Eval());
    }
}

// The argument list is made before the timed loop, while the expression is built from its text
// again in each round.
void OursParseOnce(benchmark::State& state, const Formula& formula) {
    Expression::ArgList args;
    for (size_t i = 0; i < formula.arguments.size(); ++i)
        args.emplace_back(formula.arguments[i], ArgumentValue(i, 1));
    for (auto _ : state) {
        Expression expression(formula.text);
        benchmark::DoNotOptimize(expression.Evaluate(args));
    }
}

void MuparserParseOnce(benchmark::State& state, const Formula& formula) {
    std::vector<double> values(formula.arguments.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = ArgumentValue(i, 1);
    for (auto _ : state) {
        // Creating the parser and defining its function and variables is part of the measured
        // time, since a new parser can't evaluate the formula without them.
        mu::Parser parser;
        Define(parser, formula, values);
        benchmark::DoNotOptimize(parser.Eval());
    }
}

// The initializer registers the cases before main runs them. The text up to the bar must be
// identical for both sides, because the reporter pairs them by it.
const bool registered = [] {
    for (const Formula& formula : kFormulas) {
        const std::string evaluate = std::string("formula evaluation, ") + formula.name + "|";
        benchmark::RegisterBenchmark((evaluate + "ours").c_str(), OursEvaluate, formula)->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark((evaluate + "muparser").c_str(), MuparserEvaluate, formula)
            ->Unit(benchmark::kNanosecond);
    }
    for (const Formula& formula : kFormulas) {
        const std::string once = std::string("formula parse + evaluate once, ") + formula.name + "|";
        benchmark::RegisterBenchmark((once + "ours").c_str(), OursParseOnce, formula)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((once + "muparser").c_str(), MuparserParseOnce, formula)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
