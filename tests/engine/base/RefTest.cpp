// Reference counts, the autorelease pool, factories and the live-object count.
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

using engine::AutoreleasePool;
using engine::Ref;
using engine::RefPtr;

namespace {

class Probe : public Ref {
public:
    explicit Probe(bool* destroyed = nullptr) : _destroyed(destroyed) {}
    ~Probe() override {
        if (_destroyed)
            *_destroyed = true;
    }
    static Probe* create(bool succeed, bool* destroyed = nullptr) {
        auto* probe = new Probe(destroyed);
        return engine::autoreleaseOrDelete(probe, succeed);
    }

private:
    bool* _destroyed;
};

// A probe that autoreleases another object while the pool drains it.
class Spawner : public Ref {
public:
    explicit Spawner(bool* childDestroyed) : _childDestroyed(childDestroyed) {}
    ~Spawner() override { Probe::create(true, _childDestroyed); }

private:
    bool* _childDestroyed;
};

} // namespace

TEST(Ref, AutoreleasedObjectsLiveUntilTheDrainUnlessRetained) {
    AutoreleasePool& pool = AutoreleasePool::getInstance();
    pool.drain();
    std::size_t before = Ref::liveObjectCount();
    bool dropped = false;
    bool kept = false;
    Probe* loose = Probe::create(true, &dropped);
    Probe* held = Probe::create(true, &kept);
    held->retain();
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);
    EXPECT_TRUE(pool.contains(loose));

    pool.drain();
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(kept);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held->release();
    EXPECT_TRUE(kept);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST(Ref, FailedFactoryDeletesAndReturnsNull) {
    std::size_t before = Ref::liveObjectCount();
    bool destroyed = false;
    EXPECT_EQ(Probe::create(false, &destroyed), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Ref::liveObjectCount(), before);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST(Ref, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    AutoreleasePool& pool = AutoreleasePool::getInstance();
    pool.drain();
    bool childDestroyed = false;
    (new Spawner(&childDestroyed))->autorelease();
    pool.drain();
    EXPECT_FALSE(childDestroyed);
    EXPECT_EQ(pool.size(), 1u);
    pool.drain();
    EXPECT_TRUE(childDestroyed);
}

TEST(Ref, RefPtrSharesAndReleasesOwnership) {
    AutoreleasePool::getInstance().drain();
    bool destroyed = false;
    RefPtr<Probe> first(Probe::create(true, &destroyed));
    AutoreleasePool::getInstance().drain();
    ASSERT_FALSE(destroyed);
    {
        RefPtr<Probe> second = first;
        RefPtr<Probe> third = std::move(second);
        EXPECT_EQ(first->getReferenceCount(), 2u);
        EXPECT_FALSE(second);
    }
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first.reset();
    EXPECT_TRUE(destroyed);
}
