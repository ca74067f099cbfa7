#include "gui/Language.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/StringLocale.h"

namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Language::SetEntries({{"Greeting", "Hello, {0} of {1}!"}, {"nested", "{1} then {0}"}, {"plain", "{0}"}});
    }
    void TearDown() override { Language::SetEntries({}); }
};

TEST_F(LanguageTest, LooksUpLowerCasedAndFillsPlaceholders) {
    EXPECT_EQ(Language::Get("GREETING", {"Kim", "Elm Town"}), "Hello, Kim of Elm Town!");
    EXPECT_EQ(Language::Get("plain"), "{0}");
    EXPECT_TRUE(Language::Has("Greeting"));
    EXPECT_FALSE(Language::Has("farewell"));
    // From the last value down: a value put in for {1} that holds "{0}" is filled again.
    EXPECT_EQ(Language::Get("nested", {"a", "{0}!"}), "a! then a");
}

TEST_F(LanguageTest, AMissingKeyShowsItselfAndTheValues) {
    EXPECT_EQ(Language::Get("Missing_Key"), "#!#missing_key#!#");
    EXPECT_EQ(Language::Get("missing", {"1", "b"}), "#!#missing#!#, 1, b");
}

TEST_F(LanguageTest, TheLanguageCodesKeepTheirNumbers) {
    const EnumInfo& info = EnumInfo::Of<LanguageCode>();
    EXPECT_EQ(info.Members().size(), 205u);
    struct Case {
        const char* name;
        int64_t value;
    } cases[] = {{"N", 0},   {"DE", 37},  {"EN", 44},     {"EN_US", 45}, {"EN_GB", 51}, {"ES", 57},
                 {"FR", 82}, {"PT", 147}, {"PT_BR", 148}, {"RU", 154},   {"ZH", 199},   {"ZU", 204}};
    for (const Case& c : cases)
        EXPECT_EQ(info.Format(c.value), c.name);
}

TEST_F(LanguageTest, AStringLocaleIsAKeyTurnedIntoText) {
    const StringLocale locale = std::string("plain");
    EXPECT_EQ(locale.tag, "plain");
    EXPECT_EQ(locale.Text(), "{0}");
    EXPECT_EQ(StringLocale("").tag, "");
    EXPECT_EQ(static_cast<std::string>(StringLocale("nope")), "#!#nope#!#");
}

}  // namespace
