/*
 * Covers entity views from creation to removal: how parts are found and told, where the bubble
 * node sits, pooling, and single views for houses, the market, the singer and the city sign. Tests
 * create entities in the main scene or take those of the starting town, then look at the parts
 * under the view object. Several views follow static events, so the tests raise these directly and
 * compare listener counts to see that a removed view has let go. The layout of the sign's text is
 * a plain function and is tested without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/TownFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SpawnPool.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "entities/buildings/EntityBuilder.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/Bubbles.h"
#include "gui/Language.h"
#include "gui/markers/BubbleGroup.h"
#include "gui/text/LanguageReciever.h"
#include "screens/boiler/UIRainPanel.h"
#include "world/EntityCityBillboard.h"
#include "world/EntityCrooner.h"
#include "world/EntityDefaultCached.h"
#include "world/EntityView.h"
#include "world/IEntityView.h"
#include "world/views/CityBillboard.h"
#include "world/views/EntityMarketView.h"
#include "world/views/HouseView.h"
#include "world/views/ModeSwitcher.h"

namespace {

// A view part that notes what it is told, in one list shared by all parts of a view.
class NotingPart : public engine::Behaviour, public IEntityView {
public:
    // The list belongs to the test and has to outlive the view. A part without a list stays
    // silent.
    std::vector<std::string>* heard = nullptr;
    void Init(EntityBase*, EntityData*) override { Note("init"); }
    void Deinit() override { Note("deinit"); }

private:
    void Note(const char* what) {
        if (heard) heard->push_back(std::string(what) + " " + Owner().Name());
    }
};

// The views of the shipped content, in the main scene's town.
class EntityViewsTest : public TownFixture {
protected:
    // Runs two frames so the view is in place. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value, so the entity is returned even when it has no view.
    EntityBase* Shown(const char* definition, engine::Vector3 at = {6, 0, 6}) {
        EntityBase* entity = EntityBase::Create(Named(definition), at);
        Frames(2);
        EXPECT_NE(entity->ViewObject, nullptr) << definition;
        return entity;
    }
    static EntityView* ViewOf(EntityBase* entity) { return entity->ViewObject.Get(); }
    template <class T>
    static T* PartOf(EntityBase* entity) {
        return entity->GetViewComponentInChildren<T>();
    }
};

TEST_F(EntityViewsTest, ViewPartsAreFoundOnceInHierarchyOrderInactiveOnesIncludedAndToldInThatOrder) {
    LoadMainScene();
    std::vector<std::string> heard;
    engine::Object* templ = engine::Object::Create("noted");
    // The template itself is inactive, so that it does not act as a view in the scene.
    templ->SetActive(false);
    templ->AddComponent<EntityView>();
    engine::Object* first = engine::Object::Create("first", templ);
    engine::Object* deep = engine::Object::Create("deep", first);
    engine::Object* hidden = engine::Object::Create("hidden", templ);
    hidden->SetActive(false);
    // The parts are added in a different order, deep before first, from the one expected below, so
    // the order heard can only come from the hierarchy.
    for (engine::Object* o : {templ, deep, first, hidden})
        o->AddComponent<NotingPart>()->heard = &heard;
    EntityData* definition = Named("workshop");
    // The definition is shared content, so its own prefab is kept and put back at the end of the
    // test.
    engine::Ref<engine::Object> authored = definition->prefab;
    definition->prefab = templ;

    EntityBase* entity = Shown("workshop");
    // The view's root takes the entity's name.
    EXPECT_EQ(heard, (std::vector<std::string>{"init workshop", "init first", "init deep", "init hidden"}));
    EntityView* view = ViewOf(entity);
    ASSERT_EQ(view->ViewInterfaces().size(), 4u);
    // This part would be the fifth. The list of parts was taken before, so it is neither counted
    // nor told about the removal below.
    view->Owner().AddComponent<NotingPart>()->heard = &heard;
    EXPECT_EQ(view->ViewInterfaces().size(), 4u) << "a part added later is not seen";
    heard.clear();
    entity->ViewObjectDestroy();
    EXPECT_EQ(heard, (std::vector<std::string>{"deinit workshop", "deinit first", "deinit deep", "deinit hidden"}));
    definition->prefab = authored;
}

TEST_F(EntityViewsTest, TheBubbleNodeSitsOverTheFootprintOrTheTentAndAtTheDefaultWithoutMapObjectData) {
    LoadMainScene();
    struct Case {
        const char* definition;
        float height;
    };
    // The fountain's footprint is 1 high; the sawmill's tent, 2.5, is higher than its footprint.
    for (const Case& c : {Case{"fountain", 1.2f}, Case{"sawmill", 2.7f}}) {
        // Both nodes end up 0.2 above the taller of footprint and tent: 1 + 0.2 = 1.2 for the
        // fountain and 2.5 + 0.2 = 2.7 for the sawmill.
        EntityView* view = ViewOf(Shown(c.definition));
        engine::Object* node = view->BubbleNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Parent(), &view->Owner()) << c.definition;
        EXPECT_FLOAT_EQ(node->GetTransform().LocalPosition().y, c.height) << c.definition;
        EXPECT_EQ(view->BubbleNode(), node) << "kept";
    }
    engine::Object* bare = engine::Object::Create("bare");
    auto* view = bare->AddComponent<EntityView>();
    EXPECT_FLOAT_EQ(view->BubbleNode()->GetTransform().LocalPosition().y, Bubbles::kNodeOffset.y);
    engine::Object* node = view->BubbleNode();
    // The view keeps its node between calls, so it has to notice that the kept one is gone before
    // handing it out.
    engine::DestroyNow(node);
    EXPECT_NE(view->BubbleNode(), nullptr) << "a destroyed node is made again";
}

TEST_F(EntityViewsTest, APooledViewGoesBackUnderThePoolWithItsBubblesHiddenAndServesTheNextEntity) {
    LoadMainScene();
    EntityBase* fountain = Shown("fountain");
    EntityView* view = ViewOf(fountain);
    EXPECT_EQ(view->GetTransform().LocalPosition().y, 0.0f);
    // The node and the number of parts are noted now, to show after reuse that the view neither
    // makes a second node nor collects its parts twice.
    engine::Object* node = view->BubbleNode();
    const size_t parts = view->ViewInterfaces().size();
    BubbleGroup* group = Bubbles::ShowCustom(&view->Owner(), {Bubbles::BSmile()});
    ASSERT_NE(group, nullptr);
    ASSERT_NE(Bubbles::ShownGroup(node), nullptr);

    fountain->ViewObjectDestroy();
    engine::SpawnPool* pool = engine::SpawnPool::Find(EntityDefaultCached::PoolName);
    ASSERT_NE(pool, nullptr);
    // A returned view hangs inactive under the pool and forgets its entity; otherwise it would
    // still point to the old fountain while waiting for a new one.
    EXPECT_EQ(view->Owner().Parent(), &pool->Owner());
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->Entity.Get(), nullptr);
    EXPECT_EQ(Bubbles::ShownGroup(node), nullptr) << "hidden at once, without the delay";

    // The second fountain stands elsewhere, so the reused view must also be tied to the new entity
    // and not just shown again.
    EntityBase* next = Shown("fountain", {8, 0, 8});
    EXPECT_EQ(ViewOf(next), view) << "the same object again";
    EXPECT_EQ(view->Entity.Get(), next);
    EXPECT_EQ(view->BubbleNode(), node);
    EXPECT_EQ(view->ViewInterfaces().size(), parts);
}

TEST_F(EntityViewsTest, WithoutThePoolAPooledViewIsDestroyed) {
    LoadMainScene();
    EntityBase* fountain = Shown("fountain");
    // The reference reads as null once its object is destroyed, so it can be asked after the view
    // is gone, where a plain pointer would dangle.
    engine::Ref<engine::Object> view = &ViewOf(fountain)->Owner();
    engine::DestroyNow(&engine::SpawnPool::Find(EntityDefaultCached::PoolName)->Owner());
    fountain->ViewObjectDestroy();
    // A frame passes before the check, so a destruction put off to the end of the frame counts
    // too.
    Frames(1);
    EXPECT_EQ(view.Get(), nullptr);
}

TEST_F(EntityViewsTest, AConstructionSiteShowsThePictureOfTheBuildingItBuilds) {
    LoadMainScene();
    HouseView* house = PartOf<HouseView>(Shown("workshop"));
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->TargetImage->GetSprite(), nullptr);
    EXPECT_EQ(house->TargetImage->GetSprite(), engine::RenderAssets::SpriteAt("art/icons/workshop"));

    auto* site = dynamic_cast<EntityBuilder*>(EntityBase::Create(Named("construction_site"), {8, 0, 8}));
    ASSERT_NE(site, nullptr);
    site->ApplyEntity(Named("fountain"));
    // The picture is chosen while the view is built, so the view is taken down and created again
    // after the site has learned what it is to become.
    site->ViewObjectDestroy();
    site->ViewObjectCreate();
    HouseView* picture = PartOf<HouseView>(site);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->TargetImage->GetSprite(), engine::RenderAssets::SpriteAt("art/icons/fountain"));

    // Flipping mirrors the picture through a scale of -1 on the x axis, and unflipping sets it
    // back to 1.
    picture->SetFlip(true);
    EXPECT_EQ(picture->TargetImage->GetTransform().LocalScale(), (engine::Vector3{-1, 1, 1}));
    picture->SetFlip(false);
    EXPECT_EQ(picture->TargetImage->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    // Without a target image both setters have nothing to change and must return quietly. Nothing
    // is checked afterwards; coming through is the result.
    picture->TargetImage = nullptr;
    picture->SetFlip(true);
    picture->SetImage(nullptr);
}

TEST_F(EntityViewsTest, TheMarketShowsWhetherARewardWaitsOnEveryHarvestModeAndNotBefore) {
    LoadMainScene();
    auto* market = dynamic_cast<EntityMarket*>(Own().GetEntity("market"));
    ASSERT_NE(market, nullptr) << "the starting town has its market";
    // It shows without waiting for a growing farm.
    market->farmsRequiredShow = 0;
    // The timer check applies the changed requirement, so the market has its view when the part is
    // looked up.
    market->CheckTimer();
    EntityMarketView* marker = PartOf<EntityMarketView>(market);
    ASSERT_NE(marker, nullptr);
    ModeSwitcher* looks = marker->modeSwitcher.Get();
    ASSERT_NE(looks, nullptr);
    engine::Object* reward = looks->Owner().Find("reward");
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->ActiveSelf()) << "as authored: Init does not check";
    EXPECT_EQ(looks->Mode(), 0);

    // The reward is switched on by hand while the look is 0. A switcher that skipped a mode it
    // already had would leave it on.
    reward->SetActive(true);
    Extensions::Execute(EntityMarket::OnHarvestModeStarted);
    EXPECT_EQ(looks->Mode(), 0);
    EXPECT_FALSE(reward->ActiveSelf()) << "look 0 applied in full although it was the mode already";

    // One stored lootbox is what makes a reward wait, and the next harvest event turns the look
    // from 0 to 1.
    market->success_lootboxGainedStored = 1;
    Extensions::Execute(EntityMarket::OnHarvestModeStarted);
    EXPECT_EQ(looks->Mode(), 1);
    EXPECT_TRUE(reward->ActiveSelf());

    const size_t listening = EntityMarket::OnHarvestModeStarted.Count();
    market->ViewObjectDestroy();
    EXPECT_EQ(EntityMarket::OnHarvestModeStarted.Count(), listening - 1) << "a removed view no longer listens";
}

TEST_F(EntityViewsTest, TheSingerSingsWhenTheRainRunsAsItsViewIsBuiltAndFollowsThePanelUntilRemoved) {
    LoadMainScene();
    // Counted before the singer exists, so the same number after the removal means its view took
    // its own listener away again.
    const size_t listening = UIRainPanel::OnActiveStateChanged.Count();
    // The rain is running before the singer is created. No panel event is raised until later, so
    // the view has to ask for the state while it is built.
    EntityFarmSettings::BonusApply("bRain", 1.0f, 1.0f, 0.0f, 0);
    auto* singer = dynamic_cast<EntityCrooner*>(Shown("townsman"));
    ASSERT_NE(singer, nullptr);
    engine::Animator* machine = singer->animator.Get();
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->GetBool("IsSinging"));
    Extensions::Execute(UIRainPanel::OnActiveStateChanged, false);
    EXPECT_FALSE(machine->GetBool("IsSinging"));
    Extensions::Execute(UIRainPanel::OnActiveStateChanged, true);
    EXPECT_TRUE(machine->GetBool("IsSinging"));

    singer->ViewObjectDestroy();
    EXPECT_EQ(UIRainPanel::OnActiveStateChanged.Count(), listening);
    // The bonus is static state and is removed before the second singer is built, so that one
    // starts in silence.
    EntityFarmSettings::BonusRemove("bRain", true);
    EntityBase* quiet = Shown("townsman", {8, 0, 8});
    EXPECT_FALSE(dynamic_cast<EntityCrooner*>(quiet)->animator->GetBool("IsSinging")) << "no rain, no song";
}

// ---- the city sign ----

TEST(CityBillboardLayoutTest, NamesAreLaidOutOnOneLineOrWrappedAtEight) {
    // On one line the size is 0.8 divided by the length, but no more than the largest size: "Ab
    // Cd" gives 0.8 / 5 = 0.16, while "Abc" would give 0.267 and is held at 0.25. Wrapped names
    // take the fixed 0.12. Wrapping puts a space after every piece and starts a new line when the
    // next piece would pass eight characters, as "Ghij" does after "Abc Def ".
    struct Case {
        std::string name;
        std::string text;
        float size;
    };
    const std::vector<Case> cases = {
        {"Abcdefghi", "Abcdefghi", 0.8f / 9},          // no space: one line, however long
        {"Abcd Efghi", "Abcd\r\nEfghi", 0.12f},        // two words: the space becomes a line break
        {"Abc Def Ghij", "Abc Def \r\nGhij ", 0.12f},  // three words: wrapped, trailing spaces kept
        {"Abc", "Abc", 0.25f},                         // short: the largest size
        {"", "", 0.25f},                               // empty: the largest size
        {"Ab Cd Ef", "Ab Cd Ef ", 0.12f},              // eight with spaces: wrapped
        {"Ab Cd", "Ab Cd", 0.8f / 5},                  // seven or fewer keep their spaces on one line
        {"Abcdefgh  Ij", "Abcdefgh \r\n Ij ", 0.12f},  // two spaces: an empty piece between them
        {"Город Солнце", "Город\r\nСолнце", 0.12f},    // lengths in characters, not bytes
    };
    for (const Case& c : cases) {
        const CityBillboard::Layout layout = CityBillboard::LayoutName(c.name, 0.12f, 0.25f);
        EXPECT_EQ(layout.text, c.text) << c.name;
        EXPECT_FLOAT_EQ(layout.characterSize, c.size) << c.name;
    }
    // A name is cut to 64 characters before it is measured, so the size is 0.8 / 64 = 0.0125 and
    // not 0.8 / 100.
    const std::string longName(100, 'x');
    EXPECT_EQ(CityBillboard::LayoutName(longName, 0.12f, 0.25f).text, std::string(64, 'x'));
    EXPECT_FLOAT_EQ(CityBillboard::LayoutName(longName, 0.12f, 0.25f).characterSize, 0.8f / 64);
}

class CityBillboardTest : public EntityViewsTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use owner and
    // sign without checking them again.
    void SetUp() override {
        LoadMainScene();
        owner = dynamic_cast<EntityCityBillboard*>(Own().GetEntity("billboard"));
        ASSERT_NE(owner, nullptr);
        sign = PartOf<CityBillboard>(owner);
        ASSERT_NE(sign, nullptr);
        ASSERT_NE(sign->text.Get(), nullptr);
    }
    // Hides the base fixture's Shown, which creates an entity; in these tests the name means the
    // text on the sign.
    std::string Shown() const { return sign->text->Text(); }

    EntityCityBillboard* owner = nullptr;
    CityBillboard* sign = nullptr;
};

TEST_F(CityBillboardTest, ANameOfSpacesOnlyIsIgnoredAndAnyOtherIsStoredAsItStands) {
    std::vector<std::string> raised;
    const auto token = owner->OnNameChanged.Subscribe([&](const std::string& name) { raised.push_back(name); });
    // The expected name is read from the town instead of being written here, so the test holds
    // whatever name the scene gives it.
    const std::string authored = owner->_cityName;
    owner->SetCityName("   ");
    owner->SetCityName("");
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(owner->_cityName, authored);
    // The outer spaces are kept: 2 + 3 + 2 makes seven characters, which still fits one line
    // without wrapping.
    owner->SetCityName("  Oak  ");
    EXPECT_EQ(raised, (std::vector<std::string>{"  Oak  "}));
    EXPECT_EQ(owner->CityName(), "  Oak  ");
    EXPECT_FALSE(owner->IsDefaultName());
    EXPECT_EQ(Shown(), "  Oak  ") << "seven characters: one line";
    owner->OnNameChanged.Unsubscribe(token);
}

TEST_F(CityBillboardTest, TheDefaultNameFollowsTheLanguageUntilThePlayerNamesTheTown) {
    std::vector<std::string> raised;
    const auto token = owner->OnNameChanged.Subscribe([&](const std::string& name) { raised.push_back(name); });
    // One record lacks the name and the other has an empty one. Both must read as the default
    // name, and both raise the event.
    for (const char* record : {R"({"eId": 27})", R"({"eId": 27, "cityname": ""})"}) {
        owner->Deserialize(JsonObject::FromJson(record));
        EXPECT_TRUE(owner->IsDefaultName()) << record;
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"", ""})) << "raised with the empty value too";
    owner->OnNameChanged.Unsubscribe(token);
    EXPECT_EQ(Shown(), CityBillboard::LayoutName(Language::Get("city_name"), 0.12f, 0.25f).text);

    // The new entries are in place before the language change is raised, because the sign reads
    // the name again when it is told.
    Language::SetEntries({{"city_name", "Vila"}});
    LanguageReciever::OnChangedLanguage(LanguageCode::PT_BR);
    EXPECT_EQ(Shown(), "Vila");

    // From here on the sign must ignore the entry, so the second language gets a different default
    // that would show if it were still read.
    owner->SetCityName("Brook");
    Language::SetEntries({{"city_name", "Town"}});
    LanguageReciever::OnChangedLanguage(LanguageCode::EN_GB);
    EXPECT_EQ(Shown(), "Brook") << "a given name stays";
    EXPECT_NE(owner->Serialize()->ToJson().find(R"("cityname":"Brook")"), std::string::npos);
}

TEST_F(CityBillboardTest, AFriendsNameWithColourMarkupShowsTheMarkupAsText) {
    const std::string name = "<color=red>Hi</color>";
    owner->Deserialize(JsonObject::FromJson(R"({"eId": 27, "cityname": "<color=red>Hi</color>"})"));
    EXPECT_EQ(owner->_cityName, name);
    EXPECT_EQ(Shown(), name);
    EXPECT_FALSE(sign->text->Settings().richText);
    // The tags count towards the length, since they are shown as text. The name has no space and
    // 21 characters, all of one byte, so the size is 0.8 / 21.
    EXPECT_FLOAT_EQ(sign->text->CharacterSize(), 0.8f / static_cast<float>(name.size()));
}

TEST_F(CityBillboardTest, ASignOnAnotherKindShowsNothingAndIgnoresTheLanguage) {
    engine::Object* object = engine::Object::Create("Stray");
    auto* mesh = object->AddComponent<engine::TextMesh>();
    auto* stray = object->AddComponent<CityBillboard>();
    // The stray sign gets a mesh of its own, so an empty text below means that nothing was
    // written, not that there was nowhere to write.
    stray->text = mesh;
    stray->Init(Own().GetEntity("fountain"), Named("fountain"));
    EXPECT_EQ(stray->Owner.Get(), nullptr);
    LanguageReciever::OnChangedLanguage(LanguageCode::EN_GB);
    EXPECT_EQ(mesh->Text(), "");
    // Deinit has to cope with an Init that took no owner and so left nothing to undo.
    stray->Deinit();
}

}  // namespace
