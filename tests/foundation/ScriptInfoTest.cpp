/*
 * Exercises how ScriptInfo turns the registered subclasses of a base into two parallel lists,
 * Subtypes and Names, where a name is the slash-separated path below the base. A small class tree
 * is registered at namespace scope, and the tests list it through the constructor, GetOnce and the
 * cached Get, comparing the order as well as the content. The cached listing outlives the call
 * that made it, so the test of Get needs its own first request to be the first for this base.
 */
#include "foundation/ScriptInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/ClassRegistry.h"

namespace script_info_test {

// Shaped like the player's stored parts: a concrete base, abstract intermediate classes, a class two levels
// down, names that differ only in letter case, a generic class, and classes outside the listing.
class PartBase {
public:
    virtual ~PartBase() = default;
};
class QuestBook : public PartBase {};
class ClickerSave : public PartBase {};
class clickerSave : public PartBase {};
// Abstract through its pure virtual method, with no Abstract() call. It has no entry of its own
// but still appears as a segment in the paths of classes below it.
class OptionalPart : public PartBase {
public:
    virtual void Load() = 0;
};
// C++ could construct this class, so the Abstract() call is what keeps it out of the listing.
// Tasks inherits from it and is still listed.
class ManagerBasic : public OptionalPart {
public:
    static void Describe(engine::ClassBuilder<ManagerBasic>& c) { c.Abstract(); }
    void Load() override {}
};
class Tasks : public ManagerBasic {};
class Middle : public PartBase {};
class Leaf : public Middle {};
class Zebra : public PartBase {};
// Derives from the base like the others, but is marked generic and therefore missing from the
// expected lists.
class GenericPart : public PartBase {
public:
    static void Describe(engine::ClassBuilder<GenericPart>& c) { c.Generic(); }
};
// Registered with "engine" as the last argument; the expected lists leave it out although it
// derives from the base.
class EngineSidePart : public PartBase {};
class Unrelated {
public:
    virtual ~Unrelated() = default;
};

}  // namespace script_info_test

using namespace script_info_test;

// Leaf comes before Middle and Tasks before ManagerBasic, so neither the sorting nor the parent
// links can lean on the order of registration.
REGISTER_ROOT_CLASS(script_info_test::PartBase)
REGISTER_CLASS(script_info_test::QuestBook, script_info_test::PartBase)
REGISTER_CLASS(script_info_test::Zebra, script_info_test::PartBase)
REGISTER_CLASS(script_info_test::Leaf, script_info_test::Middle)
REGISTER_CLASS(script_info_test::ClickerSave, script_info_test::PartBase)
REGISTER_CLASS(script_info_test::clickerSave, script_info_test::PartBase)
REGISTER_CLASS(script_info_test::Tasks, script_info_test::ManagerBasic)
REGISTER_CLASS(script_info_test::ManagerBasic, script_info_test::OptionalPart)
REGISTER_CLASS(script_info_test::OptionalPart, script_info_test::PartBase)
REGISTER_CLASS(script_info_test::Middle, script_info_test::PartBase)
REGISTER_CLASS(script_info_test::GenericPart, script_info_test::PartBase)
REGISTER_CLASS(script_info_test::Unrelated, void)
ENGINE_REFLECT_REGISTER(script_info_test::EngineSidePart, script_info_test::PartBase, "EngineSidePart", "engine")

namespace {

const engine::ClassInfo* ClassOf(const char* name) {
    return engine::ClassRegistry::Global().Find(name);
}

// The empty entry is a null pointer in Subtypes; it becomes a visible text here so that whole
// lists can be compared as strings.
std::vector<std::string> ClassNames(const ScriptInfo& info) {
    std::vector<std::string> names;
    for (const engine::ClassInfo* c : info.Subtypes)
        names.push_back(c ? c->Name() : "<empty>");
    return names;
}

TEST(ScriptInfoTest, ListsTheEmptyEntryThenConcreteClassesByPath) {
    const engine::ClassInfo* base = engine::ClassRegistry::Global().ClassOf<PartBase>();
    ASSERT_NE(base, nullptr);
    // The first flag lists the base itself, the second adds the empty entry.
    const ScriptInfo info(base, false, true);
    EXPECT_EQ(info.BaseClass, base);
    // Letter case matters only to break a tie, with the lower-case form first; a plain byte
    // comparison would put "ClickerSave" ahead of "clickerSave". "Middle" precedes "Middle/Leaf"
    // because a prefix sorts before the longer text.
    EXPECT_EQ(info.Names, (std::vector<std::string>{"None", "clickerSave", "ClickerSave", "Middle", "Middle/Leaf",
                                                    "OptionalPart/ManagerBasic/Tasks", "QuestBook", "Zebra"}));
    EXPECT_EQ(ClassNames(info), (std::vector<std::string>{"<empty>", "clickerSave", "ClickerSave", "Middle", "Leaf",
                                                          "Tasks", "QuestBook", "Zebra"}));
}

TEST(ScriptInfoTest, BaseAndEmptyEntryOnlyWhenAskedFor) {
    const engine::ClassInfo* base = engine::ClassRegistry::Global().ClassOf<PartBase>();
    const ScriptInfo withBase = ScriptInfo::GetOnce(base, true, false);
    // The base goes by its own name and is sorted among the others, not placed at the front.
    EXPECT_EQ(withBase.Names,
              (std::vector<std::string>{"clickerSave", "ClickerSave", "Middle", "Middle/Leaf",
                                        "OptionalPart/ManagerBasic/Tasks", "PartBase", "QuestBook", "Zebra"}));
    // Below an intermediate class the paths start there.
    const ScriptInfo middle = ScriptInfo::GetOnce(ClassOf("script_info_test::Middle"), true, false);
    EXPECT_EQ(middle.Names, (std::vector<std::string>{"Leaf", "Middle"}));
    // Abstract classes never appear, not even as the base.
    const ScriptInfo optional = ScriptInfo::GetOnce(ClassOf("script_info_test::OptionalPart"), true, true);
    EXPECT_EQ(optional.Names, (std::vector<std::string>{"None", "ManagerBasic/Tasks"}));
}

TEST(ScriptInfoTest, GetIsCachedByBaseClassAlone) {
    const engine::ClassInfo* base = engine::ClassRegistry::Global().ClassOf<PartBase>();
    const ScriptInfo& first = ScriptInfo::Get(base, true);
    // The listing for this base exists by now, so the false has no effect. Both variables must be
    // references, or the address comparison below would look at copies.
    const ScriptInfo& second = ScriptInfo::Get<PartBase>(false);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.Names.front(), "None");
    // The entries are None 0, clickerSave 1, ClickerSave 2, Middle 3, Middle/Leaf 4,
    // OptionalPart/ManagerBasic/Tasks 5 and PartBase 6.
    EXPECT_EQ(first.FindIndex(base), 6);  // the first request asked for the base, so it stays listed

    // An index outside the list gives null on either side, just as entry 0 does, so null alone
    // does not tell the empty entry from a bad index.
    EXPECT_EQ(first[-1], nullptr);
    EXPECT_EQ(first[static_cast<int>(first.Subtypes.size())], nullptr);
    EXPECT_EQ(first[0], nullptr);
    EXPECT_EQ(first[1]->Name(), "clickerSave");
    EXPECT_EQ(first.FindIndex(ClassOf("script_info_test::Leaf")), 4);
    EXPECT_EQ(first.FindIndex(ClassOf("script_info_test::OptionalPart")), -1);
    EXPECT_EQ(first.FindIndex(ClassOf("script_info_test::Unrelated")), -1);
}

TEST(ScriptInfoTest, FullPathWalksUpToTheBase) {
    const engine::ClassInfo* base = engine::ClassRegistry::Global().ClassOf<PartBase>();
    const engine::ClassInfo* leaf = ClassOf("script_info_test::Leaf");
    EXPECT_EQ(ScriptInfo::GetFullPath(leaf, base), "Middle/Leaf");
    EXPECT_EQ(ScriptInfo::GetFullPath(leaf, ClassOf("script_info_test::Middle")), "Leaf");
    // The walk normally stops short of the base, but the base measured against itself yields its
    // own name and not an empty path.
    EXPECT_EQ(ScriptInfo::GetFullPath(base, base), "PartBase");
    EXPECT_EQ(ScriptInfo::GetFullPath(leaf, base, "Extra"), "Middle/Leaf/Extra");
    // Against a class that is not an ancestor the walk runs up to the root class.
    EXPECT_EQ(ScriptInfo::GetFullPath(leaf, ClassOf("script_info_test::Zebra")), "PartBase/Middle/Leaf");
}

TEST(ScriptInfoTest, AnAbsentBaseListsNothing) {
    // Both flags are set, yet without a base not even "None" is listed.
    const ScriptInfo info(nullptr, true, true);
    EXPECT_TRUE(info.Subtypes.empty());
    EXPECT_TRUE(info.Names.empty());
}

}  // namespace
