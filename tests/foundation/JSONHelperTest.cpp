/*
 * Tests typed reads from JSON objects: Get with a default, Get into an existing variable, and
 * GetForced. All but the last test read one object parsed from text, so numbers and enumerations
 * arrive as a loaded save would hold them. The three ways differ in what a missing or unusable
 * member gives: the default, the variable's old value, or a newly made value. The last test goes
 * from typed values to text and back.
 */
#include "foundation/JSONHelper.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/Log.h"
#include "foundation/EnumInfo.h"
#include "foundation/MiniJson.h"

namespace json_helper_test {
// Placed in a named namespace, because ENUM_NAMES is used at file scope and has to spell out the
// type's full name.
enum class Speed : uint8_t { Slow = 0, Fast = 1 };
}  // namespace json_helper_test

ENUM_NAMES(json_helper_test::Speed, Slow, Fast)

namespace {

using json_helper_test::Speed;

// The members as a save that went through text would hold them.
JsonObjectPtr Read() {
    return JsonObject::FromJson(
        R"({"flag":true,"small":200,"short":-300,"int":70000,"long":5000000000,"float":0.1,"double":2.5,)"
        R"("name":"farm","byName":"Fast","byNumber":1,"null":null,"obj":{"a":1},"list":[1,2],"bad":"x"})");
}

TEST(JSONHelperTest, ServesEveryKindTheGameReads) {
    const JsonObjectPtr data = Read();
    ASSERT_TRUE(data);
    EXPECT_EQ(JSONHelper::Get<bool>(data, "flag"), true);
    EXPECT_EQ(JSONHelper::Get<uint8_t>(data, "small"), 200);
    EXPECT_EQ(JSONHelper::Get<int16_t>(data, "short"), -300);
    EXPECT_EQ(JSONHelper::Get<uint16_t>(data, "small"), 200);
    EXPECT_EQ(JSONHelper::Get<int32_t>(data, "int"), 70000);
    EXPECT_EQ(JSONHelper::Get<int64_t>(data, "long"), 5000000000);
    EXPECT_EQ(JSONHelper::Get<float>(data, "float"), 0.1f);
    EXPECT_EQ(JSONHelper::Get<double>(data, "double"), 2.5);
    EXPECT_EQ(JSONHelper::Get<std::string>(data, "name"), "farm");
    EXPECT_EQ(JSONHelper::Get<Speed>(data, "byName"), Speed::Fast);
    EXPECT_EQ(JSONHelper::Get<Speed>(data, "byNumber"), Speed::Fast);
    // The same object is expected, not an equal copy, since shared pointers compare by address.
    EXPECT_EQ(JSONHelper::Get<JsonObjectPtr>(data, "obj"), data->Get("obj").RefAs<JsonObject>());
    EXPECT_EQ(JSONHelper::Get<JsonArrayPtr>(data, "list")->Count(), 2u);
}

TEST(JSONHelperTest, FallsBackToTheDefault) {
    const JsonObjectPtr data = Read();
    EXPECT_EQ(JSONHelper::Get(data, "null", 7), 7);
    EXPECT_EQ(JSONHelper::Get(data, "missing", 7), 7);
    EXPECT_EQ(JSONHelper::Get(nullptr, "int", 7), 7);
    EXPECT_EQ(JSONHelper::Get(data, "bad", 7), 7);
    EXPECT_EQ(JSONHelper::Get<uint8_t>(data, "int", 9), 9);  // does not fit
    EXPECT_EQ(JSONHelper::Get(data, "bad", Speed::Slow), Speed::Slow);
    EXPECT_EQ(JSONHelper::Get<std::string>(data, "obj", "none"), "none");
    // An object does not turn into an array, and with no default given the pointer comes back
    // null.
    EXPECT_EQ(JSONHelper::Get<JsonArrayPtr>(data, "obj"), nullptr);
    EXPECT_EQ(JSONHelper::Get<int>(data, "missing"), 0);
}

TEST(JSONHelperTest, ByReferenceKeepsTheValueWhenNothingIsThere) {
    const JsonObjectPtr data = Read();
    // One variable runs through the calls up to the read of int, so a wrong write in an early one
    // would show in the check after it.
    int value = 42;
    JSONHelper::Get(data, "missing", value);
    EXPECT_EQ(value, 42);
    JSONHelper::Get(JsonObjectPtr(), "int", value);
    EXPECT_EQ(value, 42);
    JSONHelper::Get(data, "null", value);  // present but null: the value is its own fall-back
    EXPECT_EQ(value, 42);
    JSONHelper::Get(data, "bad", value);
    EXPECT_EQ(value, 42);
    JSONHelper::Get(data, "int", value);
    EXPECT_EQ(value, 70000);
    std::string name = "old";
    JSONHelper::Get(data, "name", name);
    EXPECT_EQ(name, "farm");
}

TEST(JSONHelperTest, ForcedReadsMakeNewValues) {
    const JsonObjectPtr data = Read();
    engine::LogCapture log;
    JsonArrayPtr missing = JSONHelper::GetForced<JsonArrayPtr>(data, "missing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Count(), 0u);
    EXPECT_TRUE(JSONHelper::GetForced<JsonObjectPtr>(nullptr, "obj"));
    EXPECT_EQ(JSONHelper::GetForced<int>(data, "missing"), 0);
    EXPECT_EQ(JSONHelper::GetForced<int>(data, "int"), 70000);
    EXPECT_EQ(JSONHelper::GetForced<JsonArrayPtr>(data, "list"), data->Get("list").RefAs<JsonArray>());
    // A missing member is normal for a forced read and leaves no warning. A member of the wrong
    // kind, as below, does leave one, though it also gives a new empty array.
    EXPECT_TRUE(log.Warnings().empty());

    JsonArrayPtr fromObject = JSONHelper::GetForced<JsonArrayPtr>(data, "obj");
    ASSERT_TRUE(fromObject);
    EXPECT_EQ(fromObject->Count(), 0u);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Unable to convert fromJsonObject to JsonArray"});
}

// A save written with the game's own kinds reads back into the same typed values.
TEST(JSONHelperTest, TypedValuesSurviveTheText) {
    auto saved = std::make_shared<JsonObject>();
    saved->Set("speed", Speed::Fast);
    saved->Set("level", uint8_t{12});
    saved->Set("amount", 2e15);
    saved->Set("ratio", 0.3f);
    // JSON has no NaN, so the value is lost in the text and the read at the end falls back to its
    // default of -1.
    saved->Set("lost", std::numeric_limits<double>::quiet_NaN());
    const JsonObjectPtr back = JsonObject::FromJson(saved->ToJson());
    EXPECT_EQ(JSONHelper::Get<Speed>(back, "speed"), Speed::Fast);
    EXPECT_EQ(JSONHelper::Get<uint8_t>(back, "level"), 12);
    EXPECT_EQ(JSONHelper::Get<double>(back, "amount"), 2e15);
    EXPECT_EQ(JSONHelper::Get<float>(back, "ratio"), 0.3f);
    EXPECT_EQ(JSONHelper::Get<double>(back, "lost", -1.0), -1.0);
}

}  // namespace
