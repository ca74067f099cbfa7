#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "gui/Bubbles.h"

namespace {

class BubblesTest : public ::testing::Test {
protected:
    ~BubblesTest() override { Bubbles::ClearRecords(); }

    static std::vector<std::string> Names(const engine::Object* node) {
        std::vector<std::string> names;
        for (const Bubbles::Group& group : Bubbles::Groups(node))
            names.push_back(group.name);
        return names;
    }

    engine::Runtime runtime;
    engine::Object* node = engine::Object::Create("bubble node");
    engine::Object* other = engine::Object::Create("other node");
};

TEST_F(BubblesTest, GroupsStackPerNodeNewestFirstAndHidingShowsTheOneBelow) {
    int taps = 0;
    Bubbles::ShowCustom(node, "wip", {Bubbles::BIcon(Icons::wip, [&taps] { ++taps; })});
    Bubbles::ShowCustom(node, "coin", {Bubbles::BDrop(nullptr), Bubbles::BDrop(nullptr)});
    Bubbles::ShowCustom(other, "wip", {});

    EXPECT_EQ(Names(node), (std::vector<std::string>{"coin", "wip"}));
    EXPECT_EQ(Names(other), (std::vector<std::string>{"wip"}));
    const Bubbles::Group* wip = Bubbles::Get(node, "wip");
    ASSERT_NE(wip, nullptr);
    ASSERT_EQ(wip->bubbles.size(), 1u);
    EXPECT_EQ(wip->bubbles[0]->kind, Bubbles::Bubble::Kind::Icon);
    wip->bubbles[0]->onClick();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Bubbles::Get(node, "coin")->bubbles[1]->kind, Bubbles::Bubble::Kind::Drop);

    Bubbles::Hide(node, "coin", 0.5f);
    EXPECT_EQ(Names(node), (std::vector<std::string>{"wip"}));
    ASSERT_EQ(Bubbles::Hides(node).size(), 1u);
    EXPECT_EQ(Bubbles::Hides(node)[0].name, "coin");
    EXPECT_FLOAT_EQ(Bubbles::Hides(node)[0].delay, 0.5f);
    EXPECT_EQ(Names(other), (std::vector<std::string>{"wip"}));
}

TEST_F(BubblesTest, ShowingANameAgainReplacesItsGroupAndHideAllClearsTheNode) {
    Bubbles::ShowCustom(node, "wip", {Bubbles::BIcon(nullptr)});
    Bubbles::ShowCustom(node, "coin", {});
    Bubbles::ShowCustom(node, "wip", {Bubbles::BIcon(nullptr), Bubbles::BIcon(nullptr)});
    EXPECT_EQ(Names(node), (std::vector<std::string>{"wip", "coin"}));
    EXPECT_EQ(Bubbles::Get(node, "wip")->bubbles.size(), 2u);

    Bubbles::HideAll(node, true);
    EXPECT_TRUE(Names(node).empty());
    ASSERT_EQ(Bubbles::Hides(node).size(), 1u);
    EXPECT_TRUE(Bubbles::Hides(node)[0].all);
    EXPECT_TRUE(Bubbles::Hides(node)[0].useDelay);
}

TEST_F(BubblesTest, NoNodeShowsNothingAndADestroyedNodeTakesItsGroupsAlong) {
    EXPECT_EQ(Bubbles::ShowCustom(nullptr, "wip", {}), nullptr);
    Bubbles::Hide(nullptr, "wip", 0.0f);
    Bubbles::HideAll(nullptr, false);

    Bubbles::ShowCustom(node, "wip", {});
    engine::DestroyNow(node);
    engine::Object* fresh = engine::Object::Create("bubble node");
    EXPECT_TRUE(Names(fresh).empty());
    EXPECT_TRUE(Bubbles::Hides(fresh).empty());
}

}  // namespace
