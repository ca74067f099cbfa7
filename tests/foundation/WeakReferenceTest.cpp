/*
 * Checks how weak references to engine objects compare, and when the object behind a disposable
 * wrapper is really destroyed. Dispose, or the release of the last shared owner, only posts the
 * destruction; the fixture's Delay component carries it out when Frame steps the runtime, so the
 * tests look at the object before and after a step. Handle watches a wrapper without owning it, so
 * the shared pointer filled by its constructor is what keeps the object alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "foundation/Delay.h"
#include "foundation/DisposeableEngineObject.h"
#include "foundation/WeakEngineObject.h"
#include "foundation/WeakReference.h"

namespace {

using Picture = DisposeableEngineObject<engine::Object>;
using Handle = WeakEngineObject<engine::Object>;

// A scene with the dispatcher, which carries out the destructions the wrappers post.
class WeakReferenceTest : public ::testing::Test {
protected:
    WeakReferenceTest() { engine::Object::Create("Delay")->AddComponent<Delay>(); }

    void Frame() { runtime.Step(0.016f); }
    static engine::Ref<engine::Object> Made(const char* name) { return engine::Object::Create(name); }

    engine::Runtime runtime;
};

TEST_F(WeakReferenceTest, ReferencesCompareByTheirTargets) {
    engine::Ref<engine::Object> live = Made("live");
    WeakReference<engine::Object> a(live.Get()), b(live.Get()), missing;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(WeakReference<engine::Object>::Equals(&a, nullptr)) << "a live one and a missing one differ";
    EXPECT_TRUE(a);

    WeakReference<engine::Object> c(Made("gone").Get()), d(Made("gone too").Get());
    // Both references are built while their objects live and then lose them, the state that the
    // next checks compare.
    engine::DestroyNow(c.Get());
    engine::DestroyNow(d.Get());
    EXPECT_TRUE(c == d) << "two dead ones are equal";
    EXPECT_TRUE(WeakReference<engine::Object>::Equals(nullptr, &c)) << "and so are a missing one and a dead one";
    EXPECT_FALSE(c);
    EXPECT_EQ(c.GetHashCode(), -1);
    EXPECT_FALSE(WeakReference<engine::Object>::Exists(nullptr));
    EXPECT_EQ(WeakReference<engine::Object>::To(nullptr), nullptr);
    EXPECT_FALSE(missing.Exists());
}

TEST_F(WeakReferenceTest, DisposingTwicePostsOneDestructionAndADeadObjectPostsNone) {
    engine::Ref<engine::Object> texture = Made("texture");
    auto picture = Picture::From(texture.Get());
    ASSERT_NE(picture, nullptr);
    picture->Dispose();
    picture->Dispose();
    EXPECT_NE(texture, nullptr) << "destroyed on the main thread's next step, not at once";
    // The wrapper lets go of its object at once, although the object itself lives until the step.
    EXPECT_EQ(picture->Ref(), nullptr);
    Frame();
    EXPECT_EQ(texture, nullptr);

    engine::Ref<engine::Object> other = Made("other");
    Picture late(other.Get());
    engine::DestroyNow(other.Get());
    EXPECT_EQ(Picture::From(other.Get()), nullptr) << "a destroyed object makes no wrapper";
    // The object is already gone, so there is nothing to post and the step that follows has
    // nothing to destroy.
    late.Dispose();
    Frame();
    EXPECT_EQ(Picture::To(nullptr), nullptr);
}

TEST_F(WeakReferenceTest, AWrapperReleasedOnAWorkerIsDestroyedOnTheNextFrame) {
    engine::Ref<engine::Object> texture = Made("texture");
    auto picture = std::make_shared<Picture>(texture.Get());
    // The move leaves the closure as the only owner, so reset ends the wrapper on the worker
    // thread; mutable is needed because reset changes the captured pointer.
    std::thread worker([held = std::move(picture)]() mutable { held.reset(); });
    worker.join();
    EXPECT_NE(texture, nullptr);
    Frame();
    EXPECT_EQ(texture, nullptr);
}

TEST_F(WeakReferenceTest, DroppingTheCachesHandleDestroysNothingWhileAHolderKeepsTheWrapper) {
    engine::Ref<engine::Object> texture = Made("texture");
    std::shared_ptr<Picture> banner;
    {
        Handle cached(texture.Get(), banner);
        ASSERT_NE(banner, nullptr) << "the maker is the wrapper's first owner";
        EXPECT_EQ(cached.Get(), banner);
    }
    // The handle has left its scope, so this step would carry out a destruction if its going had
    // posted one.
    Frame();
    EXPECT_NE(texture, nullptr) << "the banner still shows it";
    banner.reset();
    Frame();
    EXPECT_EQ(texture, nullptr) << "the last holder letting go destroys it";
}

TEST_F(WeakReferenceTest, SetWithAnObjectSwapsALiveWrappersObjectOrMakesANewWrapper) {
    engine::Ref<engine::Object> first = Made("first"), second = Made("second"), third = Made("third");
    std::shared_ptr<Picture> holder;
    Handle handle(first.Get(), holder);
    EXPECT_EQ(handle.Set(second.Get()), holder) << "a live wrapper stays the target";
    EXPECT_EQ(holder->Ref(), second.Get());
    Frame();
    EXPECT_NE(first, nullptr) << "the swapped-out object is left alone";

    // With the last owner gone the handle is empty, so the next Set has to make a wrapper, which
    // the caller must hold to keep alive.
    holder.reset();
    Frame();
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(handle.Exists());
    std::shared_ptr<Picture> fresh = handle.Set(third.Get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(handle.Get(), fresh);
    EXPECT_EQ(fresh->Ref(), third.Get());

    Handle same(fresh);
    EXPECT_TRUE(same == handle);
    handle.Dispose();
    EXPECT_TRUE(fresh->IsDisposed()) << "a handle's dispose reaches its wrapper";
    Frame();
    EXPECT_EQ(third, nullptr);
    // No wrapper holds this object since the swap, so the test destroys it itself.
    engine::DestroyNow(first.Get());
}

}  // namespace
