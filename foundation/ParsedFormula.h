#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A formula after parsing: the tree of nodes and one parameter per distinct name. Every occurrence of a name in
// the tree is the same Parameter, so binding a value once reaches all of them. The formula owns every node and
// its own random generator; nodes point at each other and at that generator, so it never moves.
class ParsedFormula {
public:
    // The formula's own source of chance for rnd. It is seeded from the shared random source on its first draw,
    // so formulas that never draw leave the shared sequence alone.
    class Generator {
    public:
        // Uniform in [0, 1).
        double Next();

    private:
        bool seeded_ = false;
        uint64_t state_ = 0;
    };

    class IValue {
    public:
        virtual ~IValue() = default;
        virtual double Value() const = 0;
    };

    class Number : public IValue {
    public:
        explicit Number(double value) : m_Value(value) {}
        double Value() const override { return m_Value; }

    protected:
        double m_Value;
    };

    class Parameter final : public Number {
    public:
        explicit Parameter(std::string name) : Number(0.0), Name(std::move(name)) {}
        void SetValue(double value) { m_Value = value; }

        const std::string Name;
    };

    class OperationSum final : public IValue {
    public:
        // A sum among the elements gives its own elements instead, so a chain of sums adds up left to right.
        explicit OperationSum(const std::vector<const IValue*>& values);
        double Value() const override;

    private:
        std::vector<const IValue*> m_Values;
    };

    class OperationProduct final : public IValue {
    public:
        explicit OperationProduct(std::vector<const IValue*> values) : m_Values(std::move(values)) {}
        double Value() const override;

    private:
        std::vector<const IValue*> m_Values;
    };

    class OperationPower final : public IValue {
    public:
        OperationPower(const IValue* value, const IValue* power) : m_Value(value), m_Power(power) {}
        double Value() const override;

    private:
        const IValue* m_Value;
        const IValue* m_Power;
    };

    class OperationNegate final : public IValue {
    public:
        explicit OperationNegate(const IValue* value) : m_Value(value) {}
        double Value() const override { return -m_Value->Value(); }

    private:
        const IValue* m_Value;
    };

    class OperationReciprocal final : public IValue {
    public:
        explicit OperationReciprocal(const IValue* value) : m_Value(value) {}
        double Value() const override { return 1.0 / m_Value->Value(); }

    private:
        const IValue* m_Value;
    };

    // A comma list; used as a value it is its first element.
    class MultiParameterList final : public IValue {
    public:
        explicit MultiParameterList(std::vector<const IValue*> values) : m_Values(std::move(values)) {}
        double Value() const override { return m_Values.empty() ? 0.0 : m_Values.front()->Value(); }
        const std::vector<const IValue*>& Values() const { return m_Values; }

    private:
        std::vector<const IValue*> m_Values;
    };

    // A function of the table, or a constant (a function without parameters).
    class CustomFunction final : public IValue {
    public:
        using Delegate = double (*)(std::span<const double> args, Generator& random);

        CustomFunction(std::string name, Delegate function, std::vector<const IValue*> params, Generator& random);
        double Value() const override;

    private:
        std::vector<const IValue*> m_Params;
        Delegate m_Delegate;
        std::string m_Name;
        Generator* random_;
        // Filled on every evaluation, so evaluating allocates nothing.
        mutable std::vector<double> args_;
    };

    using ParameterMap = std::map<std::string, Parameter*, std::less<>>;

    ParsedFormula() = default;
    ParsedFormula(const ParsedFormula&) = delete;
    ParsedFormula& operator=(const ParsedFormula&) = delete;

    // Makes a node that lives as long as the formula.
    template <class Node, class... Args>
    Node* Make(Args&&... args) {
        auto node = std::make_unique<Node>(std::forward<Args>(args)...);
        Node* raw = node.get();
        nodes_.push_back(std::move(node));
        return raw;
    }
    // The parameter of that name, made at 0 when the formula has none yet.
    Parameter* ParameterNamed(std::string_view name);
    Generator& Random() { return random_; }

    const IValue* ExpressionTree = nullptr;
    ParameterMap Parameters;

private:
    std::vector<std::unique_ptr<IValue>> nodes_;
    Generator random_;
};
