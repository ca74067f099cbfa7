/*
 * Checks how a GUIList makes, hides and reuses its items, how items play their appear sound and
 * colour their labels, and how a TabItem and the staggered appearance delay behave. The list makes
 * items from an inactive prefab; Clear hides or prepares items and GetItem shows a kept one again
 * or makes a new one, so the number made and the number shown are separate quantities. An item's
 * slot in the list, its index field and its sibling position can differ as well. The tab tests
 * wire a button, two clips and a badge by hand before activating the tab.
 */
#include "gui/controls/GUIList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTest.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DataObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/GUIItem.h"
#include "gui/controls/GUIItemAnimDelay.h"
#include "gui/controls/TabItem.h"

namespace {

// Re-exports the colour helper so that the tests can call it through this class without a GUIItem
// object.
class Cell : public GUIItem {
public:
    using GUIItem::ExtendedChangeColor;
};

class GUIListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        engine::AudioSystem& audio = engine::AudioSystem::Main();
        audio.AddCategory("SFX");
        audio.AddItem("SFX", {"pop", std::make_shared<engine::AudioClip>("pop", "", 0.2f)});
        audio.ClearRecord();
        prefab = engine::Object::Create("Cell");
        prefab->SetActive(false);
        prefab->AddComponent<Cell>()->SoundOnAppear = "pop";
        list = engine::Object::Create("List")->AddComponent<GUIList>();
        list->prefab = prefab;
    }
    void TearDown() override {
        engine::AudioSystem::Main().ClearCatalogue();
        engine::AudioSystem::Main().ClearRecord();
        ControlsTest::TearDown();
    }
    // Clear comes first so that kept items are hidden and uninitialised; GetItem then shows the
    // first n again, and Init marks them as filled.
    void Fill(int n) {
        list->Clear();
        for (int i = 0; i < n; ++i)
            list->GetItem(i, true)->Init();
    }
    size_t Pops() const { return engine::AudioSystem::Main().Played().size(); }

    engine::Object* prefab = nullptr;
    GUIList* list = nullptr;
};

TEST_F(GUIListTest, RefillsReuseTheItemsMadeAndMakeOnlyWhatIsMissing) {
    Fill(5);
    EXPECT_EQ(list->Count(), 5u);
    EXPECT_EQ(list->CountActive(), 5u);
    GUIItem* third = (*list)[2];
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Owner().Parent(), &list->Owner());
    EXPECT_EQ(third->index, 2);

    Fill(3);
    EXPECT_EQ(list->Count(), 5u);
    EXPECT_EQ(list->CountActive(), 3u);
    EXPECT_FALSE((*list)[3]->Owner().ActiveSelf());
    EXPECT_FALSE((*list)[4]->IsInitialized());
    EXPECT_EQ(list->Items().size(), 3u);

    // The five items already made are all reused, so seven need only two new ones.
    Fill(7);
    EXPECT_EQ(list->Count(), 7u);
    EXPECT_EQ((*list)[2], third);
    EXPECT_EQ((*list)[7], nullptr);
}

TEST_F(GUIListTest, GetItemPastTheEndMakesOneItemWhateverTheIndex) {
    list->Clear(2, true);
    GUIItem* made = list->GetItem(9, true);
    // The new item lands in slot 2, right after the two existing ones, although its index field
    // says 9; the slots between are not filled up.
    EXPECT_EQ(list->Count(), 3u);
    EXPECT_EQ((*list)[2], made);
    EXPECT_EQ(made->index, 9);
    EXPECT_EQ(list->GetItem(12, false), nullptr);
    EXPECT_EQ(list->Count(), 3u);
    EXPECT_NE(list->GetItem<Cell>(0, false), nullptr);
}

TEST_F(GUIListTest, ClearWithAddLackingShowsEveryItemAndMakesTheRest) {
    list->Clear(2, true);
    list->Clear(0, false);
    EXPECT_EQ(list->CountActive(), 0u);
    // Two items were made and hidden above, so this shows both and makes two more; the later
    // Clear(1, false) hides three without removing them.
    list->Clear(4, true);
    EXPECT_EQ(list->Count(), 4u);
    EXPECT_EQ(list->CountActive(), 4u);
    list->Clear(1, false);
    EXPECT_EQ(list->CountActive(), 1u);
    EXPECT_EQ(list->Count(), 4u);
}

TEST_F(GUIListTest, AFreeItemIsTakenFirstAndMovedToTheEnd) {
    list->Clear(3, true);
    list->HideItem((*list)[0]);
    GUIItem* free = list->GetItem();
    EXPECT_EQ(free, (*list)[0]);
    EXPECT_TRUE(free->Owner().ActiveSelf());
    // Taking a hidden item moves it behind its siblings, but its slot and index stay 0. GetFirst
    // goes by sibling order, so it now gives slot 1.
    EXPECT_EQ(free->Owner().SiblingIndex(), 2);
    EXPECT_EQ(free->index, 0);
    EXPECT_EQ(list->GetFirst(), (*list)[1]);
    EXPECT_EQ(list->GetItem(GUIList::IsFree, false), nullptr);
    EXPECT_NE(list->GetItem(), nullptr);  // none free: one is made
    EXPECT_EQ(list->Count(), 4u);
}

TEST_F(GUIListTest, TheAppearSoundPlaysOnceUntilTheItemIsHidden) {
    list->Clear(1, true);
    GUIItem* item = (*list)[0];
    item->Init();
    item->Init();
    EXPECT_EQ(Pops(), 1u);
    ASSERT_EQ(engine::AudioSystem::Main().Played()[0].item, "pop");
    // Hiding resets the initialised mark, which is what lets the next Init play the sound again.
    list->HideItem(item);
    EXPECT_FALSE(item->IsInitialized());
    list->GetItem(0, true)->Init();
    EXPECT_EQ(Pops(), 2u);
}

TEST_F(GUIListTest, TextColoursBringTheirOutlineColours) {
    EXPECT_EQ(GUIItem::GoodColor, engine::Color(130 / 255.0f, 220 / 255.0f, 98 / 255.0f, 1));
    EXPECT_EQ(GUIItem::StandartOutlineColor, engine::Color(0, 19 / 255.0f, 31 / 255.0f, 1));
    struct Case {
        engine::Color colour;
        engine::Color outline;
    } cases[] = {
        {GUIItem::BadColor, GUIItem::BadOutlineColor},
        {GUIItem::GoodColor, GUIItem::GoodOutlineColor},
        {GUIItem::WarningColor, GUIItem::StandartOutlineColor},
        {GUIItem::StandartColor, GUIItem::StandartOutlineColor},
        {engine::Color(0.1f, 0.2f, 0.3f, 1), GUIItem::StandartOutlineColor},
    };
    // Each label carries both a shadow and an outline, and both must take the colour. Of the cases
    // listed, only good and bad have outline colours of their own; a colour outside the set, such
    // as 0.1, 0.2, 0.3, falls back to the standard one.
    for (const Case& c : cases) {
        engine::RectTransform* rect = Box("Text", nullptr, {0, 0}, {100, 20});
        auto* text = rect->Owner().AddComponent<engine::Text>();
        auto* shadow = rect->Owner().AddComponent<engine::Shadow>();
        auto* outline = rect->Owner().AddComponent<engine::Outline>();
        Cell::ExtendedChangeColor(c.colour, text);
        EXPECT_EQ(text->GetColor(), c.colour);
        EXPECT_EQ(outline->EffectColor(), c.outline);
        EXPECT_EQ(shadow->EffectColor(), c.outline);
    }
    // An outline alone is found as the shadow too.
    engine::RectTransform* rect = Box("Outlined", nullptr, {0, 0}, {100, 20});
    auto* text = rect->Owner().AddComponent<engine::Text>();
    auto* outline = rect->Owner().AddComponent<engine::Outline>();
    Cell::ExtendedChangeColor(GUIItem::BadColor, text);
    EXPECT_EQ(outline->EffectColor(), GUIItem::BadOutlineColor);
    Cell::ExtendedChangeColor(GUIItem::GoodColor, nullptr);  // no label: nothing
}

class TabItemTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        engine::RectTransform* root = Box("Tab", nullptr, {0, 0}, {100, 40});
        // Inactive until the references are set, since the tab hooks up its button when it is
        // enabled.
        root->Owner().SetActive(false);
        button = root->Owner().AddComponent<engine::Button>();
        player = root->Owner().AddComponent<engine::ClipPlayer>();
        player->SetPlayAutomatically(false);
        for (const char* name : {"Pressed", "Normal"}) {
            auto* clip = engine::DataObject::Create<engine::AnimationClip>(name);
            clip->length = 1.0f;
            clip->Prepare();
            player->AddClip(*clip);
        }
        badge = &Box("Badge", &root->Owner(), {0, 0}, {20, 20})->Owner();
        label = Box("Count", badge, {0, 0}, {20, 20})->Owner().AddComponent<engine::Text>();
        tab = root->Owner().AddComponent<TabItem>();
        tab->myButton = button;
        tab->anims = player;
        tab->CountOfNew = label;
        tab->icon = root->Owner().AddComponent<engine::UIImage>();
        root->Owner().SetActive(true);
    }

    engine::Button* button = nullptr;
    engine::ClipPlayer* player = nullptr;
    engine::Object* badge = nullptr;
    engine::Text* label = nullptr;
    TabItem* tab = nullptr;
};

TEST_F(TabItemTest, TheBadgeShowsTheCountAndAResetWithMinusOneLeavesIt) {
    std::vector<int> clicked;
    // Selected with three new entries in category 7: the badge reads 3, the Pressed clip plays,
    // and a later press hands 7 to the callback.
    tab->Init(nullptr, 3, true, 7, [&clicked](int32_t cat) { clicked.push_back(cat); });
    EXPECT_TRUE(tab->IsInitialized());
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(label->GetText(), "3");
    EXPECT_TRUE(tab->exActive);
    EXPECT_TRUE(player->IsPlaying("Pressed"));

    // A count of -1 leaves the badge alone, whereas 0 hides it; the switch to the Normal look
    // happens regardless.
    tab->Reset(false, -1);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_TRUE(player->IsPlaying("Normal"));
    tab->Reset(false, 0);
    EXPECT_FALSE(badge->ActiveSelf());

    button->Press();
    EXPECT_EQ(clicked, (std::vector<int>{7}));
}

TEST_F(TabItemTest, AnUnchangedStatePlaysNothingAndDisablingForgetsTheStateAndTheListeners) {
    tab->Init(nullptr, std::string("Shop"), true, 2, nullptr);
    // Stopping the clip first makes a replay visible: the state is already selected, so
    // PlayAnim(true) has to return without starting it.
    player->Stop();
    tab->PlayAnim(true);
    EXPECT_FALSE(player->IsPlaying());
    button->Press();  // no callback set: nothing happens

    int clicks = 0;
    tab->onClick = [&clicks](int32_t) { ++clicks; };
    // Disabling drops the button's listener and the remembered selected state; without the latter,
    // PlayAnim(true) after re-enabling would count as unchanged and play nothing.
    tab->SetEnabled(false);
    EXPECT_FALSE(tab->exActive);
    EXPECT_EQ(button->OnClick().ListenerCount(), 0u);
    button->Press();
    EXPECT_EQ(clicks, 0);
    tab->SetEnabled(true);
    tab->PlayAnim(true);  // the selected look plays again after re-enabling
    EXPECT_TRUE(player->IsPlaying("Pressed"));
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ListItemsAppearStaggeredByTheirIndex) {
    // The expected delays fit 0.12·i − 0.01·i²: index 2 gives 0.24 − 0.04 = 0.20, index 6 gives
    // 0.36, and index 13 gives −0.13, below zero.
    EXPECT_FLOAT_EQ(GUIItemAnimDelay::GetDelayForIndex(6), 0.36f);
    EXPECT_LT(GUIItemAnimDelay::GetDelayForIndex(13), 0.0f);
    const float expected[] = {0.0f, 0.11f, 0.20f, 0.27f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(GUIItemAnimDelay::GetDelayForIndex(i), expected[i], 1e-6f);

    // Item 2: one frame, then 0.2 s, then the animators play.
    engine::Object* itemObject = engine::Object::Create("Item");
    itemObject->SetActive(false);
    auto* item = itemObject->AddComponent<GUIItem>();
    item->index = 2;
    auto* animator = engine::Object::Create("Look", itemObject)->AddComponent<engine::Animator>();
    auto* delay = itemObject->AddComponent<GUIItemAnimDelay>();
    delay->OwnerItem = item;
    delay->Animators.emplace_back(animator);
    itemObject->SetActive(true);
    EXPECT_EQ(animator->Speed(), 0.0f);
    Frame(0.05f);  // the frame
    Frame(0.1f);
    EXPECT_EQ(animator->Speed(), 0.0f);
    // Without the first frame, 0.15 s have passed after this step, still short of 0.2 s; the next
    // 0.1 s goes past it. Counting the first frame would already have reached 0.2 s here.
    Frame(0.05f);
    EXPECT_EQ(animator->Speed(), 0.0f);
    Frame(0.1f);
    EXPECT_EQ(animator->Speed(), 1.0f);

    // Index 13 and beyond wait no time after the frame.
    item->index = 13;
    itemObject->SetActive(false);
    itemObject->SetActive(true);
    EXPECT_EQ(animator->Speed(), 0.0f);
    Frame(0.01f);
    EXPECT_EQ(animator->Speed(), 1.0f);
}

}  // namespace
