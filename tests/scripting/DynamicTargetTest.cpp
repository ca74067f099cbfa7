#include "scripting/tutorial/DynamicTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace {

using Targets = std::vector<engine::Ref<DynamicTarget>>;

class DynamicTargetTest : public ::testing::Test {
protected:
    DynamicTarget* Target(const char* name) {
        engine::Object* object = engine::Object::Create(name);
        object->SetActive(false);
        auto* target = object->AddComponent<DynamicTarget>();
        // The name is set while the object is inactive, because the target registers under the
        // name it has when it is enabled.
        target->Name = name;
        object->SetActive(true);
        return target;
    }

    engine::Runtime runtime;
};

TEST_F(DynamicTargetTest, TargetsOfOneNameAreFoundInTheOrderTheyWereEnabled) {
    DynamicTarget* first = Target("trunk");
    DynamicTarget* other = Target("well");
    DynamicTarget* second = Target("trunk");
    ASSERT_NE(DynamicTarget::Find("trunk"), nullptr);
    EXPECT_EQ(*DynamicTarget::Find("trunk"), (Targets{first, second}));
    EXPECT_EQ(*DynamicTarget::Find("well"), (Targets{other}));
    EXPECT_EQ(DynamicTarget::Existing, (Targets{first, other, second}));

    first->Owner().SetActive(false);
    EXPECT_EQ(*DynamicTarget::Find("trunk"), (Targets{second}));
    first->Owner().SetActive(true);
    EXPECT_EQ(*DynamicTarget::Find("trunk"), (Targets{second, first}));
}

TEST_F(DynamicTargetTest, ANameNeverRegisteredFindsNoneAndOneWhoseTargetsWentFindsNothing) {
    EXPECT_EQ(DynamicTarget::Find("never registered"), nullptr);
    DynamicTarget* gone = Target("gate");
    engine::DestroyNow(&gone->Owner());
    ASSERT_NE(DynamicTarget::Find("gate"), nullptr);
    EXPECT_TRUE(DynamicTarget::Find("gate")->empty());
    EXPECT_TRUE(DynamicTarget::Existing.empty());
}

// The class-wide notice comes before the target's own, on the way in and on the way out; by then the target is
// already findable, and no longer so.
TEST_F(DynamicTargetTest, EnablingAndDisablingTellTheClassFirstAndThenTheTargetsOwnListeners) {
    std::vector<std::string> heard;
    auto enabled = DynamicTarget::OnEnabled.Subscribe([&](DynamicTarget* t) {
        heard.push_back("enabled " + t->Name.Value() + " found " + std::to_string(DynamicTarget::Find("gate")->size()));
    });
    auto disabled = DynamicTarget::OnDisabled.Subscribe([&](DynamicTarget* t) {
        heard.push_back("disabled " + t->Name.Value() + " found " +
                        std::to_string(DynamicTarget::Find("gate")->size()));
    });
    engine::Object* object = engine::Object::Create("gate");
    object->SetActive(false);
    auto* gate = object->AddComponent<DynamicTarget>();
    gate->Name = "gate";
    gate->OnThisEnabled.Subscribe([&](DynamicTarget* t) { heard.push_back(t == gate ? "own enabled" : "?"); });
    gate->OnThisDisabled.Subscribe([&](DynamicTarget* t) { heard.push_back(t == gate ? "own disabled" : "?"); });
    object->SetActive(true);
    object->SetActive(false);
    DynamicTarget::OnEnabled.Unsubscribe(enabled);
    DynamicTarget::OnDisabled.Unsubscribe(disabled);
    EXPECT_EQ(heard, (std::vector<std::string>{"enabled gate found 1", "own enabled", "disabled gate found 0",
                                               "own disabled"}));
}

}  // namespace
