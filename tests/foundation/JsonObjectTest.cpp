/*
 * Checks JsonObject as a map that keeps its insertion order, together with the list operations of
 * JsonArray. Most tests fill a container through Set, Add, a braced list or a text, change it, and
 * then compare the key order or the compact text of ToJson, so that one comparison covers order
 * and values. Others follow what containers share through their pointers, and how a null member
 * differs from a missing one.
 */
#include "foundation/JsonObject.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/JsonArray.h"
#include "foundation/MiniJson.h"

namespace {

std::vector<std::string> Keys(const JsonObject& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object)
        keys.push_back(key);
    return keys;
}

TEST(JsonObjectTest, KeepsFirstInsertionOrder) {
    JsonObject object;
    object.Set("b", 1);
    object.Set("a", 2);
    object.Set("c", 3);
    object.Set("a", 20);  // replaced in its place
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(object.ToJson(), R"({"b":1,"a":20,"c":3})");

    // Set overwrites, while Add refuses a key that is present and leaves its value alone: "b"
    // stays 1 and does not become 100.
    EXPECT_FALSE(object.Add("b", 100));
    EXPECT_EQ(object["b"], AnyValue(1));
    EXPECT_TRUE(object.Remove("b"));
    EXPECT_FALSE(object.Remove("b"));
    object.Set("b", 4);  // after a removal a key comes back at the end
    EXPECT_TRUE(object.Add("d", 5));
    EXPECT_EQ(object.ToJson(), R"({"a":20,"c":3,"b":4,"d":5})");
}

TEST(JsonObjectTest, KeysCompareExactly) {
    // Neither case nor a trailing space is folded, so "Key", "key " and "key" are three different
    // keys and only the first two are present.
    JsonObject object{{"Key", 1}, {"key ", 2}};
    EXPECT_TRUE(object.ContainsKey("Key"));
    EXPECT_FALSE(object.ContainsKey("key"));
    EXPECT_FALSE(object.ContainsKey("KEY"));
    EXPECT_EQ(object["key "], AnyValue(2));
    EXPECT_TRUE(object["key"].IsNone());
    EXPECT_EQ(object.Find("missing"), nullptr);
}

// Big objects switch to a key index; it must stay right across replacing, removing and re-adding.
TEST(JsonObjectTest, LargeObjectsStayConsistent) {
    JsonObject object;
    for (int i = 0; i < 300; ++i)
        object.Set("k" + std::to_string(i), i);
    // k7 has an odd number, so it survives the removal of the even keys below and shows later that
    // a replaced value is still found.
    object.Set("k7", -7);
    for (int i = 0; i < 300; i += 2)
        EXPECT_TRUE(object.Remove("k" + std::to_string(i)));
    object.Set("k0", 1000);
    // 300 members less the 150 even ones leaves 150, and k0 set again makes 151.
    EXPECT_EQ(object.Count(), 151u);
    for (int i = 1; i < 300; i += 2)
        EXPECT_EQ(object["k" + std::to_string(i)], AnyValue(i == 7 ? -7 : i)) << i;
    EXPECT_FALSE(object.ContainsKey("k2"));
    EXPECT_EQ(Keys(object).front(), "k1");
    EXPECT_EQ(Keys(object).back(), "k0");
    EXPECT_EQ(object["k0"], AnyValue(1000));
    // Removing from the front shifts the position of each member that remains, and it shrinks the
    // object from 151 members to 3. Lookups must still hit the right member afterwards.
    while (object.Count() > 3)
        object.Remove(Keys(object).front());
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"k297", "k299", "k0"}));
    EXPECT_EQ(object["k299"], AnyValue(299));

    // A later duplicate wins in a big object read from text too.
    std::string text = "{";
    // Each round ends with a comma, so the second "k5" can follow directly. The text then has 101
    // members but 100 different keys, and k5 keeps its first place, position 5.
    for (int i = 0; i < 100; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k5\":\"last\"}";
    auto read = JsonObject::FromJson(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Count(), 100u);
    EXPECT_EQ(read->Get("k5"), AnyValue("last"));
    EXPECT_EQ(Keys(*read)[5], "k5");
}

TEST(JsonObjectTest, ReadWithDefault) {
    JsonObject object{{"null", nullptr}, {"zero", 0}, {"text", ""}};
    // Get hands out the default for a null member as well as for a missing one. Zero and the empty
    // text are real values and win over the default.
    EXPECT_EQ(object.Get("null", 5), AnyValue(5));
    EXPECT_EQ(object.Get("missing", "x"), AnyValue("x"));
    EXPECT_EQ(object.Get("zero", 5), AnyValue(0));
    EXPECT_EQ(object.Get("text", "x"), AnyValue(""));
    EXPECT_TRUE(object.Get("missing").IsNone());
    AnyValue value = 9;
    // TryGetValue is the call that tells the two apart: a missing key leaves the caller's variable
    // at 9, a null member returns true and overwrites it with none.
    EXPECT_FALSE(object.TryGetValue("missing", value));
    EXPECT_EQ(value, AnyValue(9));
    EXPECT_TRUE(object.TryGetValue("null", value));
    EXPECT_TRUE(value.IsNone());
}

TEST(JsonObjectTest, ObjectsAndArraysAreShared) {
    auto shared = std::make_shared<JsonObject>();
    auto list = std::make_shared<JsonArray>();
    JsonObject first, second;
    first.Set("o", shared);
    second.Set("o", shared);
    first.Set("l", list);
    second.Set("l", list);
    // Both changes come after the Set calls, so they show up in the second object only because it
    // holds the same pointers.
    shared->Set("x", 1);
    list->Add(2);
    EXPECT_EQ(second["o"].RefAs<JsonObject>(), shared);
    EXPECT_EQ(second.ToJson(), R"({"o":{"x":1},"l":[2]})");

    // The copying constructors copy the members, not what they point at.
    JsonObject copy(first);
    copy.Set("y", 2);
    EXPECT_FALSE(first.ContainsKey("y"));
    EXPECT_EQ(copy["o"].RefAs<JsonObject>(), shared);
}

TEST(JsonObjectTest, CopiesOtherMapsInTheirOrder) {
    // The repeated "z" takes the later value 3 but stays in first place. The std::map below
    // iterates in sorted order, so "a" comes out before "b".
    std::vector<std::pair<std::string, int>> pairs{{"z", 1}, {"a", 2}, {"z", 3}};
    EXPECT_EQ(JsonObject(pairs).ToJson(), R"({"z":3,"a":2})");
    std::map<std::string, std::string> sorted{{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(JsonObject(sorted).ToJson(), R"({"a":"1","b":"2"})");
}

TEST(JsonObjectTest, StaticTextForms) {
    EXPECT_EQ(JsonObject::ToJson(nullptr), "null");
    EXPECT_EQ(JsonArray::ToJson(nullptr), "null");
    EXPECT_EQ(JsonObject::ToJson(std::make_shared<JsonObject>(JsonObject{{"a", 1}})), R"({"a":1})");
    EXPECT_EQ(JsonArray::ToJson(std::make_shared<JsonArray>(JsonArray{1, 2})), "[1,2]");
}

TEST(JsonObjectTest, ToStringIsThePrettyText) {
    JsonObject object{{"a", 1}};
    EXPECT_EQ(object.ToString(), "{\n  \"a\": 1\n}");
    // A text ending in a backslash leaves the printer inside a text, so a bracket further on has nothing
    // to close.
    JsonObject odd{{"k", "a\\"}, {"v", "}}"}};
    EXPECT_EQ(odd.ToString(), "");
}

TEST(JsonArrayTest, ListOperations) {
    // A single number in parentheses gives no element, whatever its size or sign; braces, as in
    // JsonArray{1, 2}, list the elements.
    JsonArray array(8);
    EXPECT_EQ(array.Count(), 0u);
    array.Add(1);
    array.Add("b");
    array.Insert(0, true);
    // An index past the end appends: with three elements, 99 puts 2.5 in fourth place.
    array.Insert(99, 2.5);
    EXPECT_EQ(array.ToJson(), R"([true,1,"b",2.5])");
    // Remove takes a value and reports whether one was found; RemoveAt takes a position and
    // returns false when it is out of range.
    EXPECT_TRUE(array.Remove(AnyValue("b")));
    EXPECT_FALSE(array.Remove(AnyValue("b")));
    EXPECT_TRUE(array.RemoveAt(0));
    EXPECT_FALSE(array.RemoveAt(5));
    EXPECT_EQ(array.ToJson(), "[1,2.5]");
    array[0] = "first";
    EXPECT_EQ(array[0], AnyValue("first"));
    std::vector<int> numbers{3, 4};
    EXPECT_EQ(JsonArray(numbers).ToJson(), "[3,4]");
    EXPECT_EQ(JsonArray(-1).Count(), 0u);
}

}  // namespace
