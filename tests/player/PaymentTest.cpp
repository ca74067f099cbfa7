/*
 * Checks how a price is paid: what is owned is taken directly, missing goods are bought for gems,
 * with or without a dialog, and a missing currency leads to the bank or a running offer. Each test
 * sends a price through Payment, or through an upgrade or a buy cell that relies on it, then
 * compares the recorded answers, the remaining coins, gems and planks, and the bank pages asked
 * for. An answer may come only after a dialog button is pressed or the dialog is closed. The
 * current offer and the paid flag are static, so the fixture resets them.
 */
#include "player/Payment.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ItemsFixture.h"
#include "foundation/InvariantNumber.h"
#include "foundation/UpgradeableValue.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "player/BankBundles.h"
#include "player/GamePricing.h"
#include "player/SpecialOffers.h"
#include "screens/shop/UIBoosterShop.h"
#include "screens/shop/UISuperOfferInterface.h"
#include "tests/support/Dialog.h"
#include "tests/support/ShopWindow.h"
#include "tests/support/Windows.h"

namespace {

// The own player starts with 100 coins, 10 gems and 2 planks; a plank is worth one gem. The bank window woke
// with the scene.
class PaymentTest : public ItemsFixture {
protected:
    // The pricing object stays inactive until its table is filled, so the component wakes with the
    // rate of 100 coins to one gem in place.
    PaymentTest() {
        engine::Object* object = engine::Object::Create("Pricing");
        object->SetActive(false);
        GamePricing* pricing = object->AddComponent<GamePricing>();
        GamePricing::ValuePrice row;
        row.Value = 100;
        row.Price = 1;
        pricing->CoinToGems = {row};
        object->SetActive(true);
        bank = testsupport::AddShop("Bank");
        offerWindow = testsupport::AddWindow<UISuperOfferInterface>("Offer");
        testsupport::AddDialog();
        player = MakeItemsPlayer(GoodsAndMain(99), {{kCoin, 100}, {kGem, 10}, {kPlank, 2}});
        items = player->Items.Get();
        SpecialOffers::Offer.reset();
    }
    // The offer and the paid flag outlive the player, so a test that pays gems would otherwise
    // leave DidPaid true for the next one.
    ~PaymentTest() override {
        SpecialOffers::Offer.reset();
        Payment::DidPaid(false);
    }

    // Pays and writes down which of the two answers came.
    void Pay(std::vector<Item> price, bool showDialog = true) {
        // The price vector dies when this helper returns, while a dialog may answer much later.
        // Nothing that runs after the return may read through this pointer.
        Payment::Pay(&price, Note("accepted"), Note("declined"), itemsHolder, showDialog);
    }
    Payment::Action Note(std::string what) {
        // The callback keeps a pointer to the fixture, so it must not run after the test has
        // ended.
        return [this, what] { answers.push_back(what); };
    }
    // The order is coins, gems, planks, and every expected triple below follows it.
    std::vector<double> Owned() { return {items->ItemCount(kCoin), items->ItemCount(kGem), items->ItemCount(kPlank)}; }

    testsupport::RecordingShop* bank = nullptr;
    UISuperOfferInterface* offerWindow = nullptr;
    Player* player = nullptr;
    PlayerItems* items = nullptr;
    std::vector<std::string> answers;
};

TEST_F(PaymentTest, OwnedItemsAreTakenAtOnce) {
    Pay({{kCoin, 30}, {kPlank, 2}});
    EXPECT_EQ(answers, std::vector<std::string>{"accepted"});
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(Owned(), (std::vector<double>{70, 10, 0}));
    EXPECT_TRUE(bank->opened.empty());
    EXPECT_FALSE(Payment::DidPaid()) << "no gems were paid";
}

TEST_F(PaymentTest, AShortCurrencyOpensTheBankOnTheLastCurrencyOfTheShortage) {
    // All three entries are short. Gems and coins are both currencies and coins come later in the
    // price, so the bank is asked for coins; the planks after them do not count. No dialog is
    // shown and nothing is taken, not even in part.
    Pay({{kGem, 50}, {kCoin, 500}, {kPlank, 5}});
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kCoin});
    // The recording shop notes the request even when no page opens, which is why opened and
    // IsOpened are checked apart.
    EXPECT_FALSE(bank->IsOpened()) << "coins have no bank page";
    EXPECT_EQ(Owned(), (std::vector<double>{100, 10, 2}));
}

TEST_F(PaymentTest, ARepeatedItemMustBeOwnedForEveryEntry) {
    // Each entry alone fits into the 100 coins, but together they ask for 120. Comparing entry by
    // entry would accept a price that cannot be removed.
    Pay({{kCoin, 60}, {kCoin, 60}});
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kCoin});
    EXPECT_FALSE(bank->IsOpened()) << "coins have no bank page";
    EXPECT_EQ(items->ItemCount(kCoin), 100);
}

TEST_F(PaymentTest, AShortGoodIsOfferedForGemsInTheBuyDialog) {
    Pay({{kCoin, 10}, {kPlank, 5}});
    // Neither callback has run yet: the answer waits for the button or for closing the dialog.
    EXPECT_TRUE(answers.empty());
    const testsupport::ShownDialog* dialog = testsupport::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Not enough items");
    ASSERT_EQ(dialog->elements.size(), 4u);
    const auto* label = dynamic_cast<const UIDialog::Label*>(dialog->elements[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text, "You are short of these items. Buy them for gems?");
    const auto* list = dynamic_cast<const UIDialog::ItemList*>(dialog->elements[1].get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items.size(), 1u);
    // Two of the five planks are owned, so three are listed. The coins are covered and do not
    // appear.
    EXPECT_TRUE(Item::IsIdentical(&list->Items[0], std::make_unique<Item>(kPlank, 3).get())) << "only what is short";
    EXPECT_TRUE(list->Message.empty());
    const auto* video = dynamic_cast<const UIDialog::VideoButton*>(dialog->elements[2].get());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->RecievedItem.id(), kPlank);
    // The video button offers a single plank, not the whole shortage of three.
    EXPECT_EQ(video->RecievedItem.Count(), 1);
    EXPECT_EQ(video->ActionID.Value, "item");
    EXPECT_FALSE(video->OnWatched);
    const auto* button = dynamic_cast<const UIDialogButton::ButtonDefault*>(dialog->elements[3].get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Text, "Buy");
    EXPECT_FALSE(button->CallOnClose);
    ASSERT_TRUE(button->Item);
    EXPECT_EQ(button->Item->id(), kGem);
    // Three missing planks at one gem each.
    EXPECT_EQ(button->Item->Count(), 3);
    ASSERT_EQ(dialog->buttons.size(), 1u);

    testsupport::PressDialogButton(0);
    EXPECT_EQ(answers, std::vector<std::string>{"accepted"});
    // The 10 coins and 3 gems are gone, and so are the 2 planks that were owned: together with the
    // 3 bought ones they make up the price of 5.
    EXPECT_EQ(Owned(), (std::vector<double>{90, 7, 0})) << "the gem price and every owned unit";
    EXPECT_TRUE(Payment::DidPaid());
}

TEST_F(PaymentTest, TooFewGemsForTheShortageOpenTheBankOnGems) {
    // Two gems remain, one fewer than the three missing planks cost.
    items->RemoveItem(kGem, 8);
    Pay({{kPlank, 5}});
    // The dialog still appears although the gems do not suffice. The shortage of gems shows only
    // when the button is pressed, and then the payment is declined and the bank opened.
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    testsupport::PressDialogButton(0);
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kGem});
    EXPECT_TRUE(bank->OnBankTab()) << "the shop opens on its bank tab";
    EXPECT_EQ(Owned(), (std::vector<double>{100, 2, 2}));
    EXPECT_FALSE(Payment::DidPaid());
}

TEST_F(PaymentTest, CancellingTheDialogDeclines) {
    Pay({{kPlank, 5}});
    testsupport::CloseDialog();
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    EXPECT_EQ(Owned(), (std::vector<double>{100, 10, 2}));
}

TEST_F(PaymentTest, WithoutTheDialogTheShortageIsBoughtAtOnce) {
    Pay({{kPlank, 5}}, false);
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(answers, std::vector<std::string>{"accepted"});
    // Same price as in the dialog, three gems, but taken without asking.
    EXPECT_EQ(Owned(), (std::vector<double>{100, 7, 0}));
}

TEST_F(PaymentTest, ThePlainFormsOfferTheDialogUnlessTheOnlyEntryIsACurrency) {
    const Item planks(kPlank, 5);
    // These overloads take neither an items holder nor a dialog flag, so this checks their
    // defaults: the own player's items and the dialog switched on.
    Payment::Pay(&planks, Note("accepted"), Note("declined"));
    EXPECT_NE(testsupport::OpenDialog(), nullptr);
    testsupport::CloseDialog();
    const std::vector<Item> price{{kPlank, 3}};
    Payment::Pay(&price, Note("accepted"), Note("declined"));
    EXPECT_NE(testsupport::OpenDialog(), nullptr);
    testsupport::PressDialogButton(0);
    EXPECT_EQ(answers, (std::vector<std::string>{"declined", "accepted"}));
    // The first payment was cancelled and cost nothing. The second asked for 3 planks with 2
    // owned, so one gem covered the missing one.
    EXPECT_EQ(Owned(), (std::vector<double>{100, 9, 0}));
}

TEST_F(PaymentTest, AFailedRemovalTakesNothingAndDeclines) {
    // A fraction owned passes the check but is removed in whole units.
    items->GetItem(kPlank)->SetCount(2.6);
    engine::LogCapture log;
    Pay({{kPlank, 2.6}});
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    // The count is unchanged, so a refused removal does not take the two whole planks and leave
    // the fraction.
    EXPECT_DOUBLE_EQ(items->ItemCount(kPlank), 2.6);
    EXPECT_FALSE(log.Lines().empty());

    answers.clear();
    // Now the planks are missing and 2.6 of them cost 2.6 gems, exactly what is owned. The check
    // passes again and the removal fails again, this time on the gem side, so the paid flag must
    // stay false.
    items->GetItem(kGem)->SetCount(2.6);
    items->GetItem(kPlank)->SetCount(0);
    Pay({{kPlank, 2.6}}, false);
    EXPECT_EQ(answers, std::vector<std::string>{"declined"}) << "the gem price of 2.6 cannot be taken either";
    EXPECT_DOUBLE_EQ(items->ItemCount(kGem), 2.6);
    EXPECT_FALSE(Payment::DidPaid());
}

TEST_F(PaymentTest, PurchaseShortageBuysOnlyWhatIsMissing) {
    const std::vector<Item> owned{{kPlank, 2}, {kCoin, 50}};
    // The null stands where Pay passes the items holder; the results show that the own player's
    // items are used.
    Payment::PurchaseShortage(&owned, Note("accepted"), Note("declined"), nullptr, true);
    EXPECT_EQ(answers, std::vector<std::string>{"accepted"});
    EXPECT_EQ(Owned(), (std::vector<double>{100, 10, 2})) << "nothing is removed";

    answers.clear();
    const std::vector<Item> more{{kPlank, 5}, {kCoin, 150}};
    Payment::PurchaseShortage(&more, Note("accepted"), Note("declined"), nullptr, true);
    ASSERT_NE(testsupport::OpenDialog(), nullptr) << "a short currency is priced like any item";
    // At 100 coins to a gem the 50 missing coins are worth half a gem, yet the button asks for
    // whole gems: 3.5 becomes 4.
    EXPECT_EQ(testsupport::OpenDialog()->buttons[0]->Item->Count(), 4) << "3 planks and 50 coins";
    testsupport::PressDialogButton(0);
    EXPECT_EQ(answers, std::vector<std::string>{"accepted"});
    // Unlike Pay, the goods stay with the player: 100 + 50 coins, 2 + 3 planks, and 10 - 4 gems.
    EXPECT_EQ(Owned(), (std::vector<double>{150, 6, 5})) << "the caller takes the goods itself";

    answers.clear();
    // With 5 planks owned by now, 45 are missing, far beyond the 6 gems left. Without a dialog the
    // decline comes at once and the bank opens on gems.
    const Item lots(kPlank, 50);
    Payment::PurchaseShortage(&lots, Note("accepted"), Note("declined"), nullptr, false);
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kGem});
    EXPECT_TRUE(bank->OnBankTab()) << "the shop opens on its bank tab";
}

TEST_F(PaymentTest, DidPaidHoldsForHalfASecondAfterEachGemPayment) {
    // Two planks are owned, so one gem is paid, enough to raise the flag. The next payment finds
    // no planks left and costs a gem as well.
    Pay({{kPlank, 3}}, false);
    ASSERT_TRUE(Payment::DidPaid());
    Frames(4, 0.1f);
    EXPECT_TRUE(Payment::DidPaid());
    Pay({{kPlank, 1}}, false);
    // 0.7 seconds have passed since the first payment but only 0.3 since the second. After three
    // more frames it is 0.6, past the half second.
    Frames(3, 0.1f);
    EXPECT_TRUE(Payment::DidPaid()) << "the second payment started the wait again";
    Frames(3, 0.1f);
    EXPECT_FALSE(Payment::DidPaid());
    Payment::DidPaid(true);
    Payment::DidPaid(false);
    EXPECT_FALSE(Payment::DidPaid());
}

TEST_F(PaymentTest, TheRunningOfferThatSellsTheCurrencyOpensInsteadOfTheBank) {
    BankBundles* catalogue = engine::Object::Create("Bundles")->AddComponent<BankBundles>();
    VirtualGood pack;
    // The tag links the two sides: the running offer names it, and the bundle carrying it lists
    // the content that decides which currencies the offer sells.
    pack.Tag = "gems_offer";
    pack.BundleContent.push_back({ItemDynamic(kGem, 50.0), {}});
    catalogue->savedList = {pack};
    Frames(1);
    SpecialOffers::Offer = OfferType{"gems_offer"};
    Payment::ShowBank(kCoin);
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kCoin}) << "the offer sells no coins";
    EXPECT_FALSE(bank->IsOpened()) << "coins have no bank page";
    Payment::ShowBank(kGem);
    EXPECT_TRUE(offerWindow->IsOpened());
    // The list has not grown, so the bank was not even asked for gems.
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kCoin});
    EXPECT_FALSE(bank->IsOpened()) << "coins have no bank page";
}

TEST_F(PaymentTest, WithoutABankWindowNothingOpensAndTheDeclineStillRuns) {
    // From here on the fixture's bank pointer dangles, so the test looks the window up through
    // Payment instead.
    engine::DestroyNow(&bank->Owner());
    Frames(1);
    engine::LogCapture log;
    Pay({{kCoin, 500}});
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"No bank window to open for item 0"});
    EXPECT_EQ(Payment::BankWindow(), nullptr);
}

// A storage size at level 2. From level 2 on each level costs a plank more; the levels below always cost 20
// coins.
class UpgradeableValuePaymentTest : public PaymentTest {
protected:
    UpgradeableValuePaymentTest() {
        size.level = 2;
        // Each row adds its items once per level from its first level up to the next row. At level
        // 4 the first row gives 2 x 10 = 20 coins and the second gives planks for levels 2, 3 and
        // 4, so 3.
        size.UpgradeItems = {{0, true, {{kCoin, 10}}}, {2, true, {{kPlank, 1}}}};
        size.OnUpgrade.Subscribe([this](int32_t level) { answers.push_back("upgraded " + std::to_string(level)); });
    }
    void Upgrade(bool showDialog) { size.TryUpgrade(itemsHolder, Note("paid"), Note("declined"), showDialog); }

    UpgradeableValue size;
};

TEST_F(UpgradeableValuePaymentTest, APaidUpgradeRaisesTheLevel) {
    Upgrade(true);
    // The level is raised, and its listeners told, before the caller's own callback runs, so that
    // callback already sees the new level.
    EXPECT_EQ(answers, (std::vector<std::string>{"upgraded 3", "paid"}));
    EXPECT_EQ(size.Level(), 3);
    EXPECT_EQ(Owned(), (std::vector<double>{80, 10, 1}));
}

TEST_F(UpgradeableValuePaymentTest, AShortGoodGoesThroughTheBuyDialogWhenAsked) {
    size.level = 4;
    Upgrade(true);
    ASSERT_NE(testsupport::OpenDialog(), nullptr) << "two planks are owned, three asked";
    EXPECT_TRUE(answers.empty());
    testsupport::PressDialogButton(0);
    EXPECT_EQ(answers, (std::vector<std::string>{"upgraded 5", "paid"}));
    // One missing plank costs one gem, and the 20 coins come off as usual.
    EXPECT_EQ(Owned(), (std::vector<double>{80, 9, 0}));

    answers.clear();
    Upgrade(false);
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
    EXPECT_EQ(answers, (std::vector<std::string>{"upgraded 6", "paid"})) << "four planks bought at once";
    // Level 5 asks for 4 planks and none are left, so four gems go along with another 20 coins.
    EXPECT_EQ(Owned(), (std::vector<double>{60, 5, 0}));
}

TEST_F(UpgradeableValuePaymentTest, ADeclinedPaymentLeavesTheLevel) {
    size.level = 4;
    Upgrade(true);
    testsupport::CloseDialog();
    EXPECT_EQ(answers, std::vector<std::string>{"declined"});
    EXPECT_EQ(size.Level(), 4);
    // Ten coins are left against a price of 20. A plank is short as well, but the missing currency
    // takes precedence: the payment is declined and the bank asked for coins, with no dialog
    // between.
    items->RemoveItem(kCoin, 90);
    Upgrade(true);
    EXPECT_EQ(answers, (std::vector<std::string>{"declined", "declined"}));
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kCoin});
    EXPECT_FALSE(bank->IsOpened()) << "coins have no bank page";
    EXPECT_EQ(size.Level(), 4);
    EXPECT_EQ(Owned(), (std::vector<double>{10, 10, 2}));
}

}  // namespace

namespace {

// The buy cells of a buy list the dialog shows for these items.
std::vector<BuyItemPrefab*> ShowBuyList(std::vector<Item> items) {
    // The cells are found by walking the dialog's live elements and keeping those whose types
    // match. Without an open dialog the result is empty, so callers check the size before
    // indexing.
    UIDialog::Show("t", {std::make_shared<UIDialog::ItemListBuy>(std::move(items), "short")});
    std::vector<BuyItemPrefab*> cells;
    if (UIDialog* dialog = testsupport::Dialog())
        for (const UIDialog::TypeLink& link : dialog->existing)
            if (auto* part = dynamic_cast<UIDialogItems*>(link.Prefab.Get()))
                for (GUIItem* item : part->Items->Items())
                    if (auto* cell = dynamic_cast<BuyItemPrefab*>(item)) cells.push_back(cell);
    return cells;
}

TEST_F(PaymentTest, ABuyCellForAGoodBuysWhatIsMissingAndShowsTheNewCount) {
    // With two planks owned, the first cell lacks three and the second has enough, which covers
    // both looks of a cell in one list. Each cell is judged by itself, not by the sum of six.
    const std::vector<BuyItemPrefab*> cells = ShowBuyList({Item(kPlank, 5), Item(kPlank, 1)});
    ASSERT_EQ(cells.size(), 2u);
    BuyItemPrefab* lacking = cells[0];
    EXPECT_EQ(lacking->CountText->GetText(), "2/5");
    ASSERT_TRUE(lacking->BuyItemButton->Owner().ActiveSelf());
    EXPECT_TRUE(lacking->ForItems->ActiveSelf());
    EXPECT_FALSE(lacking->ForCurrency->ActiveSelf());
    const Item missing(kPlank, 3);
    // The expected price comes from the pricing itself, so this checks that the cell prices the
    // three missing planks and not all five.
    EXPECT_EQ(lacking->Price->GetText(), InvariantNumber::Format(GamePricing::ItemPrice(&missing)));

    BuyItemPrefab* enough = cells[1];
    EXPECT_FALSE(enough->BuyItemButton->Owner().ActiveSelf());
    EXPECT_TRUE(enough->Price->GetText().empty()) << "a cell that owns enough leaves the price alone";
    EXPECT_TRUE(enough->Mark->ActiveSelf());

    lacking->BuyItemButton->OnClick().Invoke();
    // The bought planks stay with the player: the cell fills the shortage and does not spend the
    // items it lists.
    EXPECT_EQ(items->ItemCount(kPlank), 5);
    EXPECT_LT(items->ItemCount(kGem), 10);
    EXPECT_EQ(lacking->CountText->GetText(), "5/5") << "the cell is set up again after the purchase";
    EXPECT_FALSE(lacking->BuyItemButton->Owner().ActiveSelf());
    EXPECT_TRUE(bank->opened.empty());
}

TEST_F(PaymentTest, ABuyCellForACurrencyOpensTheBank) {
    const std::vector<BuyItemPrefab*> cells = ShowBuyList({Item(kCoin, 500)});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_TRUE(cells[0]->ForCurrency->ActiveSelf());
    EXPECT_FALSE(cells[0]->ForItems->ActiveSelf());
    cells[0]->BuyItemButton->OnClick().Invoke();
    EXPECT_EQ(bank->opened, std::vector<int32_t>{kCoin});
    EXPECT_FALSE(bank->IsOpened()) << "coins have no bank page";
    // Pressing the button of a currency cell trades no gems for coins; it only leads to the bank.
    EXPECT_EQ(items->ItemCount(kCoin), 100);
}

}  // namespace

namespace {

// A buy cell of its own, outside any dialog: its purchase goes straight to the shortage's payment, with no buy
// dialog of its own; only an accepted payment runs the cell's action, and a shortage of gems opens the bank on
// gems instead.
TEST_F(PaymentTest, ABuyCellRunsItsActionOnlyWhenThePaymentGoesThrough) {
    struct Case {
        double gemsTaken;
        std::vector<std::string> answers;
        double planks;
        std::vector<int32_t> bankOpened;
    };
    // The order matters. The first case fails with 2 gems against a price of 3 and leaves the
    // planks at 2; the second buys three and ends at 5, after which no shortage would be left to
    // test.
    for (const Case& c : {Case{8, {}, 2, {kGem}}, Case{0, {"bought"}, 5, {}}}) {
        SCOPED_TRACE(c.gemsTaken);
        answers.clear();
        bank->opened.clear();
        if (c.gemsTaken > 0) items->RemoveItem(kGem, c.gemsTaken);
        // Built asleep, as a list's copy is, so that the cell wakes with its buy button in place.
        engine::Object* holder = engine::Object::Create("Cells");
        holder->SetActive(false);
        auto* cell = testsupport::dialogparts::ItemCell(holder, true)->GetComponent<BuyItemPrefab>();
        ASSERT_NE(cell, nullptr);
        holder->SetActive(true);
        const Item wanted(kPlank, 5);
        // Only the action for an accepted payment is passed, so a declined one leaves the answers
        // empty.
        cell->Init(&wanted, Note("bought"), nullptr);
        ASSERT_TRUE(cell->BuyItemButton->Owner().ActiveSelf());
        cell->BuyItemButton->OnClick().Invoke();
        EXPECT_FALSE(testsupport::DialogOpen()) << "no buy dialog";
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(items->ItemCount(kPlank), c.planks);
        EXPECT_EQ(bank->opened, c.bankOpened);
        EXPECT_EQ(bank->OnBankTab(), !c.bankOpened.empty());
        // The window is closed so that the bank tab shown by the first case is not still open when
        // the second expects none.
        bank->CloseNow();
        engine::DestroyNow(holder);
        // Gives back the gems so that the next case starts again from 10.
        if (c.gemsTaken > 0) items->AddItem(kGem, c.gemsTaken);
    }
}

}  // namespace
