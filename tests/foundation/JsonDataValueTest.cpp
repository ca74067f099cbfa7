/*
 * Tests filling described classes from JSON and viewing JSON values through the reflection
 * interface. A class lists its fields in Describe, and Overwrite writes the members found in the
 * data into an existing object, leaving the other fields as they were. The source may be text or a
 * JsonObject built in code, and an optional name marks the error lines. The view test checks
 * kinds, numbers and out-of-range access directly, and the last test adds enumerations.
 */
#include "foundation/JsonDataValue.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/EnumInfo.h"

namespace {

struct Crop {
    std::string kind = "none";
    int count = 1;
    static void Describe(engine::ClassBuilder<Crop>& c) { c.Field("kind", &Crop::kind).Field("count", &Crop::count); }
};

// The initial values differ from those in the test data, so an untouched field can be told from a
// filled one. Crop inside it covers nested objects and lists of them.
struct Plot {
    std::string title = "old";
    int level = 1;
    float speed = 1.0f;
    bool open = false;
    int64_t big = 0;
    std::vector<int> slots{1, 2};
    Crop crop;
    std::vector<Crop> crops;
    static void Describe(engine::ClassBuilder<Plot>& c) {
        c.Field("title", &Plot::title).Field("level", &Plot::level).Field("speed", &Plot::speed);
        c.Field("open", &Plot::open).Field("big", &Plot::big).Field("slots", &Plot::slots);
        c.Field("crop", &Plot::crop).Field("crops", &Plot::crops);
    }
};

TEST(JsonDataValueTest, FillsOnlyTheNamedFieldsFromOurText) {
    engine::LogCapture log;
    Plot plot;
    // Our reader's leniency holds here: a missing comma, a doubled one, members the class does not have.
    EXPECT_TRUE(JsonDataValue::Overwrite(plot, R"({"level":5 "speed":2.5,,"crop":{"count":3},"extra":[1],)"
                                               R"("big":9007199254740993,"crops":[{"kind":"rye"},{}]})"));
    // The lenient points pass silently, without a warning for the unknown member extra.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(plot.title, "old");
    EXPECT_EQ(plot.level, 5);
    EXPECT_EQ(plot.speed, 2.5f);
    EXPECT_FALSE(plot.open);
    EXPECT_EQ(plot.big, 9007199254740993);  // exact: read as a 64-bit integer, not through a double
    EXPECT_EQ(plot.slots, (std::vector<int>{1, 2}));
    EXPECT_EQ(plot.crop.kind, "none");
    // The nested object is filled in place: count is replaced and kind keeps its value. A new list
    // element starts from Crop's own defaults, so {} gives count 1.
    EXPECT_EQ(plot.crop.count, 3);
    ASSERT_EQ(plot.crops.size(), 2u);
    EXPECT_EQ(plot.crops[0].kind, "rye");
    EXPECT_EQ(plot.crops[1].count, 1);
}

TEST(JsonDataValueTest, FillsFromValuesTheGameStored) {
    auto data = std::make_shared<JsonObject>();
    data->Set("title", "new");
    data->Set("level", uint8_t{7});
    data->Set("speed", 0.25f);
    data->Set("open", true);
    // Elements of mixed number types convert to int, and the list replaces the old {1, 2} instead
    // of extending it.
    data->Set("slots", std::make_shared<JsonArray>(JsonArray{int16_t{4}, 5.0}));
    Plot plot;
    EXPECT_TRUE(JsonDataValue::Overwrite(plot, data));
    EXPECT_EQ(plot.title, "new");
    EXPECT_EQ(plot.level, 7);
    EXPECT_EQ(plot.speed, 0.25f);
    EXPECT_TRUE(plot.open);
    EXPECT_EQ(plot.slots, (std::vector<int>{4, 5}));
}

TEST(JsonDataValueTest, BadValuesAndBadTextAreErrorLines) {
    engine::LogCapture log;
    Plot plot;
    EXPECT_FALSE(JsonDataValue::Overwrite(plot, R"({"level":"high","title":"kept"})", "entity Farm"));
    EXPECT_EQ(plot.level, 1);
    // One bad field does not stop the others: the result is false, but title is still filled.
    EXPECT_EQ(plot.title, "kept");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("entity Farm"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("level"), std::string::npos) << log.Errors()[0];

    // Cleared so that the single error counted below belongs to the second call alone.
    log.Clear();
    EXPECT_FALSE(JsonDataValue::Overwrite(plot, R"({"level":12abc})", "entity Farm"));
    EXPECT_EQ(plot.level, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("malformed"), std::string::npos) << log.Errors()[0];
}

TEST(JsonDataValueTest, ViewsEveryKind) {
    const AnyValue value(std::make_shared<JsonObject>(JsonObject{{"n", nullptr},
                                                                 {"b", true},
                                                                 {"i", int8_t{-3}},
                                                                 {"u", UINT64_MAX},
                                                                 {"d", 1.5},
                                                                 {"c", U'\u00e9'},
                                                                 {"s", "text"},
                                                                 {"a", std::make_shared<JsonArray>(JsonArray{1, 2})}}));
    const JsonDataValue view(value);
    ASSERT_EQ(view.GetKind(), engine::DataValue::Kind::Object);
    ASSERT_EQ(view.Count(), 8u);
    // Index 3 counts in the order the members were listed: n, b, i, u.
    EXPECT_EQ(view.NameAt(3), "u");
    EXPECT_TRUE(view.Find("n")->IsNull());
    EXPECT_TRUE(view.Find("b")->BoolValue());
    EXPECT_TRUE(view.Find("i")->IsInteger());
    EXPECT_EQ(view.Find("i")->IntegerValue(), -3);
    EXPECT_FALSE(view.Find("u")->IsInteger());  // past what an int64 holds
    // 2^64 - 1 has no exact double; both sides round to 2^64.
    EXPECT_EQ(view.Find("u")->NumberValue(), 18446744073709551615.0);
    EXPECT_FALSE(view.Find("d")->IsInteger());
    EXPECT_EQ(view.Find("d")->NumberValue(), 1.5);
    // A single character is viewed as text in UTF-8, where U+00E9 takes the two bytes C3 A9.
    EXPECT_EQ(view.Find("c")->TextValue(), "\xC3\xA9");
    EXPECT_EQ(view.Find("s")->TextValue(), "text");
    EXPECT_EQ(view.Find("a")->Count(), 2u);
    EXPECT_EQ(view.Find("a")->At(1)->IntegerValue(), 2);
    EXPECT_EQ(view.Find("a")->At(2), nullptr);
    EXPECT_EQ(view.Find("missing"), nullptr);
    // Valid indexes are 0 to 7, so an index equal to Count() is already past the end and gives
    // null.
    EXPECT_EQ(view.At(8), nullptr);
}

}  // namespace

// Declared outside the unnamed namespace so that ENUM_NAMES can name it at file scope.
enum class PlotSoil : uint8_t { Sand, Clay, Loam };
ENUM_NAMES(PlotSoil, Sand, Clay, Loam)

namespace {
struct Bed {
    PlotSoil soil = PlotSoil::Sand;
    PlotSoil under = PlotSoil::Sand;
    static void Describe(engine::ClassBuilder<Bed>& c) { c.Field("soil", &Bed::soil).Field("under", &Bed::under); }
};

TEST(JsonDataValueTest, RegisteredEnumerationsReadByNameAndByNumber) {
    engine::LogCapture log;
    Bed bed;
    // One field is given by name and the other by number. The values count from Sand = 0, so 1 is
    // Clay; both fields start as Sand, so a skipped one would show.
    EXPECT_TRUE(JsonDataValue::Overwrite(bed, R"({"soil":"Loam","under":1})"));
    EXPECT_EQ(bed.soil, PlotSoil::Loam);
    EXPECT_EQ(bed.under, PlotSoil::Clay);
    EXPECT_TRUE(log.Lines().empty());
}
}  // namespace
