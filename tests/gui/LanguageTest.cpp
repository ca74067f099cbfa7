/*
 * Checks text lookup by key, the language codes and their settings, the table type, and the string
 * type that holds a key in place of a text. The fixture fills Language with a small set of
 * entries, so no table is loaded from disk. Lookups go through Language::Get, the Extensions
 * helpers and StringLocale, and must agree on how placeholders are filled and how a missing key
 * appears. The last test reads such a key from JSON and keeps null, empty and absent apart.
 */
#include "gui/Language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "foundation/Extensions.h"
#include "gui/StringLocale.h"
#include "gui/text/LocaleText.h"
#include "gui/text/LocalizationSettings.h"
#include "gui/text/LocalizationTable.h"
#include "scripting/quests/QuestData.h"

namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Language::ResetForTests();
        // "Hello_Key" is entered in mixed case and looked up in three spellings, so keys have to
        // match regardless of case. "nothing" exists with an empty text, which is different from a
        // missing key.
        Language::SetEntries({{"Hello_Key", "Hello"},
                              {"of", "{0} of {1}"},
                              {"bang", "{1}!"},
                              {"plain", "{0}"},
                              {"bread", "хлеб"},
                              {"ключ", "замок"},
                              {"apple", "apple"},
                              {"nothing", ""}});
    }
    void TearDown() override { Language::ResetForTests(); }
};

TEST_F(LanguageTest, LookUpCases) {
    // A missing key comes back lower-cased between markers, with its values appended: "missing"
    // with a and b gives "#!#missing#!#, a, b". For a known key, unused values are dropped, and
    // with no values at all the placeholders stay. For "bang", {1} first becomes "{0}", giving
    // "{0}!", and then {0} becomes "z".
    struct Case {
        const char* key;
        std::vector<std::string> values;
        const char* text;
    } cases[] = {
        {"Hello_Key", {}, "Hello"},
        {"hello_key", {}, "Hello"},
        {"HELLO_KEY", {"unused"}, "Hello"},
        {"Missing_Key", {}, "#!#missing_key#!#"},
        {"missing", {"a", "b"}, "#!#missing#!#, a, b"},
        {"of", {"x", "y"}, "x of y"},
        {"of", {}, "{0} of {1}"},
        // From the highest placeholder down: a value that holds a lower placeholder is filled again ...
        {"bang", {"z", "{0}"}, "z!"},
        // ... but not the other way round.
        {"plain", {"{1}", "w"}, "{1}"},
        // Letter case by fixed rules, Cyrillic included, whatever the process locale.
        {"КЛЮЧ", {}, "замок"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Language::Get(c.key, c.values), c.text) << c.key;
    EXPECT_TRUE(Language::Has("HELLO_KEY"));
    EXPECT_FALSE(Language::Has("farewell"));
}

TEST_F(LanguageTest, LocalizeAndCapitalLocalize) {
    EXPECT_EQ(Extensions::Localize("of", {"a", "b"}), "a of b");
    EXPECT_EQ(Extensions::CapitalLocalize("apple"), "Apple");
    // The first Cyrillic letter takes two bytes in UTF-8, so capitalizing has to work on whole
    // characters, not on the first byte.
    EXPECT_EQ(Extensions::CapitalLocalize("bread"), "Хлеб");
    EXPECT_EQ(Extensions::CapitalLocalize("nothing"), "");
    // The mapping is one character to one character, which is why ß stays as it is and does not
    // become SS.
    EXPECT_EQ(LocaleText::ToUpperInvariant("ёлка straße"), "ЁЛКА STRAßE");
    EXPECT_EQ(LocaleText::ToLowerInvariant("ÉCOLE ŁÓDŹ ΣΟΦΙΑ"), "école łódź σοφια");
}

TEST_F(LanguageTest, TheLanguageCodesKeepTheirNumbers) {
    const EnumInfo& info = EnumInfo::Of<LanguageCode>();
    EXPECT_EQ(info.Members().size(), 205u);
    // A sample spread over the range. A code added or removed in the middle would shift the
    // numbers after it and fail one of these.
    struct Case {
        const char* name;
        int64_t value;
    } cases[] = {{"N", 0},   {"DE", 37},  {"EN", 44},     {"EN_US", 45}, {"EN_GB", 51}, {"ES", 57},
                 {"FR", 82}, {"PT", 147}, {"PT_BR", 148}, {"RU", 154},   {"ZH", 199},   {"ZU", 204}};
    for (const Case& c : cases)
        EXPECT_EQ(info.Format(c.value), c.name);
    EXPECT_EQ(LocalizationSettings::languageNames().size(), 205u);
    // The position in these lists is the code's number: 51 is EN_GB and 154 is RU, as in the cases
    // above.
    EXPECT_EQ(LocalizationSettings::languageEnums()[51], LanguageCode::EN_GB);
    EXPECT_EQ(LocalizationSettings::languageNames()[154], "RU");
}

TEST_F(LanguageTest, TheDeviceLanguageTable) {
    // The device language arrives as a bare number. Those from 40 up and the negative one have no
    // language code here and give N, without an error.
    struct Case {
        int32_t device;
        LanguageCode code;
    } cases[] = {{0, LanguageCode::AF},  {6, LanguageCode::ZH},  {10, LanguageCode::EN}, {17, LanguageCode::HE},
                 {28, LanguageCode::PT}, {30, LanguageCode::RU}, {31, LanguageCode::SH}, {39, LanguageCode::VI},
                 {40, LanguageCode::N},  {41, LanguageCode::N},  {42, LanguageCode::N},  {-1, LanguageCode::N},
                 {43, LanguageCode::N}};
    for (const Case& c : cases)
        EXPECT_EQ(Language::LanguageNameToCode(c.device), c.code) << c.device;
}

TEST_F(LanguageTest, SettingsNameTablesAndCodes) {
    engine::LogCapture log;
    LocalizationSettings settings;
    EXPECT_EQ(settings.GetSheetName(LanguageCode::PT_BR), "PT_BR_Sheet");
    EXPECT_EQ(settings.GetSheetPath(LanguageCode::RU), "Languages/RU_Sheet");
    // Names match in any letter case, here and in IsLanguageCode.
    EXPECT_EQ(LocalizationSettings::GetLanguageEnum("en_gb"), LanguageCode::EN_GB);
    EXPECT_TRUE(LocalizationSettings::IsLanguageCode("pt_br"));
    EXPECT_FALSE(LocalizationSettings::IsLanguageCode("xx"));
    // Asking about an unknown code with IsLanguageCode is a plain question and logs nothing, while
    // GetLanguageEnum below reports an error.
    EXPECT_TRUE(log.Lines().empty());
    // An unknown name still returns a usable code, EN, so the logged error is the one sign that
    // the name was wrong. The message carries the name in upper case.
    EXPECT_EQ(LocalizationSettings::GetLanguageEnum("Klingon"), LanguageCode::EN);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"ERORR: There is no language: [KLINGON]"});
}

TEST_F(LanguageTest, ATableGivesTheEarlierOfTwoPairsAndSortsWhatItIsGiven) {
    LocalizationTable table;
    // The list holds "b" twice. Get keeps the first pair, so the later "second" is dropped, not
    // written over it.
    table.tableList = {{"b", "first"}, {"a", "x"}, {"b", "second"}};
    const auto map = table.Get();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("b"), "first");

    // An unordered map has no order of its own, so Set has to sort. The order is by bytes: "B"
    // comes before "a", and "b" and "B" remain two keys.
    const std::unordered_map<std::string, std::string> given{{"b", "2"}, {"B", "3"}, {"a", "1"}, {"ab", "4"}};
    table.Set(&given);
    std::vector<std::string> keys;
    for (const auto& pair : table.tableList)
        keys.push_back(pair.Key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b"}));
    // A null map empties the table; it does not leave the old pairs in place.
    table.Set(nullptr);
    EXPECT_TRUE(table.tableList.empty());
}

TEST_F(LanguageTest, AStringLocaleWithAMissingKeyHasNoText) {
    // Without a key there is no text at all, and filling in values does not change that.
    const StringLocale missing;
    EXPECT_EQ(missing.Text(), std::nullopt);
    EXPECT_EQ(missing.InsertData({"a"}), std::nullopt);
    EXPECT_FALSE(_StringLocale::IsAssigned(missing));
    EXPECT_EQ(StringLocale::TextOf(nullptr), std::nullopt);
    EXPECT_FALSE(_StringLocale::IsAssigned(nullptr));

    // An empty key counts as unassigned, yet it is still looked up, so its text is the missing-key
    // marker around nothing.
    const StringLocale empty("");
    EXPECT_FALSE(_StringLocale::IsAssigned(empty));
    EXPECT_EQ(empty.Text(), "#!##!#");

    StringLocale locale = std::string("of");
    EXPECT_TRUE(_StringLocale::IsAssigned(locale));
    EXPECT_EQ(locale.Tag(), "of");
    EXPECT_EQ(locale.InsertData({"x", "y"}), "x of y");
    EXPECT_EQ(static_cast<std::optional<std::string>>(locale), "{0} of {1}");
    EXPECT_EQ(locale.ToString(), "{0} of {1}");
    // SetText replaces the key, not the shown text: the next lookup goes to "plain" and gives
    // "{0}".
    locale.SetText("plain");
    EXPECT_EQ(locale.Tag(), "plain");
    EXPECT_EQ(StringLocale::TextOf(&locale), "{0}");
}

TEST_F(LanguageTest, AuthoredKeysNullsAndAbsentMembers) {
    struct Case {
        const char* json;
        std::optional<std::string> tag;
    } cases[] = {{R"({"Title": "Hello_Key"})", "Hello_Key"},
                 {R"({"Title": ""})", ""},
                 {R"({"Title": null})", {}},
                 {R"({})", {}}};
    for (const Case& c : cases) {
        auto document = engine::JsonDocument::Parse(c.json);
        ASSERT_NE(document, nullptr);
        QuestData quest;
        // A starting value that each case must replace; a read that skipped null would leave
        // "before" behind.
        quest.Title = "before";
        if (const engine::DataValue* title = document->Root().Find("Title")) {
            engine::FillContext context("test");
            EXPECT_TRUE(engine::FieldCodec<StringLocale>::Read(quest.Title, *title, context));
        } else {
            // An absent member takes the value of a newly made QuestData, which has no key. The
            // result is the same as for null, but differs from the empty key.
            quest.Title = QuestData().Title;
        }
        EXPECT_EQ(quest.Title.tag, c.tag) << c.json;
    }
}

}  // namespace
