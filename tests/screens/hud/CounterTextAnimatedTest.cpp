#include "screens/hud/CounterTextAnimated.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace {

class CounterTextAnimatedTest : public ::testing::Test {
protected:
    CounterTextAnimatedTest() {
        engine::Object* object = engine::Object::Create("Counter");
        label = object->AddComponent<engine::Text>();
        counter = object->AddComponent<CounterTextAnimated>();
    }

    // The text after each frame, a frame being `delta` long, until `frames` have run.
    std::vector<std::string> Texts(int frames, float delta) {
        std::vector<std::string> texts;
        for (int i = 0; i < frames; ++i) {
            runtime.Step(delta);
            texts.push_back(label->GetText());
        }
        return texts;
    }

    engine::Runtime runtime;
    engine::Text* label = nullptr;
    CounterTextAnimated* counter = nullptr;
};

TEST_F(CounterTextAnimatedTest, ACountStepsBySeventiethsAndWaitsItsShareOfTheDeltaTime) {
    struct Case {
        double from;
        double to;
        float frame;
        int frames;
        std::vector<std::string> texts;  // the text shown as the count starts, then after each frame
    };
    std::vector<std::string> byTens;
    for (int v = 0; v <= 700; v += 10)
        byTens.push_back(std::to_string(v));
    byTens.push_back("700");
    const std::vector<Case> cases = {
        // 0.015 / 700 s: each step waits its one frame.
        {0, 700, 0.001f, 71, byTens},
        // 0.003 s a step: with frames of 0.002 s, every second frame.
        {0, 5, 0.002f, 12, {"0", "0", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "5"}},
        // Downward: no step, the text stays.
        {700, 0, 0.01f, 3, {"700", "700", "700", "700"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        counter->SetWithoutAnimation(c.from);
        int calls = 0;
        counter->Set(c.to, [&](engine::Text* text) {
            EXPECT_EQ(text, label);
            ++calls;
        });
        std::vector<std::string> texts{label->GetText()};
        for (const std::string& text : Texts(c.frames, c.frame))
            texts.push_back(text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(counter->prevValue, c.to);
        EXPECT_TRUE(counter->IsCounting());
    }
}

TEST_F(CounterTextAnimatedTest, ARunningCountTakesNewValuesAndKeepsItsCallback) {
    counter->SetWithoutAnimation(0);
    std::vector<std::string> calls;
    counter->Set(3, [&](engine::Text*) { calls.push_back("first"); });
    Texts(2, 0.02f);
    EXPECT_EQ(label->GetText(), "2");
    counter->Set(2, 5, [&](engine::Text*) { calls.push_back("second"); });
    const std::vector<std::string> texts = Texts(6, 0.02f);
    EXPECT_EQ(texts.front(), "3");
    EXPECT_EQ(label->GetText(), "5");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    // The count never ends by itself: a later value counts on, and the callback given then is dropped too.
    counter->Set(8, [&](engine::Text*) { calls.push_back("third"); });
    Texts(6, 0.02f);
    EXPECT_EQ(label->GetText(), "8");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST_F(CounterTextAnimatedTest, SettingAHiddenCounterShowsIt) {
    counter->Owner().SetActive(false);
    counter->Set(0, 2, nullptr);
    EXPECT_TRUE(counter->Owner().ActiveSelf());
    Texts(4, 0.02f);
    EXPECT_EQ(label->GetText(), "2");
    counter->SetWithoutAnimation(40);
    EXPECT_EQ(label->GetText(), "40");
    EXPECT_FALSE(counter->IsCounting());
}

}  // namespace
