#include "foundation/ParsedFormula.h"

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
