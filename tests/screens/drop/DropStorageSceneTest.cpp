/*
 * Builds a scene in which a storage list and direct links compete for the same items, and checks
 * that the list decides. An item's storage picks the counter, so the test first asks GetIndicator
 * for single items, then adds items to the player and follows the flights through targetCounts to
 * OnAnimationEnd.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../entities/TownFixture.h"
#include "gui/GUIManager.h"
#include "gui/controls/GUIList.h"
#include "screens/drop/DropAnimator.h"
#include "screens/hud/ResourceIndicator.h"
#include "screens/hud/StorageIndicator.h"

namespace {

// A scene whose drop animator has a storage list of the shipped storage counter and two links to one counter:
// coins and planks. The list wins over the links for every item the database defines.
class DropStorageSceneTest : public TownFixture {
protected:
    // The order matters: the old window manager goes first, then the scene is built and loaded,
    // and only then is the animator that came with it looked up.
    DropStorageSceneTest() {
        // The scene brings its own window manager, under which its counters stand.
        if (GUIManager* manager = GUIManager::Instance()) engine::DestroyNow(&manager->Owner());
        const std::string name = "scenes/drop_storages.json";
        auto document = engine::SceneLoader::ParseScene(name, FixtureText("screens/drop_storages.json"));
        // Fatal assertions cannot be used in a constructor, so a failed parse is only recorded
        // here, and the condition below keeps the null document from being dereferenced.
        EXPECT_NE(document, nullptr);
        if (document) {
            EXPECT_FALSE(loader.BuildScene(name, *document).empty());
        }
        Loaded();
        animator = DropAnimator::instance();
        endToken_ = DropAnimator::OnAnimationEnd.Subscribe([this](int id) { ended.push_back(id); });
    }
    // The handler captures this fixture and must not outlive it.
    ~DropStorageSceneTest() override { DropAnimator::OnAnimationEnd.Unsubscribe(endToken_); }

    static PlayerItems& OwnItems() { return *Player::Current()->Items; }
    template <class C>
    C* On(const char* path) {
        engine::Object* object = runtime->Find(path);
        return object ? object->GetComponent<C>() : nullptr;
    }

    DropAnimator* animator = nullptr;
    std::vector<int> ended;

private:
    decltype(DropAnimator::OnAnimationEnd)::Token endToken_;
};

TEST_F(DropStorageSceneTest, EveryItemFliesToItsStoragesCounterAndTheLinksGiveWay) {
    ASSERT_NE(animator, nullptr);
    auto* list = On<GUIList>("GUI/Storages");
    auto* coins = On<ResourceIndicator>("GUI/Coins");
    ASSERT_TRUE(list && coins);
    auto* goods = list->GetItem<StorageIndicator>(0, false);
    auto* common = list->GetItem<StorageIndicator>(1, false);
    ASSERT_TRUE(goods && common);
    EXPECT_EQ(list->CountActive(), 2u);
    EXPECT_EQ(goods->StorageTag, "storage_goods");
    EXPECT_EQ(common->StorageTag, "storage_common");
    EXPECT_EQ(animator->GetIndicator(kPlank), goods) << "the second link gave way";
    EXPECT_EQ(animator->GetIndicator(kBooster), goods);
    EXPECT_EQ(animator->GetIndicator(kCoin), common) << "the first link gave way";
    EXPECT_EQ(animator->GetIndicator(kGem), common) << "an untagged item lives in the common storage";
    // Index 0 is the counter shared by both links, which keeps its entry though no item goes
    // there. Index 1 is the goods storage, index 2 the common one.
    ASSERT_EQ(animator->targetCounts.size(), 3u) << "the links' one counter, then each storage's";
    EXPECT_EQ(animator->targetCounts[0].indicator.Get(), coins);

    // The target counts hold flights and not units: 2 planks and 50 coins raise their counters'
    // entries by one each. They rise inside AddItem, before a frame has run, and DoNotShow does
    // not keep the flights from starting.
    OwnItems().AddItem(kPlank, 2, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::DoNotShow);
    OwnItems().AddItem(kCoin, 50, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::DoNotShow);
    EXPECT_EQ(animator->targetCounts[0].count, 0) << "no flight goes to the links' counter";
    EXPECT_EQ(animator->targetCounts[1].count, 1);
    EXPECT_EQ(animator->targetCounts[2].count, 1);
    Frames(150);
    EXPECT_EQ(ended, (std::vector<int>{kPlank, kCoin}));
    EXPECT_EQ(animator->targetCounts[1].count, 0);
    EXPECT_EQ(animator->targetCounts[2].count, 0);
}

}  // namespace
