#pragma once

#include <string>

#include "foundation/Expression.h"

// A formula that carries authored arguments of its own. They are bound before each evaluation's arguments, so
// the caller's values win.
class ExpressionSavedArgs : public Expression {
public:
    ExpressionSavedArgs() = default;
    explicit ExpressionSavedArgs(std::string formula) : Expression(std::move(formula)) {}

    void BeforeEvaluation() override { ApplyArguments(SavedArguments); }

    ArgList SavedArguments;
};
