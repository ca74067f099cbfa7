// Formulas come from authored content and, through overrides, from outside: no text may crash the parser.
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "foundation/Expression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    quiet.Clear();
    Expression e;
    e.Formula(std::string(reinterpret_cast<const char*>(data), size));
    (void)e.Evaluate({{"x", 2.0}, {"level", 3.0}});
    (void)e.EvaluateToInt({{"x", -1.0}});
    (void)e.GetArguments();
    return 0;
}
