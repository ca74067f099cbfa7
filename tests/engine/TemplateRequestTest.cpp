/*
 * Covers loading a template in the background: constructing a request starts the read, Done()
 * tells when it is over, and Result() hands out the built object or null.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/TemplateRequest.h"

using namespace engine;

namespace {
// Polls for at most 500 x 2 ms, about a second, then returns even if the read is still running, so
// callers check Done() themselves.
void WaitDone(const TemplateRequest& r) {
    for (int i = 0; i < 500 && !r.Done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
}  // namespace

TEST(TemplateRequestTest, BuildsTheTemplateOnTheMainThreadOnceTheReadIsDone) {
    ResourceLoader resources{std::string(TOWN_FIXTURES_DIR) + "/content"};
    ResourceScope scope{resources};
    Runtime runtime;
    TemplateRequest request("templates/tree");
    WaitDone(request);
    ASSERT_TRUE(request.Done());
    Object* tree = request.Result();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Name(), "Tree");
    EXPECT_FALSE(tree->ActiveSelf());
    // A second call gives the same object and does not build another.
    EXPECT_EQ(request.Result(), tree);
}

TEST(TemplateRequestTest, NothingThereIsAnAnswerNotAnError) {
    ResourceLoader resources{std::string(TOWN_FIXTURES_DIR) + "/content"};
    ResourceScope scope{resources};
    Runtime runtime;
    LogCapture log;
    TemplateRequest request("templates/missing");
    WaitDone(request);
    EXPECT_TRUE(request.Done());
    EXPECT_EQ(request.Result(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // A request made without a path has nothing to wait for.
    TemplateRequest empty;
    EXPECT_TRUE(empty.Done());
    EXPECT_EQ(empty.Result(), nullptr);
}
