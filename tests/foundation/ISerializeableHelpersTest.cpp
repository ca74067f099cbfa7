/*
 * Checks how lists of records and of plain values turn into JSON arrays and back. Writing leaves
 * out null records, while reading makes a record for each element, null ones included. Null lists
 * and arrays count as empty in both directions.
 */
#include "foundation/ISerializeableHelpers.h"

#include <gtest/gtest.h>

namespace {

struct Record : ISerializable<JsonObject> {
    int id = -1;
    // Tells whether Deserialize ran at all, which id cannot show, because -1 is both its starting
    // value and the fallback for a missing key.
    bool filled = false;
    JsonObjectPtr Serialize() override { return std::make_shared<JsonObject>(JsonObject{{"id", id}}); }
    void Deserialize(const JsonObjectPtr& data) override {
        filled = true;
        id = JSONHelper::Get(data, "id", -1);
    }
};

std::shared_ptr<Record> Make(int id) {
    auto record = std::make_shared<Record>();
    record->id = id;
    return record;
}

TEST(ISerializeableHelpersTest, SerializeSkipsMissingRecords) {
    const std::vector<std::shared_ptr<Record>> list{Make(1), nullptr, Make(2)};
    EXPECT_EQ(ISerializeableHelpers::Serialize(list)->ToJson(), R"([{"id":1},{"id":2}])");
    // Records held by value are accepted as well as shared pointers.
    std::vector<Record> values(2);
    values[1].id = 5;
    EXPECT_EQ(ISerializeableHelpers::Serialize(values)->ToJson(), R"([{"id":-1},{"id":5}])");
    const std::vector<std::shared_ptr<Record>>* none = nullptr;
    EXPECT_EQ(ISerializeableHelpers::Serialize(none)->Count(), 0u);
}

TEST(ISerializeableHelpersTest, DeserializeMakesNewRecords) {
    auto records = ISerializeableHelpers::Deserialize<Record>(JsonArray::FromJson(R"([{"id":3},null,{}])"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->id, 3);
    EXPECT_TRUE(records[1]->filled);  // a null element is still a record, filled from nothing
    EXPECT_EQ(records[1]->id, -1);
    EXPECT_EQ(records[2]->id, -1);
    EXPECT_TRUE(ISerializeableHelpers::Deserialize<Record>(JsonArrayPtr()).empty());

    // An element that is neither an object nor null fails the whole list, even after a good one.
    EXPECT_THROW(ISerializeableHelpers::Deserialize<Record>(JsonArray::FromJson(R"([{},5])")), std::bad_cast);

    auto holder = JsonObject::FromJson(R"({"jobs":[{"id":8}],"other":1})");
    auto jobs = ISerializeableHelpers::Deserialize<Record>(holder, "jobs");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->id, 8);
    // A missing key and a value that is no array both give an empty list, not an error.
    EXPECT_TRUE(ISerializeableHelpers::Deserialize<Record>(holder, "missing").empty());
    EXPECT_TRUE(ISerializeableHelpers::Deserialize<Record>(holder, "other").empty());
}

TEST(ISerializeableHelpersTest, PlainValueLists) {
    const std::vector<int> ids{4, 5, 6};
    const JsonArrayPtr array = ISerializeableHelpers::ToJsonArray(ids);
    EXPECT_EQ(array->ToJson(), "[4,5,6]");
    EXPECT_EQ(array->Count(), 3u);
    EXPECT_EQ(ISerializeableHelpers::ToJsonArray(static_cast<const std::vector<int>*>(nullptr))->Count(), 0u);

    // Elements are converted where possible: "2" and 2.5 both give 2. Those that cannot be become
    // 0 and are not dropped, so positions are kept.
    const auto read = ISerializeableHelpers::FromJsonArray<int>(JsonArray::FromJson(R"([1,"2",2.5,"x",null])"));
    EXPECT_EQ(read, (std::vector<int>{1, 2, 2, 0, 0}));
    EXPECT_TRUE(ISerializeableHelpers::FromJsonArray<int>(nullptr).empty());
}

}  // namespace
