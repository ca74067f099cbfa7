#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
        // Where the value is kept, for the flat program to read it from.
        const double* Slot() const { return &m_Value; }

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
        const std::vector<const IValue*>& Values() const { return m_Values; }

    private:
        std::vector<const IValue*> m_Values;
    };

    class OperationProduct final : public IValue {
    public:
        explicit OperationProduct(std::vector<const IValue*> values) : m_Values(std::move(values)) {}
        double Value() const override;
        const std::vector<const IValue*>& Values() const { return m_Values; }

    private:
        std::vector<const IValue*> m_Values;
    };

    class OperationPower final : public IValue {
    public:
        OperationPower(const IValue* value, const IValue* power) : m_Value(value), m_Power(power) {}
        double Value() const override;
        const IValue* Base() const { return m_Value; }
        const IValue* Exponent() const { return m_Power; }

    private:
        const IValue* m_Value;
        const IValue* m_Power;
    };

    class OperationNegate final : public IValue {
    public:
        explicit OperationNegate(const IValue* value) : m_Value(value) {}
        double Value() const override { return -m_Value->Value(); }
        const IValue* Operand() const { return m_Value; }

    private:
        const IValue* m_Value;
    };

    class OperationReciprocal final : public IValue {
    public:
        explicit OperationReciprocal(const IValue* value) : m_Value(value) {}
        double Value() const override { return 1.0 / m_Value->Value(); }
        const IValue* Operand() const { return m_Value; }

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
        const std::vector<const IValue*>& Params() const { return m_Params; }
        Delegate Function() const { return m_Delegate; }
        Generator& Random() const { return *random_; }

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
    // The parameter an argument names, or nullptr when the formula has none of that name. Callers pass the same
    // argument list evaluation after evaluation, so the answer is kept by the argument's place in the list and
    // the name is only compared there; another name at that place is looked up again.
    Parameter* ParameterForArgument(size_t place, std::string_view name) {
        if (place < bindings_.size()) {
            const Binding& binding = bindings_[place];
            // Names are a letter or two: compared in place, without a call.
            if (binding.name.size() == name.size()) {
                size_t i = 0;
                while (i < name.size() && binding.name[i] == name[i])
                    ++i;
                if (i == name.size()) return binding.parameter;
            }
        }
        return BindArgument(place, name);
    }

    // The value of ExpressionTree, by the same operations in the same order (so to the same bit, and with the
    // same draws of chance), run from a flat program made on the first call instead of through a call per node.
    double Evaluate();
    Generator& Random() { return random_; }

    const IValue* ExpressionTree = nullptr;
    ParameterMap Parameters;

private:
    struct Binding {
        std::string name;
        Parameter* parameter = nullptr;
    };

    // One step of the flat program, which works on a stack of values.
    struct Step {
        enum class Code : uint8_t {
            Constant,
            Load,
            Sum,
            Product,
            // One more value added or multiplied in: from the stack, or a number or a parameter the step holds.
            Add,
            AddConstant,
            AddLoad,
            Multiply,
            MultiplyConstant,
            MultiplyLoad,
            Power,
            Negate,
            Reciprocal,
            Function,
            Node
        };
        Code code;
        uint32_t count = 0;            // values taken by Sum, Product and Function
        double constant = 0.0;         // Constant
        const double* slot = nullptr;  // Load
        const IValue* node = nullptr;  // Function, and Node: a kind of node the program has no step for
    };
    void Compile(const IValue* node, size_t depth);
    void CompileChain(bool sum, const std::vector<const IValue*>& values, size_t depth);
    Parameter* BindArgument(size_t place, std::string_view name);

    std::vector<std::unique_ptr<IValue>> nodes_;
    std::vector<Binding> bindings_;
    const IValue* compiledTree_ = nullptr;
    std::vector<Step> program_;
    std::vector<double> stack_;
    Generator random_;
};
