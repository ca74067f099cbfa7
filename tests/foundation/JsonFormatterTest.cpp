#include "foundation/JsonFormatter.h"

#include <gtest/gtest.h>

#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"
#include "foundation/MiniJson.h"

namespace {

TEST(JsonFormatterTest, IndentsObjectsAndArrays) {
    JsonObject object;
    object.Set("a", std::make_shared<JsonArray>(JsonArray{1, 2}));
    object.Set("b", std::make_shared<JsonObject>(JsonObject{{"c", "x, y"}}));
    EXPECT_EQ(object.ToString(),
              "{\n"
              "  \"a\": [\n"
              "    1, 2\n"
              "  ],\n"
              "  \"b\": {\n"
              "    \"c\": \"x, y\"\n"
              "  }\n"
              "}");
    EXPECT_EQ(JsonFormatter::prettyPrint("{}"), "{\n  \n}");
}

TEST(JsonFormatterTest, FollowsTheCharactersNotTheValue) {
    struct Case {
        std::string input;
        std::optional<std::string> output;
    };
    const Case cases[] = {
        {"[]", "[\n  \n]"},
        {"{ \"a\" : 1 }", "{\n  \"a\": 1\n}"},                       // spaces outside texts go
        {"[\"a b\",'c, d']", "[\n  \"a b\", 'c, d'\n]"},             // texts in either quotes stay whole
        {"['it\\'s', \"q\\\"}\"]", "[\n  'it\\'s', \"q\\\"}\"\n]"},  // a backslash keeps a quote inside
        {"[\"'\",\"x\"]", "[\n  \"'\", \"x\"\n]"},                   // an apostrophe inside a quoted text is text
        // After an escaped backslash the closing quote counts as escaped: the rest stays "inside".
        {"[\"a\\\\\",{}]", "[\n  \"a\\\\\",{}]"},
        {"}", std::nullopt},
        {"]", std::nullopt},
        {"{}}", std::nullopt},
        {",", std::nullopt},
        {"1,2", std::nullopt},
        {"\"}\"", "\"}\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonFormatter::prettyPrint(c.input), c.output) << c.input;
}

TEST(JsonFormatterTest, RefusesNestingDeeperThanTheReader) {
    const auto depth = static_cast<size_t>(MiniJson::kMaxDepth);
    EXPECT_TRUE(JsonFormatter::prettyPrint(std::string(depth, '[') + std::string(depth, ']')));
    EXPECT_FALSE(JsonFormatter::prettyPrint(std::string(depth + 1, '[')));
    EXPECT_FALSE(JsonFormatter::prettyPrint(std::string(100000, '[')));
}

}  // namespace
