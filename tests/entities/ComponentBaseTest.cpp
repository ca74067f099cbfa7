/*
 * Checks how a component kind keeps lists of its data objects, updates them per frame or about
 * once per second, and owns the settings it makes. Most tests create an initialised kind, add data
 * that records the updates it receives, and step the clock by chosen frame lengths. Much of the
 * attention goes to lists that change at awkward moments: during an update, inside nested
 * leavings, or when data is destroyed.
 */
#include "entities/components/ComponentBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestKinds.h"
#include "engine/core/DataObject.h"
#include "engine/core/Runtime.h"
#include "entities/components/ComponentCastError.h"
#include "foundation/EntityData.h"
#include "world/EntityDefault.h"

namespace {

class ComponentBaseTest : public ::testing::Test {
protected:
    engine::Runtime runtime;

    // Initialises the kind before handing it out, since data made for a kind without this step
    // never joins its lists.
    template <class K>
    K* Kind() {
        K* kind = engine::DataObject::Create<K>("kind");
        kind->Init();
        return kind;
    }
    // Making the data also enters it in the kind's lists, so no Subscribe call is needed here. The
    // entity owns the data; the returned pointer is borrowed and is good only as long as the
    // entity keeps it.
    TickData* AddData(TickKind& kind) {
        auto* entity = engine::DataObject::Create<EntityDefault>("entity");
        entity->componentData.push_back(kind.MakeData(entity));
        return static_cast<TickData*>(entity->componentData.back().get());
    }
    // The frame length has to be set on the clock before the kind updates, or the update would
    // work with the previous one.
    void Frame(TickKind& kind, float delta) {
        runtime.Time().BeginFrame(delta);
        kind.Update();
    }
};

TEST_F(ComponentBaseTest, AtShortFramesTheWholeGatheredTimeGoesOutOnEveryFourthFrame) {
    auto* kind = Kind<SecondKind>();
    TickData* data = AddData(*kind);
    std::vector<int> updatedOn;
    for (int frame = 1; frame <= 12; ++frame) {
        const size_t before = data->seconds.size();
        Frame(*kind, 0.3f);
        if (data->seconds.size() > before) updatedOn.push_back(frame);
    }
    // Three frames gather 0.9 s, which is short of a second; the fourth makes 1.2 s and all of it
    // is handed out. Nothing is carried over: with 0.2 s kept, the second update would already
    // come on frame 7.
    EXPECT_EQ(updatedOn, (std::vector<int>{4, 8, 12}));
    for (float delta : data->seconds)
        EXPECT_NEAR(delta, 1.2f, 1e-5f);
    EXPECT_EQ(data->frames, 0);
}

TEST_F(ComponentBaseTest, OneLongFrameGivesOneUpdateWithAllOfIt) {
    auto* kind = Kind<SecondKind>();
    TickData* data = AddData(*kind);
    // Five seconds in one frame are not split into five updates, and the timer is back at zero
    // afterwards.
    Frame(*kind, 5.0f);
    EXPECT_EQ(data->seconds, (std::vector<float>{5.0f}));
    EXPECT_EQ(kind->timer, 0.0f);
}

TEST_F(ComponentBaseTest, TheLastRegisteredIsUpdatedFirst) {
    auto* kind = Kind<BothKind>();
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        AddData(*kind)->onSecond = [&order, i](TickData&) { order.push_back(i); };
    Frame(*kind, 1.0f);
    // Data was added as 0, 1, 2, so this order shows the list being walked from its end.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST_F(ComponentBaseTest, LeavingDuringItsOwnUpdateLeavesTheOthersUpdatedOnce) {
    auto* kind = Kind<SecondKind>();
    TickData* first = AddData(*kind);
    TickData* leaving = AddData(*kind);
    TickData* last = AddData(*kind);
    // The middle one removes itself while the list is being walked. Going from the end, its
    // removal shifts only entries that already had their turn, so the first is neither skipped nor
    // updated twice.
    leaving->onSecond = [kind](TickData& self) { kind->Unsubscribe(&self); };
    Frame(*kind, 1.0f);
    EXPECT_EQ(first->seconds.size(), 1u);
    EXPECT_EQ(leaving->seconds.size(), 1u);
    EXPECT_EQ(last->seconds.size(), 1u);
    EXPECT_EQ(kind->listUpdateSecond, (std::vector<TickData*>{first, last}));
    EXPECT_EQ(kind->Objects, (std::vector<TickData*>{first, last}));
    Frame(*kind, 1.0f);
    EXPECT_EQ(first->seconds.size(), 2u);
    EXPECT_EQ(leaving->seconds.size(), 1u);
}

TEST_F(ComponentBaseTest, DataLeavingTogetherGoInOneSweepAndTheRestKeepTheirOrder) {
    auto* kind = Kind<BothKind>();
    std::vector<TickData*> data;
    for (int i = 0; i < 5; ++i)
        data.push_back(AddData(*kind));
    // Leavings nest. The inner EndLeaving below must not sweep, which is why all five are still
    // listed after two have unsubscribed.
    kind->BeginLeaving();
    kind->BeginLeaving();
    kind->Unsubscribe(data[0]);
    kind->Unsubscribe(data[3]);
    kind->EndLeaving();
    EXPECT_EQ(kind->Objects.size(), 5u) << "still listed until the outer leaving ends";
    kind->Unsubscribe(data[2]);
    // One made meanwhile comes after the sweep, so it can never be taken for one that left.
    TickData* joined = AddData(*kind);
    // Adding data swept out 0, 2 and 3 although the outer leaving is still open. Number 4
    // unsubscribes after that and goes when the outer leaving ends.
    EXPECT_EQ(kind->Objects, (std::vector<TickData*>{data[1], data[4], joined}));
    kind->Unsubscribe(data[4]);
    kind->EndLeaving();
    const std::vector<TickData*> left{data[1], joined};
    EXPECT_EQ(kind->Objects, left);
    EXPECT_EQ(kind->listUpdateSecond, left);
    EXPECT_EQ(kind->listUpdateFrame, left);
    kind->Unsubscribe(joined);
    EXPECT_EQ(kind->Objects, std::vector<TickData*>{data[1]}) << "outside a leaving, at once";
    std::vector<TickData*> updated;
    data[1]->onSecond = [&updated](TickData& self) { updated.push_back(&self); };
    Frame(*kind, 1.0f);
    EXPECT_EQ(updated, std::vector<TickData*>{data[1]});
}

TEST_F(ComponentBaseTest, ADataObjectMadeDuringTheWalkWaitsForTheNextFrame) {
    auto* kind = Kind<SecondKind>();
    TickData* maker = AddData(*kind);
    TickData* made = nullptr;
    maker->onSecond = [&](TickData&) {
        // The check keeps the second frame from making another one. The new data goes to the end
        // of the list, which the walk has already passed, so its first update comes a frame later.
        if (!made) made = AddData(*kind);
    };
    Frame(*kind, 1.0f);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->seconds.empty());
    Frame(*kind, 1.0f);
    EXPECT_EQ(made->seconds.size(), 1u);
}

TEST_F(ComponentBaseTest, AForcedUpdateRightAfterAnUpdateRunsEveryListAgain) {
    auto* kind = Kind<BothKind>();
    TickData* data = AddData(*kind);
    // 0.99 s is not enough for the per-second update; the next 0.02 s brings it to 1.01 s and the
    // timer starts again from zero.
    Frame(*kind, 0.99f);
    Frame(*kind, 0.02f);
    ASSERT_EQ(data->seconds.size(), 1u);
    kind->ForceUpdate();
    ASSERT_EQ(data->seconds.size(), 2u);
    // The forced update hands out a full second plus the current frame's 0.02 s, although hardly
    // any time has gathered. It counts as a frame update too, hence three for two frames.
    EXPECT_NEAR(data->seconds[1], 1.02f, 1e-5f);
    EXPECT_EQ(data->frames, 3);
    EXPECT_EQ(kind->timer, 0.0f);
}

TEST_F(ComponentBaseTest, TheDeclarationDecidesTheListsAndTheInitialisationHook) {
    struct Case {
        TickKind* kind;
        int inits;
        bool perSecond;
    };
    // Each row gives the expected number of initialisation hook calls and whether per-second
    // updates arrive. The last row expects a derived kind to get them as well.
    const Case cases[] = {{Kind<TickKind>(), 0, false},
                          {Kind<QuietKind>(), 1, false},
                          {Kind<SecondKind>(), 1, true},
                          {Kind<InheritedSecondKind>(), 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ClassRegistry::Global().ClassOfObject(*c.kind)->Name());
        TickData* data = AddData(*c.kind);
        // Two seconds are enough for a per-second update, so a missing one is due to the kind and
        // not to the time. The data is listed in Objects even when it gets no updates.
        Frame(*c.kind, 2.0f);
        EXPECT_EQ(c.kind->inits, c.inits);
        EXPECT_EQ(c.kind->Objects, std::vector<TickData*>{data});
        EXPECT_EQ(data->seconds.size(), c.perSecond ? 1u : 0u);
        EXPECT_EQ(data->frames, 0);
    }
}

TEST_F(ComponentBaseTest, ASecondRegistryStartNeitherDoublesTheListsNorTheUpdates) {
    auto* kind = Kind<BothKind>();
    // A repeated Init must not run the hook again, and the repeated Subscribe below must not enter
    // the data twice, or it would be updated twice a frame.
    kind->Init();
    EXPECT_EQ(kind->inits, 1);
    TickData* data = AddData(*kind);
    kind->Subscribe(data);
    EXPECT_EQ(kind->Objects.size(), 1u);
    EXPECT_EQ(kind->listUpdateFrame.size(), 1u);
    EXPECT_EQ(kind->listUpdateSecond.size(), 1u);
    for (int frame = 0; frame < 5; ++frame)
        Frame(*kind, 0.5f);
    // Frames of 0.5 s reach a full second on the second and fourth; the fifth leaves 0.5 s
    // waiting.
    EXPECT_EQ(data->seconds.size(), 2u);
    EXPECT_EQ(data->frames, 5);
    kind->Unsubscribe(data);
    EXPECT_TRUE(kind->Objects.empty());
    EXPECT_TRUE(kind->listUpdateFrame.empty());
    EXPECT_TRUE(kind->listUpdateSecond.empty());
}

TEST_F(ComponentBaseTest, DataJoinsOnlyAKindThatWasInitialised) {
    // Created directly instead of through the helper, so that the first data comes before Init.
    // The later Init doesn't collect it.
    auto* kind = engine::DataObject::Create<SecondKind>("kind");
    TickData* early = AddData(*kind);
    kind->Init();
    TickData* late = AddData(*kind);
    EXPECT_EQ(kind->Objects, std::vector<TickData*>{late});
    Frame(*kind, 1.0f);
    EXPECT_TRUE(early->seconds.empty());
}

TEST_F(ComponentBaseTest, DestroyedDataLeavesEveryList) {
    auto* kind = Kind<BothKind>();
    TickData* kept = AddData(*kind);
    TickData* destroyed = AddData(*kind);
    // Destroying the data is enough to take it off the lists; no Unsubscribe is called here.
    destroyed->Destroy();
    EXPECT_EQ(kind->Objects, std::vector<TickData*>{kept});
    EXPECT_EQ(kind->listUpdateFrame, std::vector<TickData*>{kept});
    EXPECT_EQ(kind->listUpdateSecond, std::vector<TickData*>{kept});
}

TEST_F(ComponentBaseTest, DataDeletedWithoutLeavingIsNotUpdatedAfterwards) {
    auto* kind = Kind<BothKind>();
    // Built by hand because the test needs the entity itself: deleting it deletes its data without
    // a Destroy or Unsubscribe call. A pointer left in a list would dangle in the next frame.
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    entity->componentData.push_back(kind->MakeData(entity));
    TickData* kept = AddData(*kind);
    engine::DestroyNow(entity);
    EXPECT_EQ(kind->Objects, std::vector<TickData*>{kept});
    Frame(*kind, 1.0f);
    EXPECT_EQ(kept->seconds.size(), 1u);
}

TEST_F(ComponentBaseTest, DataOfAnotherKindIsRefused) {
    auto* kind = Kind<SecondKind>();
    // Shares the data base class with TickData but doesn't derive from it, so the kind must throw
    // on it rather than cast it, both on joining and on leaving.
    class Stranger : public ComponentDataBase<TickKind, TickSettings> {};
    Stranger stranger;
    EXPECT_THROW(kind->Subscribe(&stranger), ComponentCastError);
    EXPECT_THROW(kind->Unsubscribe(&stranger), ComponentCastError);
    EXPECT_TRUE(kind->Objects.empty());
}

TEST_F(ComponentBaseTest, SettingsAreNamedAfterTheirDefinitionAndGoWithTheKindLastFirst) {
    auto* kind = Kind<SecondKind>();
    auto* orchard = engine::DataObject::Create<EntityData>("orchard");
    orchard->id = 5;
    auto* mill = engine::DataObject::Create<EntityData>("mill");
    mill->id = 7;
    auto* orchardSettings = static_cast<TickSettings*>(kind->MakeSettings(orchard, nullptr));
    // The defaults are made on the first request and take their place in the list then, between
    // the two others; later requests return the same object. Having no definition, they are named
    // with "def" where the others carry the ID.
    auto* defaults = kind->GetDefaults();
    auto* millSettings = kind->MakeSettings(mill, nullptr);

    EXPECT_EQ(orchardSettings->Name(), "5_TICK");
    EXPECT_EQ(orchardSettings->Data(), orchard);
    EXPECT_EQ(orchardSettings->Owner(), kind);
    EXPECT_EQ(kind->GetDefaults(), defaults);
    EXPECT_EQ(static_cast<TickSettings*>(defaults)->Name(), "def_TICK");
    EXPECT_EQ(defaults->Data(), nullptr);
    EXPECT_EQ(kind->GetSettings(), (std::vector<iComponentSettings*>{orchardSettings, defaults, millSettings}));

    // Cleared on the source so that the copy's true value can only come from the duplication
    // itself, not from copying the field.
    orchardSettings->unique = false;
    auto* copy = static_cast<TickSettings*>(kind->DuplicateSettings(orchardSettings, orchard));
    EXPECT_NE(copy, orchardSettings);
    EXPECT_TRUE(copy->unique);
    EXPECT_EQ(copy->Name(), "5_TICK");
    kind->RemoveSettings(copy);
    EXPECT_EQ(kind->GetSettings().size(), 3u);

    engine::Ref<TickSettings> watched = orchardSettings;
    // The log of destroyed settings is emptied first, so that it holds just what goes with the
    // kind. The settings were made in the order 5, def, 7 and must go in reverse.
    DestroyedSettings().clear();
    engine::DestroyNow(kind);
    EXPECT_EQ(DestroyedSettings(), (std::vector<std::string>{"7_TICK", "def_TICK", "5_TICK"}));
    // The reference turns null once its object is destroyed, which shows that the kind owned the
    // settings.
    EXPECT_EQ(watched, nullptr);
}

}  // namespace
