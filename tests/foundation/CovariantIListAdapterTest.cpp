/*
 * Checks a list view that presents a vector of pointers to a derived class as a list of pointers
 * to its base. The adapter works on the caller's vector and not on a copy, so the tests write
 * through the adapter and then inspect the vector itself.
 */
#include "foundation/CovariantIListAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace {

struct Part {
    virtual ~Part() = default;
};
struct Wheel : Part {};
struct Door : Part {};

TEST(CovariantIListAdapterTest, ReadsTheSourceAsTheBaseClass) {
    std::vector<std::shared_ptr<Wheel>> wheels{std::make_shared<Wheel>(), std::make_shared<Wheel>()};
    CovariantIListAdapter<Part, Wheel> parts(wheels);
    EXPECT_EQ(parts.Count(), 2);
    EXPECT_FALSE(parts.IsReadOnly());
    EXPECT_EQ(parts[1], wheels[1]);
    std::vector<std::shared_ptr<Part>> seen;
    for (std::shared_ptr<Part> p : parts)
        seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<Part>>{wheels[0], wheels[1]}));
    std::vector<std::shared_ptr<Part>> array(3);
    parts.CopyTo(array, 1);
    EXPECT_EQ(array[2], wheels[1]);
    // Two elements copied from index 1 fill slots 1 and 2 of the three; from index 2 they would
    // need a fourth slot.
    EXPECT_THROW(parts.CopyTo(array, 2), std::out_of_range);
    EXPECT_THROW(parts.Get(2), std::out_of_range);
}

TEST(CovariantIListAdapterTest, WritingAnotherSubclassIsACastError) {
    std::vector<std::shared_ptr<Wheel>> wheels{std::make_shared<Wheel>()};
    CovariantIListAdapter<Part, Wheel> parts(wheels);
    const std::shared_ptr<Part> door = std::make_shared<Door>();
    EXPECT_THROW(parts.Set(0, door), std::bad_cast);
    EXPECT_THROW(parts.Add(door), std::bad_cast);
    EXPECT_THROW(parts.Insert(0, door), std::bad_cast);
    // Even the pure lookups cast their argument first, so a Door throws instead of simply not
    // being found.
    EXPECT_THROW(parts.Contains(door), std::bad_cast);
    EXPECT_THROW(parts.IndexOf(door), std::bad_cast);
    EXPECT_THROW(parts.Remove(door), std::bad_cast);
    EXPECT_EQ(wheels.size(), 1u);
    EXPECT_NE(wheels[0], nullptr);

    const std::shared_ptr<Part> wheel = std::make_shared<Wheel>();
    parts.Add(wheel);
    // Null passes the cast and is stored like any element. The list is now null, the first wheel,
    // the added wheel, hence index 2 below.
    parts.Insert(0, nullptr);
    EXPECT_EQ(wheels.size(), 3u);
    EXPECT_EQ(wheels[0], nullptr);
    EXPECT_EQ(parts.IndexOf(wheel), 2);
    EXPECT_TRUE(parts.Contains(nullptr));
    parts.Set(1, nullptr);
    EXPECT_EQ(wheels[1], nullptr);
    EXPECT_TRUE(parts.Remove(wheel));
    parts.RemoveAt(0);
    EXPECT_EQ(parts.Count(), 1);
    parts.Clear();
    EXPECT_TRUE(wheels.empty());
}

}  // namespace
