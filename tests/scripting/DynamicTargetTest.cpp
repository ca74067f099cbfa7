/*
 * Checks the registry that finds DynamicTarget components by name. Enabling a target adds it to
 * the list of its name and to the list of all targets; disabling or destroying it takes it out.
 * Both lists keep the order of enabling.
 */
#include "scripting/tutorial/DynamicTarget.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(DynamicTarget::Existing(), (Targets{first, other, second}));

    first->Owner().SetActive(false);
    EXPECT_EQ(*DynamicTarget::Find("trunk"), (Targets{second}));
    // Enabling again adds the target at the end; it does not get its former place back.
    first->Owner().SetActive(true);
    EXPECT_EQ(*DynamicTarget::Find("trunk"), (Targets{second, first}));
}

// Callers must expect two answers: null for an unknown name, and an empty list for a name whose
// targets are gone.
TEST_F(DynamicTargetTest, ANameNeverRegisteredFindsNoneAndOneWhoseTargetsWentFindsNothing) {
    EXPECT_EQ(DynamicTarget::Find("never registered"), nullptr);
    DynamicTarget* gone = Target("gate");
    engine::DestroyNow(&gone->Owner());
    ASSERT_NE(DynamicTarget::Find("gate"), nullptr);
    EXPECT_TRUE(DynamicTarget::Find("gate")->empty());
    EXPECT_TRUE(DynamicTarget::Existing().empty());
}

}  // namespace
