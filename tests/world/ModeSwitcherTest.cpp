/*
 * Checks the switcher that shows one of several looks over a set of shared targets: parts, texts,
 * sprites, colours and materials. A default state is built from the looks and holds one restoring
 * value per target. A change of mode first applies that state and then the chosen look, while
 * writing the same mode again refreshes only the texts. The default state therefore has to be
 * rebuilt whenever a test edits the looks, and before the first switch alters the targets. The
 * last test covers the same state when it is made by loading a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gui/Language.h"
#include "gui/text/UILocale.h"
#include "visuals/Materials.h"
#include "world/views/ModeSwitcher.h"

namespace {

// Counts how often its object is switched on and off.
class Switched : public engine::Behaviour {
public:
    // While this is null nothing is noted, so switches before a test sets the list, or after it
    // takes the list away, go unheard.
    std::vector<std::string>* heard = nullptr;

protected:
    void OnEnable() override { Note("on"); }
    void OnDisable() override { Note("off"); }

private:
    void Note(const char* what) {
        if (heard) heard->push_back(Owner().Name() + " " + what);
    }
};

// A panel with two labels (the title carries its own key), an icon, two parts and a badge, and a switcher of
// three looks over them: "idle" shows the part A, "busy" the parts A and B with the busy title, a red icon and
// another sprite, "done" the part B and the badge.
class ModeSwitcherTest : public ::testing::Test {
protected:
    // The targets are made first, then the looks that refer to them, and the default state comes
    // last because it is drawn from both.
    ModeSwitcherTest() {
        Language::ResetForTests();
        Language::SetEntries({{"title", "Farm"}, {"busy", "Busy"}, {"done", "Done"}, {"note", "Note"}});
        engine::Object* canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        title = Label("Title", canvas);
        auto* key = title->Owner().AddComponent<UILocale>();
        // Only the title gets a UILocale, so it is the only label whose text the default state can
        // restore.
        key->SetLocaleTag("title");
        note = Label("Note", canvas);
        note->SetText("authored");
        icon = Part("Icon", canvas)->AddComponent<engine::UIImage>();
        icon->SetSprite(authored);
        partA = Part("A", canvas);
        partB = Part("B", canvas);
        badge = Part("Badge", canvas);

        switcher = engine::Object::Create("Switcher")->AddComponent<ModeSwitcher>();
        ModeSwitcher::ObjectArray idle, busy, done;
        idle.ModeName = "idle";
        idle.Objects = {partA};
        busy.ModeName = "busy";
        busy.Objects = {partA, partB};
        busy.Locale = {{title, StringLocale("busy")}, {note, StringLocale("note")}};
        busy.Sprites = {{icon, other, nullptr}};
        busy.Colors = {{icon, engine::Color(1, 0, 0, 1)}};
        busy.Material = {{icon, MaterialType::Grayscale}};
        done.ModeName = "done";
        done.Objects = {partB, badge};
        done.Locale = {{title, StringLocale("done")}};
        switcher->ModeObjects = {idle, busy, done};
        // Written to the field and not through Mode(), so no look is applied yet.
        switcher->mode = -1;
        // Takes over what the targets hold now, such as the authored sprite, so it has to run
        // before the first switch.
        switcher->RebuildDefaultState();
    }
    ~ModeSwitcherTest() override {
        // Unloads the scene while the fixture's sprites and materials still exist, since members
        // are destroyed only after this body.
        runtime.UnloadScene();
        engine::MaterialLibrary::Main().Clear();
        Language::ResetForTests();
    }

    static engine::Text* Label(const std::string& name, engine::Object* parent) {
        return Part(name, parent)->AddComponent<engine::Text>();
    }
    static engine::Object* Part(const std::string& name, engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<engine::RectTransform>();
        return o;
    }
    static std::shared_ptr<engine::Sprite> MakeSprite(const char* name) {
        return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{0, 0, 1, 1});
    }
    // Joins the names of the active parts in the fixed order A, B, Badge, so "ABBadge" means that
    // all three are on.
    std::string Shown() const {
        std::string shown;
        for (engine::Object* part : {partA, partB, badge})
            if (part->ActiveSelf()) shown += part->Name();
        return shown;
    }
    // Materials for the grey and the normal interface kinds.
    void AddMaterialTable() {
        auto* table = engine::Object::Create("Materials")->AddComponent<Materials>();
        // A material type picks by position: Grayscale finds gray at index 1 and UINormal finds
        // normal at index 6.
        table->list = {nullptr, gray, nullptr, nullptr, nullptr, nullptr, normal};
    }

    engine::Runtime runtime;
    std::shared_ptr<engine::Sprite> authored = MakeSprite("authored");
    std::shared_ptr<engine::Sprite> other = MakeSprite("other");
    std::shared_ptr<engine::Material> gray = std::make_shared<engine::Material>("gray");
    std::shared_ptr<engine::Material> normal = std::make_shared<engine::Material>("normal");
    engine::Text* title = nullptr;
    engine::Text* note = nullptr;
    engine::UIImage* icon = nullptr;
    engine::Object* partA = nullptr;
    engine::Object* partB = nullptr;
    engine::Object* badge = nullptr;
    ModeSwitcher* switcher = nullptr;
};

TEST_F(ModeSwitcherTest, TheDefaultStateTakesEveryTargetOnceWithItsRestoringValue) {
    const ModeSwitcher::ObjectArray& state = switcher->DefaultState;
    // The looks from the last one, each array from its last entry.
    ASSERT_EQ(state.Objects.size(), 3u);
    // Look "done" gives Badge and then B; "busy" repeats B and adds A; the A of "idle" is a repeat
    // too. That leaves three.
    EXPECT_EQ(state.Objects[0].Get(), badge);
    EXPECT_EQ(state.Objects[1].Get(), partB);
    EXPECT_EQ(state.Objects[2].Get(), partA);
    ASSERT_EQ(state.Locale.size(), 1u) << "the note has no key of its own to go back to";
    EXPECT_EQ(state.Locale[0].Target.Get(), title);
    EXPECT_EQ(state.Locale[0].Text.tag, "title");
    ASSERT_EQ(state.Sprites.size(), 1u);
    // The look names the other sprite, but the stored value is the one the icon had at the
    // rebuild.
    EXPECT_EQ(state.Sprites[0].Sprite, authored);
    ASSERT_EQ(state.Colors.size(), 1u);
    EXPECT_EQ(state.Colors[0].Color, engine::Color::White());
    ASSERT_EQ(state.Material.size(), 1u);
    EXPECT_EQ(state.Material[0].Material, MaterialType::UINormal);
}

TEST_F(ModeSwitcherTest, NothingIsAppliedBeforeTheFirstWrite) {
    // No look shows all three parts together, so this can only be the state they were created in.
    EXPECT_EQ(Shown(), "ABBadge");
    EXPECT_EQ(note->GetText(), "authored");
}

TEST_F(ModeSwitcherTest, AFullSwitchRestoresTheDefaultStateThenAppliesTheLook) {
    // The default state switches off all three parts and the look then turns on its own, so Badge
    // goes off although "busy" does not name it.
    switcher->Mode(1);
    EXPECT_EQ(Shown(), "AB");
    EXPECT_EQ(title->GetText(), "Busy");
    EXPECT_EQ(note->GetText(), "Note");
    EXPECT_EQ(icon->GetSprite(), other);
    EXPECT_EQ(icon->GetColor(), engine::Color(1, 0, 0, 1));

    switcher->Mode(2);
    EXPECT_EQ(Shown(), "BBadge");
    EXPECT_EQ(title->GetText(), "Done");
    EXPECT_EQ(note->GetText(), "Note") << "a text without a key of its own is not restored";
    EXPECT_EQ(icon->GetSprite(), authored);
    EXPECT_EQ(icon->GetColor(), engine::Color::White());

    // Look "idle" has no texts, so the title goes back to its own key and reads Farm.
    switcher->Mode(0);
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(title->GetText(), "Farm");
}

TEST_F(ModeSwitcherTest, TheSameModeAgainRendersOnlyTheTextsInTheCurrentLanguage) {
    switcher->Mode(1);
    // The badge and the blue colour are marks that a full refresh would wipe out. If they survive,
    // the second write of mode 1 touched only the texts.
    badge->SetActive(true);
    icon->SetColor(engine::Color(0, 0, 1, 1));
    Language::SetEntries({{"title", "Fazenda"}, {"busy", "Ocupada"}, {"note", "Nota"}});
    switcher->Mode(1);
    EXPECT_EQ(title->GetText(), "Ocupada");
    EXPECT_EQ(note->GetText(), "Nota");
    EXPECT_EQ(Shown(), "ABBadge") << "objects are left alone";
    EXPECT_EQ(icon->GetColor(), engine::Color(0, 0, 1, 1)) << "colours too";
    // The new entries have no text for "done", so only the parts are checked here.
    switcher->Mode(2);
    EXPECT_EQ(Shown(), "BBadge");
}

TEST_F(ModeSwitcherTest, MinusOneShowsNothingAndTheLookAfterItIsAppliedInFull) {
    switcher->Mode(0);
    badge->SetActive(true);
    // Minus one applies neither a look nor the default state, so A from look 0 and the badge set
    // by hand both stay on.
    switcher->Mode(-1);
    EXPECT_EQ(switcher->Mode(), -1);
    EXPECT_EQ(Shown(), "ABadge");
    // Going from -1 to 0 is a change of mode, so the refresh is full and the badge goes off.
    switcher->Mode(0);
    EXPECT_EQ(Shown(), "A") << "the default state came back although look 0 was shown";
}

TEST_F(ModeSwitcherTest, AnOutOfRangeModeIsStoredAndItsSoftRefreshWarns) {
    switcher->Mode(1);
    engine::LogCapture logs;
    // With no such look the default state is not applied either; otherwise A and B would have gone
    // off.
    switcher->Mode(7);
    EXPECT_EQ(switcher->Mode(), 7);
    EXPECT_EQ(Shown(), "AB");
    EXPECT_TRUE(logs.Warnings().empty()) << "a change to it is a full refresh, which just does nothing";
    // The same number again takes the soft path, and that is the one that warns.
    switcher->Mode(7);
    ASSERT_EQ(logs.Warnings().size(), 1u);
    EXPECT_NE(logs.Warnings()[0].find("Mode 7 is not specified."), std::string::npos);
    EXPECT_EQ(Shown(), "AB");
}

TEST_F(ModeSwitcherTest, AnObjectOfTwoLooksGoesOffAndOnAgainAndEndsOn) {
    std::vector<std::string> heard;
    auto* switched = partB->AddComponent<Switched>();
    switched->heard = &heard;
    switcher->Mode(1);
    // Drops what the switch to mode 1 noted, so only the change from 1 to 2 is left.
    heard.clear();
    // Part B belongs to both looks: the default state switches it off and look 2 turns it on
    // again, so its behaviours hear both events.
    switcher->Mode(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"B off", "B on"}));
    EXPECT_TRUE(partB->ActiveSelf());
    // The list is a local that is gone before the fixture unloads the scene, and unloading may
    // still switch the part off.
    switched->heard = nullptr;
}

TEST_F(ModeSwitcherTest, NamesAreMatchedExactly) {
    EXPECT_EQ(switcher->Count(), 3);
    // A name that differs in case or is only a prefix gives -1, the same number that stands for no
    // look.
    EXPECT_EQ(switcher->ModeIndex("busy"), 1);
    EXPECT_EQ(switcher->ModeIndex("Busy"), -1);
    EXPECT_EQ(switcher->ModeIndex("bus"), -1);
    EXPECT_FALSE(switcher->SetMode("BUSY"));
    EXPECT_EQ(switcher->Mode(), -1) << "an unknown name changes nothing";
    EXPECT_EQ(Shown(), "ABBadge");
    EXPECT_TRUE(switcher->SetMode("done"));
    EXPECT_EQ(switcher->Mode(), 2);
    EXPECT_EQ(Shown(), "BBadge");
}

TEST_F(ModeSwitcherTest, EntriesApplyFromTheLastToTheFirstAndTheLooksTextsComeAfterTheDefaults) {
    // Two entries for one label: the first one is applied last and stays.
    switcher->ModeObjects[0].Locale = {{title, StringLocale("note")}, {title, StringLocale("done")}};
    // The constructor built the default state from the earlier looks, so it is built again after
    // the edit.
    switcher->RebuildDefaultState();
    // The title is set to its own key first, then to "done", then to "note", and the last write
    // stays.
    switcher->Mode(0);
    EXPECT_EQ(title->GetText(), "Note");
}

TEST_F(ModeSwitcherTest, WithoutTheMaterialTableTheMaterialStepIsSkipped) {
    auto own = std::make_shared<engine::Material>("own");
    // Without a table neither the default state nor the look may replace this material.
    icon->SetMaterial(own);
    engine::LogCapture logs;
    switcher->Mode(1);
    EXPECT_EQ(icon->OwnMaterial(), own);
    EXPECT_EQ(icon->GetColor(), engine::Color(1, 0, 0, 1)) << "the steps before it ran";
    EXPECT_TRUE(logs.Errors().empty());

    AddMaterialTable();
    // Look "done" lists no material, so the default state's UINormal entry decides what the icon
    // gets.
    switcher->Mode(2);
    EXPECT_EQ(icon->OwnMaterial(), normal) << "the default state";
    switcher->Mode(1);
    EXPECT_EQ(icon->OwnMaterial(), gray);
}

TEST_F(ModeSwitcherTest, MissingTargetsAreSkipped) {
    // The looks still refer to the two destroyed targets. The new A only gives the fixture's
    // pointer a live object; no look lists it.
    engine::DestroyNow(partA);
    engine::DestroyNow(&icon->Owner());
    partA = engine::Object::Create("A");
    engine::LogCapture logs;
    // Look 1 refers to both destroyed targets and look 0 to the part. The remaining steps must
    // still run, which the restored title shows.
    switcher->Mode(1);
    switcher->Mode(0);
    EXPECT_EQ(title->GetText(), "Farm");
    EXPECT_TRUE(logs.Errors().empty());
}

// The default state as the content gets it: made from the looks when the file loads.
TEST(ModeSwitcherLoadTest, TheDefaultStateIsMadeWhenTheContentLoads) {
    // There is no fixture here, so the test makes its own runtime and resets the shared language
    // entries at both ends.
    engine::Runtime runtime;
    Language::ResetForTests();
    Language::SetEntries({{"price", "Price"}, {"sold", "Sold"}});
    // The label reads Sold but carries the key "price". A switch back that yields Price therefore
    // shows that the key was stored and not the old text.
    const char* scene = R"({"objects": [{"name": "Panel", "children": [
        {"name": "On", "active": true},
        {"name": "Off", "active": false},
        {"name": "Label", "behaviours": [{"class": "Text", "text": "Sold"}, {"class": "UILocale", "_tag": "price"}]},
        {"name": "Switcher", "behaviours": [{"class": "ModeSwitcher", "ModeObjects": [
            {"ModeName": "a", "Objects": [{"path": "Panel/On"}]},
            {"ModeName": "b", "Objects": [{"path": "Panel/Off"}, {"path": "Panel/On"}],
             "Locale": [{"Target": {"path": "Panel/Label", "class": "Text"}, "Text": "sold"}]}
        ]}]}
    ]}]})";
    engine::SceneLoader loader;
    auto document = engine::SceneLoader::ParseScene("scenes/switcher.json", scene);
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(loader.BuildScene("scenes/switcher.json", *document).empty());
    engine::Object* panel = runtime.Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* switcher = panel->Child(3)->GetComponent<ModeSwitcher>();
    ASSERT_NE(switcher, nullptr);
    const ModeSwitcher::ObjectArray& state = switcher->DefaultState;
    // Look "b" gives On and then Off, and the On of look "a" is a repeat, so two objects remain.
    ASSERT_EQ(state.Objects.size(), 2u);
    EXPECT_EQ(state.Objects[0].Get(), panel->Child(0)) << "look b's last object first";
    ASSERT_EQ(state.Locale.size(), 1u);
    EXPECT_EQ(state.Locale[0].Text.tag, "price");
    EXPECT_TRUE(panel->Child(0)->ActiveSelf()) << "nothing applied on load";

    switcher->Mode(1);
    EXPECT_TRUE(panel->Child(1)->ActiveSelf());
    EXPECT_EQ(panel->Child(2)->GetComponent<engine::Text>()->GetText(), "Sold");
    switcher->Mode(0);
    EXPECT_TRUE(panel->Child(0)->ActiveSelf());
    EXPECT_FALSE(panel->Child(1)->ActiveSelf());
    EXPECT_EQ(panel->Child(2)->GetComponent<engine::Text>()->GetText(), "Price") << "back to the label's key";
    runtime.UnloadScene();
    Language::ResetForTests();
}

}  // namespace
