/*
 * Tests how labels follow the current language: their text, their fonts and the lists kept about
 * fonts. UILocale finds a label on its object or below it and writes the translation of its key.
 * LanguageFontSwapper replaces font, size and line spacing by the rules of a
 * LanguageFontSwapperSettings object and records the originals, so that a change of language can
 * start from them. The language state is static and is reset around each test; entries are set
 * directly, without files. Panels are often filled while inactive, because activation is when
 * these components do their first work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/Language.h"
#include "gui/text/FontPrecache.h"
#include "gui/text/FontSizeSettings.h"
#include "gui/text/LanguageFontSwapper.h"
#include "gui/text/LanguageFontSwapperSettings.h"
#include "gui/text/TextExtended.h"
#include "gui/text/UILocale.h"

namespace {

using C = LanguageCode;

class LabelTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Language::ResetForTests();
        canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { Language::ResetForTests(); }

    // A null parent puts the label under the canvas. The defaults, Main at 25 with spacing 1, are
    // what the swap tests scale from unless they say otherwise.
    engine::Text* Label(const std::string& name, engine::Object* parent, const std::string& font = "Main",
                        int size = 25, float spacing = 1.0f) {
        engine::Object* o = engine::Object::Create(name, parent ? parent : canvas);
        o->AddComponent<engine::RectTransform>();
        auto* label = o->AddComponent<engine::Text>();
        label->EditSettings().font = font;
        label->EditSettings().size = size;
        label->EditSettings().lineSpacing = spacing;
        return label;
    }
    // The swap rules of the run, on an object of their own.
    LanguageFontSwapperSettings* Rules(std::vector<LanguageFontSwapperSettings::SwapInfo> swappers) {
        auto* rules = engine::Object::Create("Rules")->AddComponent<LanguageFontSwapperSettings>();
        rules->swappers = std::move(swappers);
        return rules;
    }
    // A swap lists the font to replace, the new font, the size factor and the line spacing factor,
    // in that order.
    static LanguageFontSwapperSettings::SwapInfo Rule(C code,
                                                      std::vector<LanguageFontSwapperSettings::SwapTarget> swaps) {
        LanguageFontSwapperSettings::SwapInfo info;
        info.Code = code;
        info.Swaps = std::move(swaps);
        return info;
    }
    // Packs font, size and spacing into one string for comparison. Six decimals are cut to four
    // characters, so 1.2 reads "1.20"; this gives two decimals for spacings from 0 up to below 10.
    static std::string State(const engine::Text& label) {
        const auto& s = label.Settings();
        return s.font + " " + std::to_string(s.size) + " " + std::to_string(s.lineSpacing).substr(0, 4);
    }

    engine::Runtime runtime;
    engine::Object* canvas = nullptr;
};

// ---- UILocale ----

TEST_F(LabelTextTest, ALabelShowsItsKeyCapitalisedOrWithItsValues) {
    Language::SetEntries({{"apple", "apple"}, {"of", "{0} of {1}"}, {"hello", "hello {0}"}});
    engine::Object* panel = engine::Object::Create("Panel", canvas);
    panel->SetActive(false);
    // The label sits two levels below the locale, so a search of direct children alone would miss
    // it.
    engine::Text* label = Label("Label", engine::Object::Create("Inner", panel));
    auto* locale = panel->AddComponent<UILocale>();
    locale->capital = true;
    locale->SetLocaleTag("apple");
    // Found among the children once the panel is shown, and rendered then.
    EXPECT_EQ(label->GetText(), "");
    panel->SetActive(true);
    EXPECT_EQ(label->GetText(), "Apple");
    // Values win over capital.
    locale->Localize("hello", {"world"});
    // The capital flag is still on, yet the text stays "hello world" and not "Hello world".
    EXPECT_EQ(label->GetText(), "hello world");
    // The values stay for the next change of language.
    Language::SetEntries({{"hello", "привет {0}"}});
    // The label is written anew from the key and the value that Localize left behind: "привет {0}"
    // with "world".
    LanguageReciever::OnChangedLanguage(C::RU);
    EXPECT_EQ(label->GetText(), "привет world");
    // Swaps the values and keeps the key.
    locale->UpdateData({"мир"});
    EXPECT_EQ(label->GetText(), "привет мир");
    // Without a key nothing is written.
    locale->Localize("", {});
    EXPECT_EQ(label->GetText(), "привет мир");
}

TEST_F(LabelTextTest, TheLabelOnTheObjectComesBeforeItsChildrensAndIsRemembered) {
    Language::SetEntries({{"key", "text"}});
    engine::Object* panel = engine::Object::Create("Panel", canvas);
    // Made before the panel gets a label of its own, so being first in time gives the child no
    // advantage.
    engine::Text* child = Label("Child", panel);
    panel->AddComponent<engine::RectTransform>();
    auto* own = panel->AddComponent<engine::Text>();
    auto* locale = panel->AddComponent<UILocale>();
    locale->SetLocaleTag("key");
    EXPECT_EQ(own->GetText(), "text");
    EXPECT_EQ(child->GetText(), "");
    // A label without one of its own and without children renders nothing and fails nowhere.
    auto* lonely = engine::Object::Create("Lonely", canvas)->AddComponent<UILocale>();
    lonely->SetLocaleTag("key");
    EXPECT_EQ(lonely->LocaleTag(), "key");
}

// ---- font swaps ----

TEST_F(LabelTextTest, SwapsScaleTruncateAndTheLaterRuleWins) {
    // Two rules name Main. The later one wins alone: 25 x 1.5 is 37.5 and the spacing 1 x 1.2. Had
    // both been applied in turn, the size would have come to 75.
    Rules({Rule(C::RU, {{"Main", "Wrong", 2.0f, 3.0f},
                        {"Main", "Cyrillic", 1.5f, 1.2f},
                        {"Title", "Heavy", -1.0f, 1.0f},
                        {"Small", "Tiny", 0.0f, 2.0f}})});
    engine::Object* panel = engine::Object::Create("Panel", canvas);
    engine::Text* body = Label("Body", panel, "Main", 25, 1.0f);
    engine::Text* title = Label("Title", panel, "Title", 30, 1.5f);
    engine::Text* small = Label("Small", panel, "Small", 10, 1.0f);
    engine::Text* other = Label("Other", panel, "Other", 12, 1.0f);
    // Switched off so that the targets and the language are in place before the swapper first
    // acts.
    panel->SetActive(false);
    auto* swapper = panel->AddComponent<LanguageFontSwapper>();
    swapper->possibleTargets = {body, title, small, other};
    Language::SetCurrentLanguage(C::RU);
    // Enabling applies the current language at once.
    panel->SetActive(true);
    EXPECT_TRUE(swapper->isSwapped);
    EXPECT_EQ(State(*body), "Cyrillic 37 1.20");  // 37.5 truncated
    EXPECT_EQ(State(*title), "Heavy 30 1.50");    // -1 leaves the size, 1 the spacing
    EXPECT_EQ(State(*small), "Tiny 10 2.00");     // 0 leaves the size too
    EXPECT_EQ(State(*other), "Other 12 1.00");    // no rule for its font
    // A record is kept for each of the four targets, even for the one without a rule, and it holds
    // the size from before the swap.
    ASSERT_EQ(swapper->RevertInfo.size(), 4u);
    EXPECT_EQ(swapper->RevertInfo[0].size, 25);
}

TEST_F(LabelTextTest, AChangeStartsFromTheUnswappedFonts) {
    // The Japanese rule for Cyrillic is a trap: it would match only if the Russian result were
    // swapped again. Going back to Main at 20 first gives Kana, 20 x 1.5 = 30 and spacing 1 x 2.
    Rules({Rule(C::RU, {{"Main", "Cyrillic", 2.0f, 1.0f}}),
           Rule(C::JA, {{"Main", "Kana", 1.5f, 2.0f}, {"Cyrillic", "Never", 1.0f, 1.0f}})});
    engine::Object* panel = engine::Object::Create("Panel", canvas);
    engine::Text* body = Label("Body", panel, "Main", 20, 1.0f);
    engine::Text* gone = Label("Gone", panel, "Main", 20, 1.0f);
    auto* swapper = panel->AddComponent<LanguageFontSwapper>();
    swapper->possibleTargets = {body, gone};

    // Called directly, so the swapper follows the code it is handed and the language itself need
    // not change.
    swapper->ChangedLanguage(C::RU);
    EXPECT_EQ(State(*body), "Cyrillic 40 1.00");
    // The second language's rules apply to the fonts the labels were made with.
    swapper->ChangedLanguage(C::JA);
    EXPECT_EQ(State(*body), "Kana 30 2.00");
    // A label destroyed while swapped is skipped; a language without rules restores the rest.
    engine::DestroyNow(&gone->Owner());
    swapper->ChangedLanguage(C::EN_GB);
    EXPECT_FALSE(swapper->isSwapped);
    EXPECT_EQ(State(*body), "Main 20 1.00");
    swapper->ChangedLanguage(C::RU);
    EXPECT_EQ(State(*body), "Cyrillic 40 1.00");
}

TEST_F(LabelTextTest, ASwapperSavedWhileSwappedStartsUnswapped) {
    engine::Object* panel = engine::Object::Create("Panel", canvas);
    engine::Text* body = Label("Body", panel, "Cyrillic", 37, 1.2f);
    // As a scene saved in Russian holds it: the replacement on the label, the original in the record.
    panel->SetActive(false);
    auto* swapper = panel->AddComponent<LanguageFontSwapper>();
    swapper->possibleTargets = {body};
    // Without this flag the swapper would have no sign that the label holds a replacement and
    // could take it for the original.
    swapper->isSwapped = true;
    LanguageFontSwapper::OrignalState saved;
    saved.Target = body;
    saved.Font = "Main";
    saved.size = 25;
    saved.spacing = 1.0f;
    swapper->RevertInfo = {saved};
    panel->SetActive(true);
    // The size comes from the record and is not worked back from the label: 37 / 1.5 would give
    // 24.67, not 25.
    EXPECT_EQ(State(*body), "Main 25 1.00");
    EXPECT_FALSE(swapper->isSwapped);
    EXPECT_TRUE(swapper->RevertInfo.empty());
}

// ---- sizes, warm-up lists, the game's label ----

TEST_F(LabelTextTest, NormalizeALabelAndCollectTheFontsBelowAnObject) {
    auto* sizes = engine::Object::Create("Sizes")->AddComponent<FontSizeSettings>();
    // The sizes are out of order on purpose. 15 lies as far from 14 as from 16, and 14 is both the
    // smaller and the earlier listed.
    sizes->Settings = {{"Main", {12, 18, 14, 16}}};
    engine::Text* label = Label("Label", nullptr, "Main", 15);
    label->EditSettings().bestFit = true;
    sizes->Normalize(*label);
    EXPECT_EQ(label->Settings().size, 14);
    // Best fit has to go as well, since automatic sizing could override the size just chosen.
    EXPECT_FALSE(label->Settings().bestFit);

    engine::Object* root = engine::Object::Create("Root", canvas);
    engine::Object* hidden = engine::Object::Create("Hidden", root);
    // Labels below an inactive object are to be collected too; b is only found if the search goes
    // there.
    hidden->SetActive(false);
    engine::Text* a = Label("A", root, "Main", 20);
    engine::Text* b = Label("B", hidden, "Main", 20);
    engine::Text* c = Label("C", root, "Alpha", 30);
    Label("D", hidden, "", 10);
    c->EditSettings().style = engine::FontStyle::Bold;
    auto* precache = root->AddComponent<FontPrecache>();
    precache->Reset();
    // Four labels give three entries, because a and b agree in font, size and style and share one.
    ASSERT_EQ(precache->fontsUsed.size(), 3u);
    EXPECT_EQ(precache->fontsUsed[0].theFont, "");
    // Alpha stands before Main although b, a Main label, is met first, so the list does not keep
    // the order of finding.
    EXPECT_TRUE(precache->fontsUsed[1] == *c);
    EXPECT_EQ(precache->fontsUsed[2].References,
              (std::vector<engine::Ref<engine::Text>>{b, a}));  // depth first, child order
    EXPECT_FALSE(precache->fontsUsed[2] == *c);

    // Looked up by name as a string, the way stored data would refer to these classes.
    EXPECT_NE(engine::ClassRegistry::Global().Find("TextExtended"), nullptr);
    EXPECT_NE(engine::ClassRegistry::Global().Find("LanguageFontSwapperException"), nullptr);
    engine::Object* extended = engine::Object::Create("Extended", canvas);
    extended->AddComponent<engine::RectTransform>();
    // Being an engine::Text lets the game's label stand wherever the engine's own is expected.
    EXPECT_NE(dynamic_cast<engine::Text*>(extended->AddComponent<TextExtended>()), nullptr);
}

}  // namespace
