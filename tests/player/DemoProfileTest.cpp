/*
 * With one preference store made current, a demo component is added inside a nested runtime; reads
 * and writes must then go to a different store until the object dies, after which the first one is
 * current again with its value unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/PreferenceStore.h"
#include "player/DemoProfile.h"

namespace {

TEST(DemoProfileTest, WhileTheDemoLivesItsPreferencesStayOutOfTheOwnStore) {
    engine::MemoryPreferenceStore own;
    engine::PreferenceScope ownScope(own);
    own.SetString("data_0", "the own town");
    {
        engine::Runtime runtime;
        engine::Object* demo = engine::Object::Create("Demo Profile");
        demo->AddComponent<DemoProfile>();
        EXPECT_NE(&engine::PreferenceStore::Current(), &own);
        EXPECT_EQ(engine::PreferenceStore::Current().GetString("data_0"), "") << "the own profile is not read";
        engine::PreferenceStore::Current().SetString("data_0", "the demo town");
        // Destroyed while the runtime still lives, so the next check sees the switch back before
        // the runtime ends.
        engine::DestroyNow(demo);
        EXPECT_EQ(&engine::PreferenceStore::Current(), &own);
    }
    EXPECT_EQ(own.GetString("data_0"), "the own town");
}

}  // namespace
