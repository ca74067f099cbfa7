/*
 * Follows a player's items through saving and loading: which storage an item belongs to, what a
 * storage writes, and how complete, partial, outdated and older records are read back. Some tests
 * load the shipped main scene and go through whole profiles, others build a player with two small
 * storages and feed JSON text straight to the items. The helpers turn the held entries, the shown
 * ids and single JSON members into plain text, so that a failing comparison prints the whole
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsFixture.h"
#include "engine/reflect/SceneLoader.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/Language.h"
#include "player/PlayerValue.h"

namespace {

using Names = std::vector<std::string>;
using Method = PlayerItems::ProcessMethod;

class ItemsSaveTest : public ItemsFixture {
protected:
    // The own player of the shipped main scene, loaded to its end.
    Player* LoadMainScene() {
        // The scene only creates the player; the frames after it let the profile finish loading,
        // which is checked before a test uses the player.
        EXPECT_FALSE(loader.LoadScene("scenes/main.json").empty());
        Frames(6);
        Player* own = Player::Current();
        EXPECT_NE(own, nullptr);
        EXPECT_TRUE(own && own->Loaded()) << (own ? own->LastLoadError : "");
        return own;
    }
    static void Load(PlayerItems& items, const std::string& text) {
        const JsonObjectPtr json = JsonObject::FromJson(text);
        // Both loading steps get the same parsed object, in this order, and the rest of the
        // profile is left out.
        items.BeforeDeserialize(json);
        items.Deserialize(json);
    }
    static Names Held(PlayerItems& items) {
        // Lines come in the order of the storages and, within one, of its entries, so the expected
        // lists depend on both orders.
        Names held;
        for (PlayerItems::Storage& storage : items.Storages)
            for (const Item& entry : storage.Items)
                held.push_back(storage.Key() + ": " + entry.Name() + " " + InvariantNumber::Format(entry.Count()));
        return held;
    }
    static Names Shown(const PlayerItems& items) {
        Names shown;
        // The list is indexed by item id and holds a flag per id; the ids that are set are
        // returned in rising order.
        for (size_t id = 0; id < items.shownItems.size(); ++id)
            if (items.shownItems[id]) shown.push_back(InvariantNumber::Format(static_cast<int32_t>(id)));
        return shown;
    }

    // One member's JSON text; empty when it is missing.
    static std::string MemberText(const JsonObjectPtr& data, std::string_view key) {
        const AnyValue* member = data->Find(key);
        if (!member) return {};
        JsonObject holder;
        holder.Set("v", *member);
        // The member is wrapped as {"v":...} so that any value can be written as JSON. The first 5
        // characters and the closing brace are then cut off: {"v":5} has 7 characters, and
        // substr(5, 1) leaves 5.
        const std::string text = holder.ToJson();
        return text.substr(5, text.size() - 6);
    }

    engine::SceneLoader loader;
};

TEST_F(ItemsSaveTest, TheShippedStoragesBindByTagAndTheFriendTemplateAgrees) {
    Player* own = LoadMainScene();
    PlayerItems& items = *own->Items;
    ASSERT_EQ(items.Storages.size(), 3u);
    struct Case {
        int32_t id;
        const char* storage;
    };
    // Each row gives an item id and the key of the storage it must land in. The key also has to
    // exist in the language texts.
    for (const Case& c : {Case{kCoin, "storage_common"}, Case{kChip, "storage_common"}, Case{8, "storage_common"},
                          Case{kApple, "storage_cards"}, Case{6, "storage_cards"}, Case{kPlank, "storage_goods"},
                          Case{kBooster, "storage_goods"}}) {
        EXPECT_EQ(items.GetStorage(c.id)->Key(), c.storage) << c.id;
        EXPECT_TRUE(Language::Has(c.storage)) << c.storage;
    }
    // A new profile also gets the roulette's starting chips.
    EXPECT_EQ(Held(items),
              (Names{"storage_common: coin 1000", "storage_common: gem 20", "storage_common: roulette_chip 3"}));
    // Chips are added all or nothing; the common storage takes far more than any grant.
    EXPECT_TRUE(items.AddItem(kChip, 500, nullptr, Method::Reject));
    ASSERT_NE(PlayerExperience::instance(), nullptr);
    EXPECT_GE(PlayerExperience::instance()->levels.size(), 10u);

    // A friend's player is made by Player::Create and not by the scene, so its storages, sizes,
    // prices and default items are compared one by one with those of the scene's player.
    Player* friendPlayer = Player::Create();
    PlayerItems& other = *friendPlayer->Items;
    ASSERT_EQ(other.Storages.size(), items.Storages.size());
    for (size_t i = 0; i < items.Storages.size(); ++i) {
        const PlayerItems::Storage& a = items.Storages[i];
        const PlayerItems::Storage& b = other.Storages[i];
        EXPECT_EQ(a.Key(), b.Key());
        EXPECT_EQ(a.CategoryMask, b.CategoryMask);
        EXPECT_EQ(a.StorageIcon, b.StorageIcon);
        EXPECT_EQ(a.Size.valueBase, b.Size.valueBase);
        EXPECT_EQ(a.Size.valueIncrement, b.Size.valueIncrement);
        EXPECT_EQ(a.Size.maxLevel, b.Size.maxLevel);
        for (int32_t level = 0; level < 8; ++level) {
            const auto pa = a.Size.UpgradePrice(level);
            const auto pb = b.Size.UpgradePrice(level);
            // Both must agree on whether a level has a price at all. After that, testing one side
            // is enough before either price is read.
            ASSERT_EQ(pa.has_value(), pb.has_value());
            if (!pa) continue;
            ASSERT_EQ(pa->size(), pb->size());
            for (size_t k = 0; k < pa->size(); ++k)
                EXPECT_TRUE(Item::IsIdentical(&(*pa)[k], &(*pb)[k]));
        }
    }
    ASSERT_EQ(other.itemsDefault.size(), items.itemsDefault.size());
    for (size_t i = 0; i < items.itemsDefault.size(); ++i)
        EXPECT_TRUE(Item::IsIdentical(&items.itemsDefault[i], &other.itemsDefault[i]));
}

TEST_F(ItemsSaveTest, AStorageWritesItsEntriesLevelAndKey) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99), {{kCoin, 120}});
    PlayerItems::Storage& main = *player->Items->GetStorage("main");
    // The gem entry is requested but never filled, and the written list holds the coins alone.
    main.GetItemForced(kGem);
    main.StorageLevel(2);
    EXPECT_EQ(main.Serialize()->ToJson(), R"({"i":[{"n":0,"c":120}],"lv":{"l":2},"n":"main"})");
}

TEST_F(ItemsSaveTest, LoadingWithoutStoragesGivesTheDefaultsAndAnEmptyListEmptyStorages) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99), {{kCoin, 50}, {kPlank, 2}});
    PlayerItems& items = *player->Items;
    // Counts the finished loads. The three below bring it to 3, and the AddItem call does not add
    // to it.
    int loaded = 0;
    PlayerItems::OnDeserialized.Subscribe([&] { ++loaded; });
    items.AddItem(kApple, 3);

    // Loading replaces what is held: the 3 apples added before are gone, and without "st" the
    // default items come back.
    Load(items, "{}");
    EXPECT_EQ(Held(items), (Names{"goods: plank 2", "main: coin 50"}));
    // Without "s": experience, the bank and the basic currency, and every held id.
    EXPECT_EQ(Shown(items), (Names{"0", "1", "3", "7"}));

    // A list of storages that is present but empty means empty storages, not the defaults. Plank 7
    // is no longer held and therefore drops out of the shown ids.
    Load(items, R"({"st": [], "s": []})");
    EXPECT_TRUE(Held(items).empty());
    EXPECT_EQ(Shown(items), (Names{"0", "1", "3"}));

    // A filled "s" replaces the built-in choice, so 0, 1 and 3 disappear. The text "5" is accepted
    // as id 5, 500 and -1 are skipped, and 7 is shown although no plank is held.
    Load(items, R"({"st": [], "s": [7, 500, "5", -1]})");
    EXPECT_EQ(Shown(items), (Names{"5", "7"}));
    EXPECT_EQ(loaded, 3);
}

TEST_F(ItemsSaveTest, SavedEntriesGoWhereTheyBelongNowAndUnknownKeysAreReported) {
    Player* player = MakeItemsPlayer(GoodsAndMain(9));
    PlayerItems& items = *player->Items;
    engine::LogCapture log;
    // The planks were saved among the main items; the second "goods" object is a stale copy.
    Load(items, R"({"st": [
        {"i": [{"n": 0, "c": 30}, {"n": 7, "c": 40}, {"n": 77, "c": 1}], "lv": {"l": 1}, "n": "main"},
        {"i": [{"n": 10, "c": 2.5}], "lv": {"l": 3}, "n": "goods"},
        {"i": [{"n": 10, "c": 9}], "lv": {"l": 9}, "n": "goods"},
        {"i": [{"n": 1, "c": 5}], "n": "nowhere"}], "s": [0]})");
    EXPECT_EQ(log.Errors(), (Names{"Storage with tag nowhere not found"}));
    // Items go by their tag and not by the storage they were saved in, so the planks move to
    // goods. The unknown id 77 is dropped, 2.5 boosters come back as 2, and the gems saved under
    // "nowhere" are lost. Goods then hold 2 + 40 = 42.
    EXPECT_EQ(Held(items), (Names{"goods: booster 2", "goods: plank 40", "main: coin 30"}));
    // The level comes from the first "goods" object; the 9 in the second one is ignored.
    EXPECT_EQ(items.GetStorage("goods")->StorageLevel(), 3);
    EXPECT_EQ(items.GetStorage("main")->StorageLevel(), 1);
    EXPECT_EQ(items.GetStorage("goods")->CurrentAmount(), 42.0) << "loaded past the capacity";
    EXPECT_EQ(Shown(items), (Names{"0"}));
}

TEST_F(ItemsSaveTest, ASavedAndReloadedProfileWritesTheSameItems) {
    Player* own = LoadMainScene();
    PlayerItems& items = *own->Items;
    items.AddItem(kPlank, 12, nullptr, Method::NoCheck);
    items.AddItem(kApple, 2);
    // Past the roulette's maximum the chips would be cut at the next load.
    items.RemoveItem(kChip, 1);
    // Taking all 1000 coins tests that an emptied item is still 0 after loading and does not get
    // its default amount again.
    items.RemoveItem(kCoin, 1000);
    items.GetStorage("storage_goods")->StorageLevel(2);
    own->Save(true);
    const std::string written = Player::param.Get("it");
    // Makes sure the upgraded level is really in the text; otherwise the comparison of the two
    // saves could succeed without it.
    ASSERT_NE(written.find("\"lv\":{\"l\":2}"), std::string::npos) << written;

    own->Load(std::nullopt, false);
    Frames(5);
    ASSERT_TRUE(own->Loaded()) << own->LastLoadError;
    EXPECT_EQ(items.ItemCount(kPlank), 12.0);
    EXPECT_EQ(items.ItemCount(kCoin), 0.0);
    EXPECT_EQ(items.GetStorage("storage_goods")->StorageLevel(), 2);
    // Coin 0 is still listed with none held, because being shown is saved apart from the amount.
    EXPECT_EQ(Shown(items), (Names{"0", "1", "3", "4", "5", "7"}));
    own->Save(true);
    // Saving, loading and saving again must give the same text character by character.
    EXPECT_EQ(Player::param.Get("it"), written);
}

TEST_F(ItemsSaveTest, AProfileSavedBeforeTheStoragesExistedLoadsWithItsTextsKept) {
    const std::string text = FixtureText("player/data_0_landed.txt");
    ASSERT_FALSE(text.empty());
    // The old profile has to be in the slot before the scene loads, since the player reads it
    // then. The copy taken next keeps the old texts for the comparisons at the end.
    prefs.SetString(Player::SlotKey(0), text);
    const SaveMap before = ReadSlot(0);

    Player* own = LoadMainScene();
    EXPECT_EQ(own->LastLoadError, "");
    EXPECT_EQ(Held(*own->Items),
              (Names{"storage_common: coin 1000", "storage_common: gem 20", "storage_common: roulette_chip 3"}))
        << "the profile had no roulette record, so its starting chips came";
    // The lifetime value that build kept as text is read as the part's own record.
    EXPECT_EQ(own->LifeTimeValue->CrudeLTV(), 1.5f);
    EXPECT_EQ(own->LifeTimeValue->gemsSpent, 40.0);
    own->Save(true);
    const SaveMap after = ReadSlot(0);
    EXPECT_EQ(after.Get("ltv"), R"({"ltv":1.5,"gem":40})");
    // The farm rules read the old record as empty and write their whole record back in its place; a member
    // nobody reads stays, and the records the build before did not have start from their defaults.
    const JsonObjectPtr data = JsonObject::FromJson(after.Get("cdt"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(MemberText(data, "frm"), R"({"s":[],"u":[],"b":[]})");
    EXPECT_EQ(MemberText(data, "old"), "5");
    EXPECT_EQ(MemberText(data, "lootboxes"), R"({"8 PurchasedCount":0,"9 PurchasedCount":0,"ltKoef":0})");
    // The expected time is read from the clock here, so the clock must not move between the save
    // and this check.
    EXPECT_EQ(MemberText(data, "rlt"), R"({"t":)" + std::to_string(Clocks::time) + R"(,"f":false})");
    EXPECT_EQ(MemberText(data, "offers"), "{}");
    EXPECT_TRUE(EntityFarmSettings::seedLevels.empty());
    EXPECT_TRUE(EntityFarmSettings::UpgradeLevels.empty());
    EXPECT_TRUE(EntityFarmSettings::ActiveGlobalBonuses.empty());
    // These parts must come through loading and saving with their text unchanged.
    for (const char* part : {"tut", "qm", "ltv", "sm", "cq"})
        EXPECT_EQ(after.Get(part), before.Get(part)) << part;
    // The clickers' record was kept as an empty one; the timers' part now writes its own, the write time first.
    EXPECT_EQ(before.Get("cms"), "{}");
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with the write time.
    EXPECT_EQ(after.Get("cms").rfind(R"({"t":)", 0), 0u) << after.Get("cms");
    // The items record has to change, because the profile came without storages and is saved with
    // them.
    EXPECT_NE(after.Get("it"), before.Get("it"));
}

}  // namespace
