/*
 * Checks how Materials looks up a material by kind and swaps it between sprite modes, and how
 * SetMaterialText gives labels the material of their font. The fixture tests build small tables by
 * hand and activate them when the wake is wanted, because the wake changes both the registered
 * table and its empty swap entries. Get and Swap are static and work through the registered table,
 * so a test has to register one first. The last test runs the same lookups against the shipped
 * main scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "visuals/Materials.h"
#include "visuals/SetMaterialText.h"

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

class MaterialsTest : public ::testing::Test {
protected:
    // The default material is static state of Graphic. It is set before a test builds its table,
    // since the wake copies it into empty swap entries, and cleared afterwards so that it does not
    // reach the next test.
    MaterialsTest() { engine::Graphic::SetDefaultMaterial(fallback); }
    ~MaterialsTest() override { engine::Graphic::SetDefaultMaterial(nullptr); }

    // Built on an inactive object, so that the wake runs only when the test activates it.
    Materials* Build(engine::Object*& object) {
        // The object goes back through the reference parameter, so the test decides when to
        // activate and when to destroy it.
        object = engine::Object::Create("Materials");
        object->SetActive(false);
        return object->AddComponent<Materials>();
    }

    engine::Runtime runtime;
    MaterialPtr fallback = std::make_shared<engine::Material>("ui_default");
    MaterialPtr ui = std::make_shared<engine::Material>("ui");
    MaterialPtr uiFlash = std::make_shared<engine::Material>("ui_additive");
    MaterialPtr gray = std::make_shared<engine::Material>("gray");
    MaterialPtr grayFlash = std::make_shared<engine::Material>("gray_additive");
    MaterialPtr plainFlash = std::make_shared<engine::Material>("plain_additive");
    // Stands for a material unrelated to the others, so a result that equals it can only have come
    // from the entry where a test placed it.
    MaterialPtr stranger = std::make_shared<engine::Material>("stranger");
};

TEST_F(MaterialsTest, WithoutATableEveryKindIsNoneAndEverySwapGivesTheMaterialBack) {
    EXPECT_EQ(Materials::instance(), nullptr);
    EXPECT_EQ(Materials::Get(MaterialType::Grayscale), nullptr);
    // With no table there is nothing to search, so both forms of Swap hand back their input, null
    // included.
    EXPECT_EQ(Materials::Swap(ui, SpriteMode::Additive), ui);
    EXPECT_EQ(Materials::Swap(ui, SpriteMode::Normal, SpriteMode::Additive), ui);
    EXPECT_EQ(Materials::Swap(nullptr, SpriteMode::Additive), nullptr);
}

TEST_F(MaterialsTest, KindsIndexTheTableAndNooneGivesSlotZero) {
    engine::Object* object = nullptr;
    Materials* materials = Build(object);
    // The kind is the index: Grayscale reads slot 1 and UINormal slot 6. With seven entries, a
    // kind beyond slot 6 must give null and not read past the end.
    materials->list = {stranger, gray, nullptr, nullptr, nullptr, nullptr, ui};
    object->SetActive(true);
    EXPECT_EQ(Materials::Get(MaterialType::Noone), stranger) << "slot 0 as authored";
    EXPECT_EQ(Materials::Get(MaterialType::Grayscale), gray);
    EXPECT_EQ(Materials::Get(MaterialType::UINormal), ui);
    EXPECT_EQ(Materials::Get(MaterialType::GrayscalePost), nullptr) << "an empty entry";
    EXPECT_EQ(Materials::Get(MaterialType::UIPostMasked), nullptr) << "past the table";
    // Destroyed at once and not at the end of a frame, so the next line can already see the
    // registration gone.
    engine::DestroyNow(object);
    EXPECT_EQ(Materials::instance(), nullptr);
}

TEST_F(MaterialsTest, ABuiltTableRegistersWhenNoneIsAndTheSceneWakeTakesOver) {
    engine::Object* firstObject = nullptr;
    engine::Object* secondObject = nullptr;
    // Neither object is active yet, so this registration comes from building the component and not
    // from a wake.
    Materials* first = Build(firstObject);
    EXPECT_EQ(Materials::instance(), first) << "the first one built";
    Materials* second = Build(secondObject);
    EXPECT_EQ(Materials::instance(), first) << "built while one is registered";
    secondObject->SetActive(true);
    EXPECT_EQ(Materials::instance(), second) << "woken in the scene";
    firstObject->SetActive(true);
    EXPECT_EQ(Materials::instance(), first) << "a later wake takes over again";
    // The second table is no longer the registered one, so its end must not clear the registration
    // that now belongs to the first.
    engine::DestroyNow(secondObject);
    EXPECT_EQ(Materials::instance(), first) << "another's end leaves the table";
    engine::DestroyNow(firstObject);
}

TEST_F(MaterialsTest, SwapsTakeTheFirstListThatHoldsTheMaterial) {
    engine::Object* object = nullptr;
    Materials* materials = Build(object);
    // In each list the position is the mode: entry 0 is the normal look and entry 1 the additive
    // one. The order of the lists matters too: uiFlash stands in the first and the fourth, and
    // going back to normal must give ui, not stranger.
    materials->swaps = {
        {{ui, uiFlash}},         {{gray, grayFlash}},
        {{nullptr, plainFlash}},  // the look of every image without a material of its own
        {{stranger, uiFlash}},    // a later list holding uiFlash: the first decides
        {{grayFlash}},            // too short for the additive mode
    };
    object->SetActive(true);
    EXPECT_EQ(materials->swaps[2].Materials[0], fallback) << "the wake fills an empty entry";

    struct Case {
        const char* name;
        MaterialPtr current;
        SpriteMode mode;
        MaterialPtr expected;
    };
    // A null expected value means that the current material comes back. The row with a freshly
    // made material needs this, as it has no other name to compare with.
    const Case cases[] = {
        {"normal to additive", ui, SpriteMode::Additive, uiFlash},
        {"additive back to normal", uiFlash, SpriteMode::Normal, ui},
        {"already in the mode", gray, SpriteMode::Normal, gray},
        {"the earlier list decides", uiFlash, SpriteMode::Normal, ui},
        {"the default look", fallback, SpriteMode::Additive, plainFlash},
        {"held by no list", std::make_shared<engine::Material>("ui"), SpriteMode::Additive, nullptr},
        {"none matches nothing", nullptr, SpriteMode::Additive, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Same name, another material: equality is identity, so it comes back as it is.
        EXPECT_EQ(Materials::Swap(c.current, c.mode), c.expected ? c.expected : c.current);
    }

    // An image without a material of its own reports the default and takes the list's additive look.
    auto* image = engine::Object::Create("Image")->AddComponent<engine::UIImage>();
    // GetMaterial reports the fallback here. The wake put that same material into the third list,
    // so the swap finds it and returns plainFlash.
    image->SetMaterial(Materials::Swap(image->GetMaterial(), SpriteMode::Additive));
    EXPECT_EQ(image->OwnMaterial(), plainFlash);
    engine::DestroyNow(object);
}

TEST_F(MaterialsTest, ASwapFromAModeMatchesOnlyThatModesEntry) {
    engine::Object* object = nullptr;
    Materials* materials = Build(object);
    // The first two lists hold the same pair in opposite order, so the mode given as the source
    // decides which one matches. From normal, ui is found in the second list and becomes uiFlash.
    // A search that ignored the mode would stop at the first list and return ui itself.
    materials->swaps = {{{uiFlash, ui}}, {{ui, uiFlash}}, {{gray}}};
    struct Case {
        const char* name;
        MaterialPtr current;
        SpriteMode from, to;
        MaterialPtr expected;
    };
    // Gray is alone in its list. As normal it is found but has no additive partner; as additive it
    // is not found at all. Both ways it comes back unchanged.
    const Case cases[] = {
        {"skips the list holding it as additive", ui, SpriteMode::Normal, SpriteMode::Additive, uiFlash},
        {"matched as additive", ui, SpriteMode::Additive, SpriteMode::Normal, uiFlash},
        {"the list is too short for the target", gray, SpriteMode::Normal, SpriteMode::Additive, gray},
        {"no entry of that mode holds it", gray, SpriteMode::Additive, SpriteMode::Normal, gray},
        {"an empty entry matches nothing", nullptr, SpriteMode::Normal, SpriteMode::Additive, nullptr},
    };
    object->SetActive(true);
    // Added before the activation, this entry would have been filled with the fallback, and the
    // null row would no longer meet an empty entry.
    materials->swaps.push_back({{nullptr, plainFlash}});  // after the wake: stays empty
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Materials::Swap(c.current, c.from, c.to), c.expected);
    }
    engine::DestroyNow(object);
}

}  // namespace

namespace {

TEST(SetMaterialTextTest, LabelsTakeTheMaterialOfTheirFontInactiveOnesTooAndAnAllFontsSettingFirst) {
    engine::Runtime runtime;
    auto serif = std::make_shared<engine::Material>("serif");
    auto main = std::make_shared<engine::Material>("main");
    auto fallback = std::make_shared<engine::Material>("fallback");
    engine::Object* root = engine::Object::Create("Window");
    auto* tool = root->AddComponent<SetMaterialText>();
    // Serif is listed twice with different materials, so the result shows which entry wins. The
    // second one shares its material with the default.
    tool->Materials = {{"Serif", serif, nullptr}, {"Main", main, nullptr}, {"Serif", fallback, nullptr}};
    tool->DefaultMaterial = fallback;
    auto label = [&](const char* font, engine::Object* parent) {
        auto* text = engine::Object::Create("Label", parent)->AddComponent<engine::Text>();
        text->EditSettings().font = font;
        return text;
    };
    engine::Text* serifLabel = label("Serif", root);
    engine::Object* hidden = engine::Object::Create("Hidden", root);
    // The label is active itself; only its parent is switched off, so the tool has to search below
    // inactive objects to reach it.
    engine::Text* mainLabel = label("Main", hidden);
    hidden->SetActive(false);
    engine::Text* otherLabel = label("Other", root);

    tool->DoApply();
    EXPECT_EQ(serifLabel->OwnMaterial(), serif) << "the first entry of its font";
    EXPECT_EQ(mainLabel->OwnMaterial(), main) << "an inactive label";
    EXPECT_EQ(otherLabel->OwnMaterial(), fallback) << "no entry for its font";

    // The font is rewritten before the materials are matched. All three labels therefore end on
    // the Main entry, including the two that got another material in the first pass.
    tool->SetAllFontsTo = "Main";
    tool->DoApply();
    for (engine::Text* text : {serifLabel, mainLabel, otherLabel}) {
        EXPECT_EQ(text->Settings().font, "Main");
        EXPECT_EQ(text->OwnMaterial(), main) << "matched by the new font";
    }
}

}  // namespace

namespace {

// Loads the shipped scene without a hand-built table, so it fails when the content and the
// MaterialType order drift apart.
TEST(MaterialsContentTest, TheMainSceneHoldsOneTableReadIntoSharedMaterialsWithAnAdditiveLookForPlainImages) {
    engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
    engine::ResourceScope resources{shipped};
    engine::Runtime runtime;
    engine::SceneLoader loader;
    engine::LogCapture log;
    std::vector<Materials*> tables;
    for (engine::Object* root : loader.LoadScene("scenes/main.json"))
        root->GetComponentsInChildren(tables, true);
    // Fatal, because the lines below read the first element.
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Materials::instance(), tables.front());
    EXPECT_EQ(tables.front()->list.size(), 13u);
    // The loop covers Grayscale, so its name can be read below without a null check.
    for (MaterialType type : {MaterialType::Grayscale, MaterialType::Sprite, MaterialType::UINormalMasked,
                              MaterialType::Additive, MaterialType::UIAdditive}) {
        SCOPED_TRACE(static_cast<int>(type));
        ASSERT_NE(Materials::Get(type), nullptr);
    }
    EXPECT_EQ(Materials::Get(MaterialType::Grayscale)->Name(), "Grayscale");
    // Swaps compare materials by identity. Two kinds that use the same look must therefore share
    // one object, or a material taken from one kind would not be found under the other.
    EXPECT_EQ(Materials::Get(MaterialType::Sprite), Materials::Get(MaterialType::SpriteDefault)) << "one shared file";
    // The shipped table leaves slot 0 empty, so asking for Noone gives null here, unlike in the
    // hand-built table above.
    EXPECT_EQ(Materials::Get(MaterialType::Noone), nullptr);

    auto* image = engine::Object::Create("Image")->AddComponent<engine::UIImage>();
    // A round trip: the plain image's material becomes the additive look, and swapping that back
    // must return the default material itself.
    const std::shared_ptr<engine::Material> flash = Materials::Swap(image->GetMaterial(), SpriteMode::Additive);
    EXPECT_EQ(flash, Materials::Get(MaterialType::UIAdditive));
    EXPECT_EQ(Materials::Swap(flash, SpriteMode::Normal), engine::Graphic::DefaultMaterial());
    EXPECT_EQ(Materials::Swap(Materials::Get(MaterialType::Sprite), SpriteMode::Additive),
              Materials::Get(MaterialType::Additive));
}

}  // namespace
