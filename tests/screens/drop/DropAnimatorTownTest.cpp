/*
 * Plays the starting town through presses, collects and item updates, and checks that what is
 * earned ends on the right HUD counter. A collect puts drop objects into the scene, each drop
 * bursts into pooled particle flights, and the flights land on the counter the animator picks for
 * the item. The tests follow that path from outside: spawns through the pool, landings through
 * AttractedParticles::OnParticleHit, finished animations through OnAnimationEnd. Input, farm mode
 * and the flight records are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../entities/FarmFixture.h"
#include "engine/anim/SpawnPool.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/buildings/EntityProducer.h"
#include "entities/components/ComponentJobQueueData.h"
#include "foundation/DoubleShortenedHelper.h"
#include "gui/controls/HoldButton.h"
#include "screens/drop/DropAnimator.h"
#include "screens/hud/ItemDropInterface.h"
#include "screens/hud/ResourceIndicator.h"
#include "screens/hud/StorageIndicator.h"
#include "screens/hud/UIMessageListItem.h"
#include "scripting/stages/TutorialActonVisibility.h"
#include "visuals/AttractedParticles.h"
#include "visuals/BehaviourBase.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"
#include "world/views/EntityFarmView.h"

namespace {

using Mode = EntityFarmView::Mode;
using Strings = std::vector<std::string>;

// The starting town of the main scene with its HUD and its drop animator, played through scripted presses.
class DropAnimatorTownTest : public FarmFixture {
protected:
    static constexpr int32_t kPlank = 7;

    // The base constructor runs first, so the scene's animator can be looked up here. Clear drops
    // what an earlier test left in the static records but does not lose that animator: instance()
    // still returns it afterwards.
    DropAnimatorTownTest() : FarmFixture(Town::Main) {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        DropAnimator::Clear();
        TutorialActonVisibility::Clear();
        animator = DropAnimator::instance();
        endToken_ = DropAnimator::OnAnimationEnd.Subscribe([this](int id) { ended.push_back(id); });
    }
    // The end handler captures this fixture, so it is unsubscribed before the members it writes to
    // are destroyed. CurrentMode is static as well, and the market test leaves it at Market, which
    // would change what a press does in the next test.
    ~DropAnimatorTownTest() override {
        DropAnimator::OnAnimationEnd.Unsubscribe(endToken_);
        EntityFarmView::CurrentMode(Mode::Normal);
        engine::Input::Reset();
        DropAnimator::Clear();
        TutorialActonVisibility::Clear();
    }

    // Null when nothing stands at the path, so callers that dereference the result assert on it
    // first.
    template <class C>
    C* On(const char* path) {
        engine::Object* object = runtime->Find(path);
        return object ? object->GetComponent<C>() : nullptr;
    }
    // Returns on the first entity of that name. If that one is not a farm the cast gives null, and
    // later entities are not tried.
    EntityFarm* Farm(const char* name) {
        for (const auto& entity : Own().GetEntities(Named(name)))
            return dynamic_cast<EntityFarm*>(entity.Get());
        return nullptr;
    }
    // Buys the farm, gives it the recipe of its first product and leaves `coins` in it
    // uncollected. A fatal gtest assertion cannot be used in a function that returns a value, so a
    // missing farm is recorded with EXPECT and handed back as null.
    EntityFarm* Stored(const char* name, double coins) {
        EntityFarm* farm = Farm(name);
        EXPECT_NE(farm, nullptr) << name;
        if (!farm) return nullptr;
        EXPECT_TRUE(farm->Buy()) << name;
        farm->SetRecipe(farm->ItemsProduced.front().Production);
        farm->AddIncome(coins);
        return farm;
    }
    // Scripted input takes a flat point, so the depth of the projected position is dropped.
    static engine::Vector2 ScreenOf(EntityBase* entity) {
        const engine::Vector3 s =
            GameCamera::Instance()->Camera()->WorldToScreenPoint(entity->ViewObjectWorldPosition());
        return {s.x, s.y};
    }
    // Invokes the button's handler directly, without input or camera. It does not switch the mode
    // itself: the caller has to set Mode::Market before.
    static void PressInMarketMode(EntityFarm* farm) {
        EntityView* view = farm->ViewObject.Get();
        auto* part = view ? view->Owner().GetComponentInChildren<EntityFarmView>(true) : nullptr;
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->UpgradeButton.Get(), nullptr);
        part->UpgradeButton->onClick.Invoke();
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : "(none)"; }
    // Counts root objects that carry the drop prefab's name and a BehaviourBase. Drops already
    // marked for destruction are skipped, because they can still be listed among the roots.
    size_t DropsStanding() const {
        size_t count = 0;
        for (engine::Object* root : runtime->Roots())
            if (root && !root->IsDestroyPending() && root->Name() == animator->DropItemPrefab->Name() &&
                root->GetComponent<BehaviourBase>())
                ++count;
        return count;
    }
    // The animator counts flights twice, per item and per target counter. Both have to be back at
    // zero, or a finished flight was left counted on one side.
    bool NoFlightCounted() const {
        for (int count : animator->itemAnimCount)
            if (count != 0) return false;
        for (const DropAnimator::TargetCount& target : animator->targetCounts)
            if (target.count != 0) return false;
        return true;
    }

    DropAnimator* animator = nullptr;
    // Item ids in the order their animations ended, with one entry per event, so the same id can
    // appear several times.
    std::vector<int> ended;

private:
    decltype(DropAnimator::OnAnimationEnd)::Token endToken_;
};

TEST_F(DropAnimatorTownTest, TheSceneBindsTheHudCountersAndTheGoodsCounterTakesTheRest) {
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetIndicator(0), On<ResourceIndicator>("GUI/HUD/Top bar/Coins"));
    EXPECT_EQ(animator->GetIndicator(1), On<ResourceIndicator>("GUI/HUD/Top bar/Gems"));
    EXPECT_EQ(animator->GetIndicator(2), On<ResourceIndicator>("GUI/HUD/Top bar/Candies"));
    EXPECT_EQ(animator->GetIndicator(3), On<ResourceIndicator>("GUI/HUD/Top bar/Experience"));
    auto* goods = On<StorageIndicator>("GUI/HUD/Goods");
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(animator->GetIndicator(kPlank), goods);
    EXPECT_EQ(animator->DefaultIndicator.Get(), goods);
    // A storage list would win over the links to single counters, as DropStorageSceneTest shows,
    // so coins reach their own counter only while this stays null.
    EXPECT_EQ(animator->StorageIndicatorList.Get(), nullptr) << "coins reach the coin counter";
    EXPECT_EQ(animator->ExtraCandiesIndicator.Get(), On<ResourceIndicator>("GUI/HUD/Extra candies"));
    EXPECT_EQ(animator->targetCounts.size(), 5u);
    // Flights are spawned from the pool "particles" by template name, so each prefab needs a
    // template registered there under its own name.
    for (const engine::Ref<engine::Object>& templ :
         {animator->ParticlePrefab, animator->UntargetedParticlePrefab, animator->ShinePrefab}) {
        ASSERT_NE(templ.Get(), nullptr);
        EXPECT_NE(templ->GetComponent<AttractedParticles>(), nullptr) << templ->Name();
        EXPECT_TRUE(engine::SpawnPool::Find("particles")->HasTemplate(templ->Name())) << templ->Name();
    }
    ASSERT_NE(animator->DropItemPrefab.Get(), nullptr);
    EXPECT_EQ(TextOf(On<ResourceIndicator>("GUI/HUD/Top bar/Coins")->label),
              DoubleShortenedHelper::ToStringShortened(Owned(kCoin)))
        << "the links show the own counts once the profile loaded";
}

TEST_F(DropAnimatorTownTest, ATapOnAFarmThrowsCoinsThatFlyToTheCoinCounterAndEndOnTheExactCount) {
    auto* counter = On<ResourceIndicator>("GUI/HUD/Top bar/Coins");
    ASSERT_NE(counter, nullptr);
    EntityFarm* apple = Stored("farm_apple", 25);
    ASSERT_NE(apple, nullptr);
    // Read after the farm is bought and filled, so that a price paid by Buy does not enter the
    // difference of 25.
    const double before = Owned(kCoin);
    const engine::Vector3 farmAt = apple->ViewObjectWorldPosition();
    std::vector<engine::Vector3> starts;
    // AnySpawned reports each pool and each template, hence the filter by name. The position is
    // taken at the moment of spawning, since the flight moves away afterwards. The handler refers
    // to locals of this test and is removed before they go out of scope.
    const int token =
        engine::SpawnPool::AnySpawned().Add([&](engine::SpawnPool&, engine::Object& object, const std::string& name) {
            if (name == animator->ParticlePrefab->Name()) starts.push_back(object.GetTransform().Position());
        });
    const engine::Vector2 at = ScreenOf(apple);
    // Press and release each get a frame of their own, so the game sees the button go down before
    // it goes up. Both use the same point, which makes it a tap and not a drag.
    engine::Input::PressAt(at);
    Frames(1);
    engine::Input::ReleaseAt(at);
    Frames(1);
    // The coins are owned at once, while the drops are still standing. Only the counter on the HUD
    // waits for the flights.
    EXPECT_EQ(Owned(kCoin), before + 25);
    EXPECT_EQ(DropsStanding(), 4u) << "25 coins are four drops";
    Frames(300);
    engine::SpawnPool::AnySpawned().Remove(token);
    EXPECT_EQ(DropsStanding(), 0u);
    ASSERT_EQ(starts.size(), 20u) << "each drop bursts into five flights";
    // The drops bounce out before they burst, so a flight starts near the farm and not exactly on
    // it. Four drops of five flights give the 20 starts.
    for (const engine::Vector3& start : starts)
        EXPECT_LT((start - farmAt).Magnitude(), 4.0f) << "from around the farm";
    EXPECT_EQ(counter->value, before + 25) << "the exact count after the last landing";
    EXPECT_EQ(TextOf(counter->label), DoubleShortenedHelper::ToStringShortened(before + 25));
    EXPECT_FALSE(ended.empty());
    EXPECT_TRUE(NoFlightCounted());
}

TEST_F(DropAnimatorTownTest, TheSawmillsTwoGoodsBounceOutAndBurstIntoTheGoodsCounter) {
    EntityProducer* sawmill = nullptr;
    for (const auto& entity : Own().GetEntities(Named("sawmill")))
        sawmill = dynamic_cast<EntityProducer*>(entity.Get());
    ASSERT_NE(sawmill, nullptr);
    sawmill->jobs->SetSlotCount(4);
    sawmill->jobs->AddJob(1, kPlank, 1);
    sawmill->jobs->AddJob(1, kPlank, 1);
    // Both jobs have to be finished before the collect. The clock moves three seconds, then a
    // frame and a forced update let the sawmill turn the finished jobs into its two entries of
    // drop.
    calendar.AdvanceSeconds(3);
    Frames(1);
    Own().ForceUpdate();
    ASSERT_EQ(sawmill->GetDrop().size(), 2u);

    auto* goods = On<StorageIndicator>("GUI/HUD/Goods");
    // The size stands for "not found": if no entry belongs to the goods counter, the index stays
    // out of range and the assertion below stops the test before the handler uses it.
    size_t goodsEntry = animator->targetCounts.size();
    for (size_t i = 0; i < animator->targetCounts.size(); ++i)
        if (animator->targetCounts[i].indicator.Get() == goods) goodsEntry = i;
    ASSERT_LT(goodsEntry, animator->targetCounts.size());
    int landings = 0, reachedGoods = 0;
    // A flight is still counted on its target while the hit event runs, even the last one. A count
    // above zero at that moment therefore shows that the plank was heading for the goods counter.
    // The comparison adds 0 or 1 per landing, so the sum can be compared with the landings.
    auto token = AttractedParticles::OnParticleHit.Subscribe([&](int id) {
        if (id != kPlank) return;
        ++landings;
        reachedGoods += animator->targetCounts[goodsEntry].count > 0;
    });
    // Drops stand only for a short time, so the highest number over all frames is kept instead of
    // a sample at one chosen frame.
    size_t mostDrops = 0;
    ASSERT_TRUE(sawmill->TryCollect(nullptr));
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        mostDrops = std::max(mostDrops, DropsStanding());
    }
    AttractedParticles::OnParticleHit.Unsubscribe(token);
    EXPECT_EQ(Owned(kPlank), 2);
    EXPECT_TRUE(sawmill->GetDrop().empty());
    EXPECT_EQ(mostDrops, 2u) << "two planks bounce out as two drops";
    EXPECT_EQ(landings, 2) << "each drop bursts into one flight of one plank";
    EXPECT_EQ(reachedGoods, landings) << "every landing is on the goods counter";
    EXPECT_EQ(std::count(ended.begin(), ended.end(), kPlank), 2);
    EXPECT_TRUE(NoFlightCounted());
}

TEST_F(DropAnimatorTownTest, PopupsQueueInTheRewardPopupAndMessagesGoToTheFeed) {
    ItemDropInterface* popup = ItemDropInterface::instance();
    ASSERT_NE(popup, nullptr);
    // The queue may already hold popups, so the test compares with its earlier length and looks
    // only at the last entry.
    const size_t queued = popup->queue.size();
    animator->OnItemUpdate(5, 1, nullptr, DisplayType::Popup, true);
    ASSERT_EQ(popup->queue.size(), queued + 1);
    ASSERT_TRUE(popup->queue.back().Item.has_value());
    EXPECT_EQ(popup->queue.back().Item->id(), 5);
    EXPECT_EQ(popup->queue.back().Item->Count(), 1);
    EXPECT_TRUE(popup->queue.back().Sprite.empty());
    EXPECT_TRUE(popup->queue.back().Text.empty());
    EXPECT_FALSE(popup->queue.back().Drop);

    animator->OnItemUpdate(1, 2500, nullptr, DisplayType::Message, false);
    Strings texts;
    engine::Object* cells = runtime->Find("GUI/HUD/Messages/Cells");
    ASSERT_NE(cells, nullptr);
    // Inactive cells are passed over, so the comparison covers just the messages on show. The
    // count of 2500 is shown shortened as 2.5K.
    for (engine::Object* child : cells->Children())
        if (auto* cell = child->GetComponent<UIMessageListItem>(); cell && child->ActiveSelf())
            texts.push_back(cell->Text->GetText());
    EXPECT_EQ(texts, Strings{"You got 2.5K!"});
}

// The market's pending candies fly from the world origin; the counter takes the value read when each flight
// starts at its first landing and the market's total at its last. The item flight counts never move.
TEST_F(DropAnimatorTownTest, PendingMarketCandiesCountUpAndDownOnTheExtraCandiesCounter) {
    auto* counter = On<ResourceIndicator>("GUI/HUD/Extra candies");
    ASSERT_NE(counter, nullptr);
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    EntityFarm* apple = Stored("farm_apple", 1250);
    EntityFarm* orchard = Stored("farm_orchard", 300);
    ASSERT_TRUE(apple && orchard);
    Frames(2);
    std::vector<double> firstHits;
    bool countedMeanwhile = false;
    bool seen = false;
    // Only the first candy landing of each flight is recorded, because `seen` stays true until the
    // next flight resets it. `countedMeanwhile` latches: one counted flight at one landing is
    // enough to fail the check at the end.
    auto token = AttractedParticles::OnParticleHit.Subscribe([&](int id) {
        if (id != 2) return;
        if (!seen) firstHits.push_back(counter->targetValue);
        seen = true;
        countedMeanwhile |= !NoFlightCounted();
    });
    // Both records are reset before the press, so the checks after it see this flight alone. The
    // 200 frames let it land completely.
    auto flight = [&](EntityFarm* farm) {
        seen = false;
        ended.clear();
        PressInMarketMode(farm);
        Frames(200);
    };
    EntityFarmView::CurrentMode(Mode::Market);
    flight(apple);
    const double afterApple = market->currencyGainedStored;
    EXPECT_EQ(counter->value, afterApple);
    EXPECT_EQ(ended, std::vector<int>{2});
    flight(orchard);
    const double afterBoth = market->currencyGainedStored;
    EXPECT_EQ(counter->value, afterBoth);
    flight(orchard);  // the orchard leaves the harvest list: the candies fly back to it
    EXPECT_EQ(counter->value, market->currencyGainedStored);
    EXPECT_EQ(counter->value, afterApple);
    AttractedParticles::OnParticleHit.Unsubscribe(token);
    EXPECT_EQ(firstHits, (std::vector<double>{0, afterApple, afterApple}))
        << "the market's total before the farm joined, and its total once the farm left";
    EXPECT_FALSE(countedMeanwhile);
    // The flight records outlast the landings: there is one per press, in the order of the
    // presses, so index 2 is the orchard leaving.
    ASSERT_EQ(DropAnimator::Flights().size(), 3u);
    EXPECT_EQ(DropAnimator::Flights()[2].farm.Get(), orchard);
}

}  // namespace
