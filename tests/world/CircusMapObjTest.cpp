#include <gtest/gtest.h>

#include "../entities/TownFixture.h"
#include "engine/core/Object.h"
#include "foundation/ExtensionsCallbacks.h"
#include "screens/boiler/UIBoiler.h"
#include "tests/support/Windows.h"
#include "visuals/TweenScaleMulti.h"
#include "world/views/CircusMapObj.h"

namespace {

// The circus in the placements town, bound to the content's rain building, with the boiler window registered.
class CircusMapObjTest : public TownFixture {
protected:
    CircusMapObjTest() {
        boiler = testsupport::AddWindow<UIBoiler>("Boiler");
        engine::Object* object = engine::Object::Create("Circus");
        object->SetActive(false);
        circus = object->AddComponent<CircusMapObj>();
        circus->rainEntity = Named("rain_tower");
        boiler->rainEntity = circus->rainEntity;
        // The placements town has no level table: the rain asks for no level.
        boiler->rainUnlockConditions.RequiredLevel = 0;
        object->SetActive(true);
    }

    TweenScaleMulti* Squash() const { return circus->Owner().GetComponent<TweenScaleMulti>(); }
    // The own profile saved and loaded again, as a return from a friend's town does.
    void Reload() {
        Player* own = Player::Current();
        ASSERT_TRUE(own->Save(true));
        own->Load(std::nullopt, false);
        Frames(6);
        ASSERT_TRUE(own->Loaded());
    }

    UIBoiler* boiler = nullptr;
    CircusMapObj* circus = nullptr;
};

TEST_F(CircusMapObjTest, WithoutARainBuildingATapDoesNothingNotEvenTheSquash) {
    ASSERT_NE(circus->rainEntity.Get(), nullptr) << "the content has a rain building";
    circus->OnTap();
    EXPECT_FALSE(boiler->IsOpened()) << "before the first load";
    LoadFixtureScene();
    circus->OnTap();
    EXPECT_EQ(Squash(), nullptr);
    EXPECT_FALSE(boiler->IsOpened());
}

TEST_F(CircusMapObjTest, AfterALoadWithARainBuildingATapOpensTheBoilerForItAndSquashesTheCircus) {
    LoadFixtureScene();
    EntityBase::Create(circus->rainEntity.Get(), {6, 0, 6});
    Reload();
    EntityBase* rain = Own().GetEntity(circus->rainEntity.Get());
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(circus->rainEntityBase.Get(), rain) << "the entity the load made";
    // The window was made before the player: its gate is bound now, as a scene's window is when it wakes.
    boiler->rainUnlockConditions.Init(Player::Current());

    circus->OnTap();
    EXPECT_TRUE(boiler->IsOpened());
    EXPECT_EQ(boiler->currentMode, UIBoiler::Mode::Rain) << "the rain building's look";
    TweenScaleMulti* squash = Squash();
    ASSERT_NE(squash, nullptr);
    EXPECT_FLOAT_EQ(squash->Duration(), 0.3f);
    EXPECT_EQ(squash->Stages,
              (std::vector<engine::Vector3>{{1, 1, 1}, {1.1f, 0.8f, 1.1f}, {0.95f, 1.1f, 0.95f}, {1, 1, 1}}));
}

TEST_F(CircusMapObjTest, ACircusDestroyedBeforeALoadIsNotCalled) {
    LoadFixtureScene();
    EntityBase::Create(circus->rainEntity.Get(), {6, 0, 6});
    const size_t before = Player::OnAfterLoaded.Count();
    engine::DestroyNow(&circus->Owner());
    EXPECT_EQ(Player::OnAfterLoaded.Count(), before - 1);
    Reload();
}

}  // namespace
