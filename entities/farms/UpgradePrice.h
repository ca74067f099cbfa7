#pragma once

#include <string_view>

#include "engine/reflect/FieldCodec.h"
#include "foundation/Expression.h"

// The price formula of one upgrade step. Unlike other authored formulas it keeps an authored text that does not
// parse: such a step must never be offered, and an emptied formula would price it at 0. The farm rules report
// the broken text with its list and level when they load.
class UpgradePrice : public Expression {
public:
    using Expression::Expression;

    void ReadKeeping(std::string_view text);
    // An empty formula parses (it prices at 0).
    bool Parses();
};

namespace engine {
template <>
struct FieldCodec<UpgradePrice> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static bool Read(UpgradePrice& out, const DataValue& value, FillContext& context) {
        if (!value.IsText()) {
            context.Error("expected a formula as a text, found " + detail::FoundText(value), &value);
            return false;
        }
        out.ReadKeeping(value.TextValue());
        return true;
    }
};
}  // namespace engine
