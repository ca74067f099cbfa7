/*
 * Loads a scene, changes the live objects and compares the text written back with the authored
 * file. The small classes at the top are registered for reflection, so the scene file can name
 * them and the writer can read their fields. Tests call Load first, then edit objects found by
 * path, and ask for the text last, because it reflects the objects as they are at that moment. The
 * final two tests cover the JSON writer alone: its layout and its number forms.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/SceneWriter.h"

using namespace engine;

enum class WriterMode { Calm, Busy };
// Turns a name from the file into the number of its enumerator, so the two must be kept in step;
// an unknown name gives no value. There is no way back from number to name, which is why a changed
// mode is written as a number.
std::optional<int64_t> ReadEnumName(std::type_identity<WriterMode>, std::string_view text) {
    if (text == "Calm") return 0;
    if (text == "Busy") return 1;
    return std::nullopt;
}

// Owned through a pointer to this base, so the destructor has to be virtual. It describes no
// fields; the scene's "class" entry selects the derived type.
class WriterStep {
public:
    virtual ~WriterStep() = default;
    static void Describe(ClassBuilder<WriterStep>&) {}
};

class WriterWait : public WriterStep {
public:
    float seconds = 1.0f;
    static void Describe(ClassBuilder<WriterWait>& c) { c.Field("seconds", &WriterWait::seconds); }
};

// Has one field for each kind of value the tests cover, from plain text to an owned object and
// references. The initial values matter: a newly added behaviour is written with only the fields
// that differ from them.
class WriterView : public Behaviour {
public:
    std::string label = "none";
    Color tint = Color(1, 1, 1, 1);
    Vector3 offset;
    WriterMode mode = WriterMode::Calm;
    std::vector<int> counts;
    std::unique_ptr<WriterStep> step;
    Ref<Object> target;
    Ref<WriterView> view;
    bool busy = false;
    static void Describe(ClassBuilder<WriterView>& c) {
        c.Field("label", &WriterView::label)
            .Field("tint", &WriterView::tint)
            .Field("offset", &WriterView::offset)
            .Field("mode", &WriterView::mode)
            .Field("counts", &WriterView::counts)
            .Field("step", &WriterView::step)
            .Field("target", &WriterView::target)
            .Field("view", &WriterView::view)
            .Field("busy", &WriterView::busy);
    }
};

// Makes things of its own as it wakes, as game code does: none of it is content.
class WriterMaker : public Behaviour {
public:
    int woken = 0;
    static void Describe(ClassBuilder<WriterMaker>& c) { c.Field("woken", &WriterMaker::woken); }

protected:
    // Changes a described field, adds a component and creates a child, all while the scene loads.
    // The writer must treat the result as the starting state, so none of it reaches the text.
    void Awake() override {
        woken = 1;
        Owner().AddComponent<WriterView>()->label = "made";
        Object::Create("Made", &Owner());
    }
};

// The root is registered first, then the classes that name a base. These names are the ones that
// appear as "class" in the scene text.
REGISTER_ROOT_CLASS(WriterStep)
REGISTER_CLASS(WriterWait, WriterStep)
REGISTER_CLASS(WriterView, engine::Behaviour)
REGISTER_CLASS(WriterMaker, engine::Behaviour)

namespace {

// Binary mode keeps line ends as they are, which a byte-for-byte comparison needs. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The order of the members matters: resources are in scope before the runtime and loader exist,
// and the writer is built from the loader. The authored text is read straight from disk, so it
// does not depend on the code under test.
class SceneWriterTest : public ::testing::Test {
protected:
    ResourceLoader resources{std::string(TOWN_FIXTURES_DIR) + "/content"};
    ResourceScope resourceScope{resources};
    Runtime runtime;
    SceneLoader loader;
    SceneWriter writer{"scenes/writer.json", loader};
    const std::string authored = ReadFile(std::string(TOWN_FIXTURES_DIR) + "/content/scenes/writer.json");

    // Returns the first view on the object. The path must lead to an object, since the result is
    // used unchecked; an object without a view throws, which fails the test.
    WriterView& View(std::string_view path) {
        for (Behaviour* b : writer.Find(path)->Components()) {
            if (auto* view = dynamic_cast<WriterView*>(b)) return *view;
        }
        throw std::logic_error("no view");
    }
    // The text of one line of the written scene that holds `fragment`.
    static std::string LineWith(const std::string& text, std::string_view fragment) {
        // Only the first match counts, so a fragment must be long enough to pick its line. The
        // trailing comma stays in the result, which is why most expected lines end in one.
        size_t at = text.find(fragment);
        if (at == std::string::npos) return "(none)";
        // With no newline before the match, the search returns the largest size and adding 1 wraps
        // to 0, the start of the text.
        const size_t start = text.rfind('\n', at) + 1;
        const size_t end = text.find('\n', at);
        std::string line = text.substr(start, end - start);
        return line.substr(line.find_first_not_of(' '));
    }
};

TEST_F(SceneWriterTest, ASceneWrittenBackWithoutAChangeGivesItsBytesAndNothingTheGameMadeAsItWoke) {
    ASSERT_TRUE(writer.Load());
    // The makers did wake and make their things.
    ASSERT_NE(writer.Find("Market/Made"), nullptr);
    EXPECT_EQ(writer.Text(), authored);
    EXPECT_EQ(writer.ErrorCount(), 0);
}

TEST_F(SceneWriterTest, ChangedValuesAreWrittenInTheFormTheyWereAuthoredAndTheRestStaysAsItWas) {
    ASSERT_TRUE(writer.Load());
    WriterView& town = View("Town");
    town.label = "new \"one\"\n";
    town.tint = Color(0, 0, 1, 128.0f / 255.0f);
    town.offset = {1, 0, 3};
    town.mode = WriterMode::Calm;
    town.counts.push_back(4);
    // The step is edited in place, so its class stays the same and just the number changes. The
    // cast relies on the scene holding a WriterWait here.
    static_cast<WriterWait*>(town.step.get())->seconds = 0.1f;
    town.target = writer.Find("Town/Field");
    town.busy = true;
    View("Town/Field").tint = Color(0.25f, 0.5f, 1, 1);
    writer.Find("Town")->GetTransform().SetLocalPosition({1, 0.5f, 2.5f});
    writer.Find("Town/Barn")->SetActive(true);
    const std::string text = writer.Text();
    EXPECT_EQ(LineWith(text, "\"label\""), R"("label": "new \"one\"\n",)");
    // The longer fragment finds the colour authored as hex, not the one authored as a list. Alpha
    // 128 of 255 is 80 in hex.
    EXPECT_EQ(LineWith(text, "\"tint\": \"#"), R"("tint": "#0000FF80",)");
    // The y of 0 is left out, so only x and z appear.
    EXPECT_EQ(LineWith(text, "\"offset\""), R"("offset": {"x": 1, "z": 3},)");
    // A member name no longer names the value: the number does.
    EXPECT_EQ(LineWith(text, "\"mode\""), R"("mode": 0,)");
    EXPECT_EQ(LineWith(text, "\"counts\""), R"("counts": [1, 2, 3, 4],)");
    // The value is a float, so it is written as 0.1 and not with the extra digits it would show as
    // a double.
    EXPECT_EQ(LineWith(text, "\"step\""), R"("step": {"class": "WriterWait", "seconds": 0.1},)");
    EXPECT_EQ(LineWith(text, "\"target\""), R"("target": {"path": "Town/Field"},)");
    EXPECT_EQ(LineWith(text, "\"view\""), R"("view": {"path": "Town/Field", "class": "WriterView"},)");
    // The view describes no such field, yet the entry survives the rewrite.
    EXPECT_EQ(LineWith(text, "\"unknown\""), R"("unknown": [true, null],)");
    EXPECT_EQ(LineWith(text, "\"busy\""), R"("busy": true)");
    // The field's tint was authored as a list and stays one, with its alpha of 1 left out.
    EXPECT_EQ(LineWith(text, "\"children\""),
              R"("children": [{"name": "Field", "behaviours": [{"class": "WriterView", "label": "field", "tint": )"
              R"([0.25, 0.5, 1]}]}, {"name": "Barn", "active": true}])");
    EXPECT_EQ(LineWith(text, "\"position\""), R"("position": [1, 0.5, 2.5],)");
    auto document = JsonDocument::Parse(text);
    ASSERT_TRUE(document);
}

TEST_F(SceneWriterTest, NewObjectsAndBehavioursAreWrittenWithWhatDiffersFromTheirDefaultsAndRemovedOnesGo) {
    ASSERT_TRUE(writer.Load());
    Object* shed = Object::Create("Shed", writer.Find("Town"));
    shed->GetTransform().SetLocalPosition({0, 0, 1});
    shed->SetLayer(8);
    auto* view = shed->AddComponent<WriterView>();
    view->label = "shed";
    // The first component of the object that the field can hold needs no class.
    view->view = &View("Town");
    // Enabled belongs to the behaviour itself and is not among the view's described fields; the
    // text puts it ahead of them.
    view->SetEnabled(false);
    // Removing the maker leaves an empty list for Market. The view and the child it made on waking
    // are still there, and still not written.
    runtime.DestroyNow(*writer.Find("Market")->GetComponent<WriterMaker>());
    runtime.DestroyNow(*writer.Find("Town/Barn"));
    const std::string text = writer.Text();
    auto document = JsonDocument::Parse(text);
    ASSERT_TRUE(document);
    const DataValue& town = *document->Root().Find("objects")->At(0);
    const DataValue& children = *town.Find("children");
    // Field and the new shed are left, since the barn is gone; the shed follows the authored
    // child.
    ASSERT_EQ(children.Count(), 2u);
    EXPECT_EQ(JsonWriter::WriteLine(JsonValue::From(*children.At(1))),
              R"({"name": "Shed", "layer": 8, "position": [0, 0, 1], "behaviours": [{"class": "WriterView", )"
              R"("enabled": false, "label": "shed", "view": {"path": "Town"}}]})");
    EXPECT_EQ(text.find("Barn"), std::string::npos);
    EXPECT_EQ(LineWith(text, "\"Market\""), R"({"name": "Market", "behaviours": []})");
    EXPECT_EQ(writer.ErrorCount(), 0);
}

TEST_F(SceneWriterTest, AReferenceNoFormReachesIsAnErrorLineAndWrittenAsNone) {
    ASSERT_TRUE(writer.Load());
    // Created at the root after loading, so it has no place in the scene file and no path can name
    // it.
    Object* loose = Object::Create("Loose");
    View("Town").target = loose;
    LogCapture log;
    // Writing goes on after the bad reference: the field becomes null and the error is counted and
    // logged.
    const std::string text = writer.Text();
    EXPECT_EQ(LineWith(text, "\"target\""), R"("target": null,)");
    EXPECT_EQ(writer.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("object 'Loose', which is neither in the scene nor a template")) << log.Errors().size();
    runtime.DestroyNow(*loose);
}

TEST(JsonWriterTest, ShortListsAndObjectsStayOnTheirLineAndLongOnesOpenUp) {
    // In a raw string the backslashes belong to JSON, so the parser sees a tab escape and a
    // control character escape. The 190 letters make the second list too long for one line.
    auto document =
        JsonDocument::Parse(R"({"short": [1, 2.5, -0.125], "empty": {}, "text": "tab\there \u0001 é", "big": 1e21,)"
                            R"( "long": [")" +
                            std::string(190, 'a') + R"(", "b"], "nested": {"a": {"b": [true, false, null]}}})");
    ASSERT_TRUE(document);
    const std::string text = JsonWriter::Write(JsonValue::From(document->Root()));
    // Control characters come back as escapes while é stays as it is. The long list opens to one
    // item a line, and the nested objects still fit on theirs.
    EXPECT_EQ(text,
              "{\n"
              "    \"short\": [1, 2.5, -0.125],\n"
              "    \"empty\": {},\n"
              "    \"text\": \"tab\\there \\u0001 é\",\n"
              "    \"big\": 1e+21,\n"
              "    \"long\": [\n"
              "        \"" +
                  std::string(190, 'a') +
                  "\",\n"
                  "        \"b\"\n"
                  "    ],\n"
                  "    \"nested\": {\"a\": {\"b\": [true, false, null]}}\n"
                  "}\n");
    // What it writes reads back to the same value, and is written the same again.
    auto again = JsonDocument::Parse(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(JsonWriter::Write(JsonValue::From(again->Root())), text);
}

TEST(JsonWriterTest, FloatsAreWrittenInTheShortestFormThatReadsBackToTheSameFloat) {
    EXPECT_EQ(JsonWriter::WriteLine(JsonValue::Float(0.1f)), "0.1");
    // The sign of a negative zero is dropped.
    EXPECT_EQ(JsonWriter::WriteLine(JsonValue::Float(-0.0f)), "0");
    EXPECT_EQ(JsonWriter::WriteLine(JsonValue::Number(0.1)), "0.1");
    // Eight digits are enough to read back the same float.
    EXPECT_EQ(JsonWriter::WriteLine(JsonValue::Float(1.0f / 3.0f)), "0.33333334");
    // JSON has no form for infinity, so null takes its place.
    EXPECT_EQ(JsonWriter::WriteLine(JsonValue::Number(std::numeric_limits<double>::infinity())), "null");
    // This is one past 2 to the 53rd in size, which a double cannot hold, so the digits survive
    // only if integers never pass through one.
    EXPECT_EQ(JsonWriter::WriteLine(JsonValue::Integer(-9007199254740993)), "-9007199254740993");
}

}  // namespace
