/*
 * These tests turn a weighted list of groups into a ParsedList, where the candidates lie end to
 * end on a scale from 0 to MaxWeight, and then draw from it with scripted random numbers.
 * FindRandom picks the candidate under the draw, and Use then takes away whatever that pick rules
 * out. The list also remembers item weights and, without a formula, the whole parse, so several
 * tests count evaluations or compare pointers to see when those are made again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TaskFixture.h"

namespace {

using List = TaskData::WeightedList;

// A weight formula that counts its evaluations.
class CountedFormula : public Expression {
public:
    explicit CountedFormula(std::string text) : Expression(std::move(text)) {}
    // Called once for each evaluation, so a count that stays the same after a parse means the
    // weights came from the cache.
    void BeforeEvaluation() override { ++evaluations; }
    int evaluations = 0;
};

class WeightedListTest : public TaskFixture {
protected:
    // Draws with the queued draws and narrows after each: the items picked in order.
    static std::string Picks(List::ParsedList& parsed, std::vector<float> draws, engine::ScriptedRandom& random) {
        std::string text;
        for (float r : draws) {
            // Checked before the number is queued: a number queued for an empty list would never
            // be drawn and would turn up in the next case, which shares the random source.
            if (parsed.List.empty()) break;
            random.QueueFloat(r);
            TaskData::WeightedItem* picked = List::FindRandom(parsed);
            if (!picked) break;
            // The name has to be read before Use, because picked points into the parsed list and
            // Use removes entries from it.
            text += (text.empty() ? "" : " ") + picked->Item->Name();
            parsed.Use(picked);
        }
        return text;
    }
};

TEST_F(WeightedListTest, ParsingAndDrawingFollowLevelsWeightsGroupsAndLimitations) {
    struct Case {
        const char* name;
        std::function<void(List&)> setUp;
        std::string parsed;
        std::vector<float> draws;
        std::string picks;
    };
    // Each case gives the names expected after parsing, then the draws and the names expected from
    // them. Fewer picks than draws means that the list ran empty early.
    const std::vector<Case> cases = {
        {"a group above the level and an item not producible yet",
         [](List& list) {
             list.SourceList = {Group({Entry(kApple)}), Group({Entry(kPear)}), Group({Entry(kBooster)})};
             list.SourceList[1].minLevel = 2;
         },
         "seed_apple",
         {},
         ""},
        {"rewards skip no item for its level",
         [](List& list) {
             list.CheckItemLevels = false;
             list.SourceList = {Group({Entry(kApple), Entry(kBooster)})};
         },
         "seed_apple booster",
         {},
         ""},
        {"a weight of 0 leaves out, an item in two groups is there twice",
         [](List& list) {
             list.SourceList = {Group({Entry(kApple)}), Group({Entry(kPear)}, 0.0), Group({Entry(kApple)})};
         },
         "seed_apple seed_apple",
         {},
         ""},
        {"r = 0 picks the first, r = 1 the last",
         [](List& list) {
             // A maximum of 3 keeps the group open after the first pick. With the apple gone, r =
             // 1 falls on the far end of the scale and must still find the last item instead of
             // nothing.
             list.SourceList = {Group({Entry(kApple), Entry(kPear), Entry(kPlank)}, 1.0, 3)};
         },
         "seed_apple seed_pear plank",
         {0.0f, 1.0f},
         "seed_apple plank"},
        {"one pick from a group of MaxCount 1 takes the whole group away",
         [](List& list) {
             // The apple uses up its group, so the pear goes with it and the second draw can only
             // find the plank. The third draw finds an empty list.
             list.SourceList = {Group({Entry(kApple), Entry(kPear)}), Group({Entry(kPlank)})};
         },
         "seed_apple seed_pear plank",
         {0.0f, 0.0f, 0.0f},
         "seed_apple plank"},
        {"MaxCount 2 without duplicates gives a second, different item",
         [](List& list) {
             // The first pick removes only the apple. The second spends the group, and the plank
             // leaves without having been picked.
             list.SourceList = {Group({Entry(kApple), Entry(kPear), Entry(kPlank)}, 1.0, 2)};
         },
         "seed_apple seed_pear plank",
         {0.0f, 0.0f, 0.0f},
         "seed_apple seed_pear"},
        {"duplicates let one item be picked again until the group is spent",
         [](List& list) {
             list.SourceList = {Group({Entry(kApple)}, 1.0, 3)};
             list.SourceList[0].AllowDuplicates = true;
         },
         "seed_apple",
         {0.0f, 0.0f, 0.0f, 0.0f},
         "seed_apple seed_apple seed_apple"},
        {"a limitation \"1\" over the seeds lets one seed through across groups",
         [](List& list) {
             // The tag stands for both seeds, so the pear is a candidate twice, once through each
             // group. Picking the apple uses up the limitation, which removes both pears even
             // though the first group had a pick left.
             list.SourceList = {Group({Tagged(kSeedTag)}, 1.0, 2), Group({Entry(kPear)}), Group({Entry(kPlank)})};
             list.Limitations.resize(1);
             list.Limitations[0].TagMask = kSeedTag;
         },
         "seed_apple seed_pear seed_pear plank",
         {0.0f, 0.0f, 0.0f},
         "seed_apple plank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so no cached weight or stored parse carries over.
        List list(true);
        c.setUp(list);
        List::ParsedList parsed = list.ParseList(nullptr, nullptr);
        EXPECT_EQ(Names(parsed), c.parsed);
        EXPECT_EQ(Picks(parsed, c.draws, random), c.picks);
    }
}

TEST_F(WeightedListTest, ADrawOnAnIntervalsEdgeTakesTheIntervalThatStartsThere) {
    List list(true);
    list.SourceList = {Group({Entry(kApple)}), Group({Entry(kPear)}, 2.0), Group({Entry(kPlank)})};
    const List::ParsedList parsed = list.ParseList(nullptr, nullptr);
    // Weights of 1, 2 and 1 give the intervals 0 to 1, 1 to 3 and 3 to 4. A draw is scaled by 4:
    // 0.2499 lands at 0.9996, still the apple, while 0.25 lands on 1 and takes the pear. The very
    // end, 4, belongs to the plank.
    ASSERT_EQ(parsed.MaxWeight, 4.0);
    EXPECT_EQ(parsed.List[1].WeightLeft, 1.0);
    EXPECT_EQ(parsed.List[1].WeightRight, 3.0);
    struct Case {
        float r;
        const char* item;
    };
    for (const Case& c : {Case{0.0f, "seed_apple"}, Case{0.2499f, "seed_apple"}, Case{0.25f, "seed_pear"},
                          Case{0.7499f, "seed_pear"}, Case{0.75f, "plank"}, Case{1.0f, "plank"}}) {
        List::ParsedList copy(parsed);
        random.QueueFloat(c.r);
        EXPECT_EQ(List::FindRandom(copy)->Item->Name(), c.item) << c.r;
    }
    EXPECT_EQ(random.FloatDraws().size(), 6u);
    EXPECT_EQ(random.FloatDraws()[0].a, 0.0f);
    EXPECT_EQ(random.FloatDraws()[0].b, 1.0f);
    List::ParsedList empty;
    EXPECT_EQ(List::FindRandom(empty), nullptr);
    EXPECT_EQ(random.FloatDraws().size(), 6u) << "an empty list takes no draw";
}

TEST_F(WeightedListTest, RemovingACandidateKeepsTheScaleContiguous) {
    List list(true);
    list.SourceList = {Group({Entry(kApple)}), Group({Entry(kPear)}, 2.0), Group({Entry(kPlank)}, 3.0)};
    List::ParsedList parsed = list.ParseList(nullptr, nullptr);
    // Taking out the pear moves the plank from 3 to 6 down to 1 to 4. Without the shift, a draw
    // between 1 and 3 would hit no candidate.
    parsed.Use(&parsed.List[1]);
    ASSERT_EQ(Names(parsed), "seed_apple plank");
    EXPECT_EQ(parsed.MaxWeight, 4.0);
    EXPECT_EQ(parsed.List[1].WeightLeft, 1.0);
    EXPECT_EQ(parsed.List[1].WeightRight, 4.0);
}

TEST_F(WeightedListTest, AWeightIsComputedOnceUntilTheItemsCountChanges) {
    List list(true);
    list.SourceList = {Group({Entry(kApple), Entry(kPear)}, 1.0, 2)};
    CountedFormula weight("C + 1");
    // C is the item's own count, 0 for both at first, so each weighs 1.
    EXPECT_EQ(list.ParseList(&weight, nullptr).MaxWeight, 2.0);
    EXPECT_EQ(weight.evaluations, 2);
    list.ParseList(&weight, nullptr);
    EXPECT_EQ(weight.evaluations, 2) << "both weights were cached";

    own->Items->AddItem(kApple, 3.0);
    const List::ParsedList parsed = list.ParseList(&weight, nullptr);
    EXPECT_EQ(weight.evaluations, 3) << "only the apple's weight is computed again";
    EXPECT_EQ(parsed.List[0].Weight, 4.0);

    own->level(2);
    list.ParseList(&weight, nullptr);
    EXPECT_EQ(weight.evaluations, 3) << "a level change alone keeps the weights";

    // Custom arguments are never cached, and see no cached value either.
    const Expression::ArgList custom{{"C", 10.0}};
    // The counts are now 3 and 0, so the weights are 4 + 1 = 5; had the custom 10 won, they would
    // be 11 + 11. Both are computed afresh, which takes the evaluations from 3 to 5.
    EXPECT_EQ(list.ParseList(&weight, &custom).MaxWeight, 5.0) << "the item's own count wins over a custom one";
    EXPECT_EQ(weight.evaluations, 5);
}

TEST_F(WeightedListTest, ANegativeWeightIsLeftOutAndComputedAgainEveryTime) {
    List list(true);
    list.SourceList = {Group({Entry(kApple)})};
    CountedFormula weight("C - 1");
    // With a count of 0 the weight is -1. It is not remembered, so the second parse evaluates it
    // again.
    EXPECT_EQ(Names(list.ParseList(&weight, nullptr)), "");
    EXPECT_EQ(Names(list.ParseList(&weight, nullptr)), "");
    EXPECT_EQ(weight.evaluations, 2);
    // The first group to weigh an item fixes its weight for every group.
    CountedFormula shared("W");
    list.SourceList = {Group({Entry(kApple)}, 2.0), Group({Entry(kApple)}, 5.0)};
    const List::ParsedList parsed = list.ParseList(&shared, nullptr);
    // The first group's weight of 2 is reused in the second group, giving 2 + 2 and not 2 + 5.
    EXPECT_EQ(parsed.MaxWeight, 4.0);
    EXPECT_EQ(shared.evaluations, 1);
}

TEST_F(WeightedListTest, PlainWeightsStartEveryGenerationFromTheFullList) {
    List list(true);
    list.SourceList = {Group({Entry(kApple), Entry(kPear)}, 1.0, 2)};
    List::ParsedList first = list.ParseList(nullptr, nullptr);
    EXPECT_EQ(Picks(first, {0.0f, 0.0f}, random), "seed_apple seed_pear");
    // Emptying the returned parse must not touch the stored one: ParseList hands out a copy, and a
    // shared list would leave the next generation with nothing to draw.
    EXPECT_EQ(Names(first), "");
    ASSERT_NE(list.defaultList, nullptr);
    EXPECT_EQ(Names(*list.defaultList), "seed_apple seed_pear");
    List::ParsedList second = list.ParseList(nullptr, nullptr);
    EXPECT_EQ(Names(second), "seed_apple seed_pear");
    // A level change drops the stored parse.
    const std::shared_ptr<List::ParsedList> stored = list.defaultList;
    own->level(2);
    list.ParseList(nullptr, nullptr);
    EXPECT_NE(list.defaultList, stored);
    EXPECT_EQ(list.levelParsed, 2);
}

TEST_F(WeightedListTest, AllItemsAndTheStoredParseForms) {
    List list(true);
    list.SourceList = {Group({Entry(kApple), Entry(kBooster)}), Group({Entry(kApple)})};
    list.SourceList[1].minLevel = 5;
    std::vector<std::string> names;
    for (ItemData* item : list.GetItems())
        names.push_back(item->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"seed_apple", "seed_apple"}));
    // GetItems names the apple from the second group too, although that group's level is too high.
    // The total weight counts only what can be drawn now: one apple of weight 1.
    EXPECT_EQ(list.GetTotalWeight(nullptr), 1.0);
    random.QueueFloat(1.0f);
    // The cast names the overload that takes a formula; unlike the static one, it parses the list
    // itself and returns the item.
    EXPECT_EQ(list.FindRandom(static_cast<Expression*>(nullptr))->Name(), "seed_apple");
    EXPECT_NE(list.Find(Item::Get(kApple), nullptr), nullptr);
    EXPECT_EQ(list.Find(Item::Get(kPear), nullptr), nullptr);
}

}  // namespace
