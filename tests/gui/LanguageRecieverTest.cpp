/*
 * Checks that a language change reaches its receivers in the right order, and that localized and
 * duplicated text meshes show the right text. Listeners and a handler on the static event append
 * to one shared list, so a single comparison covers both who was told and when. The fixtures reset
 * the global Language state around each test, and the mesh tests load their own entries after that
 * reset. Number formatting is checked through a mesh, also under a decimal-comma locale where one
 * can be had, and directly on the formatter with a table of cases.
 */
#include "gui/text/LanguageReciever.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/TextMesh.h"
#include "gui/Language.h"
#include "gui/text/CompositeFormat.h"
#include "gui/text/TextMeshLocale.h"
#include "gui/text/TextMeshWithDuplicate.h"
#include "tests/engine/IoTempFolder.h"

namespace {

// The order of the entries is the order of the calls. It outlives each test, so SetUp has to empty
// it.
std::vector<std::string> heard;

// Writes down what it is told; it may do something to the others while it is told.
class Listener : public LanguageReciever {
public:
    std::string label;
    std::function<void()> whenTold;
    void ChangedLanguage(LanguageCode code) override {
        heard.push_back(label + ":" + Language::NameOf(code));
        // The entry is written before the action runs, so a listener that disturbs the others has
        // already been recorded.
        if (whenTold) whenTold();
    }
};

class LanguageRecieverTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        Language::ResetForTests();
        token = LanguageReciever::OnLanguageChanged.Subscribe([](LanguageCode) { heard.push_back("event"); });
    }
    void TearDown() override {
        // The event is static and outlives the fixture; a handler left on it would add a second
        // "event" entry in the next test.
        LanguageReciever::OnLanguageChanged.Unsubscribe(token);
        Language::ResetForTests();
    }
    Listener* Make(const std::string& label, bool enabled = true) {
        engine::Object* object = engine::Object::Create(label);
        // Activity is set before the component is added, so a listener made with enabled = false
        // does not register until its object is activated.
        object->SetActive(enabled);
        auto* listener = object->AddComponent<Listener>();
        listener->label = label;
        return listener;
    }

    engine::Runtime runtime;
    Callback<void(LanguageCode)>::Token token;
};

TEST_F(LanguageRecieverTest, ReceiversAreToldInTheOrderOfEnablingThenTheEvent) {
    // Made on an inactive object, "a" joins behind "b" and "c" although it was created first.
    // Switching "c" off and on then moves it to the end, which gives b, a, c.
    Listener* a = Make("a", false);
    Make("b");
    Listener* c = Make("c");
    a->Owner().SetActive(true);
    c->SetEnabled(false);
    c->SetEnabled(true);
    // Three, not four: enabling "c" again must not leave two entries for it.
    ASSERT_EQ(LanguageReciever::Existing().size(), 3u);
    LanguageReciever::OnChangedLanguage(LanguageCode::RU);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:RU", "a:RU", "c:RU", "event"}));

    // Disabled, it misses the change.
    heard.clear();
    a->SetEnabled(false);
    LanguageReciever::OnChangedLanguage(LanguageCode::EN_GB);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:EN_GB", "c:EN_GB", "event"}));
}

TEST_F(LanguageRecieverTest, AReceiverThatChangesTheOthersDuringTheWalk) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    Listener* late = Make("late", false);
    // The reference is passed to DestroyNow from inside the walk, while "c" is still waiting for
    // its turn.
    engine::Ref<Listener> gone = c;
    a->whenTold = [&] {
        b->SetEnabled(false);
        engine::DestroyNow(gone.Get());
        late->Owner().SetActive(true);
    };
    LanguageReciever::OnChangedLanguage(LanguageCode::RU);
    // b was disabled and c destroyed after the walk began; late was enabled during it and is not told.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:RU", "event"}));
    // The two left are "a" and "late": the newcomer is registered for the next change even though
    // this one passed it by.
    EXPECT_EQ(LanguageReciever::Existing().size(), 2u);
}

// ---- world text meshes ----

class TextMeshLocaleTest : public LanguageRecieverTest {
protected:
    void SetUp() override {
        // The base goes first because it resets Language; entries set before that would be exposed
        // to the reset.
        LanguageRecieverTest::SetUp();
        // "broken" lacks its closing brace, and "beyond" asks for a second value that its test
        // does not supply. Both are there to make formatting fail.
        Language::SetEntries({{"price", "{0:F2}"},
                              {"coins", "{0:N0} coins"},
                              {"plain", "Town {0}"},
                              {"broken", "Town {0"},
                              {"beyond", "{0} and {1}"}});
    }
    // A locale with "," as its decimal point for the whole process; one of this machine's own, or one built
    // into a temporary folder. False when neither can be had.
    bool UseDecimalCommaLocale() {
        // setlocale returns null and changes nothing when a name is not installed, so the loop
        // stops at the first one that takes effect.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8"})
            if (setlocale(LC_ALL, name)) return true;
        // Output is thrown away because the exit status alone decides whether the locale was
        // built.
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        ::setenv("LOCPATH", locales.Path().c_str(), 1);
        // LOCPATH tells the C library where to look for compiled locales. It is needed just for
        // this call and is removed right after it.
        const bool ok = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        ::unsetenv("LOCPATH");
        return ok;
    }
    IoTempFolder locales;
};

TEST_F(TextMeshLocaleTest, NumbersAreFormattedInTheInvariantForm) {
    engine::Object* sign = engine::Object::Create("Sign");
    // The mesh sits on a child while the localizer sits on the parent, so this also shows that the
    // mesh is found below the localizer's own object.
    engine::Object* child = engine::Object::Create("Text", sign);
    auto* mesh = child->AddComponent<engine::TextMesh>();
    auto* locale = sign->AddComponent<TextMeshLocale>();
    locale->Localize("price", {1.5});
    EXPECT_EQ(mesh->Text(), "1.50");
    locale->Localize("coins", {1234567});
    EXPECT_EQ(mesh->Text(), "1,234,567 coins");

    const bool comma = UseDecimalCommaLocale();
    // Asks the C library itself, which proves that the switch took effect; without it the checks
    // below could pass under the old locale.
    EXPECT_EQ(std::string(localeconv()->decimal_point), comma ? "," : ".");
    locale->Localize("price", {1.5});
    EXPECT_EQ(mesh->Text(), "1.50");
    // The key "price" stays and just the values change. F2 rounds -1234.567 to -1234.57 and puts
    // in no thousands separators, unlike N0 in "coins".
    locale->UpdateData({-1234.567});
    EXPECT_EQ(mesh->Text(), "-1234.57");
    locale->Localize("coins", {1234567});
    EXPECT_EQ(mesh->Text(), "1,234,567 coins");
    // The locale belongs to the whole process, so it is put back before the skip below, which
    // returns from the test.
    setlocale(LC_ALL, "C");
    if (!comma) GTEST_SKIP() << "no decimal-comma locale could be had; checked under the C locale only";
}

TEST_F(TextMeshLocaleTest, AMalformedFormatShowsThePlainTextAndNamesTheKey) {
    engine::Object* sign = engine::Object::Create("Sign");
    auto* mesh = sign->AddComponent<engine::TextMesh>();
    auto* locale = sign->AddComponent<TextMeshLocale>();
    for (const char* key : {"broken", "beyond"}) {
        // A new capture for each key keeps the count at one error per round.
        engine::LogCapture log;
        locale->Localize(key, {7});
        EXPECT_EQ(mesh->Text(), Language::Get(key));
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(key), std::string::npos) << log.Errors()[0];
    }
}

TEST_F(TextMeshLocaleTest, ItRendersWhenEnabledAndOnEveryChange) {
    engine::Object* sign = engine::Object::Create("Sign");
    sign->SetActive(false);
    auto* mesh = sign->AddComponent<engine::TextMesh>();
    auto* locale = sign->AddComponent<TextMeshLocale>();
    // Given while the object is inactive: the key and value have to be kept until it is enabled.
    locale->Localize("plain", {"Elm"});
    sign->SetActive(true);
    EXPECT_EQ(mesh->Text(), "Town Elm");
    Language::SetEntries({{"plain", "Город {0}"}});
    // Replacing the entries does not by itself refresh a mesh here; the announcement makes it
    // render again, with "Elm" still remembered.
    LanguageReciever::OnChangedLanguage(LanguageCode::RU);
    EXPECT_EQ(mesh->Text(), "Город Elm");
    // Without values the text stands as it is.
    locale->UpdateData({});
    EXPECT_EQ(mesh->Text(), "Город {0}");
}

TEST(CompositeFormatTest, TheSubset) {
    // Some cases show finer rules. 2.25 with f1 gives 2.2, as a tie goes to the even digit, and
    // -0.4 with F0 loses its minus sign. Formats outside the subset, such as X, and D on a
    // fraction, fall back to the plain value. Width 5 pads on the left and -3 on the right. A
    // space is accepted after the index but not before it.
    struct Case {
        const char* format;
        std::vector<AnyValue> args;
        const char* text;  // nullptr: malformed
    } cases[] = {
        {"{0}", {1.5}, "1.5"},
        {"{0:F}", {2}, "2.00"},
        {"{0:f1}", {2.25}, "2.2"},
        {"{0:F0}", {-0.4}, "0"},
        {"{0:N}", {1234.5}, "1,234.50"},
        {"{0:N1}", {-1234567.25}, "-1,234,567.2"},
        {"{0:D5}", {42}, "00042"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:D}", {1.5}, "1.5"},
        {"{0:G3}", {3.14159}, "3.14"},
        {"{0:G}", {0.1}, "0.1"},
        {"{0:X}", {255}, "255"},
        {"{0:#,##0}", {1234}, "1234"},
        {"{0:F2}", {"text"}, "text"},
        {"{0,5}|{1,-3}|", {7, "ab"}, "    7|ab |"},
        {"{{{0}}}", {1}, "{1}"},
        {"{ 0 }", {1}, nullptr},
        {"{0 , 3}", {1}, "  1"},
        {"{1}", {1}, nullptr},
        {"{-1}", {1}, nullptr},
        {"{0", {1}, nullptr},
        {"0}", {1}, nullptr},
        {"{}", {1}, nullptr},
        {"{a}", {1}, nullptr},
        {"{0,x}", {1}, nullptr},
        {"no braces", {}, "no braces"},
    };
    for (const Case& c : cases) {
        // A marker value: a malformed format must return false and also leave the output as it
        // was.
        std::string out = "unchanged";
        const bool ok = CompositeFormat::Format(c.format, c.args, out);
        EXPECT_EQ(ok, c.text != nullptr) << c.format;
        EXPECT_EQ(out, c.text ? c.text : "unchanged") << c.format;
    }
}

// ---- duplicated meshes ----

TEST_F(LanguageRecieverTest, ADuplicatedMeshWritesOnlyAChangedText) {
    engine::Object* farm = engine::Object::Create("Farm");
    auto* original = engine::Object::Create("Original", farm)->AddComponent<engine::TextMesh>();
    auto* shadow = engine::Object::Create("Shadow", farm)->AddComponent<engine::TextMesh>();
    auto* outline = engine::Object::Create("Outline", farm)->AddComponent<engine::TextMesh>();
    auto* text = farm->AddComponent<TextMeshWithDuplicate>();
    // The original and its duplicates are assigned by hand and must be in place before the first
    // SetText, which writes to all three.
    text->textMeshOriginal = original;
    text->duplicates = {shadow, outline};

    text->SetText("120");
    for (auto* mesh : {original, shadow, outline})
        EXPECT_EQ(mesh->Text(), "120");
    // The same text again writes nothing: what the meshes show now stays.
    for (auto* mesh : {original, shadow, outline})
        mesh->SetText("changed elsewhere");
    // Compared by content, so an equal text in a new string counts as unchanged.
    text->SetText(std::string("120"));
    EXPECT_EQ(original->Text(), "changed elsewhere");
    EXPECT_EQ(outline->Text(), "changed elsewhere");
    // Missing equals missing, and differs from empty.
    text->SetText(std::nullopt);
    EXPECT_EQ(shadow->Text(), "");
    // The "x" is a marker: a second write of the missing text would wipe it out.
    original->SetText("x");
    text->SetText(std::nullopt);
    EXPECT_EQ(original->Text(), "x");
    text->SetText("");
    EXPECT_EQ(original->Text(), "");
    EXPECT_EQ(text->text(), "");
}

}  // namespace
