/*
 * Checks the booster shop from the texts of its offers to the payment for them. Offers on sale
 * pass through the active category into the list, whose entries show them as descriptions;
 * activating an entry takes the price, applies the upgrade and puts its next level on sale.
 * Description and upgrade-tab tests mostly use hand-made offers, while the window and buying tests
 * run on the fixture's town. Opening the shop selects the main page, so tests of another tab
 * select it afterwards. The shown and hidden events are static and shared by the tests, which is
 * why the test class clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/anim/NameHash.h"
#include "engine/log/Log.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/InvariantNumber.h"
#include "foundation/JsonObject.h"
#include "player/BankBundles.h"
#include "screens/shop/CategorySettingBank.h"
#include "screens/shop/CategorySettingMainPage.h"
#include "screens/shop/CategorySettingUpgrades.h"
#include "visuals/Materials.h"

namespace {

using Offer = std::shared_ptr<UpgradeCached>;

// The defaults give a global upgrade, target -1, that costs 10 coins. Currency 0 is the coin and 1
// the gem; a target of 0 or more ties the upgrade to one entity.
Offer MakeUpgrade(const std::string& name, BonusType type, float multiplier, int32_t currency = 0, double price = 10,
                  int32_t target = -1) {
    auto upgrade = std::make_shared<UpgradeCached>(name);
    upgrade->Type = type;
    upgrade->Multiplier = multiplier;
    upgrade->Price = Item(currency, price);
    upgrade->TargetID = target;
    return upgrade;
}

// Turns list data into names that compare easily: an upgrade gives its name, a bank pack its tag.
// Anything else gives a question mark, so a wrong item shows up in the comparison and is not
// silently dropped.
std::vector<std::string> Names(const std::vector<AnyValue>& items) {
    std::vector<std::string> names;
    for (const AnyValue& item : items) {
        if (auto upgrade = UIBoosterShop::GetUpgrade(item))
            names.push_back(upgrade->UpgradeName);
        else if (auto good = item.RefAs<VirtualGood>())
            names.push_back(good->Tag);
        else
            names.push_back("?");
    }
    return names;
}

class UIBoosterShopTest : public ShopFixture {
protected:
    // Handlers subscribed in a test body capture its locals by reference, and the events outlive
    // the test. Left subscribed, they would write into dead variables when a later test opens the
    // shop. This destructor runs before the fixture's own, so tearing the town down no longer
    // reaches them.
    ~UIBoosterShopTest() override {
        UIBoosterShop::OnBoosterShown.Clear();
        UIBoosterShop::OnBoosterHidden.Clear();
    }
    std::string Green(const std::string& value) const { return "<color=#2E9E3A>" + value + "</color>"; }
    std::string Title() const { return shop->tabTitle->GetText(); }
    // Reaching level 2 opens the videos of upgrades.
    void LevelTwo() {
        // Call this before the shop shows its entries: an entry chooses between its price and its
        // video look when it is shown.
        OwnItems().AddItem(Item::ExperienceID(), 150, nullptr, PlayerItems::ProcessMethod::NoCheck,
                           DisplayType::Hidden);
        Frames(1);
    }
};

// ---- descriptions ----

TEST_F(UIBoosterShopTest, TheValueOfEveryBonusKindIsRoundedHalfToEvenInsideTheColourMarkup) {
    ASSERT_NE(shop, nullptr);
    // Green() writes this colour by hand, so a changed setting fails here first and explains the
    // failures of the other texts.
    EXPECT_EQ(shop->addColorString, "2E9E3A");
    struct Case {
        BonusType type;
        float multiplier;
        std::string value;
    };
    // Incomes are rounded as they are: 2.5 and 3.5 are exact ties and go to the even neighbours 2
    // and 4. Times and seed bonuses become percentages first, so 0.125 is 12.5 and reads 12. A
    // quick seed's number is shortened, 2500 to 2.5K. The last three kinds have no value, and
    // their text is empty without even the colour markup.
    for (const Case& c :
         {Case{BonusType::Income, 2.6f, Green("3")}, Case{BonusType::Income, 2.5f, Green("2")},
          Case{BonusType::Income, 3.5f, Green("4")}, Case{BonusType::Time, 0.25f, Green("25")},
          Case{BonusType::Time, 0.125f, Green("12")}, Case{BonusType::SeedBonus, 0.01f, Green("1")},
          Case{BonusType::SeedBonus, 0.5f, Green("50")}, Case{BonusType::OnceQuickSeed, 2500.0f, Green("2.5K")},
          Case{BonusType::Automatization, 2.0f, ""}, Case{BonusType::Manual, 1.0f, ""},
          Case{BonusType::OnceTimeSkip, 2.0f, ""}}) {
        SCOPED_TRACE(EnumInfo::Of<BonusType>().Format(static_cast<int64_t>(c.type)) + " " +
                     std::to_string(c.multiplier));
        EXPECT_EQ(shop->ValueText(*MakeUpgrade("u", c.type, c.multiplier)), c.value);
    }
}

TEST_F(UIBoosterShopTest, TheFirstMatchingOptionDescribesAnUpgradeWithItsProductAndItsValue) {
    Offer farmIncome = MakeUpgrade("farm_income", BonusType::Income, 2.0f, 0, 10, kAppleFarm);
    // The word Apple in the long text comes from this product.
    farmIncome->Production = Item::Get(kApple);
    // The second argument chooses the text: false gives the long one, true the short one in the
    // wording of the HUD messages.
    const BoosterInfo longText = shop->GetInfo(farmIncome, false);
    EXPECT_EQ(longText.Description, "Apple seed farms earn x" + Green("2"));
    EXPECT_EQ(longText.Icon, "art/shop/bonus_income.png");
    EXPECT_EQ(longText.Upgrade, farmIncome);
    EXPECT_EQ(shop->GetInfo(farmIncome, true).Description, "Income x" + Green("2") + "!") << "{1} stays empty";
    // The multiplier 1.5 is a tie between 1 and 2 and goes to the even 2. With target -1 the farm
    // wording does not apply.
    EXPECT_EQ(shop->GetInfo(MakeUpgrade("town_income", BonusType::Income, 1.5f), false).Description,
              "Every farm earns x" + Green("2"))
        << "the global option";
    EXPECT_EQ(shop->GetInfo(MakeUpgrade("town_speed", BonusType::Time, 0.9f), true).Description,
              "Growing time " + Green("90") + "%!");
    const BoosterInfo skip = shop->GetInfo(MakeUpgrade("town_skip", BonusType::OnceTimeSkip, 2.0f), false);
    EXPECT_EQ(skip.Description, "A boost for your town") << "the last option takes any upgrade";
    EXPECT_EQ(skip.Icon, "art/icons/booster.png");

    // The last option is the one that takes any upgrade. Without it the skip matches nothing, and
    // the description and the icon stay unset, which differs from being empty strings, while the
    // upgrade itself is still carried.
    shop->IconSelector.pop_back();
    const BoosterInfo bare = shop->GetInfo(MakeUpgrade("town_skip", BonusType::OnceTimeSkip, 2.0f), false);
    EXPECT_FALSE(bare.Description.has_value()) << "no option matches";
    EXPECT_FALSE(bare.Icon.has_value());
    EXPECT_NE(bare.Upgrade, nullptr);
}

TEST_F(UIBoosterShopTest, AnOptionMatchesByNameBonusKindAndTarget) {
    // A fresh option sets no condition, so it accepts global and farm upgrades alike. Each
    // condition set below narrows it, and all of them must hold together.
    IconOption option;
    const Offer global = MakeUpgrade("a", BonusType::Time, 1.0f);
    const Offer farm = MakeUpgrade("a", BonusType::Time, 1.0f, 0, 10, 3);
    EXPECT_TRUE(option.Matches(*global));
    EXPECT_TRUE(option.Matches(*farm));
    // Entity asks for an upgrade with a target, Global for one without; the two offers differ in
    // nothing but that.
    option.UpgradeTarget = IconOption::TargetType::Entity;
    EXPECT_FALSE(option.Matches(*global));
    EXPECT_TRUE(option.Matches(*farm));
    option.UpgradeTarget = IconOption::TargetType::Global;
    EXPECT_TRUE(option.Matches(*global));
    EXPECT_FALSE(option.Matches(*farm));
    // The mask has one bit for each bonus kind, at the position of its enum value. The income bit
    // alone refuses a time upgrade; adding the time bit accepts both kinds.
    option.UpgradeTypeMask = 1 << static_cast<int>(BonusType::Income);
    EXPECT_FALSE(option.Matches(*global)) << "a time upgrade";
    option.UpgradeTypeMask |= 1 << static_cast<int>(BonusType::Time);
    EXPECT_TRUE(option.Matches(*global));
    // The name is compared as well: the target and the kind still fit, and the option refuses all
    // the same.
    option.UpgradeName = "b";
    EXPECT_FALSE(option.Matches(*global));
}

TEST_F(UIBoosterShopTest, ADescriptionEqualsItsUpgradeBareOrDescribedAndHashesAsTheRuleSays) {
    const Offer upgrade = MakeUpgrade("a", BonusType::Income, 2.0f);
    const Offer same = MakeUpgrade("a", BonusType::Income, 2.0f);
    // Differs from the first two in its price alone, 20 against 10, and that is enough to make it
    // unequal.
    const Offer other = MakeUpgrade("a", BonusType::Income, 2.0f, 0, 20);
    BoosterInfo info(upgrade);
    info.Icon = "art/shop/bonus_income.png";
    info.Description = "text";
    // The casts choose the overload for any reference value, which has to recognise a bare
    // upgrade, a description around one, and an unrelated type. The overload for an upgrade
    // pointer is called further down with null, which equals nothing.
    EXPECT_TRUE(info.Equals(static_cast<const RefValue&>(*same)));
    EXPECT_TRUE(info.Equals(static_cast<const RefValue&>(BoosterInfo(same))));
    EXPECT_FALSE(info.Equals(static_cast<const RefValue&>(*other)));
    EXPECT_FALSE(info.Equals(static_cast<const RefValue&>(BoosterInfo(other))));
    EXPECT_FALSE(info.Equals(static_cast<const RefValue&>(JsonObject())));
    EXPECT_FALSE(info.Equals(static_cast<const UpgradeCached*>(nullptr)));
    EXPECT_FALSE(BoosterInfo().Equals(static_cast<const RefValue&>(*same))) << "no upgrade";

    // The sums are done unsigned because they overflow: unsigned numbers wrap around, while signed
    // overflow is undefined in C++.
    const auto u = static_cast<uint32_t>(upgrade->GetHashCode());
    const auto icon = static_cast<uint32_t>(engine::NameHash::Of("art/shop/bonus_income.png"));
    const auto text = static_cast<uint32_t>(engine::NameHash::Of("text"));
    // Multiplication binds tighter than the exclusive or, so this is the upgrade's hash times 397,
    // mixed with the icon, times 397 again, mixed with the text. The order counts: swapping icon
    // and text gives another hash in general.
    EXPECT_EQ(static_cast<uint32_t>(info.GetHashCode()), ((u * 397u) ^ icon) * 397u ^ text);
    // A missing icon or text counts as 0 in the mix, which leaves just the two multiplications.
    // With no upgrade either, the whole hash is 0.
    EXPECT_EQ(static_cast<uint32_t>(BoosterInfo(upgrade).GetHashCode()), u * 397u * 397u);
    EXPECT_EQ(BoosterInfo().GetHashCode(), 0);
    // Built on the other, equal upgrade object, so the hash has to come from the values and not
    // from the address.
    BoosterInfo copy(same);
    copy.Icon = info.Icon;
    copy.Description = info.Description;
    EXPECT_EQ(copy.GetHashCode(), info.GetHashCode()) << "equal parts hash alike";
}

// ---- categories ----

TEST_F(UIBoosterShopTest, AnUpgradeTabTakesItsCurrencyAndTheUpgradesNamedByHandInOrderUpToItsMaximum) {
    CategorySettingUpgrades coins;
    coins.CurrencyType = Item::CoinID();
    // The flag says whether the named upgrade is let in or kept out. The upgrade e is named twice
    // with opposite flags, to show that the first entry wins.
    coins.ManualSelection = {{false, "c"}, {true, "e"}, {false, "e"}};
    const EntityFarmSettings::Offers all{
        MakeUpgrade("a", BonusType::Income, 1, 0), MakeUpgrade("b", BonusType::Income, 1, 1),
        MakeUpgrade("c", BonusType::Income, 1, 0), MakeUpgrade("d", BonusType::Income, 1, 0),
        MakeUpgrade("e", BonusType::Income, 1, 1), MakeUpgrade("f", BonusType::Income, 1, 0)};
    // The coin offers are a, c, d and f; c is taken out and the gem offer e let in. The result
    // keeps the order of the offers, so e stands between d and f and not at the end.
    EXPECT_EQ(Names(coins.GetItems(&all, 10)), (std::vector<std::string>{"a", "d", "e", "f"}))
        << "c is named out, e named in, the first entry naming it deciding";
    // The maximum cuts the finished selection from its end: f goes, and the hand-picked e counts
    // like the others.
    EXPECT_EQ(Names(coins.GetItems(&all, 3)), (std::vector<std::string>{"a", "d", "e"}));
    // A missing list of offers is allowed and gives an empty tab.
    EXPECT_TRUE(coins.GetItems(nullptr, 10).empty());
    CategorySettingUpgrades none;
    EXPECT_TRUE(none.GetItems(&all, 10).empty()) << "currency -1 and nothing named";
}

TEST_F(UIBoosterShopTest, AMainPageShowsTheFirstEntryOfEachShownTabAndNamesAnIndexItDoesNotHave) {
    // A bare shop on its own object, so that the categories can be set here without touching the
    // fixture's window.
    engine::Object* object = engine::Object::Create("Test Shop");
    auto* test = object->AddComponent<UIBoosterShop>();
    auto coins = std::make_shared<CategorySettingUpgrades>();
    coins->CurrencyType = Item::CoinID();
    // Has no currency and no named upgrades, so it stands for a tab with nothing to sell.
    auto empty = std::make_shared<CategorySettingUpgrades>();
    auto gems = std::make_shared<CategorySettingUpgrades>();
    gems->CurrencyType = Item::GemID();
    auto page = std::make_shared<CategorySettingMainPage>();
    // The slots are coins, the empty tab, the page itself, gems, and two indexes outside the four
    // categories.
    page->ShownCategories = {1, 2, 0, 3, 7, -1};
    test->categorySettings = {page, coins, empty, gems};
    engine::LogCapture log;
    // Called by hand after the categories are set, because it is the step that checks the indexes
    // of the page. The page's own index 0 exists and raises no error; 7 and -1 are each named in
    // one.
    test->OnAfterDeserialize();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "The booster shop 'Test Shop': its page 0 shows category 7, which it does not have",
                                "The booster shop 'Test Shop': its page 0 shows category -1, which it does not have"}));
    const EntityFarmSettings::Offers all{MakeUpgrade("g1", BonusType::Time, 1, 1),
                                         MakeUpgrade("c1", BonusType::Time, 1, 0),
                                         MakeUpgrade("c2", BonusType::Time, 1, 0)};
    // The page follows the order of its shown tabs, not that of the offers: g1 comes first on
    // sale, yet c1 leads because the coin tab is shown first. The maximum of 1 does not cut the
    // page as a whole, which holds one entry from each tab that has any.
    EXPECT_EQ(Names(page->GetItems(&all, 1)), (std::vector<std::string>{"c1", "g1"}))
        << "the empty tab, the page itself and the missing slots give nothing";
}

TEST_F(UIBoosterShopTest, ABankPageFindsTheCataloguesPacksOfItsPageOnceForTheRun) {
    CategorySettingBank page;
    // A bank page reads the catalogue of packs, so neither the missing offers nor the maximum of 0
    // empties it.
    EXPECT_EQ(Names(page.GetItems(nullptr, 0)), (std::vector<std::string>{"gems_small", "gems_base"}));
    VirtualGood late;
    late.Tag = "gems_late";
    late.Page = "gems";
    // This pack carries the page's own name and would be found by a new search. Packs added after
    // the first call therefore do not reach a page that has already been asked.
    BankBundles::list()->push_back(late);
    EXPECT_EQ(Names(page.GetItems(nullptr, 0)), (std::vector<std::string>{"gems_small", "gems_base"}))
        << "kept from the first call";
    CategorySettingBank candies;
    // Another page name gets its own packs, not those already found for gems.
    candies.goodsPage = "candies";
    EXPECT_EQ(Names(candies.GetItems(nullptr, 0)), std::vector<std::string>{"candies_small"});
}

// ---- the window ----

TEST_F(UIBoosterShopTest, TheBankOpensOnItsTabForGemsAndOnTheCandyTabForCandiesAndNotForOtherItems) {
    // Neither item has a bank page, so the closed shop stays closed and does not open on some
    // other tab.
    shop->Open(Item::CoinID());
    shop->Open(10);
    EXPECT_FALSE(shop->IsOpened());

    shop->Open(Item::GemID());
    ASSERT_TRUE(shop->IsOpened());
    // Opening selects the main page first and the bank after it. The check of tab 0 below makes
    // sure that the first choice leaves no second tab marked as active.
    EXPECT_EQ(shop->activeCategory, shop->CategoryAt(kBank)) << "after the main page the opening chose";
    EXPECT_EQ(Title(), "Bank");
    EXPECT_TRUE(shop->tabBank->exActive);
    EXPECT_FALSE(dynamic_cast<TabItem*>((*shop->tabs)[0])->exActive) << "the main page's tab";
    EXPECT_EQ(Names(List().GetDataList()), (std::vector<std::string>{"gems_small", "gems_base"}));

    shop->Open(Item::CandyID());
    EXPECT_EQ(shop->activeCategory, shop->CategoryAt(kCandies)) << "an open shop changes its tab";
    EXPECT_EQ(Title(), "Candies");
    EXPECT_EQ(Names(List().GetDataList()), std::vector<std::string>{"candies_small"});
}

TEST_F(UIBoosterShopTest, TheTabsFollowTheCategoriesWithTheBankOnItsOwnTab) {
    GUIList& tabs = *shop->tabs;
    ASSERT_TRUE(shop->Open());
    // There are five categories but four tabs in the list, since the gem bank has a tab object of
    // its own.
    ASSERT_EQ(tabs.CountActive(), 4u);
    std::vector<int32_t> numbers;
    for (GUIItem* item : tabs.Items())
        numbers.push_back(dynamic_cast<TabItem*>(item)->CatNo);
    // A tab knows its category by number, not by its place: the fourth tab in the list belongs to
    // category 4, the candy bank. Taking the place for the number would open the gem bank instead.
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(shop->tabBank->CatNo, kBank);
    EXPECT_EQ(Title(), "Best offers");
    dynamic_cast<TabItem*>(tabs[1])->myButton->Press();
    EXPECT_EQ(shop->activeCategory, shop->CategoryAt(kCoins));
    EXPECT_EQ(Title(), "Coin upgrades");
    EXPECT_TRUE(dynamic_cast<TabItem*>(tabs[1])->exActive);
    EXPECT_FALSE(dynamic_cast<TabItem*>(tabs[0])->exActive);
    shop->tabBank->myButton->Press();
    EXPECT_EQ(shop->activeCategory, shop->CategoryAt(kBank));
}

TEST_F(UIBoosterShopTest, TheUpgradesOnSaleAreKeptOnlyWhileTheWindowIsOpen) {
    EXPECT_FALSE(shop->upgradesCached.has_value());
    ASSERT_TRUE(shop->Open());
    ASSERT_TRUE(shop->upgradesCached.has_value());
    // The cache holds everything on sale, while the main page below picks three entries out of it
    // and the catalogue.
    EXPECT_EQ(shop->upgradesCached->size(), rules->ListAvailableUpgrades(1).size());
    EXPECT_EQ(Names(List().GetDataList()), (std::vector<std::string>{"farm_income", "town_speed", "gems_small"}))
        << "the main page: the first coin upgrade, the first gem upgrade and the first gem pack";
    // Closing drops the cache, so the next opening has to ask for the offers again and cannot sell
    // outdated levels.
    shop->CloseNow();
    EXPECT_FALSE(shop->upgradesCached.has_value());
    // An applied upgrade changes what is on sale, but a closed shop must not fill its cache
    // because of it.
    EntityFarmSettings::ApplyNextUpgrade("town_speed");
    EXPECT_FALSE(shop->upgradesCached.has_value()) << "no refresh while closed";
}

TEST_F(UIBoosterShopTest, SelectingTheSelectedTabOnlyForgetsTheVideoUpgrade) {
    // With one and a half rows in sight the three coin upgrades do not fit, so the list has a
    // scroll position to keep.
    ViewRows(1.5f);
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(kCoins);
    List().ScrollTo(2);
    const float position = List().Scroller->VerticalNormalizedPosition();
    const std::vector<AnyValue> data = List().GetDataList();
    // Set by hand, as though this offer were the one currently given for a video.
    rules->_currentUpgrade = shop->upgradesCached->front();
    // Choosing the tab that is already active clears the video offer and leaves the entries and
    // the scroll position as they were.
    shop->SelectCategory(kCoins);
    EXPECT_EQ(rules->_currentUpgrade, nullptr);
    EXPECT_EQ(List().GetDataList(), data);
    EXPECT_FLOAT_EQ(List().Scroller->VerticalNormalizedPosition(), position);
    // A number beyond the last category is ignored, and the active tab stays.
    shop->SelectCategory(9);
    EXPECT_EQ(shop->activeCategory, shop->CategoryAt(kCoins)) << "no such tab";
}

TEST_F(UIBoosterShopTest, UpgradeEntriesAnnounceThemselvesAsTheyScrollInAndOutAndBankPacksNever) {
    std::vector<std::string> events;
    // The item passed along must already carry the announced upgrade, so a handler can read it
    // from the entry.
    UIBoosterShop::OnBoosterShown.Subscribe([&](IPooledScrollPanelItem& item, const Offer& upgrade) {
        EXPECT_EQ(UIBoosterShop::GetUpgrade(item.Data()), upgrade);
        events.push_back("shown " + upgrade->DisplayName());
    });
    UIBoosterShop::OnBoosterHidden.Subscribe(
        [&](IPooledScrollPanelItem&, const Offer& upgrade) { events.push_back("hidden " + upgrade->DisplayName()); });
    // The height decides which rows get a cell, and with it which events are expected below.
    ViewRows(1.5f);
    ASSERT_TRUE(shop->Open());
    // Opening announces the main page's entries; they are dropped so that the next list holds just
    // the change of tab.
    events.clear();
    shop->SelectCategory(kCoins);
    ASSERT_EQ(List().Elements().size(), 3u);
    // A reset list longer than its view stands at its far end: rows 1 and 2 are in view.
    EXPECT_EQ(events, (std::vector<std::string>{"hidden town_speed[0]", "shown seed_pear[0]", "shown town_daily[0]"}))
        << "the main page's upgrade in view goes (its pack silently), two coin upgrades come";
    events.clear();
    // At the far end rows 1 and 2 were in view, at the top rows 0 and 1 are. Row 1, seed_pear,
    // stays in sight through the move and so causes no event.
    List().OnViewMove({0.0f, 1.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"hidden town_daily[0]", "shown seed_apple[0]"})) << "to the top";
    // The lookup covers the entries in view: town_daily is still in the list, but it has no cell
    // now. The lookup returns null and does not scroll to it.
    EXPECT_EQ(shop->GetVisibleBooster("town_daily", -1), nullptr) << "scrolled out of view";
    EXPECT_EQ(shop->GetVisibleBooster("farm_income", kAppleFarm), EntryOf("farm_income", kAppleFarm));
    EXPECT_NE(shop->GetVisibleBooster("farm_income", kAppleFarm), nullptr);
    EXPECT_EQ(shop->GetVisibleBooster("farm_income", kDaily), nullptr) << "not on sale";
    EXPECT_EQ(List().Top(), 0) << "and the list is not scrolled";

    events.clear();
    shop->Open(Item::GemID());
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the line begins with the word hidden.
    for (const std::string& line : events)
        EXPECT_EQ(line.rfind("hidden ", 0), 0u) << "only the upgrades leaving: " << line;
    EXPECT_EQ(Shown().size(), 2u) << "both packs are shown";
    events.clear();
    shop->CloseNow();
    EXPECT_TRUE(events.empty()) << "the packs leave silently";
}

TEST_F(UIBoosterShopTest, AnUnpayableCoinPriceIsGreyAndShutUnlessItIsTheOneOfferedForAVideo) {
    LevelTwo();
    // With both balances at 0 no price can be paid, and the coin and gem tabs can be compared
    // under the same shortage.
    Own(Item::CoinID(), 0);
    Own(Item::GemID(), 0);
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(kCoins);
    const std::vector<UIBoosterShopItem*> entries = Shown();
    ASSERT_EQ(entries.size(), 3u);
    // One upgrade at a time is offered for a video. The first entry to ask gets it, and the rules
    // remember it as the current one, so the others fall back to their unpayable price.
    EXPECT_EQ(entries[0]->Modes->Mode(), UIBoosterShopItem::ForVideo) << "the first asked is offered for a video";
    EXPECT_TRUE(entries[0]->Button->Interactable());
    EXPECT_EQ(rules->_currentUpgrade, UpgradeOf(entries[0]));
    // Starts at 1 to leave out the entry offered for a video, whose button stays open.
    for (size_t i = 1; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i]->Modes->Mode(), UIBoosterShopItem::ForPrice);
        EXPECT_FALSE(entries[i]->Button->Interactable());
        EXPECT_FALSE(entries[i]->ButtonEffect->Enabled());
        // Greying out swaps the material of the entry's graphics; a payable entry carries the
        // normal masked one.
        EXPECT_EQ(entries[i]->GreyOutTargets[0]->OwnMaterial(), Materials::Get(MaterialType::Grayscale));
    }
    shop->SelectCategory(kGems);
    for (UIBoosterShopItem* gemEntry : Shown()) {
        EXPECT_TRUE(gemEntry->Button->Interactable()) << "gem prices never grey out";
        EXPECT_EQ(gemEntry->GreyOutTargets[0]->OwnMaterial(), Materials::Get(MaterialType::UINormalMasked));
    }

    // The tab is shown again while there are still no coins, so its first entry takes the video
    // look once more. The coins arrive after that, with the entries already in view.
    shop->SelectCategory(kCoins);
    Own(Item::CoinID(), 1e6);
    for (UIBoosterShopItem* entry : Shown()) {
        EXPECT_TRUE(entry->Button->Interactable()) << "the change of coins greys out again";
        EXPECT_EQ(entry->GreyOutTargets[0]->OwnMaterial(), Materials::Get(MaterialType::UINormalMasked));
    }
    // A change of coins updates the button and the material at once, but not the mode. The first
    // entry goes on asking for a video although its price could now be paid.
    EXPECT_EQ(Shown()[0]->Modes->Mode(), UIBoosterShopItem::ForVideo) << "the look waits for the next showing";
}

TEST_F(UIBoosterShopTest, AnEntryShowsItsFarmsNumberDescriptionPriceAndIcons) {
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(kCoins);
    UIBoosterShopItem* entry = EntryOf("farm_income", kAppleFarm);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->Data().RefAs<BoosterInfo>(), nullptr) << "the list keeps the description";
    // The list and the cell share one description object, so it is not built anew each time the
    // entry scrolls into view.
    EXPECT_EQ(List().Elements()[0].Data.RefAs<BoosterInfo>(), entry->Data().RefAs<BoosterInfo>());
    const Offer upgrade = UpgradeOf(entry);
    // The multiplier is shown rounded to a whole number, so one above 0.5 and below 1.5 reads x1.
    EXPECT_EQ(entry->Description->GetText(), "Apple seed farms earn x" + Green("1"));
    EXPECT_EQ(entry->Price->GetText(), DoubleShortenedHelper::ToStringShortened(upgrade->Price.Count()));
    EXPECT_TRUE(entry->TargetPanel->ActiveSelf()) << "the apple has an icon";
    EXPECT_TRUE(entry->PriceIcon->Enabled());
    // The number sits inside a panel, and it is the panel, its parent, that is switched on for a
    // farm and off for a global upgrade.
    EXPECT_TRUE(entry->GardenNumber->Owner().Parent()->ActiveSelf());
    EXPECT_EQ(entry->GardenNumber->GetText(), "1") << "the apple farm's tier";

    UIBoosterShopItem* daily = EntryOf("town_daily");
    ASSERT_NE(daily, nullptr);
    EXPECT_FALSE(daily->GardenNumber->Owner().Parent()->ActiveSelf()) << "a global upgrade";
    EXPECT_FALSE(daily->TargetPanel->ActiveSelf());

    // A plain number is neither an upgrade nor a pack. The entry must survive it and overwrite the
    // old texts, so that nothing of the apple farm's offer remains on the reused cell.
    entry->SetData(AnyValue(int32_t{5}));
    entry->OnShow();
    EXPECT_EQ(entry->Price->GetText(), "???");
    EXPECT_EQ(entry->Description->GetText(), "");
}

TEST_F(UIBoosterShopTest, APackShowsItsPicturesTextsAndPriceAndGivesThePicturesBackWhenHidden) {
    shop->Open(Item::GemID());
    const std::vector<UIBoosterShopItem*> entries = Shown();
    ASSERT_EQ(entries.size(), 2u);
    // The second pack, gems_base, has both a picture and a sticker; the first has no sticker,
    // which covers the empty case.
    UIBoosterShopItem* base = entries[1];
    EXPECT_EQ(base->Modes->Mode(), UIBoosterShopItem::BankGood);
    EXPECT_EQ(base->Description->GetText(), "A chest of gems");
    EXPECT_EQ(base->Price->GetText(), "9.99 $");
    // The price is a finished text with its currency sign, so the icon of an in-game currency is
    // switched off.
    EXPECT_FALSE(base->PriceIcon->Enabled());
    EXPECT_EQ(base->BundleAmount->GetText(), "60");
    ASSERT_NE(base->BundleIcon->CurrentPrefab(), nullptr);
    ASSERT_NE(base->BundleSticker->CurrentPrefab(), nullptr);
    EXPECT_EQ(entries[0]->BundleSticker->CurrentPrefab(), nullptr) << "the small pack has no sticker";
    // Taken before closing, because the entry lets go of its picture when it is hidden. The
    // reference lets the test ask afterwards whether the object still exists.
    engine::Ref<engine::Object> picture(base->BundleIcon->CurrentPrefab());
    EXPECT_TRUE(base->Button->Interactable());
    shop->CloseNow();
    ASSERT_TRUE(picture);
    // The hidden entry parks its picture under its own pool storage instead of destroying it.
    EXPECT_EQ(picture->Parent(), base->PoolStorage.Get());
}

// ---- buying ----

TEST_F(UIBoosterShopTest, BuyingTakesThePriceAppliesTheLevelAndReplacesOnlyTheBoughtEntry) {
    // Enough for the coin prices, so the buttons are open and the purchase goes through the
    // ordinary press.
    Own(Item::CoinID(), 1e6);
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(kCoins);
    const std::vector<UIBoosterShopItem*> before = Shown();
    ASSERT_EQ(before.size(), 3u);
    // Keeping the descriptions alive makes the later comparison of pointers sound: a freed
    // object's address could be reused by a new one and look unchanged.
    std::vector<std::shared_ptr<BoosterInfo>> data;
    for (UIBoosterShopItem* entry : before)
        data.push_back(entry->Data().RefAs<BoosterInfo>());
    UIBoosterShopItem* bought = before[1];
    const Offer upgrade = UpgradeOf(bought);
    // Guards the casts to an unsigned id: the target -1 of a global upgrade would turn into 65535.
    ASSERT_GE(upgrade->TargetID, 0);
    const int32_t level =
        EntityFarmSettings::GetUpgradeLevel(upgrade->UpgradeName, static_cast<uint16_t>(upgrade->TargetID));
    // No balance is negative, so -1 left over would show that the handler did not run.
    double coinsSeen = -1;
    EntityFarmSettings::OnUpgradeApplied.Subscribe(
        [&](const std::string&, int32_t, int32_t) { coinsSeen = Owned(Item::CoinID()); });

    bought->Button->Press();
    EXPECT_EQ(Owned(Item::CoinID()), 1e6 - upgrade->Price.Count());
    EXPECT_EQ(coinsSeen, 1e6 - upgrade->Price.Count()) << "the handlers of the applied upgrade see the coins gone";
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel(upgrade->UpgradeName, static_cast<uint16_t>(upgrade->TargetID)),
              level + 1);
    const std::vector<UIBoosterShopItem*> after = Shown();
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        // Leaves out the bought entry, recognised by the value of its upgrade; the remaining ones
        // must keep both cell and description.
        if (data[i]->Equals(upgrade.get())) continue;
        EXPECT_NE(std::find(after.begin(), after.end(), before[i]), after.end())
            << "the entries that stay keep their cells";
        EXPECT_EQ(before[i]->Data().RefAs<BoosterInfo>(), data[i]) << "and their descriptions";
    }
    // Searched by name and target, since the new offer differs from the bought one in its level
    // and would not compare equal to it.
    const auto replaced = std::find_if(after.begin(), after.end(), [&](UIBoosterShopItem* entry) {
        const Offer now = UpgradeOf(entry);
        return now->UpgradeName == upgrade->UpgradeName && now->TargetID == upgrade->TargetID;
    });
    ASSERT_NE(replaced, after.end());
    // An offer carries the level it starts from. Bought at level 0, for example, it is followed by
    // an offer that carries 1 and leads to 2.
    EXPECT_EQ(UpgradeOf(*replaced)->UpgradeLevel, level + 1) << "the next level is on sale";
    EXPECT_EQ(Messages().back(), "Income x" + Green("1") + "!");
}

// The price is taken before anything is applied: a price that cannot be taken applies nothing, and the bank
// opens for its item (a coin has no bank page, so the shop stays on its tab).
TEST_F(UIBoosterShopTest, APriceThatCannotBeTakenAppliesNothingAndOpensTheBankForItsItem) {
    struct Case {
        int32_t tab;
        std::string upgrade;
        int32_t item;
        int32_t tabAfter;
    };
    for (const Case& c :
         {Case{kGems, "town_speed", Item::GemID(), kBank}, Case{kCoins, "town_daily", Item::CoinID(), kCoins}}) {
        SCOPED_TRACE(c.upgrade);
        // The second round finds the shop still open on the bank tab, so it is opened just when
        // needed and the tab is chosen anew.
        ASSERT_TRUE(shop->IsOpened() || shop->Open());
        shop->SelectCategory(c.tab);
        UIBoosterShopItem* entry = EntryOf(c.upgrade);
        ASSERT_NE(entry, nullptr);
        const double price = UpgradeOf(entry)->Price.Count();
        // One unit short is the tightest case: a price of 10 would meet a balance of 9. The same
        // number afterwards proves that no part of the price was taken.
        Own(c.item, price - 1);
        int applied = 0;
        // The counter lives for one round of the loop, so the handler is removed again before the
        // counter goes out of scope.
        const auto token =
            EntityFarmSettings::OnUpgradeApplied.Subscribe([&](const std::string&, int32_t, int32_t) { ++applied; });
        // Called directly and not through the button, because an unpayable coin price shuts the
        // button and the press would not reach the payment.
        entry->ActivateBooster(false);
        EntityFarmSettings::OnUpgradeApplied.Unsubscribe(token);
        EXPECT_EQ(applied, 0);
        EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel(c.upgrade), 0);
        EXPECT_EQ(Owned(c.item), price - 1) << "nothing taken";
        EXPECT_EQ(shop->activeCategory, shop->CategoryAt(c.tabAfter));
    }
}

TEST_F(UIBoosterShopTest, AnUpgradeThatFailsAfterThePaymentGivesThePriceBackAndOpensTheBank) {
    Own(Item::GemID(), 100);
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(kGems);
    UIBoosterShopItem* speed = EntryOf("town_speed");
    ASSERT_NE(speed, nullptr);
    // Bought elsewhere meanwhile: the entry still offers the level from 0.
    EntityFarmSettings::SetUpgradeLevel("town_speed", 2);
    // Copied before the activation, which changes the tab and may give the entry other data.
    const Item price = UpgradeOf(speed)->Price;
    // Starts recording after the gems have been handed out, so the lines hold nothing but the
    // payment and its return.
    ItemEvents events(OwnItems());
    engine::LogCapture log;
    speed->ActivateBooster(false);
    // The offer leads from level 0 to 1, which is below the 2 already reached. The rules refuse
    // it, and the higher level must not be lowered.
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("town_speed"), 2);
    EXPECT_EQ(Owned(Item::GemID()), 100) << "given back";
    const std::string count = InvariantNumber::Format(price.Count());
    // Two runs of the same four steps, first with the negative count and then with the positive
    // one. The balance alone would not show this, since 100 is also what remains if nothing is
    // ever taken.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"global 1 -" + count + " from Bank", "items 1 -" + count,
                                                      "override 1 -" + count, "end 1 -" + count + " Normal from Bank",
                                                      "global 1 " + count + " from Bank", "items 1 " + count,
                                                      "override 1 " + count, "end 1 " + count + " Normal from Bank"}))
        << "taken, then given back, both shown";
    // The order of the errors follows the flow: the rules refuse the level first, then the shop
    // reports the returned price.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Trying to apply upgrade of lower level",
                                                      "The upgrade town_speed[0] could not be applied; its price " +
                                                          price.ToString() + " was given back"}));
    EXPECT_EQ(shop->activeCategory, shop->CategoryAt(kBank));
}

TEST_F(UIBoosterShopTest, APriceOfAnItemWithoutADefinitionIsFreeAndAppliesAtOnce) {
    Own(Item::GemID(), 0);
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(kGems);
    UIBoosterShopItem* speed = EntryOf("town_speed");
    ASSERT_NE(speed, nullptr);
    // A copy by value, so that changing the price leaves the offer cached by the shop as it is.
    UpgradeCached unpriced = *UpgradeOf(speed);
    // No item has the id 999, so there is nothing to take from the player and the price counts as
    // free, whatever its number.
    unpriced.Price = Item(999, 5);
    speed->SetData(std::make_shared<BoosterInfo>(std::make_shared<UpgradeCached>(unpriced)));
    ItemEvents events(OwnItems());
    speed->ActivateBooster(false);
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel("town_speed"), 1);
    EXPECT_TRUE(events.lines.empty()) << "nothing taken";
    // The upgrade went through with no gems owned, so there was no shortage that would open the
    // bank.
    EXPECT_EQ(shop->activeCategory, shop->CategoryAt(kGems));
}

TEST_F(UIBoosterShopTest, AWatchedVideoAppliesTheUpgradeForFreeAndStartsTheCooldown) {
    LevelTwo();
    Own(Item::CoinID(), 0);
    ASSERT_TRUE(shop->Open());
    shop->SelectCategory(kCoins);
    UIBoosterShopItem* video = Shown().front();
    ASSERT_EQ(video->Modes->Mode(), UIBoosterShopItem::ForVideo);
    const Offer upgrade = UpgradeOf(video);
    // Enters at the point where the video has been watched, so no advertisement is needed in the
    // test.
    video->AdsActivateBooster();
    // The offer's own level plus one is the level it sells. It is reached although the player has
    // no coins, and the balance stays 0 rather than going negative.
    EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel(upgrade->UpgradeName, static_cast<uint16_t>(upgrade->TargetID)),
              upgrade->UpgradeLevel + 1);
    EXPECT_EQ(Owned(Item::CoinID()), 0);
    // The cooldown counts from the present game time, which is stored at the moment the free
    // upgrade is applied.
    EXPECT_EQ(rules->_prevHour, Clocks::time);
}

TEST_F(UIBoosterShopTest, EveryAppliedUpgradeIsAnnouncedInTheHudWhileTheShopIsClosed) {
    // The upgrade is applied through the rules alone and the window is never opened, so the
    // message cannot depend on an entry or on the cached offers.
    EntityFarmSettings::ApplyNextUpgrade("town_speed");
    EXPECT_EQ(Messages().back(), "Growing time " + Green("90") + "%!");
    // The overload for one farm gives the same short text as a purchase in the shop. The short
    // wording leaves the product out, so the message does not name the grove.
    EntityFarmSettings::ApplyNextUpgrade(FarmAt(kGroveFarm), "farm_income");
    EXPECT_EQ(Messages().back(), "Income x" + Green("1") + "!");
}

}  // namespace
