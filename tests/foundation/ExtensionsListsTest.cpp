/*
 * Pins down how the list and map helpers of Extensions behave at their edges: indices outside a
 * list, empty and null lists, duplicates, refused casts and keys not yet stored. Tests build a
 * small container, call helpers on it and compare both the answer and the container left behind,
 * so later lines of a test can depend on changes made by earlier ones. Callbacks that record their
 * arguments reveal the order in which elements are visited. Random helpers draw from a scripted
 * source put in place by a scope object, which makes their results exact.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"
#include "foundation/Extensions.h"

namespace {

using IntList = std::vector<int>;

TEST(ExtensionsListsTest, GetGivesTheDefaultOutsideTheList) {
    const IntList list{10, 20, 30};
    // A null list pointer is valid input for the read helpers and behaves like a list without
    // elements.
    const IntList* absent = nullptr;
    auto shared = std::make_shared<IntList>(list);
    struct Case {
        int index;
        // -7 is not in the list, so it doubles as the mark for an index that must be refused.
        // Index 2 is the last valid one and 3 the first beyond it.
        int expected;
    } cases[] = {{-1, -7}, {0, 10}, {2, 30}, {3, -7}, {100, -7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::Get(list, c.index, -7), c.expected) << c.index;
        EXPECT_EQ(Extensions::Get(&list, c.index, -7), c.expected) << c.index;
        EXPECT_EQ(Extensions::Get(shared, c.index, -7), c.expected) << c.index;
        EXPECT_EQ(Extensions::Get(absent, c.index, -7), -7) << c.index;
        EXPECT_EQ(Extensions::IsInRange(&list, c.index), c.expected != -7) << c.index;
    }
    // Without a default argument the answer is a value-initialised element: 0 for int here, and a
    // null pointer for shared_ptr below.
    EXPECT_EQ(Extensions::Get(list, 5), 0);
    EXPECT_EQ(Extensions::First(absent, 4), 4);
    EXPECT_EQ(Extensions::First(list), 10);
    EXPECT_EQ(Extensions::Last(list), 30);
    EXPECT_EQ(Extensions::Last(IntList{}, 9), 9);
    EXPECT_EQ(Extensions::CountSafe(absent), 0);
    EXPECT_EQ(Extensions::CountSafe(list), 3);
    EXPECT_FALSE(Extensions::IsInRange(absent, 0));
    std::vector<std::shared_ptr<int>> pointers{std::make_shared<int>(1)};
    EXPECT_EQ(Extensions::Get(pointers, 1), nullptr);
}

// Where Get falls back to the default, GetClamped moves the index to the nearest end: 10 becomes 2
// and reads 3, -4 becomes 0 and reads 1. An empty list has no nearest end, so there the default is
// still needed.
TEST(ExtensionsListsTest, GetClampedHoldsTheIndexInsideTheList) {
    const IntList list{1, 2, 3};
    EXPECT_EQ(Extensions::GetClamped(list, 10, -1), 3);
    EXPECT_EQ(Extensions::GetClamped(list, -4, -1), 1);
    EXPECT_EQ(Extensions::GetClamped(list, 1, -1), 2);
    EXPECT_EQ(Extensions::GetClamped(IntList{}, 0, -1), -1);
}

TEST(ExtensionsListsTest, GridAccessChecksBothIndices) {
    Grid<int> grid(2, 3, 0);
    // The last valid cell of a 2 by 3 grid. The refused reads below each break one index while the
    // other stays valid, so a check that looked at one index alone would be caught.
    grid.At(1, 2) = 5;
    const Grid<int>* absent = nullptr;
    EXPECT_EQ(Extensions::Get(grid, 1, 2, -1), 5);
    EXPECT_EQ(Extensions::Get(grid, 2, 0, -1), -1);
    EXPECT_EQ(Extensions::Get(grid, 0, 3, -1), -1);
    EXPECT_EQ(Extensions::Get(grid, -1, 0, -1), -1);
    EXPECT_EQ(Extensions::Get(absent, 0, 0, -1), -1);
    EXPECT_TRUE(Extensions::IsInRange(grid, 1, 2));
    EXPECT_FALSE(Extensions::IsInRange(absent, 0, 0));
}

// The condition is asked as (candidate, best so far), and a true answer makes the candidate the
// new best. For {4, 1, 3, 1, 5} with x < y the best goes from 4 to 1 and stays there, since
// neither 3 nor the second 1 is less than 1. An always true condition replaces the best at each
// step and so ends on the last element, 5.
TEST(ExtensionsListsTest, FirstByConditionScansWithoutSortingOrChangingTheList) {
    IntList list{4, 1, 3, 1, 5};
    const IntList before = list;
    EXPECT_EQ(Extensions::First(
                  list, [](int x, int y) { return x < y; }, -1),
              1);
    EXPECT_EQ(Extensions::First(
                  list, [](int x, int y) { return x > y; }, -1),
              5);
    EXPECT_EQ(list, before);
    // Ties stay with the earlier element, so the first of equal elements wins.
    std::vector<std::pair<int, char>> pairs{{2, 'a'}, {1, 'b'}, {1, 'c'}};
    auto byNumber = [](const auto& x, const auto& y) { return x.first < y.first; };
    EXPECT_EQ(Extensions::First(pairs, byNumber).second, 'b');
    // A condition that is no order at all (always true) must not crash and still answers an element.
    EXPECT_EQ(Extensions::First(
                  list, [](int, int) { return true; }, -1),
              5);
    const IntList* absent = nullptr;
    EXPECT_EQ(Extensions::First(
                  absent, [](int x, int y) { return x < y; }, -1),
              -1);
    EXPECT_EQ(Extensions::First(
                  IntList{}, [](int x, int y) { return x < y; }, -1),
              -1);
}

TEST(ExtensionsListsTest, SetAndGetOrInsertAppendAtTheCountAndRefuseBadIndices) {
    IntList list{1, 2};
    // An index equal to the count appends: the list has two elements, so index 2 becomes the
    // third. One further, or a negative index, throws std::out_of_range.
    Extensions::Set(list, 2, 3);
    EXPECT_EQ(list, (IntList{1, 2, 3}));
    Extensions::Set(list, 0, 9);
    EXPECT_EQ(list, (IntList{9, 2, 3}));
    EXPECT_THROW(Extensions::Set(list, 4, 0), std::out_of_range);
    EXPECT_THROW(Extensions::Set(list, -1, 0), std::out_of_range);
    // Index 1 exists, so its value 2 is returned and the 7 is dropped. Index 3 equals the count,
    // so there the 7 is both stored and returned.
    EXPECT_EQ(Extensions::GetOrInsert(list, 1, 7), 2);
    EXPECT_EQ(Extensions::GetOrInsert(list, 3, 7), 7);
    EXPECT_EQ(list, (IntList{9, 2, 3, 7}));
    EXPECT_THROW(Extensions::GetOrInsert(list, 5, 0), std::out_of_range);
    EXPECT_THROW(Extensions::GetOrInsert(list, -1, 0), std::out_of_range);
    // The two refused calls must not have grown the list on their way to throwing.
    EXPECT_EQ(list.size(), 4u);
}

TEST(ExtensionsListsTest, SearchesRunFromTheBackAndReplaceFromTheFront) {
    IntList list{5, 1, 5};
    // 5 stands at 0 and 2, and the search from the back meets index 2 first. Replace below changes
    // index 0 instead, and just that one occurrence.
    EXPECT_EQ(Extensions::IndexOf(list, 5), 2);
    EXPECT_EQ(Extensions::IndexOf(list, 7), -1);
    Extensions::Replace(list, 5, 9);
    EXPECT_EQ(list, (IntList{9, 1, 5}));
    Extensions::Replace(list, 7, 0);
    EXPECT_EQ(list, (IntList{9, 1, 5}));

    // Records the values the conditions are asked about, which shows both the direction of the
    // search and where it stops.
    std::vector<int> asked;
    auto odd = [&asked](int v) {
        asked.push_back(v);
        return v % 2 == 1;
    };
    EXPECT_EQ(Extensions::IndexOf(list, odd), 2);
    // The list is now {9, 1, 5}. The last value is odd, so the search ends after a single
    // question.
    EXPECT_EQ(asked, (IntList{5}));
    asked.clear();
    EXPECT_TRUE(Extensions::Contains(list, [&asked](int v) {
        asked.push_back(v);
        return v == 9;
    }));
    EXPECT_EQ(asked, (IntList{5, 1, 9}));

    const IntList* absent = nullptr;
    EXPECT_EQ(Extensions::IndexOf(absent, 1), -1);
    EXPECT_FALSE(Extensions::Contains(absent, 1));
    EXPECT_FALSE(Extensions::Contains(absent, [](int) { return true; }));
    EXPECT_TRUE(Extensions::Contains(list, 1));
    // Given a list of values, Contains asks whether at least one of them is present: 1 is,
    // although 7 is not. An empty list of values therefore gives false.
    EXPECT_TRUE(Extensions::Contains(list, IntList{7, 1}));
    EXPECT_FALSE(Extensions::Contains(list, IntList{7, 8}));
    EXPECT_FALSE(Extensions::Contains(list, IntList{}));
}

// Shared pointers match when they point to the same object, not when the objects are equal: a and
// b hold the same text, yet b is not found and AddOnce adds it. AnyValue compares by kind and
// content instead, so a second "x" is refused.
TEST(ExtensionsListsTest, ObjectsCompareByIdentity) {
    auto a = std::make_shared<std::string>("x");
    auto b = std::make_shared<std::string>("x");
    std::vector<std::shared_ptr<std::string>> list{a};
    EXPECT_EQ(Extensions::IndexOf(list, b), -1);
    Extensions::AddOnce(list, b);
    Extensions::AddOnce(list, a);
    EXPECT_EQ(list.size(), 2u);
    Extensions::AddNotNull(list, nullptr);
    EXPECT_EQ(list.size(), 2u);
    std::vector<AnyValue> loose{1, "x"};
    Extensions::AddOnce(loose, AnyValue("x"));
    Extensions::AddOnce(loose, AnyValue(int64_t{1}));  // another kind is another value
    Extensions::AddNotNull(loose, AnyValue());
    EXPECT_EQ(loose.size(), 3u);
}

TEST(ExtensionsListsTest, ExchangeSwapsByIndexOrByValue) {
    IntList list{1, 2, 3};
    Extensions::Exchange(list, 0, 2);
    EXPECT_EQ(list, (IntList{3, 2, 1}));
    // A negative index turns the call into a no-op, while an index at or past the count throws.
    // Callers cannot rely on one treatment for both.
    Extensions::Exchange(list, -1, 2);
    EXPECT_EQ(list, (IntList{3, 2, 1}));
    EXPECT_THROW(Extensions::Exchange(list, 0, 3), std::out_of_range);
    IntList* absent = nullptr;
    Extensions::Exchange(absent, 0, 1);

    std::vector<std::string> names{"a", "b", "c", "a"};
    Extensions::Exchange(names, std::string("a"), std::string("c"));
    // By value, the first match of each side is swapped: "a" at 0 with "c" at 2. The second "a" at
    // 3 stays where it is.
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a", "a"}));
    Extensions::Exchange(names, std::string("a"), std::string("z"));
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a", "a"}));
}

TEST(ExtensionsListsTest, ADestroyedObjectsHandleCountsAsAbsent) {
    engine::Runtime runtime;
    engine::Object* kept = engine::Object::Create("Kept");
    engine::Object* gone = engine::Object::Create("Gone");
    // The handle has to be taken while the object is alive. After DestroyNow it still exists as a
    // value but refers to a dead object, which AddNotNull treats like null.
    const engine::Ref<engine::Object> goneRef = gone;
    engine::DestroyNow(gone);
    std::vector<engine::Ref<engine::Object>> handles;
    Extensions::AddNotNull(handles, goneRef);
    Extensions::AddNotNull(handles, engine::Ref<engine::Object>(kept));
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0].Get(), kept);
}

// Square and Circle are siblings under Shape, so a Circle can sit in a list of shapes but has to
// be refused by a list of squares.
struct Shape : RefValue {};
struct Square : Shape {};
struct Circle : Shape {};

TEST(ExtensionsListsTest, AddCastAcceptsOnlyTheListsKind) {
    std::vector<std::shared_ptr<Shape>> shapes;
    Extensions::AddCast(shapes, AnyValue(std::make_shared<Square>()));
    // An empty AnyValue is a valid null for a list of pointers and is stored as one. The int list
    // at the end of this test has no null to store, so there the same input throws.
    Extensions::AddCast(shapes, AnyValue());
    EXPECT_THROW(Extensions::AddCast(shapes, AnyValue(5)), std::bad_cast);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[1], nullptr);

    std::vector<std::shared_ptr<Square>> squares;
    // Held as a Shape, so whether it fits the list of squares can be decided only at run time.
    std::shared_ptr<Shape> circle = std::make_shared<Circle>();
    EXPECT_THROW(Extensions::AddCast(squares, circle), std::bad_cast);
    Extensions::AddCast(squares, std::shared_ptr<Shape>(std::make_shared<Square>()));
    EXPECT_EQ(squares.size(), 1u);

    IntList numbers;
    Extensions::AddCast(numbers, AnyValue(4));
    // The number would fit, but the kind must match exactly: an int64_t is not converted to int.
    EXPECT_THROW(Extensions::AddCast(numbers, AnyValue(int64_t{4})), std::bad_cast);
    EXPECT_THROW(Extensions::AddCast(numbers, AnyValue()), std::bad_cast);
    EXPECT_EQ(numbers, (IntList{4}));
}

// On a vector the callback sees 3, 2, 1 while the results still line up with 1, 2, 3. This matters
// for callbacks with side effects.
TEST(ExtensionsListsTest, SelectCallsFromTheBackButKeepsListOrder) {
    const IntList list{1, 2, 3};
    IntList calls;
    auto result = Extensions::Select(list, [&calls](int v) {
        calls.push_back(v);
        return std::to_string(v * 10);
    });
    EXPECT_EQ(result, (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(calls, (IntList{3, 2, 1}));

    // std::list has no access by index, and here the callback runs from front to back.
    std::list<int> sequence{1, 2, 3};
    calls.clear();
    auto fromSequence = Extensions::Select(sequence, [&calls](int v) {
        calls.push_back(v);
        return v + 1;
    });
    EXPECT_EQ(fromSequence, (IntList{2, 3, 4}));
    EXPECT_EQ(calls, (IntList{1, 2, 3}));
    EXPECT_EQ(Extensions::ToList(sequence), (IntList{1, 2, 3}));
    EXPECT_EQ(Extensions::ToArray(sequence), (IntList{1, 2, 3}));
}

TEST(ExtensionsListsTest, AggregateFoldsFromTheLeft) {
    auto minus = [](int a, int b) { return a - b; };
    // (1 - 2) - 3 = -4, whereas folding from the right would give 1 - (2 - 3) = 2. A single
    // element is returned untouched: starting from 0 would have turned 7 into -7.
    EXPECT_EQ(Extensions::Aggregate(IntList{1, 2, 3}, minus), -4);
    EXPECT_EQ(Extensions::Aggregate(IntList{7}, minus), 7);
    EXPECT_EQ(Extensions::Aggregate(IntList{}, minus), 0);
}

TEST(ExtensionsListsTest, ShuffleDrawsOncePerElementWithShrinkingRanges) {
    engine::ScriptedRandom random;
    engine::RandomScope scope(random);
    IntList list{10, 20, 30, 40};
    // The draws index the elements not yet taken: 2 of {10, 20, 30, 40} is 30, 0 of {10, 20, 40}
    // is 10, 1 of {20, 40} is 40, and 0 of {20} is 20. Shuffling by swaps would use the same
    // ranges but give another order, so code with scripted draws depends on this scheme.
    random.QueueInts({2, 0, 1, 0});
    IntList& same = Extensions::Shuffle(list);
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, (IntList{30, 10, 40, 20}));
    ASSERT_EQ(random.IntDraws().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(random.IntDraws()[i].a, 0);
        // The upper bound is exclusive and equals the number of elements left: 4, 3, 2, 1.
        EXPECT_EQ(random.IntDraws()[i].b, 4 - i);
    }

    engine::ScriptedRandom single;
    engine::RandomScope singleScope(single);
    IntList one{5};
    Extensions::Shuffle(one);
    EXPECT_EQ(one, (IntList{5}));
    // Even a single element costs one draw. Skipping it would shift the draws of whatever random
    // code runs next.
    ASSERT_EQ(single.IntDraws().size(), 1u);
    EXPECT_EQ(single.IntDraws()[0].b, 1);
}

TEST(ExtensionsListsTest, GetRandomDrawsOnceAndNotForAnEmptyList) {
    engine::ScriptedRandom random;
    engine::RandomScope scope(random);
    random.QueueInt(2);
    EXPECT_EQ(Extensions::GetRandom(IntList{7, 8, 9}, -1), 9);
    EXPECT_EQ(Extensions::GetRandom(IntList{}, -1), -1);
    // Still one draw after two calls, because the empty list answered its default without asking
    // the random source.
    ASSERT_EQ(random.IntDraws().size(), 1u);
    EXPECT_EQ(random.IntDraws()[0].b, 3);
}

TEST(ExtensionsListsTest, MapsAnswerDefaultsOrStoreNewValues) {
    std::map<std::string, int> map{{"a", 1}};
    const std::map<std::string, int>* absent = nullptr;
    EXPECT_EQ(Extensions::GetOrDefault(map, "a", -1), 1);
    EXPECT_EQ(Extensions::GetOrDefault(map, "b", -1), -1);
    EXPECT_EQ(Extensions::GetOrDefault(absent, "a", -1), -1);

    std::unordered_map<std::shared_ptr<int>, int> byObject;
    // A null key is looked up like one that is not there and gives the default.
    EXPECT_EQ(Extensions::GetOrDefault(byObject, nullptr, -1), -1);

    std::map<int, std::shared_ptr<std::vector<int>>> lists;
    auto& first = Extensions::GetOrNew(lists, 3);
    ASSERT_NE(first, nullptr);
    first->push_back(1);
    EXPECT_EQ(Extensions::GetOrNew(lists, 3), first);
    // first is a reference, so if the second call had put a new list into the same slot, the
    // comparison above could still hold. The size of 1 proves that the original list survived.
    EXPECT_EQ(Extensions::GetOrNew(lists, 3)->size(), 1u);
    std::map<int, std::vector<int>> plain;
    Extensions::GetOrNew(plain, 1).push_back(4);
    EXPECT_EQ(Extensions::GetOrNew(plain, 1), (IntList{4}));

    // Request stores the default when the key is missing, unlike GetOrDefault, which leaves the
    // map alone.
    EXPECT_EQ(Extensions::Request(map, "a", 5), 1);
    EXPECT_EQ(Extensions::Request(map, "c", 5), 5);
    EXPECT_EQ(map.at("c"), 5);
    Extensions::AddOnce(map, "a", 8);
    EXPECT_EQ(map.at("a"), 1);
    Extensions::AddOnce(map, "d", 8);
    EXPECT_EQ(map.at("d"), 8);
    Extensions::Replace(map, "a", 8);
    // On a map, Replace also inserts a missing key, whereas on a list a missing value changes
    // nothing.
    Extensions::Replace(map, "e", 9);
    EXPECT_EQ(map.at("a"), 8);
    EXPECT_EQ(map.at("e"), 9);
}

}  // namespace
