/*
 * Builds tents from the shipped template over a fake site and steps them through their life:
 * sizing, the drop on confirming, the ribbon with its resting moves, and the two endings. Setting
 * the size rebuilds the parts; the site's events or direct calls then start the animations, which
 * run as frames are stepped. An ending waits for a resting move to finish, lets a bound site build
 * once and then removes the tent and its debris. Weak references show when objects are gone, and
 * seeded or scripted random numbers make the moves repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "entities/EntityBase.h"
#include "foundation/Callback.h"
#include "foundation/Extensions.h"
#include "visuals/ObjectParticle.h"
#include "visuals/TentGenerator.h"
#include "world/EntityView.h"

using engine::Object;
using engine::Ref;
using engine::Vector3;

namespace {

// A site that only raises the tent's two events and counts its builds.
class FakeSite : public EntityBase, public TentGenerator::ITent {
public:
    // Public, so that a test can raise the events directly, as a confirm or a tap on the site
    // would.
    Callback<void(bool)> OnConfirm;
    Callback<void()> OnFinalClick;
    int builds = 0;

    // The token returned here is what the matching remove call needs to end the subscription.
    Callback<void(bool)>::Token OnConfirmAdd(Callback<void(bool)>::Function handler) override {
        return OnConfirm.Subscribe(std::move(handler));
    }
    void OnConfirmRemove(Callback<void(bool)>::Token token) override { OnConfirm.Unsubscribe(token); }
    Callback<void()>::Token OnFinalClickAdd(Callback<void()>::Function handler) override {
        return OnFinalClick.Subscribe(std::move(handler));
    }
    void OnFinalClickRemove(Callback<void()>::Token token) override { OnFinalClick.Unsubscribe(token); }
    // Counted instead of merely flagged, because the tests check that an ending builds once and
    // not twice.
    void Build() override { ++builds; }
};

// A part that plays its own end.
class OwnEnd : public engine::Behaviour, public TentGenerator::ITentPart {
public:
    int played = 0;
    // Does nothing but count, so whatever else happens to the part must come from the tent.
    void PlayDestroy(TentGenerator& /*tent*/) override { ++played; }
};

// Catches a scale that became infinite or not a number, as a division by zero would make it.
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The shipped tent template over a fake site, frames of 0.02 s and a seeded random source.
class TentGeneratorTest : public ::testing::Test {
protected:
    // Runs after all members exist, so the template is loaded with the runtime and the content
    // scope already in place.
    TentGeneratorTest() { templ = loader.Template("templates/entities/tent.json"); }

    // A tent of that size; bound to the site unless told otherwise.
    TentGenerator& Tent(Vector3 size = {2, 2, 2}, bool bound = true) {
        Object* object = Object::Instantiate(*templ);
        // Inactive while the site is put in, so that switching it on finds the owner whose events
        // the tent listens to. An unbound tent does not hear the site.
        object->SetActive(false);
        if (bound) object->GetComponent<EntityView>()->Entity = site;
        object->SetActive(true);
        tentObject = object;
        auto* tent = object->GetComponent<TentGenerator>();
        // Writing the size builds the parts, so the tent returned is complete without a frame
        // being stepped.
        tent->Size(size);
        return *tent;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(0.02f);
    }
    // Gives up after the limit, by default 12 s of frames, and then returns false, so a tent that
    // never ends fails the test instead of hanging it.
    bool FramesUntilGone(int limit = 600) {
        for (int i = 0; i < limit && tentObject; ++i)
            Frames(1);
        return !tentObject;
    }
    // The shine rays the opening hangs under the tent.
    std::vector<engine::SpriteRenderer*> Rays() const {
        // Empty before the opening and again once the tent is gone, so tests can poll it every
        // frame.
        std::vector<engine::SpriteRenderer*> rays;
        if (!tentObject) return rays;
        for (Object* child : tentObject->Children()) {
            if (child->Name() == "Ray" && child->ActiveSelf())
                rays.push_back(child->GetComponent<engine::SpriteRenderer>());
        }
        return rays;
    }
    static std::vector<int> Orders(const TentGenerator& tent) {
        std::vector<int> orders;
        for (const Ref<Object>& part : tent.Parts) {
            auto* renderer = part->GetComponent<engine::SpriteRenderer>();
            // 999 marks a part without a sprite renderer of its own, which is the case for the two
            // ribbon bunches.
            orders.push_back(renderer ? renderer->SortingOrder() : 999);
        }
        return orders;
    }
    // One hidden part is enough for false, so a false result does not say that all of them are
    // hidden. A ribbon must have been built, since the list is used unchecked.
    static bool RibbonShownOn(const TentGenerator& tent) {
        for (const auto& part : *tent.RibbonParts)
            if (!part->Owner().ActiveSelf()) return false;
        return true;
    }
    bool DustShown(const TentGenerator& tent) const { return tent.DustEffects.at(0)->Owner().ActiveSelf(); }
    // Looks at top-level objects only: parts cut loose from a tent, and the groups that the
    // closing makes.
    static std::vector<Object*> Roots(const std::string& name) {
        std::vector<Object*> found;
        for (Object* root : engine::Runtime::Current().Roots())
            if (root->Name() == name) found.push_back(root);
        return found;
    }

    // The order of these members matters. Each scope comes after the object it makes current and
    // so ends before it, and the runtime comes first because templates and tents live in it.
    engine::Runtime runtime;
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{content};
    engine::SceneLoader loader;
    engine::SeededRandom random{45};
    engine::RandomScope randomScope{random};
    Object* templ = nullptr;
    FakeSite* site = engine::DataObject::Create<FakeSite>("site");
    // Turns null when the tent is destroyed, which is how the tests see its end.
    Ref<Object> tentObject;
};

TEST_F(TentGeneratorTest, TheSizeRoundsWidthAndDepthUpToWholeCellsOfAtLeastOneAndKeepsTheHeight) {
    struct Case {
        Vector3 written, stored;
    };
    // Rounding up comes before the lower limit: 2.3 becomes 3 and 0.2 becomes 1, while -0.5 rounds
    // to 0 and is then raised to 1. The height passes through unchanged, even at 0.
    const Case cases[] = {
        {{2.3f, 1.5f, 0.2f}, {3, 1.5f, 1}},
        {{-2, 1, -0.5f}, {1, 1, 1}},
        {{4, 0, 2}, {4, 0, 2}},
    };
    TentGenerator& tent = Tent();
    for (const Case& c : cases) {
        tent.Size(c.written);
        EXPECT_EQ(tent.Size(), c.stored);
    }
}

TEST_F(TentGeneratorTest, AWallHasTheNearerOfHalfItsCellsAndItsLengthOverTheHeightAsPanelsAndAlwaysOne) {
    struct Case {
        float length, height;
        int panels;
    };
    // The smaller of two numbers counts, the whole half of the length and the length over the
    // height rounded to the nearest, and then at least 1. For 3 over 1 the half is 1 and the
    // quotient 3, so 1; for 10 over 4 the half is 5 and 2.5 rounds to 2, so 2. Over a height of 0
    // the quotient sets no limit and the half decides: 6 gives 3.
    const Case cases[] = {
        {1, 1, 1},  {2, 1, 1}, {3, 1, 1},  {6, 2, 3},   {10, 4, 2},  // 2.5 goes to the even 2
        {14, 4, 4},                                                  // 3.5 goes to the even 4, under 7
        {6, 0, 3},  {1, 0, 1}, {6, -1, 1}, {6, 100, 1},              // flat and upside-down tents
    };
    for (const Case& c : cases)
        EXPECT_EQ(TentGenerator::PanelCount(c.length, c.height), c.panels) << c.length << " over " << c.height;
}

TEST_F(TentGeneratorTest, TheFootprintsOfTheContentGiveTheirPartsInOrderWithTheirListsAndSortingOrders) {
    struct Case {
        Vector3 size;
        int countX, countZ;
    };
    const Case cases[] = {
        {{1, 1, 1}, 1, 1}, {{2, 2, 2}, 1, 1},  {{2, 2.5f, 3}, 1, 1},
        {{3, 2, 2}, 1, 1}, {{6, 2, 10}, 3, 5}, {{10, 4, 6}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << " x " << c.size.z);
        TentGenerator& tent = Tent(c.size);
        // The expected order is the shadow, a pair for each panel and its overlay, then the eleven
        // parts that do not depend on the size. A tent of 6 x 2 x 10 has 3 + 5 panels, so 16 side
        // parts, 28 parts in all, and its top at place 17.
        std::vector<int> orders{-10};
        for (int i = 0; i < c.countX + c.countZ; ++i)
            orders.insert(orders.end(), {1, 2});
        orders.insert(orders.end(), {3, 21, 0, 0, 10, 10, 11, 11, 12, 999, 999});
        EXPECT_EQ(Orders(tent), orders);
        ASSERT_EQ(tent.PartsSide.size(), static_cast<size_t>(2 * (c.countX + c.countZ)));
        ASSERT_EQ(tent.PartsTop.size(), 1u);
        EXPECT_EQ(tent.PartsTop[0], tent.Parts[1 + tent.PartsSide.size()]);
        const float stepX = c.size.x / static_cast<float>(c.countX), stepZ = c.size.z / static_cast<float>(c.countZ);
        for (size_t i = 0; i < tent.PartsSide.size(); ++i) {
            const Vector3 scale = tent.PartsSide[i]->GetTransform().LocalScale();
            // The first 2 * countX side parts belong to the wall along x, the rest to the one
            // along z. A tent of 10 x 4 x 6 has steps of 5 and 3: the panels are 5 or 3 wide and 4
            // high, and every overlay is 5 high, the larger step.
            const float step = i < static_cast<size_t>(2 * c.countX) ? stepX : stepZ;
            EXPECT_FLOAT_EQ(scale.x, step);
            EXPECT_FLOAT_EQ(scale.y, i % 2 == 0 ? c.size.y : std::max(stepX, stepZ)) << "panel, then its overlay";
        }
        // The last two parts, the ribbon bunches, keep names of their own. Adding 2 on the left
        // avoids an unsigned subtraction that could wrap.
        for (size_t i = 0; i + 2 < tent.Parts.size(); ++i)
            EXPECT_EQ(tent.Parts[i]->Name(), "part");
        ASSERT_NE(tent.RibbonParts, nullptr);
        EXPECT_EQ(tent.RibbonParts->size(), 5u + 2 * 3) << "the bands, the main piece and each bunch's sprites";
        for (const Ref<Object>& bunch : {tent.Parts[tent.Parts.size() - 2], tent.Parts.back()})
            EXPECT_EQ(bunch->GetComponent<engine::SortingGroup>()->SortingOrder(), 30);
        ASSERT_NE(tent.Insides(), nullptr);
        EXPECT_EQ(tent.Insides()->Owner().Parent(), &tent.Trans3D()->Owner()) << "in the holder, not a part";
        // Slightly smaller than the tent, so that it stays within the walls: a size of 2 x 2 x 2
        // gives 1.8 x 1.65 x 1.8.
        EXPECT_EQ(tent.Insides()->LocalScale(), c.size * 0.95f - Vector3(0.1f, 0.25f, 0.1f));
        auto* shadow = tent.Parts[0]->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(shadow->GetDrawMode(), engine::SpriteRenderer::DrawMode::Sliced);
        // The shadow lies on the ground, so it takes width and depth and reaches half a unit
        // further in total each way, 6.5 x 10.5 for the tent of 6 x 10.
        EXPECT_EQ(shadow->Size(), engine::Vector2(c.size.x + 0.5f, c.size.z + 0.5f));
        engine::DestroyNow(tentObject.Get());
    }
}

TEST_F(TentGeneratorTest, RebuildingLeavesOneHolderUnderOneBoardAtOnceAndKeepsTheShine) {
    TentGenerator& tent = Tent({3, 2, 2});
    for (int i = 0; i < 3; ++i) {
        // Copied before the size changes, because the rebuild refills the tent's own list. The
        // copied references turn null as the old parts are destroyed.
        const std::vector<Ref<Object>> before = tent.Parts;
        tent.Size({2, 2, 2});
        for (const Ref<Object>& old : before)
            EXPECT_EQ(old, nullptr) << "gone at once, not at the end of the frame";
        std::vector<Object*> boards;
        for (Object* child : tentObject->Children())
            if (child->Name() == "BBoard") boards.push_back(child);
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(&tent.Trans()->Owner(), boards[0]);
        ASSERT_EQ(boards[0]->ChildCount(), 1u);
        EXPECT_EQ(boards[0]->Child(0)->Name(), "holder");
        EXPECT_EQ(&tent.Trans3D()->Owner(), boards[0]->Child(0));
        ASSERT_NE(tent.Shine, nullptr);
        // The shine is carried over into the new holder; left in the old one, it would have been
        // destroyed along with it.
        EXPECT_EQ(tent.Shine->Owner().Parent(), boards[0]->Child(0));
        EXPECT_FALSE(RibbonShownOn(tent));
    }
    // Nothing was merely detached: an old holder or part left behind would turn up among the
    // top-level objects.
    EXPECT_TRUE(Roots("holder").empty());
    EXPECT_TRUE(Roots("part").empty());
}

TEST_F(TentGeneratorTest, TheRibbonBeforeOneExistsDoesNothingAndOnAnInactiveTentOnlyShowsItsObjects) {
    Object* bare = Object::Create("bare");
    auto* empty = bare->AddComponent<TentGenerator>();
    // No size was ever written here, so there are no ribbon parts, and the call has to cope with
    // the missing list.
    empty->RibbonVisible(true);
    EXPECT_EQ(empty->RibbonParts, nullptr);

    TentGenerator& tent = Tent();
    tentObject->SetActive(false);
    // No fade can run on an inactive tent, so its parts are switched on in full white at once.
    // Activating the tent later does not catch up on the fade or the resting moves, as the 60
    // frames show.
    tent.RibbonVisible(true);
    EXPECT_TRUE(RibbonShownOn(tent));
    tentObject->SetActive(true);
    Frames(60);
    EXPECT_TRUE(tent.waitAnimationFinished) << "no resting move started";
    EXPECT_EQ(tent.RibbonParts->front()->GetColor(), engine::Color::White());
}

TEST_F(TentGeneratorTest, AConfirmDropsTheTentWithASquashAndDustThatHidesOnceSettledAndADeclineDoesNothing) {
    TentGenerator& tent = Tent();
    engine::Transform& holder = *tent.Trans3D();
    const Vector3 init = holder.LocalPosition();
    EXPECT_FALSE(DustShown(tent));
    Extensions::Execute(site->OnConfirm, false);
    EXPECT_EQ(holder.LocalPosition(), init);

    Extensions::Execute(site->OnConfirm, true);
    // No frame has been stepped since the event: the first pose is set within the call, so the
    // tent is not seen on the ground before it drops.
    EXPECT_NEAR(holder.LocalPosition().y - init.y, 0.49f, 0.01f) << "it starts above the ground";
    Frames(18);  // a third of a second after the first frame
    EXPECT_EQ(holder.LocalPosition(), init);
    EXPECT_TRUE(DustShown(tent));
    EXPECT_NE(holder.LocalScale(), Vector3::One()) << "the squash";
    // Two more seconds, enough for both the squash and the dust to come to an end.
    Frames(100);
    EXPECT_EQ(holder.LocalScale(), Vector3::One());
    EXPECT_FALSE(DustShown(tent)) << "the dust settled";
}

TEST_F(TentGeneratorTest, TheRibbonFadesInOverASecondAndTheRestingMovesRunUntilItIsHidden) {
    TentGenerator& tent = Tent();
    tent.RibbonVisible(true);
    Frames(25);
    // Half a second into a fade of one second. The bounds are wide, so the test does not depend on
    // the exact curve.
    const float half = tent.RibbonParts->front()->GetColor().a;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    Frames(30);
    for (const auto& part : *tent.RibbonParts)
        EXPECT_EQ(part->GetColor(), engine::Color::White());
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        // Looked at after every frame, because a move returns the scale to one when it ends and a
        // single late look could miss it.
        moved = moved || tent.Trans3D()->LocalScale() != Vector3::One();
    }
    EXPECT_TRUE(moved) << "it hopped or wobbled within 6 s";
    // May fall in the middle of a move. The flag must be true afterwards even so, since an ending
    // waits for it and would otherwise never begin.
    tent.RibbonVisible(false);
    EXPECT_FALSE(RibbonShownOn(tent));
    EXPECT_TRUE(tent.waitAnimationFinished) << "a hop cut short holds no ending back";
    const Vector3 rest = tent.Trans3D()->LocalPosition();
    Frames(300);
    EXPECT_TRUE(tent.waitAnimationFinished);
    EXPECT_EQ(tent.Trans3D()->LocalPosition(), rest);
}

TEST_F(TentGeneratorTest, TheOpeningWaitsForAHopThenBurstsBuildsOnceAndLeavesNothingOnceTheDustSettled) {
    TentGenerator& tent = Tent();
    engine::ScriptedRandom script;
    // Replaces the fixture's seeded source for the rest of this test, so the queued number decides
    // which resting move comes first.
    engine::RandomScope scripted{script};
    script.QueueInt(2);  // a hop
    tent.RibbonVisible(true);
    Frames(5);
    ASSERT_FALSE(tent.waitAnimationFinished);
    int opened = 0;
    // The tap comes first and marks the tent as animated. The open and close calls right after it
    // are ignored, which is why the callback passed to the first of them never runs.
    Extensions::Execute(site->OnFinalClick);
    tent.AnimateOpen([&opened] { ++opened; });
    tent.AnimateClose();
    EXPECT_TRUE(tent.isAnimated);
    // Copied now, because the burst takes the parts off the tent and they have to be followed
    // beyond it.
    const std::vector<Ref<Object>> parts = tent.Parts;
    int framesHeld = 0;
    // The rays mark the real start of the opening. Until the hop is over there are none and
    // nothing may be built; the frame limit keeps a stuck hop from looping for ever.
    while (Rays().empty() && framesHeld < 200) {
        EXPECT_EQ(site->builds, 0);
        Frames(1);
        ++framesHeld;
    }
    EXPECT_GT(framesHeld, 30) << "the hop finished first";
    ASSERT_EQ(Rays().size(), 3u);
    int swell = 0;
    while (site->builds == 0 && swell < 100) {
        for (engine::SpriteRenderer* ray : Rays()) {
            // Checked in every frame of the swelling, since the rays start at width zero, where a
            // scale worked out by division could stop being finite.
            EXPECT_TRUE(Finite(ray->GetTransform().LocalScale())) << "frame " << swell;
            EXPECT_GE(ray->GetColor().a, 0.0f);
        }
        Frames(1);
        ++swell;
    }
    EXPECT_EQ(site->builds, 1);
    EXPECT_EQ(opened, 0) << "the site's tap started it: no callback";
    EXPECT_EQ(tentObject->Parent(), nullptr) << "off the site";
    for (const Ref<Object>& part : parts) {
        ASSERT_NE(part, nullptr);
        // The burst turns each part into debris: a top-level object with a particle component that
        // ends it, independent of the tent.
        EXPECT_EQ(part->Parent(), nullptr);
        EXPECT_NE(part->GetComponent<ObjectParticle>(), nullptr);
    }
    EXPECT_EQ(tent.Insides(), nullptr) << "destroyed at the end of the burst's frame";
    EXPECT_TRUE(tent.BoomEffect->Owner().ActiveSelf());
    EXPECT_TRUE(FramesUntilGone());
    // One more frame, so that anything destroyed at the end of the last one is gone before the
    // final checks.
    Frames(1);
    EXPECT_EQ(site->builds, 1);
    for (const Ref<Object>& part : parts)
        EXPECT_EQ(part, nullptr) << "the debris is gone";
}

TEST_F(TentGeneratorTest, ARayNotYetStartedIsInvisibleAtWidthZeroAndFullHeight) {
    TentGenerator& tent = Tent();
    tent.AnimateOpen();
    const std::vector<engine::SpriteRenderer*> rays = Rays();
    ASSERT_EQ(rays.size(), 3u);
    for (engine::SpriteRenderer* ray : rays) {
        EXPECT_EQ(ray->GetColor().a, 0.0f);
        EXPECT_EQ(ray->GetTransform().LocalScale(), Vector3(0, 15, 1));
    }
    Frames(5);
    int waiting = 0;
    for (engine::SpriteRenderer* ray : rays) {
        // A ray that has begun to fade in is left out; the other ones must still have their
        // starting shape.
        if (ray->GetColor().a > 0.0f) continue;
        ++waiting;
        EXPECT_EQ(ray->GetTransform().LocalScale(), Vector3(0, 15, 1));
    }
    EXPECT_EQ(waiting, 2) << "a tenth of a second in, only the first fades in";
}

TEST_F(TentGeneratorTest, APartWithItsOwnEndOnlyPlaysItAndATentWithoutOwnerOrInnerBoxOpensWithoutBuilding) {
    TentGenerator& tent = Tent({2, 2, 2}, false);
    // The inner box is made during the build, so clearing its model has an effect only because the
    // size is written again below.
    tent.ShadowBox = nullptr;
    tent.Size({3, 2, 2});
    ASSERT_EQ(tent.Insides(), nullptr);
    // Place 0 is the shadow, so this is the first wall panel. The component is added after the
    // last rebuild, which would have destroyed it along with the part.
    auto* own = tent.Parts[1]->AddComponent<OwnEnd>();
    const Ref<Object> ownPart = tent.Parts[1];
    Extensions::Execute(site->OnFinalClick);
    EXPECT_FALSE(tent.isAnimated) << "not bound: the site's tap is not heard";
    tent.AnimateOpen();
    for (int i = 0; i < 60 && own->played == 0; ++i)
        Frames(1);
    EXPECT_EQ(own->played, 1);
    EXPECT_EQ(ownPart->GetComponent<ObjectParticle>(), nullptr);
    EXPECT_TRUE(FramesUntilGone());
    // A part that plays its own end is also responsible for its own removal, so here it outlives
    // the tent.
    EXPECT_NE(ownPart, nullptr) << "neither debris nor destroyed";
    EXPECT_EQ(site->builds, 0);
}

TEST_F(TentGeneratorTest, TheClosingFoldsEachWallDownByAQuarterTurnGroupsThePartsByOrderAndEndsWithNothingLeft) {
    TentGenerator& tent = Tent({6, 2, 4});
    tent.RibbonVisible(true);
    Frames(60);
    // Waits out a resting move, so that the rotations stored below are those of a tent standing
    // still.
    while (!tent.waitAnimationFinished)
        Frames(1);
    const std::vector<Ref<Object>> parts = tent.Parts;
    const std::vector<Ref<Object>> sides = tent.PartsSide;
    std::vector<engine::Quaternion> standing;
    for (const Ref<Object>& side : sides)
        standing.push_back(side->GetTransform().Rotation());
    // The closing comes first this time, and the opening call after it is ignored.
    tent.AnimateClose();
    tent.AnimateOpen();
    EXPECT_TRUE(tent.isAnimated);
    int frames = 0;
    while (site->builds == 0 && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(site->builds, 1);
    // The closing gathers the parts under one top-level group for each sorting order, named after
    // that number, so parts that leave the tent are still drawn in the same order.
    for (const char* name : {"0", "1", "2", "3", "10", "11", "12", "21"}) {
        const std::vector<Object*> groups = Roots(name);
        ASSERT_EQ(groups.size(), 1u) << name;
        EXPECT_EQ(groups[0]->GetComponent<engine::SortingGroup>()->SortingOrder(), std::stoi(name));
    }
    EXPECT_TRUE(Roots("-10").empty()) << "the shadow stays";
    ASSERT_NE(sides[0], nullptr);
    EXPECT_EQ(sides[0]->Parent()->Name(), "1");
    // The walls fall once the tween settled; the parts then fade where they are.
    while (sides[0] && !sides[0]->GetComponent<ObjectParticle>() && frames < 400) {
        Frames(1);
        ++frames;
    }
    ASSERT_NE(sides[0], nullptr);
    // Compares each side with its own standing rotation, as the two walls face different ways and
    // have no common target angle.
    for (size_t i = 0; i < sides.size(); ++i)
        EXPECT_NEAR(engine::Quaternion::Angle(standing[i], sides[i]->GetTransform().Rotation()), 90.0f, 0.5f) << i;
    EXPECT_TRUE(FramesUntilGone());
    Frames(1);
    for (const Ref<Object>& part : parts)
        EXPECT_EQ(part, nullptr);
    // The groups must go as well; left behind, they would remain as empty top-level objects.
    for (const char* name : {"0", "1", "3", "21"})
        EXPECT_TRUE(Roots(name).empty()) << name;
    EXPECT_EQ(site->builds, 1);
}

// At height 0 the length over the height sets no limit, so half the length decides: 4 / 2 = 2
// panels for each of two walls, with overlays 8 parts. The opening then has to finish with nothing
// to measure upwards.
TEST_F(TentGeneratorTest, AFlatTentBuildsAndOpens) {
    TentGenerator& tent = Tent({4, 0, 4});
    EXPECT_EQ(tent.PartsSide.size(), 8u) << "two panels a wall, each with its overlay";
    tent.AnimateOpen();
    EXPECT_TRUE(FramesUntilGone());
    EXPECT_EQ(site->builds, 1);
}

TEST_F(TentGeneratorTest, AnInnerBoxWithoutAMeshRendererSkipsItsFadeInBothEndings) {
    for (bool opening : {true, false}) {
        TentGenerator& tent = Tent();
        // Stands in for the inner box but has no mesh renderer to fade, so each ending must pass
        // over that step instead of stopping at it.
        Object* plain = Object::Create("plain box");
        plain->SetActive(false);
        tent.ShadowBox = plain;
        tent.Size({2, 2, 2});
        ASSERT_NE(tent.Insides(), nullptr);
        if (opening)
            tent.AnimateOpen();
        else
            tent.AnimateClose();
        EXPECT_TRUE(FramesUntilGone()) << (opening ? "opening" : "closing");
    }
    // Both tents were bound to the same site, and each ending built once.
    EXPECT_EQ(site->builds, 2);
}

}  // namespace
