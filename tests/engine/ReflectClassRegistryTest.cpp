/*
 * Checks class registration, lookup by name, creation, constants and annotations, and then the
 * ordering of start-up hooks. Small sample classes describe themselves through static Describe
 * functions and are registered into one shared registry, which four tests read. The test for
 * refused registrations builds a registry of its own, so its errors cannot disturb the shared one.
 * The hook test records what ran in a file-level list that it has to clear first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/StartupHooks.h"

using namespace engine;

namespace {

struct Marker {
    int value;
};

class Root {
public:
    virtual ~Root() = default;
    // Root carries marker 1 and Leaf marker 2, so the value alone tells a test which class an
    // annotation came from.
    static void Describe(ClassBuilder<Root>& c) { c.Constant("NameShort", "root").Annotate(Marker{1}); }
};
// Nothing here calls Abstract() on a builder: the pure virtual is what makes the class abstract,
// unlike Middle.
class Abstract : public Root {
public:
    virtual void Act() = 0;
};
class Leaf : public Abstract {
public:
    void Act() override {}
    static void Describe(ClassBuilder<Leaf>& c) { c.Constant("NameFull", "Leaf part").Annotate(Marker{2}); }
};
class Middle : public Root {
public:
    // C++ could construct a Middle, so this call is the only reason the registry reports it
    // abstract and refuses to create it. The flag stays with Middle: its child Alpha is still
    // listed as concrete.
    static void Describe(ClassBuilder<Middle>& c) { c.Abstract(); }
};
class Generic : public Root {
public:
    static void Describe(ClassBuilder<Generic>& c) { c.Generic(); }
};
class Alpha : public Middle {};
class Beta : public Root {};
// Has no tie to Root but is registered under the same short name in another module, which sets up
// both the name clash and the refused creation below.
class Other {
public:
    virtual ~Other() = default;
};

namespace a {
class Same : public Root {};
}  // namespace a
namespace b {
class Same : public Root {};
}  // namespace b

// The flag fills the registry on the first call and later calls return it as it is. Tests must not
// add to it: one of them counts exactly ten classes, and the order in which tests run would start
// to matter.
ClassRegistry& Sample() {
    static ClassRegistry registry;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // Parents registered after their children: linking waits for the first lookup.
        registry.Add<Leaf, Abstract>("Leaf", "game");
        registry.Add<Abstract, Root>("Abstract", "game");
        registry.Add<Root>("Root", "game");
        registry.Add<Middle, Root>("Middle", "game");
        registry.Add<Generic, Root>("Generic", "game");
        registry.Add<Beta, Root>("Beta", "game");
        registry.Add<Alpha, Middle>("Alpha", "game");
        registry.Add<Other>("Root", "engine");
        registry.Add<a::Same, Root>("a::Same", "game");
        registry.Add<b::Same, Root>("b::Same", "game");
    }
    return registry;
}

std::vector<std::string> Names(const std::vector<const ClassInfo*>& classes) {
    std::vector<std::string> names;
    for (const ClassInfo* c : classes)
        names.push_back(c->Name());
    return names;
}

}  // namespace

TEST(ReflectClassRegistry, NamesModulesAndLookup) {
    ClassRegistry& r = Sample();
    const ClassInfo* leaf = r.ClassOf<Leaf>();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->Name(), "Leaf");
    EXPECT_EQ(leaf->QualifiedName(), "Leaf, game");
    EXPECT_EQ(leaf->Module(), "game");
    EXPECT_EQ(r.Find("Leaf, game"), leaf);
    // Spaces around the class name and the module are ignored, so this finds the same entry as
    // "Leaf, game".
    EXPECT_EQ(r.Find(" Leaf ,game "), leaf);
    // The short name exists, but a qualified name must match in its module too.
    EXPECT_EQ(r.Find("Leaf, engine"), nullptr);

    const ClassInfo* engineRoot = r.ClassOf<Other>();
    EXPECT_EQ(engineRoot->FullName(), "engine::Root");
    EXPECT_EQ(engineRoot->QualifiedName(), "engine::Root, engine");
    // The game's own class wins the plain name; the engine's is reached by its full or qualified name.
    EXPECT_EQ(r.Find("Root"), r.ClassOf<Root>());
    EXPECT_EQ(r.Find("engine::Root"), engineRoot);
    EXPECT_EQ(r.Find("engine::Root, engine"), engineRoot);

    // Two game classes share the short name: only their full names find them.
    EXPECT_EQ(r.Find("Same"), nullptr);
    EXPECT_EQ(r.Find("a::Same")->Name(), "Same");
    EXPECT_EQ(r.Find("b::Same"), r.ClassOf<b::Same>());
    EXPECT_EQ(r.Find("Nothing"), nullptr);
}

TEST(ReflectClassRegistry, ParentsFlagsAndConcreteListing) {
    ClassRegistry& r = Sample();
    const ClassInfo* root = r.Find("Root");
    const ClassInfo* leaf = r.Find("Leaf");
    EXPECT_EQ(leaf->Parent()->Name(), "Abstract");
    EXPECT_EQ(leaf->Parent()->Parent(), root);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_TRUE(leaf->DerivesFrom(*root));
    EXPECT_TRUE(leaf->DerivesFrom(*leaf));
    EXPECT_FALSE(root->DerivesFrom(*leaf));
    EXPECT_TRUE(r.Find("Abstract")->IsAbstract());
    EXPECT_TRUE(r.Find("Middle")->IsAbstract());
    EXPECT_FALSE(r.Find("Middle")->IsGeneric());
    EXPECT_TRUE(r.Find("Generic")->IsGeneric());
    EXPECT_FALSE(leaf->IsAbstract());

    // Sorted by qualified name; abstract and generic classes left out; the base only when asked.
    EXPECT_EQ(Names(r.ConcreteClassesOf(*root)), (std::vector<std::string>{"Alpha", "Beta", "Leaf", "Same", "Same"}));
    EXPECT_EQ(Names(r.ConcreteClassesOf(*root, true)),
              (std::vector<std::string>{"Alpha", "Beta", "Leaf", "Root", "Same", "Same"}));
    EXPECT_EQ(Names(r.ConcreteClassesOf(*r.Find("Middle"))), std::vector<std::string>{"Alpha"});
    // Ten registrations in Sample(), with the abstract and generic classes counted as well.
    EXPECT_EQ(r.All().size(), 10u);
}

TEST(ReflectClassRegistry, CreatesOnlyConcreteClassesOfTheAskedBase) {
    ClassRegistry& r = Sample();
    auto leaf = r.Create<Root>("Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_NE(dynamic_cast<Leaf*>(leaf.get()), nullptr);
    EXPECT_EQ(r.Create<Root>("Abstract"), nullptr);
    EXPECT_EQ(r.Create<Root>("Middle"), nullptr);
    EXPECT_EQ(r.Create<Root>("engine::Root"), nullptr);  // not a Root at all
    EXPECT_EQ(r.Create<Root>("Missing"), nullptr);
}

TEST(ReflectClassRegistry, ConstantsAndAnnotationsWithInheritance) {
    ClassRegistry& r = Sample();
    const ClassInfo* leaf = r.Find("Leaf");
    ASSERT_NE(leaf->Constant<std::string>("NameShort"), nullptr);
    EXPECT_EQ(*leaf->Constant<std::string>("NameShort"), "root");  // from the parent
    EXPECT_EQ(*leaf->Constant<std::string>("NameFull"), "Leaf part");
    EXPECT_EQ(r.Find("Root")->Constant<std::string>("NameFull"), nullptr);
    EXPECT_EQ(leaf->Constant<int>("NameShort"), nullptr);  // asked as the wrong type

    EXPECT_EQ(leaf->Annotation<Marker>()->value, 2);
    // Without the argument only Leaf's own marker counts. With true the parents' markers follow,
    // nearest class first: 2 from Leaf, then 1 from Root.
    EXPECT_EQ(leaf->Annotations<Marker>().size(), 1u);
    auto inherited = leaf->Annotations<Marker>(true);
    ASSERT_EQ(inherited.size(), 2u);
    EXPECT_EQ(inherited[1]->value, 1);
    // Root has a marker and is an ancestor of Alpha, yet the single lookup finds nothing:
    // annotations are inherited only on request, while constants such as NameShort are inherited
    // by default.
    EXPECT_EQ(r.Find("Alpha")->Annotation<Marker>(), nullptr);
    EXPECT_TRUE(r.Find("Alpha")->Annotations<int>(true).empty());
}

TEST(ReflectClassRegistry, RefusesDuplicatesAndReportsAMissingParent) {
    // The capture has to exist before the first Add, because the duplicates are reported while
    // registering.
    LogCapture log;
    ClassRegistry r;
    r.Add<Root>("Root", "game");
    // The same C++ type under a second name is refused, and so is a second type under a qualified
    // name already taken. The extra parentheses below keep the comma between template arguments
    // from splitting the macro's arguments.
    r.Add<Root>("Again", "game");
    EXPECT_EQ((r.Add<Beta, Root>("Root", "game")), nullptr);
    r.Add<Leaf, Abstract>("Leaf", "game");
    // Leaf stays usable without its parent: the lookup succeeds, Parent() is null and the problem
    // becomes an error line.
    EXPECT_EQ(r.Find("Leaf")->Parent(), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"class Again is registered twice", "two classes are registered as Root, game",
                                        "class Leaf names a parent class that is not registered"}));
}

namespace {
// At file level so that the hooks, which are lambdas without captures, can append to it.
std::vector<std::string> ran;
}

TEST(ReflectStartupHooks, RunOnceByPriorityThenNameThenRegistration) {
    StartupHooks hooks;
    ran.clear();
    hooks.Add("Network.Init", 0, [] { ran.push_back("network"); });
    hooks.Add("Language.Init", 0, [] { ran.push_back("language"); });
    hooks.Add("Early", -5, [] { ran.push_back("early"); });
    hooks.Add("Late", 10, [] { ran.push_back("late"); });
    hooks.Add("Language.Init", 0, [] { ran.push_back("language again"); });
    // Sits between priorities 0 and 10 so the test can show that a throwing hook does not stop the
    // later ones: "late" still runs.
    hooks.Add("Broken", 5, [] { throw std::runtime_error("no device"); });

    // Lower priorities come first: -5, then the three at 0, then 5 and 10. Within priority 0 names
    // decide, so Language comes before Network although it was added later, and the two equal
    // names keep their order of registration.
    EXPECT_EQ(hooks.Order(),
              (std::vector<std::string>{"Early", "Language.Init", "Language.Init", "Network.Init", "Broken", "Late"}));
    LogCapture log;
    // The result says that the hooks were run by this call, not that all of them succeeded.
    EXPECT_TRUE(hooks.RunOnce());
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "language", "language again", "network", "late"}));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"start-up hook Broken failed: no device"});
    EXPECT_FALSE(hooks.RunOnce());
    // Six hooks were added and Broken threw before recording anything, which leaves five. A second
    // run would have raised the count.
    EXPECT_EQ(ran.size(), 5u);
    EXPECT_TRUE(hooks.HasRun());

    hooks.Add("TooLate", 0, [] { ran.push_back("too late"); });
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"start-up hook TooLate was registered after start-up and never runs"});
}
