/*
 * Checks three font helpers: sizes snapped to an allowed list, swap rules picked by language, and
 * glyphs warmed up little by little over many frames. The two settings components are reached
 * through static accessors that follow their enabling, so the tests switch them on and off and
 * look at what the accessors give. The warm-up is watched through an observer on the font library,
 * which notes each glyph with the frame it came in.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"
#include "gui/text/FontPrecache.h"
#include "gui/text/FontSizeSettings.h"
#include "gui/text/LanguageFontSwapperSettings.h"

namespace {

TEST(FontSizeSettingsTest, SizesSnapToTheNearestAllowedOneAndBestFitGoes) {
    engine::Runtime runtime;
    auto* sizes = engine::Object::Create("Sizes")->AddComponent<FontSizeSettings>();
    // Two settings share the name Main and the first is used, so 40 is never chosen. The sizes are
    // out of order on purpose of the tie: 14 stands before 16.
    sizes->Settings = {{"Main", {12, 18, 14, 16}}, {"Empty", {}}, {"Main", {40}}};
    EXPECT_EQ(FontSizeSettings::Instance(), sizes);
    EXPECT_EQ(sizes->GetSettings("Main")->AllowedSizes.size(), 4u);
    EXPECT_EQ(sizes->GetSettings("Other"), nullptr);

    struct Case {
        const char* font;
        int size;
        int snapped;
        bool bestFitAfter;
    } cases[] = {
        {"Main", 15, 14, false},  // 14 and 16 are equally near: the one listed first
        {"Main", 17, 18, false}, {"Main", 13, 12, false},  {"Main", 3, 12, false},
        {"Main", 99, 18, false}, {"Empty", 15, 15, false},  // no sizes: the size stays, best fit still goes
        {"Other", 15, 15, true},                            // no setting: nothing changes
    };
    for (const Case& c : cases) {
        engine::TextRenderer::Settings text;
        text.font = c.font;
        text.size = c.size;
        // Best fit starts as true in every case, so a false afterwards is the work of Normalize.
        text.bestFit = true;
        sizes->Normalize(text);
        EXPECT_EQ(text.size, c.snapped) << c.font << " " << c.size;
        EXPECT_EQ(text.bestFit, c.bestFitAfter) << c.font << " " << c.size;
    }

    // The first one enabled stays the instance until it is disabled.
    auto* second = engine::Object::Create("More")->AddComponent<FontSizeSettings>();
    EXPECT_EQ(FontSizeSettings::Instance(), sizes);
    sizes->SetEnabled(false);
    EXPECT_EQ(FontSizeSettings::Instance(), nullptr);
    // The other component was enabled all along but did not take over when the place fell free; it
    // has to be enabled anew to claim it.
    second->SetEnabled(false);
    second->SetEnabled(true);
    EXPECT_EQ(FontSizeSettings::Instance(), second);
}

TEST(LanguageFontSwapperSettingsTest, TheFirstRuleForALanguageAndTheObjectOutlivesTheScene) {
    engine::Runtime runtime;
    EXPECT_EQ(LanguageFontSwapperSettings::Swappers(), nullptr);
    EXPECT_EQ(LanguageFontSwapperSettings::GetInfo(LanguageCode::RU), nullptr);
    engine::Object* object = engine::Object::Create("Fonts");
    // Adding the component to an inactive object keeps it from being enabled, so the rules can be
    // filled in before it becomes the instance.
    object->SetActive(false);
    auto* settings = object->AddComponent<LanguageFontSwapperSettings>();
    LanguageFontSwapperSettings::SwapInfo first, second, other;
    first.Code = second.Code = LanguageCode::RU;
    other.Code = LanguageCode::JA;
    first.Swaps[0].Target = "first";
    second.Swaps[0].Target = "second";
    // Both RU rules are present and the one listed earlier wins; the JA rule in front shows that
    // the search goes by code and not by place.
    settings->swappers = {other, first, second};
    EXPECT_EQ(LanguageFontSwapperSettings::instance(), nullptr);
    object->SetActive(true);
    EXPECT_EQ(LanguageFontSwapperSettings::instance(), settings);
    EXPECT_EQ(LanguageFontSwapperSettings::GetInfo(LanguageCode::RU)->Swaps[0].Target, "first");
    EXPECT_EQ(LanguageFontSwapperSettings::GetInfo(LanguageCode::DE), nullptr);
    // A new rule starts with one slot of the documented defaults.
    EXPECT_EQ(other.Swaps.size(), 1u);
    EXPECT_EQ(other.Swaps[0].fontResize, -1.0f);
    EXPECT_EQ(other.Swaps[0].spacingResize, 1.0f);
    runtime.UnloadScene();
    EXPECT_EQ(LanguageFontSwapperSettings::instance(), settings);
}

TEST(FontPrecacheTest, TheGlyphsInTheirOrder) {
    const std::u32string& glyphs = FontPrecache::kPrecacheFontGlyphsString();
    // The lower-case Cyrillic letters start at 52 and each case takes 33 places, so the capitals
    // start at 85 and the digits at 118. The 33 signs from 128 on, with a space at the end, bring
    // the total to 161.
    ASSERT_EQ(glyphs.size(), 161u);
    EXPECT_EQ(glyphs.substr(0, 3), U"abc");
    EXPECT_EQ(glyphs.substr(52, 8), U"абвгдеёж");
    EXPECT_EQ(glyphs.substr(85, 8), U"АБВГДЕЁЖ");
    EXPECT_EQ(glyphs.substr(118, 10), U"0123456789");
    EXPECT_EQ(glyphs.substr(128), U"!@#$%^&*()-_+=~`[]{}|\\:;\"'<>,.?/ ");
}

TEST(FontPrecacheTest, CacheFontsCompareAndSort) {
    using F = FontPrecache::CacheFont;
    const F a{"Main", 20, 0}, same{"Main", 20, 0}, bigger{"Main", 24, 0}, bold{"Main", 12, 1};
    EXPECT_EQ(a, a);
    EXPECT_EQ(a, same);
    EXPECT_FALSE(a == bigger);
    // The order is by font, then style, then size: the bold entry of size 12 ends up behind the
    // plain ones of 20 and 24.
    std::vector<F> fonts{bold, {"Alpha", 30, 1}, bigger, {"", 10, 0}, a};
    std::sort(fonts.begin(), fonts.end(), FontPrecache::Comparison);
    std::vector<std::tuple<std::string, int, int>> order;
    for (const F& f : fonts)
        order.emplace_back(f.theFont, f.style, f.size);
    EXPECT_EQ(order, (std::vector<std::tuple<std::string, int, int>>{
                         {"", 0, 10}, {"Alpha", 1, 30}, {"Main", 0, 20}, {"Main", 0, 24}, {"Main", 1, 12}}));
}

TEST(FontPrecacheTest, OneFontMoreEverySecondAndOneCharacterAFrame) {
    engine::Runtime runtime;
    struct Warmed {
        std::string font;
        int size;
        engine::FontStyle style;
        char32_t glyph;
        int frame;
    };
    std::vector<Warmed> warmed;
    int frame = 0;
    // The observer holds frame by reference, so each glyph is noted with the number of the step
    // then running.
    engine::FontLibrary::Main().SetWarmUpObserver(
        [&](std::string_view font, int size, engine::FontStyle style, char32_t glyph) {
            warmed.push_back({std::string(font), size, style, glyph, frame});
        });
    auto* precache = engine::Object::Create("Precache")->AddComponent<FontPrecache>();
    precache->fontsUsed = {{"A", 20, 0}, {"B", 24, 1}, {"C", 12, 0}};
    // Four frames a second.
    for (frame = 0; frame < 200; ++frame)
        runtime.Step(0.25f);
    // The observer refers to locals of this test, so it is taken out before they go.
    engine::FontLibrary::Main().SetWarmUpObserver(nullptr);

    const std::u32string& glyphs = FontPrecache::kPrecacheFontGlyphsString();
    // Font C starts in frame 8 and takes 161 frames, so it ends in frame 168, well inside the 200
    // steps.
    ASSERT_EQ(warmed.size(), 3 * glyphs.size());
    const std::string names[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        // The fonts overlap in time, B starting in frame 4 while A still runs, so the notes are
        // split by font before their order is checked.
        std::vector<Warmed> mine;
        for (const Warmed& w : warmed)
            if (w.font == names[k]) mine.push_back(w);
        ASSERT_EQ(mine.size(), glyphs.size());
        for (size_t j = 0; j < glyphs.size(); ++j) {
            EXPECT_EQ(mine[j].glyph, glyphs[j]) << names[k] << j;
            // Font k starts k seconds after the first; its j-th character comes on its j-th frame.
            EXPECT_EQ(mine[j].frame, 4 * k + static_cast<int>(j)) << names[k] << j;
        }
        EXPECT_EQ(mine[0].size, precache->fontsUsed[k].size);
        EXPECT_EQ(static_cast<int>(mine[0].style), precache->fontsUsed[k].style);
    }
}

}  // namespace
