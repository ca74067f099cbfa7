// Content files are read by the strict reader and then filled into objects: neither may crash on any bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/JsonDocument.h"

namespace {

// Parses arbitrary bytes as a strict JSON document, walks each value of an accepted one, then
// fills a Node from its root. A refused document must come with a position and a message. The
// registry is local to the target and learns Node once, before the first fill looks the class up
// in it.
enum class Kind : int8_t { A, B };

struct Part {
    int count = 0;
    std::vector<engine::Vector3> points;
    static void Describe(engine::ClassBuilder<Part>& c) {
        c.Field("count", &Part::count).Field("points", &Part::points);
    }
};

// The fields cover the shapes a fill has to handle: numbers of several widths, an enum, nested
// values, lists of lists, and both unique and shared pointers. As child and children are Nodes
// again, nested input can build a tree. A number such as 300 does not fit small, which ends at
// 255.
class Node {
public:
    virtual ~Node() = default;
    bool flag = false;
    uint8_t small = 0;
    int64_t big = 0;
    double number = 0;
    float single = 0;
    std::string text;
    Kind kind = Kind::A;
    engine::Color colour;
    engine::Color32 bytes;
    engine::Quaternion turn;
    Part part;
    std::vector<Part> parts;
    std::vector<std::vector<int>> grid;
    std::unique_ptr<Node> child;
    std::vector<std::shared_ptr<Node>> children;
    static void Describe(engine::ClassBuilder<Node>& c) {
        c.Field("flag", &Node::flag)
            .Field("small", &Node::small)
            .Field("big", &Node::big)
            .Field("number", &Node::number)
            .Field("single", &Node::single)
            .Field("text", &Node::text)
            .Field("kind", &Node::kind)
            .Field("colour", &Node::colour)
            .Field("bytes", &Node::bytes)
            .Field("turn", &Node::turn)
            .Field("part", &Node::part)
            .Field("parts", &Node::parts)
            .Field("grid", &Node::grid)
            .Field("child", &Node::child)
            .Field("children", &Node::children);
    }
};

// Walks every value the way a reader of the document would.
size_t Walk(const engine::DataValue& value, int depth) {
    // Taking the text's size makes the walk ask for the text of each value, whatever its kind; a
    // string of two characters counts as 3.
    size_t seen = 1 + value.TextValue().size();
    (void)value.NumberValue();
    (void)value.IntegerValue();
    // The lookup's result is dropped, so nothing is assumed about which entry a repeated name
    // finds; the descent goes by index.
    for (size_t i = 0; i < value.Count(); ++i) {
        (void)value.Find(value.NameAt(i));
        seen += Walk(*value.At(i), depth + 1);
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static engine::ClassRegistry registry;
    // The static initialiser runs on the first input only, so Node is not added again for later
    // ones.
    static const bool registered = [] {
        registry.Add<Node>("Node", "game");
        return true;
    }();
    (void)registered;
    quiet.Clear();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonDocument::Error error;
    auto document = engine::JsonDocument::Parse(text, &error);
    if (!document) {
        // Lines and columns count from 1, so a 0 in either means the parser refused the text
        // without saying where.
        if (error.line < 1 || error.column < 1 || error.message.empty()) __builtin_trap();
        return 0;
    }
    (void)Walk(document->Root(), 0);
    // A new Node for each input keeps values of an earlier document out of this fill.
    Node node;
    engine::FillContext context("fuzz", &registry);
    registry.ClassOf<Node>()->Fill(&node, document->Root(), context);
    context.Finish();
    return 0;
}
