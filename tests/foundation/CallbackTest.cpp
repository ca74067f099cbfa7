/*
 * Checks Callback, an ordered list of handlers that leave by token, and the Extensions functions
 * that raise it. Execute runs the handlers in turn and lets an exception through; for handlers
 * that return bool it also combines their answers under a mode. TryExecute runs every handler and
 * returns the failures as text. A raising works on the list as it stood when it began, and copies
 * and snapshots keep their own view, so handlers may come and go at any moment.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Extensions.h"

namespace {

using FuncMode = Extensions::FuncMode;

TEST(CallbackTest, AbsentUntilSubscribedAndAgainAfterTheLastLeaves) {
    Callback<void(int)> callback;
    EXPECT_TRUE(callback.IsAbsent());
    Extensions::Execute(callback, 1);  // nothing to run, nothing to fail
    auto a = callback.Subscribe([](int) {});
    auto b = callback.Subscribe([](int) {});
    EXPECT_EQ(callback.Count(), 2u);
    EXPECT_TRUE(callback.Unsubscribe(a));
    EXPECT_FALSE(callback.Unsubscribe(a));
    EXPECT_TRUE(callback.Unsubscribe(b));
    EXPECT_TRUE(callback.IsAbsent());
    // An empty function is not added and gets an unset token, so a raising never meets a handler
    // it cannot call.
    EXPECT_FALSE(callback.Subscribe(nullptr).IsSet());
    EXPECT_TRUE(callback.IsAbsent());
}

TEST(CallbackTest, RunsEveryHandlerInSubscriptionOrderWithTheSameArguments) {
    Callback<void(int, const std::string&, double, bool)> callback;
    std::vector<std::string> calls;
    // The name is captured by value because the loop variable changes with each pass. For "a" the
    // parts are a, 1, x, 2 and t, which join to "a1x2t".
    for (const char* name : {"a", "b", "c"})
        callback.Subscribe([&calls, name](int i, const std::string& s, double d, bool f) {
            calls.push_back(name + std::to_string(i) + s + std::to_string(static_cast<int>(d)) + (f ? "t" : "f"));
        });
    Extensions::Execute(callback, 1, "x", 2.0, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x2t", "b1x2t", "c1x2t"}));
}

TEST(CallbackTest, InOutArgumentsReachEveryHandler) {
    Callback<void(bool&)> callback;
    callback.Subscribe([](bool& allowed) { allowed = false; });
    // Starts as true, so the test also fails if the second handler never runs.
    bool seenBySecond = true;
    callback.Subscribe([&seenBySecond](bool& allowed) { seenBySecond = allowed; });
    bool allowed = true;
    Extensions::Execute(callback, allowed);
    EXPECT_FALSE(allowed);
    EXPECT_FALSE(seenBySecond);
}

TEST(CallbackTest, AnExceptionStopsThePlainRaisingAndKeepsEarlierEffects) {
    Callback<void()> callback;
    std::vector<int> ran;
    callback.Subscribe([&] { ran.push_back(1); });
    callback.Subscribe([&] {
        ran.push_back(2);
        throw std::runtime_error("boom");
    });
    callback.Subscribe([&] { ran.push_back(3); });
    EXPECT_THROW(Extensions::Execute(callback), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(CallbackTest, ChangesDuringARaisingOnlyAffectLaterRaisings) {
    Callback<void()> callback;
    std::vector<std::string> ran;
    // Declared ahead of the handler and captured by reference, since the token exists only once
    // Subscribe has returned.
    Callback<void()>::Token self;
    self = callback.Subscribe([&] {
        ran.push_back("self");
        // The handler goes on using its captures after leaving the list, so the raising has to
        // keep it alive until it returns. The handler added here joins at the end and waits for
        // the next raising, which is why "other" comes before "added" there.
        callback.Unsubscribe(self);
        callback.Subscribe([&] { ran.push_back("added"); });
    });
    callback.Subscribe([&] { ran.push_back("other"); });

    Extensions::Execute(callback);
    EXPECT_EQ(ran, (std::vector<std::string>{"self", "other"}));
    ran.clear();
    Extensions::Execute(callback);
    EXPECT_EQ(ran, (std::vector<std::string>{"other", "added"}));
}

// A kept list stays as it was, and a copy of the callback keeps its own handlers, whatever the other side does;
// handlers leave from anywhere in the list by their token.
TEST(CallbackTest, AKeptListAndACopyDoNotSeeLaterChanges) {
    Callback<void(std::vector<int>&)> callback;
    std::vector<Callback<void(std::vector<int>&)>::Token> tokens;
    for (int i = 0; i < 5; ++i)
        tokens.push_back(callback.Subscribe([i](std::vector<int>& ran) { ran.push_back(i); }));
    // Both views are taken before any change. Afterwards 2 and 0 leave and 9 joins, so the
    // callback runs 1, 3, 4, 9, while the snapshot still has five handlers and the copy still runs
    // 0 to 4.
    const auto kept = callback.Snapshot();
    const Callback<void(std::vector<int>&)> copy = callback;
    EXPECT_TRUE(callback.Unsubscribe(tokens[2]));
    EXPECT_FALSE(callback.Unsubscribe(tokens[2]));
    EXPECT_TRUE(callback.Unsubscribe(tokens[0]));
    callback.Subscribe([](std::vector<int>& ran) { ran.push_back(9); });
    EXPECT_EQ(kept->size(), 5u);

    std::vector<int> ran;
    Extensions::Execute(callback, ran);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4, 9}));
    ran.clear();
    Extensions::Execute(copy, ran);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A town leaving unsubscribes its farms in order; the handlers left, a copy made meanwhile and the count stay
// right at every step, whatever the order of leaving and however many leave between two raisings.
TEST(CallbackTest, HandlersLeavingInAnyOrderKeepTheRestAndCopiesWhole) {
    using Hook = Callback<void(std::vector<int>&)>;
    // From the front, from the back, and mixed.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {3, 0, 6, 1, 5, 2, 4}};
    for (const auto& order : orders) {
        Hook callback;
        std::vector<Hook::Token> tokens;
        for (int i = 0; i < 7; ++i)
            tokens.push_back(callback.Subscribe([i](std::vector<int>& ran) { ran.push_back(i); }));
        std::vector<int> left = {0, 1, 2, 3, 4, 5, 6};
        for (size_t step = 0; step < order.size(); ++step) {
            // Every third step leaves while a copy shares the list, right after a step that left unseen.
            std::optional<Hook> copy;
            if (step % 3 == 1) copy.emplace(callback);
            // What a copy made just now must still run after the original loses its handler.
            const std::vector<int> before = left;
            ASSERT_TRUE(callback.Unsubscribe(tokens[order[step]]));
            EXPECT_FALSE(callback.Unsubscribe(tokens[order[step]]));
            std::erase(left, order[step]);
            EXPECT_EQ(callback.Count(), left.size());
            EXPECT_EQ(callback.IsAbsent(), left.empty());
            // Steps 0, 3 and 6 are not raised, so by steps 1 and 4 two handlers have left since
            // the last raising.
            if (step % 3 == 0) continue;
            std::vector<int> ran;
            Extensions::Execute(callback, ran);
            EXPECT_EQ(ran, left);
            if (!copy) continue;
            ran.clear();
            Extensions::Execute(*copy, ran);
            EXPECT_EQ(ran, before);
            // A token works on the copy too, and removing there must not touch the original: the
            // next pass removes the same token from the original and asserts that it was still
            // present. The bound keeps step + 1 inside the order.
            if (step + 1 < order.size()) {
                EXPECT_TRUE(copy->Unsubscribe(tokens[order[step + 1]]));
                EXPECT_EQ(copy->Count(), before.size() - 1);
            }
        }
        EXPECT_TRUE(callback.IsAbsent());
        callback.Subscribe([](std::vector<int>& ran) { ran.push_back(9); });
        std::vector<int> ran;
        Extensions::Execute(callback, ran);
        EXPECT_EQ(ran, (std::vector<int>{9}));
    }
}

TEST(CallbackTest, VetoesCombineEveryAnswer) {
    // One handler is made per answer. With no handlers onNull is returned whatever the mode; with
    // handlers onNull plays no part, and a mode other than Any or All gives false.
    struct Case {
        std::vector<bool> answers;
        FuncMode mode;
        bool onNull;
        bool expected;
    } cases[] = {
        {{}, FuncMode::Any, false, false},
        {{}, FuncMode::All, true, true},
        {{}, static_cast<FuncMode>(7), true, true},  // absent answers onNull before the mode is looked at
        {{true, false}, FuncMode::Any, false, true},
        {{true, false}, FuncMode::All, true, false},
        {{false, true}, FuncMode::Any, false, true},
        {{false, false}, FuncMode::Any, true, false},
        {{true, true}, FuncMode::All, false, true},
        {{true}, static_cast<FuncMode>(2), true, false},
        {{true}, static_cast<FuncMode>(-1), true, false},
    };
    for (const auto& c : cases) {
        Callback<bool(int)> veto;
        std::vector<int> asked(c.answers.size(), 0);
        for (size_t i = 0; i < c.answers.size(); ++i)
            veto.Subscribe([&asked, &c, i](int arg) {
                EXPECT_EQ(arg, 42);
                ++asked[i];
                // Indexing a vector<bool> may yield a proxy object, so the cast makes the lambda
                // return a plain bool.
                return static_cast<bool>(c.answers[i]);
            });
        EXPECT_EQ(Extensions::Execute(veto, 42, c.mode, c.onNull), c.expected)
            << "handlers " << c.answers.size() << " mode " << static_cast<int>(c.mode);
        const bool validMode = c.mode == FuncMode::Any || c.mode == FuncMode::All;
        // Each handler is asked exactly once even when the result is already settled: {true,
        // false} under Any still asks the second. Handlers may have side effects that must not
        // depend on who answered first. An unknown mode asks nobody.
        for (int n : asked)
            EXPECT_EQ(n, validMode ? 1 : 0);
    }
}

TEST(CallbackTest, VetoDefaultsAreAnyAndFalse) {
    Callback<bool()> veto;
    // No handlers and no arguments given: the default onNull, false, is the answer.
    EXPECT_FALSE(Extensions::Execute(veto));
    veto.Subscribe([] { return false; });
    veto.Subscribe([] { return true; });
    EXPECT_TRUE(Extensions::Execute(veto));
    Callback<bool(int, int, int)> three;
    three.Subscribe([](int a, int b, int c) { return a + b + c == 6; });
    EXPECT_TRUE(Extensions::Execute(three, 1, 2, 3, FuncMode::All, false));
    Callback<bool(int, int, int, int)> four;
    // Nothing is subscribed, so the true comes from onNull and not from the arguments.
    EXPECT_TRUE(Extensions::Execute(four, 1, 2, 3, 4, FuncMode::All, true));
}

TEST(CallbackTest, AThrowingVetoStopsTheAskingUnderAll) {
    Callback<bool()> veto;
    std::vector<int> asked;
    veto.Subscribe([&] {
        asked.push_back(1);
        return true;
    });
    veto.Subscribe([&]() -> bool {
        asked.push_back(2);
        throw std::logic_error("no");
    });
    veto.Subscribe([&] {
        asked.push_back(3);
        return true;
    });
    // The exception reaches the caller instead of counting as an answer, and the third handler is
    // never asked.
    EXPECT_THROW(Extensions::Execute(veto, FuncMode::All, true), std::logic_error);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

TEST(CallbackTest, TryExecuteRunsEveryHandlerAndJoinsTheFailures) {
    Callback<void(int, bool)> callback;
    std::vector<int> ran;
    callback.Subscribe([&](int, bool) {
        ran.push_back(1);
        throw std::runtime_error("first broke");
    });
    callback.Subscribe([&](int, bool) { ran.push_back(2); });
    callback.Subscribe([&](int v, bool) {
        ran.push_back(3);
        throw std::out_of_range("third broke at " + std::to_string(v));
    });
    // Each failure becomes one line with the thrown type and its message, in handler order. The
    // type is the actual one, std::out_of_range, not a base class, and the handler that succeeded
    // adds no line.
    auto result = Extensions::TryExecute(callback, 7, true);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "std::runtime_error: first broke\nstd::out_of_range: third broke at 7");
}

TEST(CallbackTest, TryExecuteGivesNoneWithoutAFailure) {
    Callback<void(int)> callback;
    EXPECT_EQ(Extensions::TryExecute(callback, 1), std::nullopt);
    int sum = 0;
    callback.Subscribe([&](int v) { sum += v; });
    callback.Subscribe([&](int v) { sum += v; });
    EXPECT_EQ(Extensions::TryExecute(callback, 2), std::nullopt);
    EXPECT_EQ(sum, 4);
    // A thrown int carries no message, so its type name stands alone.
    callback.Subscribe([](int) { throw 5; });
    EXPECT_EQ(Extensions::TryExecute(callback, 0), "int");
}

TEST(CallbackTest, DoWithHandsTheValueToTheFunction) {
    // The function's result is passed back, here the length 4.
    EXPECT_EQ(Extensions::DoWith(std::string("town"), [](const std::string& s) { return s.size(); }), 4u);
    int counter = 1;
    // The counter goes in by reference, so the change is made to the caller's variable: 1 + 2 = 3.
    Extensions::DoWith(counter, [](int& c) { c += 2; });
    EXPECT_EQ(counter, 3);
}

}  // namespace
