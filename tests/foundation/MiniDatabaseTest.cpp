/*
 * Checks how a MiniDatabase component turns its list of settings into a table ordered by Index.
 * Each test builds an inactive object, fills the component's fields, and then activates the
 * object, which wakes the component and builds the table. After that, elements are looked up by
 * number or by name, and the database itself through the static instance lookups.
 */
#include "foundation/MiniDatabase.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

class ButtonLook : public MiniDatabaseSettings {
public:
    std::string colour;
    ButtonLook() = default;
    ButtonLook(std::string name, int32_t index, std::string _colour) : colour(std::move(_colour)) {
        Name = std::move(name);
        Index = index;
    }
};

// Two classes over the same base and element type, so that a lookup by exact class can be told
// from one by base.
class ButtonLooks : public MiniDatabase<ButtonLook> {};
class OtherLooks : public MiniDatabase<ButtonLook> {};

class MiniDatabaseTest : public ::testing::Test {
protected:
    ButtonLooks* Make(int32_t maxID, std::vector<ButtonLook> looks) {
        engine::Object* object = engine::Object::Create("Looks");
        // The object must be inactive before the component is added; otherwise it would wake with
        // maxID and AllSettings still unset.
        object->SetActive(false);
        auto* made = object->AddComponent<ButtonLooks>();
        made->maxID = maxID;
        made->AllSettings = std::move(looks);
        return made;
    }

    engine::Runtime runtime;
};

TEST_F(MiniDatabaseTest, OfTwoElementsWithOneIndexTheEarlierHoldsTheSlot) {
    // "blue" and "red" both claim slot 2 and the earlier one gets it. "red" can still be found by
    // name, because the name lookup is not limited to the ordered table.
    ButtonLooks* looks = Make(5, {{"blue", 2, "#0000FF"}, {"red", 2, "#FF0000"}, {"green", 0, "#00FF00"}});
    EXPECT_EQ((*looks)[2], nullptr);  // not woken yet: no index
    looks->Owner().SetActive(true);
    // The index has a slot for every Index up to maxID, used or not.
    EXPECT_EQ(looks->OrderedSettings.size(), 6u);
    ASSERT_NE((*looks)[2], nullptr);
    EXPECT_EQ((*looks)[2]->Name, "blue");
    EXPECT_EQ((*looks)[0]->Name, "green");
    EXPECT_EQ((*looks)[1], nullptr);
    EXPECT_EQ((*looks)[7], nullptr);
    EXPECT_EQ((*looks)[-1], nullptr);
    EXPECT_EQ((*looks)["red"]->colour, "#FF0000");
    EXPECT_EQ((*looks)["grey"], nullptr);
    EXPECT_EQ(looks->MaxID(), 5);
    EXPECT_EQ(MiniDatabase<ButtonLook>::Instance.Get(), looks);
}

TEST_F(MiniDatabaseTest, AnElementOutsideTheIndexRangeIsReportedAndLeftOut) {
    ButtonLooks* looks = Make(1, {{"huge", 2000000000, "#FFFFFF"}, {"below", -1, "#000000"}, {"ok", 1, "#808080"}});
    // The capture starts before the activation because the errors are logged while the component
    // wakes.
    engine::LogCapture log;
    looks->Owner().SetActive(true);
    // The reports come in order of Index, not of the list: "below" with -1 precedes "huge", which
    // was listed first.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "the element 'below' has the Index -1, outside 0..1; it is left out",
                                "the element 'huge' has the Index 2000000000, outside 0..1; it is left out",
                            }));
    EXPECT_EQ(looks->OrderedSettings.size(), 2u);
    EXPECT_EQ((*looks)[1]->Name, "ok");
    // An element left out of the table keeps its Index and can still be reached by name.
    EXPECT_EQ((*looks)["huge"]->Index, 2000000000);
}

TEST_F(MiniDatabaseTest, TheInstanceOfAClassIsTheFirstLiveObjectOfExactlyThatClass) {
    // An empty list is enough here, since only the registration matters. Before activation the
    // lookup finds nothing.
    ButtonLooks* looks = Make(0, {});
    EXPECT_EQ(MiniDatabase<>::GetInstance(typeid(ButtonLooks)), nullptr);
    looks->Owner().SetActive(true);
    EXPECT_EQ(MiniDatabase<>::GetInstance(typeid(ButtonLooks)), looks);
    EXPECT_EQ(MiniDatabase<>::GetInstance(typeid(OtherLooks)), nullptr);
}

}  // namespace
