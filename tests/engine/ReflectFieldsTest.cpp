/*
 * Checks how JSON text is written into C++ objects through their described fields. The classes at
 * the top cover the kinds of field, from numbers and enumerations to lists, records held by value
 * and objects held by pointer, and are registered globally so that text can name them. A fill goes
 * through a FillContext, which collects errors and holds back the OnAfterDeserialize hooks until
 * Finish; Overwrite takes the text directly. Hooks append to one file-level list, so a test that
 * compares it must clear it first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;

// Global-namespace test classes, as game classes are.
enum class ReflectMood : uint8_t { Calm, Busy };

// The unused type_identity parameter picks the enumeration: it carries the type, so each
// enumeration can have its own overload. The numbers must match the enumerators' values, Calm 0
// and Busy 1. An empty result becomes the "not a member of the enumeration" error.
std::optional<int64_t> ReadEnumName(std::type_identity<ReflectMood>, std::string_view text) {
    if (text == "Calm") return 0;
    if (text == "Busy") return 1;
    return std::nullopt;
}

// Has no ReadEnumName, so it can be filled only by number: 2 gives C, while the text "B" is
// refused although B exists.
enum class ReflectPlainEnum { A, B, C };

namespace {
std::vector<std::string> hookOrder;
}

// Held by value, so it needs Describe but no registration. The defaults "none" and 1 let a test
// see which fields the text left alone.
struct ReflectSeed {
    std::string kind = "none";
    int count = 1;
    static void Describe(ClassBuilder<ReflectSeed>& c) {
        c.Field("kind", &ReflectSeed::kind).Field("count", &ReflectSeed::count);
    }
    void OnAfterDeserialize() { hookOrder.push_back("seed " + kind); }
};

// The pure virtual makes this class impossible to create, so text for an empty ReflectStage
// pointer has to name a derived class. The virtual destructor is needed because farms delete their
// stages through this type.
class ReflectStage {
public:
    virtual ~ReflectStage() = default;
    virtual void Run() = 0;
    double delay = 0;
    static void Describe(ClassBuilder<ReflectStage>& c) { c.Field("delay", &ReflectStage::delay); }
};

class ReflectWaitStage : public ReflectStage {
public:
    void Run() override {}
    float seconds = 0;
    static void Describe(ClassBuilder<ReflectWaitStage>& c) { c.Field("seconds", &ReflectWaitStage::seconds); }
};

// Has a finishing hook where ReflectWaitStage has none, so in a list of mixed stages only the talk
// stages leave an entry in hookOrder.
class ReflectTalkStage : public ReflectStage {
public:
    void Run() override {}
    std::string line;
    static void Describe(ClassBuilder<ReflectTalkStage>& c) { c.Field("line", &ReflectTalkStage::line); }
    void OnAfterDeserialize() { hookOrder.push_back("talk " + line); }
};

struct ReflectUpdate {
    int events = 0;
};

// The base through which the tests create and fill farms and barns. It must stay polymorphic: the
// tests use dynamic_cast to get back to the derived class, and the created objects are destroyed
// through this type.
class ReflectBuilding {
public:
    virtual ~ReflectBuilding() = default;
    std::string title = "untitled";
    int level = 1;
    static void Describe(ClassBuilder<ReflectBuilding>& c) {
        c.Field("title", &ReflectBuilding::title).Field("level", &ReflectBuilding::level);
        c.Constant("NameFull", "Building");
        c.Annotate(ReflectUpdate{1});
    }
};

class ReflectFarm : public ReflectBuilding {
public:
    float speed = 1;
    ReflectMood mood = ReflectMood::Calm;
    ReflectPlainEnum plain = ReflectPlainEnum::A;
    bool open = false;
    // Narrow on purpose in the cases that use it: 200 fits a uint8_t, -1 does not.
    uint8_t small = 0;
    int64_t big = 0;
    std::vector<int> slots;
    std::vector<std::string> names;
    std::vector<bool> flags;
    ReflectSeed seed;
    std::vector<ReflectSeed> seeds;
    // Three different non-zero defaults, so a vector filled only in part shows which component was
    // kept: naming x and z leaves y at 8.
    Vector3 spot{7, 8, 9};
    Color tint;
    Color32 tint32;
    Quaternion turn;
    std::unique_ptr<ReflectStage> opening;
    std::vector<std::unique_ptr<ReflectStage>> stages;
    std::shared_ptr<ReflectStage> shared;

    static void Describe(ClassBuilder<ReflectFarm>& c) {
        // The strings are the member names looked up in the JSON, so renaming one changes which
        // text the class accepts. Only the farm's own fields are listed; title and level come from
        // the description of ReflectBuilding.
        c.Field("speed", &ReflectFarm::speed)
            .Field("mood", &ReflectFarm::mood)
            .Field("plain", &ReflectFarm::plain)
            .Field("open", &ReflectFarm::open)
            .Field("small", &ReflectFarm::small)
            .Field("big", &ReflectFarm::big)
            .Field("slots", &ReflectFarm::slots)
            .Field("names", &ReflectFarm::names)
            .Field("flags", &ReflectFarm::flags)
            .Field("seed", &ReflectFarm::seed)
            .Field("seeds", &ReflectFarm::seeds)
            .Field("spot", &ReflectFarm::spot)
            .Field("tint", &ReflectFarm::tint)
            .Field("tint32", &ReflectFarm::tint32)
            .Field("turn", &ReflectFarm::turn)
            .Field("opening", &ReflectFarm::opening)
            .Field("stages", &ReflectFarm::stages)
            .Field("shared", &ReflectFarm::shared);
        c.Constant("NameShort", "farm").Constant("NameFull", "Farm");
        c.Annotate(ReflectUpdate{2});
    }
    // Uses the title to prove the timing: "farm Sunny farm" can only be recorded once the fields
    // have been filled.
    void OnAfterDeserialize() { hookOrder.push_back("farm " + title); }
};

// The registered base is not the first base, so reaching it moves the pointer.
class ReflectMixin {
public:
    virtual ~ReflectMixin() = default;
    int mixed = 0;
};
class ReflectBarn : public ReflectMixin, public ReflectBuilding {
public:
    int hay = 0;
    // Hides the base's field of the same name.
    std::string title = "barn";
    // ReflectMixin is not registered, so its field is described here. The type of
    // &ReflectBarn::mixed is int ReflectMixin::*, not int ReflectBarn::*, so Field must also
    // accept pointers to members of a base.
    static void Describe(ClassBuilder<ReflectBarn>& c) {
        c.Field("hay", &ReflectBarn::hay).Field("title", &ReflectBarn::title).Field("mixed", &ReflectBarn::mixed);
    }
};

// Placed after the class definitions, which the macros need complete. Tests then reach these
// classes through ClassRegistry::Global() by the names written here.
REGISTER_ROOT_CLASS(ReflectStage)
REGISTER_CLASS(ReflectWaitStage, ReflectStage)
REGISTER_CLASS(ReflectTalkStage, ReflectStage)
REGISTER_ROOT_CLASS(ReflectBuilding)
REGISTER_CLASS(ReflectFarm, ReflectBuilding)
REGISTER_CLASS(ReflectBarn, ReflectBuilding)

namespace {

std::string ReadFixture(const std::string& name) {
    // Binary mode keeps the bytes as they are in the file. A file that cannot be opened gives an
    // empty string, which the parser refuses, so the calling test stops at its check for a null
    // document.
    std::ifstream in(std::string(TOWN_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parses, fills, finishes; the errors are what the log got.
bool FillFrom(ReflectBuilding& object, const std::string& json, const std::string& source = "farm.json") {
    FillContext context(source);
    auto doc = JsonDocument::Parse(json);
    if (!doc) return false;
    AuthoredFields::Fill(object, doc->Root(), context);
    context.Finish();
    // Counts errors only: a fill that merely warned, for example about an unknown member, still
    // returns true.
    return context.ErrorCount() == 0;
}

}  // namespace

TEST(ReflectFields, CreatesByClassNameAndFillsEveryKindOfFieldFromAFile) {
    LogCapture log;
    hookOrder.clear();
    auto doc = JsonDocument::Parse(ReadFixture("reflect/farm.json"));
    ASSERT_NE(doc, nullptr);
    const DataValue& root = doc->Root();

    // The caller reads "class" itself, because Fill works on an object that already exists.
    auto building = ClassRegistry::Global().Create<ReflectBuilding>(root.Find("class")->TextValue());
    ASSERT_NE(building, nullptr);
    auto* farm = dynamic_cast<ReflectFarm*>(building.get());
    ASSERT_NE(farm, nullptr);

    FillContext context("reflect/farm.json");
    EXPECT_TRUE(AuthoredFields::Fill(*building, root, context));
    EXPECT_TRUE(hookOrder.empty());  // hooks wait until the load is finished
    context.Finish();
    // Any line fails the test, warnings included, so "class" must not be reported as an unknown
    // field. The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    EXPECT_EQ(farm->title, "Sunny farm");
    EXPECT_EQ(farm->level, 3);
    EXPECT_FLOAT_EQ(farm->speed, 1.5f);
    EXPECT_EQ(farm->mood, ReflectMood::Busy);
    EXPECT_TRUE(farm->open);
    EXPECT_EQ(farm->small, 200);
    // The value is 2^53 + 1; a detour through double would give 9007199254740992.
    EXPECT_EQ(farm->big, 9007199254740993);  // exact beyond what a double holds
    EXPECT_EQ(farm->slots, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(farm->names, (std::vector<std::string>{"north", "south"}));
    EXPECT_EQ(farm->seed.kind, "corn");
    EXPECT_EQ(farm->seed.count, 1);  // not named, keeps its default
    ASSERT_EQ(farm->seeds.size(), 2u);
    EXPECT_EQ(farm->seeds[0].count, 2);
    EXPECT_EQ(farm->seeds[1].kind, "rye");
    EXPECT_EQ(farm->spot, Vector3(1, 8, -2));  // y was not named
    EXPECT_FLOAT_EQ(farm->tint.r, 1.0f);
    EXPECT_NEAR(farm->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(farm->tint.a, 1.0f);

    auto* talk = dynamic_cast<ReflectTalkStage*>(farm->opening.get());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->line, "Hello");
    EXPECT_DOUBLE_EQ(talk->delay, 0.5);  // inherited field of the nested object
    ASSERT_EQ(farm->stages.size(), 3u);
    // The cast to a reference throws if the stage has another type. The null in the middle keeps
    // its place in the list, so the talk stage is at index 2.
    EXPECT_FLOAT_EQ(dynamic_cast<ReflectWaitStage&>(*farm->stages[0]).seconds, 2.0f);
    EXPECT_EQ(farm->stages[1], nullptr);
    EXPECT_EQ(dynamic_cast<ReflectTalkStage&>(*farm->stages[2]).line, "Bye");

    // Nested objects finish before the object that holds them, in the order they were read.
    EXPECT_EQ(hookOrder, (std::vector<std::string>{"seed corn", "seed wheat", "seed rye", "talk Hello", "talk Bye",
                                                   "farm Sunny farm"}));
}

TEST(ReflectFields, OverwriteChangesOnlyTheNamedFields) {
    ReflectFarm farm;
    farm.title = "Old";
    farm.level = 4;
    farm.slots = {1, 2, 3};
    farm.seed = {"corn", 5};
    farm.opening = std::make_unique<ReflectTalkStage>();
    // Remembers the address to show later that the object was changed in place; its line "kept"
    // shows the same for its contents.
    ReflectStage* opening = farm.opening.get();
    static_cast<ReflectTalkStage*>(opening)->line = "kept";

    // Overwriting through the base must still reach the farm's own fields, so the object's real
    // class has to be used rather than the type of the reference.
    ReflectBuilding& asBase = farm;
    EXPECT_TRUE(AuthoredFields::Overwrite(asBase,
                                          R"({"level": 9, "slots": [7], "seed": {"count": 6},
                                              "opening": {"delay": 3}, "notAField": 1})"));
    EXPECT_EQ(farm.title, "Old");
    EXPECT_EQ(farm.level, 9);
    // Three elements become one: lists are not merged by index, in contrast to the record below,
    // where kind survives because only count is named.
    EXPECT_EQ(farm.slots, std::vector<int>{7});  // a list is replaced as a whole
    EXPECT_EQ(farm.seed.kind, "corn");
    EXPECT_EQ(farm.seed.count, 6);
    // Without "class" the nested object already there is overwritten, not replaced.
    EXPECT_EQ(farm.opening.get(), opening);
    EXPECT_EQ(static_cast<ReflectTalkStage*>(opening)->line, "kept");
    EXPECT_DOUBLE_EQ(opening->delay, 3.0);

    // Naming another class replaces it.
    EXPECT_TRUE(AuthoredFields::Overwrite(farm, R"({"opening": {"class": "ReflectWaitStage"}, "shared": null})"));
    // The raw pointer named opening must not be used from here on: the unique_ptr has destroyed
    // the object it pointed to.
    EXPECT_NE(dynamic_cast<ReflectWaitStage*>(farm.opening.get()), nullptr);
    EXPECT_TRUE(AuthoredFields::Overwrite(farm, R"({"opening": null})"));
    EXPECT_EQ(farm.opening, nullptr);
}

TEST(ReflectFields, BadValuesAreErrorLinesNamingFileLineAndFieldAndLeaveTheField) {
    // Each text holds exactly one bad value and is paired with the whole expected log line:
    // source, line, field path, reason. The range cases lie just outside their types or far
    // beyond: 3000000000 exceeds an int's 2147483647, 300 exceeds the 255 of ReflectMood's
    // uint8_t, and 1e300 exceeds a float. Nested paths show the index, as in stages[0].seconds,
    // and the line is that of the value, 3 when two line breaks precede it.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"level": "high"})", "farm.json:1: field 'level': expected a whole number, found \"high\""},
        {R"({"level": 2.5})", "farm.json:1: field 'level': expected a whole number, found 2.5"},
        {R"({"level": 3000000000})", "farm.json:1: field 'level': the number 3000000000 does not fit the field"},
        {R"({"small": -1})", "farm.json:1: field 'small': the number -1 does not fit the field"},
        {R"({"speed": true})", "farm.json:1: field 'speed': expected a number, found true"},
        {R"({"speed": 1e300})", "farm.json:1: field 'speed': the number 1e+300 does not fit the field"},
        {R"({"open": 1})", "farm.json:1: field 'open': expected true or false, found 1"},
        {R"({"title": null})", "farm.json:1: field 'title': expected a text, found null"},
        {R"({"mood": "Sleepy"})", "farm.json:1: field 'mood': 'Sleepy' is not a member of the enumeration"},
        {R"({"mood": 300})", "farm.json:1: field 'mood': the number 300 does not fit the enumeration"},
        {R"({"plain": "B"})", "farm.json:1: field 'plain': 'B' is not a member of the enumeration"},
        {R"({"slots": 4})", "farm.json:1: field 'slots': expected a list, found 4"},
        {R"({"seed": [1]})", "farm.json:1: field 'seed': expected an object, found an array"},
        {R"({"spot": [1, 2]})", "farm.json:1: field 'spot': expected 3 numbers, found 2"},
        {R"({"spot": {"q": 1}})", "farm.json:1: field 'spot': no component 'q'"},
        {R"({"tint": "orange"})",
         "farm.json:1: field 'tint': expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", found \"orange\""},
        {R"({"tint32": [1, 2, 256]})",
         "farm.json:1: field 'tint32': a byte colour's channels are whole numbers from 0 to 255"},
        {R"({"opening": {"class": "Nope"}})", "farm.json:1: field 'opening': no class is registered as 'Nope'"},
        {R"({"opening": {"class": "ReflectFarm"}})",
         "farm.json:1: field 'opening': class ReflectFarm is not a ReflectStage"},
        {R"({"opening": {}})",
         "farm.json:1: field 'opening': class ReflectStage is abstract: name the class to create"},
        {R"({"opening": {"class": 5}})", "farm.json:1: field 'opening': \"class\" must be a text, found 5"},
        {"{\n\"stages\": [\n{\"class\": \"ReflectWaitStage\", \"seconds\": \"x\"}]}",
         "farm.json:3: field 'stages[0].seconds': expected a number, found \"x\""},
        {R"({"seeds": [{"kind": "a"}, {"count": {}}]})",
         "farm.json:1: field 'seeds[1].count': expected a whole number, found an object"},
    };
    for (const auto& c : cases) {
        // A new capture and a new farm for each case, so one case's error cannot be counted in the
        // next.
        LogCapture log;
        ReflectFarm farm;
        EXPECT_FALSE(FillFrom(farm, c.json)) << c.json;
        // Stops before Errors()[0] is read when nothing was logged.
        ASSERT_EQ(log.Errors().size(), 1u) << c.json;
        EXPECT_EQ(log.Errors()[0], c.error);
        // Supplies the defaults to compare with, so the checks stay right if a default changes.
        ReflectFarm fresh;
        EXPECT_EQ(farm.level, fresh.level);
        EXPECT_EQ(farm.title, fresh.title);
        EXPECT_EQ(farm.small, fresh.small);
        EXPECT_EQ(farm.spot, fresh.spot);
        EXPECT_EQ(farm.opening, nullptr);
    }
}

TEST(ReflectFields, NumbersAndNamesReachEveryIntegerAndEnumerationForm) {
    ReflectFarm farm;
    EXPECT_TRUE(FillFrom(farm, R"({"level": 4.0, "mood": 1, "plain": 2, "big": -9223372036854775808,
                                   "flags": [true, false, true], "tint32": "#01020380", "turn": [0, 0, 0, 1],
                                   "tint": {"g": 0.5}})"));
    // Written as 4.0: a number with a fraction part of zero is accepted for an integer, while 2.5
    // is refused in the cases above.
    EXPECT_EQ(farm.level, 4);
    EXPECT_EQ(farm.mood, ReflectMood::Busy);
    EXPECT_EQ(farm.plain, ReflectPlainEnum::C);
    // The lowest int64_t has no positive counterpart in the type, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(farm.big, INT64_MIN);
    // std::vector<bool> packs its elements into bits and cannot hand out a bool*, so lists of
    // flags cannot be filled through element addresses like other lists.
    EXPECT_EQ(farm.flags, (std::vector<bool>{true, false, true}));
    // The last two of the eight digits are alpha: hexadecimal 80 is 128.
    EXPECT_EQ(farm.tint32, Color32(1, 2, 3, 128));
    // Naming only g leaves alpha at its default of 1.
    EXPECT_FLOAT_EQ(farm.tint.g, 0.5f);
    EXPECT_FLOAT_EQ(farm.tint.a, 1.0f);
}

TEST(ReflectFields, UnknownMembersWarnInAuthoredFilesAndOverwriteStaysQuiet) {
    LogCapture log;
    ReflectFarm farm;
    EXPECT_TRUE(FillFrom(farm, R"({"levle": 2})"));
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"farm.json:1: field 'levle': no such field"});
    // Removes the warning just checked, so that the empty log below speaks for Overwrite alone.
    log.Clear();
    EXPECT_TRUE(AuthoredFields::Overwrite(farm, R"({"levle": 2})"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ReflectFields, OverwriteReportsUnreadableTextWithItsSource) {
    LogCapture log;
    ReflectFarm farm;
    EXPECT_FALSE(AuthoredFields::Overwrite(farm, "{\"level\": }", "entity Farm"));
    // The third argument takes the place of a file name. Column 11 is the closing brace: one for
    // '{', seven for the quoted name, then the colon and a space.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"entity Farm: line 1, column 11: expected a value, found '}'"});
}

TEST(ReflectFields, RegisteredBaseThatIsNotTheFirstBaseIsReachedAndHiddenFieldsResolveToTheDerived) {
    auto building = ClassRegistry::Global().Create<ReflectBuilding>("ReflectBarn");
    ASSERT_NE(building, nullptr);
    auto* barn = dynamic_cast<ReflectBarn*>(building.get());
    ASSERT_NE(barn, nullptr);
    // The reference points at the ReflectBuilding part, which comes after ReflectMixin inside the
    // barn. Using that address as the barn's own would write hay and mixed to the wrong place, so
    // correct values here prove the pointer was adjusted.
    EXPECT_TRUE(FillFrom(*building, R"({"hay": 3, "level": 5, "title": "Big", "mixed": 2})"));
    EXPECT_EQ(barn->hay, 3);
    EXPECT_EQ(barn->level, 5);
    EXPECT_EQ(barn->mixed, 2);
    EXPECT_EQ(barn->title, "Big");
    EXPECT_EQ(building->title, "untitled");  // the base's own field of that name is hidden
}

TEST(ReflectFields, ListsFieldsRootFirstWithKindsAndReadsThemByName) {
    const ClassInfo* info = ClassRegistry::Global().Find("ReflectFarm");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    // The root's fields come first, so title and level precede speed, the first field the farm
    // describes itself.
    for (const auto& ref : info->Fields())
        names.push_back(ref.field->Name());
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "title");
    EXPECT_EQ(names[1], "level");
    EXPECT_EQ(names[2], "speed");

    EXPECT_EQ(info->FindField("mood").field->Kind(), FieldKind::Enum);
    EXPECT_EQ(info->FindField("stages").field->Kind(), FieldKind::List);
    // A pointer to a described class is an Object, a described struct held by value is a Record,
    // and an engine type such as Vector3 is a plain Value.
    EXPECT_EQ(info->FindField("opening").field->Kind(), FieldKind::Object);
    EXPECT_EQ(info->FindField("seed").field->Kind(), FieldKind::Record);
    EXPECT_EQ(info->FindField("spot").field->Kind(), FieldKind::Value);
    // The owner is the class that describes the field, not the class that was asked.
    EXPECT_EQ(info->FindField("level").owner->Name(), "ReflectBuilding");
    // A miss is a result with a null field, so callers must test field before using it.
    EXPECT_EQ(info->FindField("nothing").field, nullptr);

    ReflectFarm farm;
    farm.level = 12;
    auto level = info->FindField("level");
    // Get takes an untyped address that must point at the part of the object belonging to the
    // field's owner. Upcast moves the farm's address there; skipping it would go wrong for a class
    // like ReflectBarn, whose registered base is not its first.
    void* owner = info->Upcast(&farm, level.owner->Type());
    ASSERT_NE(level.field->Get<int>(owner), nullptr);
    EXPECT_EQ(*level.field->Get<int>(owner), 12);
    EXPECT_EQ(level.field->Get<float>(owner), nullptr);  // asked as the wrong type
}
