#include "foundation/ParsedFormula.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/time/Random.h"

double ParsedFormula::Generator::Next() {
    if (!seeded_) {
        state_ = static_cast<uint64_t>(engine::Random::Range(0, INT_MAX));
        seeded_ = true;
    }
    // SplitMix64: eight bytes of state, because every formula of the content carries a generator.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill the mantissa exactly, so 1 is never reached.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

ParsedFormula::OperationSum::OperationSum(const std::vector<const IValue*>& values) {
    m_Values.reserve(values.size());
    for (const IValue* value : values) {
        if (auto* sum = dynamic_cast<const OperationSum*>(value)) {
            m_Values.insert(m_Values.end(), sum->m_Values.begin(), sum->m_Values.end());
        } else {
            m_Values.push_back(value);
        }
    }
}

double ParsedFormula::OperationSum::Value() const {
    double total = 0.0;
    for (const IValue* value : m_Values)
        total += value->Value();
    return total;
}

double ParsedFormula::OperationProduct::Value() const {
    if (m_Values.empty()) return 0.0;
    double product = m_Values.front()->Value();
    for (size_t i = 1; i < m_Values.size(); ++i)
        product *= m_Values[i]->Value();
    return product;
}

double ParsedFormula::OperationPower::Value() const {
    const double base = m_Value->Value();
    return std::pow(base, m_Power->Value());
}

ParsedFormula::CustomFunction::CustomFunction(std::string name, Delegate function, std::vector<const IValue*> params,
                                              Generator& random)
    : m_Params(std::move(params)),
      m_Delegate(function),
      m_Name(std::move(name)),
      random_(&random),
      args_(m_Params.size()) {}

double ParsedFormula::CustomFunction::Value() const {
    // Last to first: it decides which rnd of a call draws first.
    for (size_t i = m_Params.size(); i-- > 0;)
        args_[i] = m_Params[i]->Value();
    return m_Delegate(args_, *random_);
}

ParsedFormula::Parameter* ParsedFormula::ParameterNamed(std::string_view name) {
    auto it = Parameters.find(name);
    if (it != Parameters.end()) return it->second;
    Parameter* parameter = Make<Parameter>(std::string(name));
    Parameters.emplace(parameter->Name, parameter);
    return parameter;
}

ParsedFormula::Parameter* ParsedFormula::BindArgument(size_t place, std::string_view name) {
    // Argument lists are short; a caller with a long one gets its places filled one by one.
    if (place >= bindings_.size()) {
        if (place >= 64) {
            auto it = Parameters.find(name);
            return it == Parameters.end() ? nullptr : it->second;
        }
        bindings_.resize(place + 1);
    }
    auto it = Parameters.find(name);
    bindings_[place] = {std::string(name), it == Parameters.end() ? nullptr : it->second};
    return bindings_[place].parameter;
}

void ParsedFormula::Compile(const IValue* node, size_t depth) {
    // `depth` is the number of values on the stack before this node's steps run.
    const auto need = [&](size_t values) { stack_.resize(std::max(stack_.size(), depth + values)); };
    const auto many = [&](Step::Code code, const std::vector<const IValue*>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            Compile(values[i], depth + i);
        need(values.size() + 1);
        program_.push_back({code, static_cast<uint32_t>(values.size())});
    };
    if (auto* parameter = dynamic_cast<const Parameter*>(node)) {
        need(1);
        program_.push_back({Step::Code::Load, 0, 0.0, parameter->Slot()});
    } else if (auto* number = dynamic_cast<const Number*>(node)) {
        need(1);
        program_.push_back({Step::Code::Constant, 0, number->Value()});
    } else if (auto* sum = dynamic_cast<const OperationSum*>(node)) {
        if (sum->Values().size() >= 2)
            CompileChain(true, sum->Values(), depth);
        else
            many(Step::Code::Sum, sum->Values());
    } else if (auto* product = dynamic_cast<const OperationProduct*>(node)) {
        if (product->Values().size() >= 2)
            CompileChain(false, product->Values(), depth);
        else
            many(Step::Code::Product, product->Values());
    } else if (auto* power = dynamic_cast<const OperationPower*>(node)) {
        Compile(power->Base(), depth);
        Compile(power->Exponent(), depth + 1);
        program_.push_back({Step::Code::Power});
    } else if (auto* negate = dynamic_cast<const OperationNegate*>(node)) {
        Compile(negate->Operand(), depth);
        // Of a number written in the formula, the result is worked out once: the same operation, so the same bits.
        if (program_.back().code == Step::Code::Constant)
            program_.back().constant = -program_.back().constant;
        else
            program_.push_back({Step::Code::Negate});
    } else if (auto* reciprocal = dynamic_cast<const OperationReciprocal*>(node)) {
        Compile(reciprocal->Operand(), depth);
        // "/ 4" is a product with the reciprocal of 4: a division saved on every evaluation.
        if (program_.back().code == Step::Code::Constant)
            program_.back().constant = 1.0 / program_.back().constant;
        else
            program_.push_back({Step::Code::Reciprocal});
    } else if (auto* list = dynamic_cast<const MultiParameterList*>(node)) {
        // As a value a list is its first element; the others are never looked at.
        if (list->Values().empty()) {
            need(1);
            program_.push_back({Step::Code::Constant, 0, 0.0});
        } else {
            Compile(list->Values().front(), depth);
        }
    } else if (auto* function = dynamic_cast<const CustomFunction*>(node)) {
        // The arguments are worked out last to first, as the node does (it decides which rnd draws first),
        // and so lie on the stack in reverse.
        const auto& params = function->Params();
        for (size_t i = params.size(); i-- > 0;)
            Compile(params[i], depth + (params.size() - 1 - i));
        need(params.size() + 1);
        program_.push_back({Step::Code::Function, static_cast<uint32_t>(params.size()), 0.0, nullptr, function});
    } else {
        need(1);
        program_.push_back({Step::Code::Node, 0, 0.0, nullptr, node});
    }
}

void ParsedFormula::CompileChain(bool sum, const std::vector<const IValue*>& values, size_t depth) {
    // Left to right, one step per further value, as OperationSum and OperationProduct work. Every sum step
    // starts from 0 (0 + x turns -0 into 0); after the first that changes nothing, as no sum gives -0.
    Compile(values[0], depth);
    for (size_t i = 1; i < values.size(); ++i) {
        const size_t before = program_.size();
        Compile(values[i], depth + 1);
        // A value that came to one step of its own (a number, worked out or written, or a parameter) is taken
        // by the sum or product step itself.
        if (program_.size() == before + 1 && program_.back().code == Step::Code::Constant) {
            program_.back().code = sum ? Step::Code::AddConstant : Step::Code::MultiplyConstant;
        } else if (program_.size() == before + 1 && program_.back().code == Step::Code::Load) {
            program_.back().code = sum ? Step::Code::AddLoad : Step::Code::MultiplyLoad;
        } else {
            program_.push_back({sum ? Step::Code::Add : Step::Code::Multiply});
        }
    }
}

double ParsedFormula::Evaluate() {
    if (!ExpressionTree) return 0.0;
    if (compiledTree_ != ExpressionTree) {
        program_.clear();
        stack_.assign(1, 0.0);
        Compile(ExpressionTree, 0);
        compiledTree_ = ExpressionTree;
    }
    double* const bottom = stack_.data();
    double* top = bottom;  // one past the last value
    for (const Step& step : program_) {
        switch (step.code) {
            case Step::Code::Constant:
                *top++ = step.constant;
                break;
            case Step::Code::Load:
                *top++ = *step.slot;
                break;
            case Step::Code::Sum: {
                double* first = top - step.count;
                double total = 0.0;
                for (double* v = first; v < top; ++v)
                    total += *v;
                *first = total;
                top = first + 1;
                break;
            }
            case Step::Code::Product: {
                double* first = top - step.count;
                if (step.count == 0) {
                    *first = 0.0;
                } else {
                    double product = *first;
                    for (double* v = first + 1; v < top; ++v)
                        product *= *v;
                    *first = product;
                }
                top = first + 1;
                break;
            }
            case Step::Code::Add:
                --top;
                top[-1] = (0.0 + top[-1]) + *top;
                break;
            case Step::Code::AddConstant:
                top[-1] = (0.0 + top[-1]) + step.constant;
                break;
            case Step::Code::AddLoad:
                top[-1] = (0.0 + top[-1]) + *step.slot;
                break;
            case Step::Code::Multiply:
                --top;
                top[-1] = top[-1] * *top;
                break;
            case Step::Code::MultiplyConstant:
                top[-1] = top[-1] * step.constant;
                break;
            case Step::Code::MultiplyLoad:
                top[-1] = top[-1] * *step.slot;
                break;
            case Step::Code::Power:
                --top;
                top[-1] = std::pow(top[-1], *top);
                break;
            case Step::Code::Negate:
                top[-1] = -top[-1];
                break;
            case Step::Code::Reciprocal:
                top[-1] = 1.0 / top[-1];
                break;
            case Step::Code::Function: {
                auto* function = static_cast<const CustomFunction*>(step.node);
                double* first = top - step.count;
                std::reverse(first, top);
                const double value =
                    function->Function()(std::span<const double>(first, step.count), function->Random());
                *first = value;
                top = first + 1;
                break;
            }
            case Step::Code::Node:
                *top++ = step.node->Value();
                break;
        }
    }
    return bottom[0];
}
