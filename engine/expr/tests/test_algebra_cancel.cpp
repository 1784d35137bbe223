#include "engine/expr/algebra_cancel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/expr/algebra_bound_clock.h"

namespace qb {
namespace test_algebra_cancel {

// A monitor that a second thread can trip, and that counts its polls.
class FlagMonitor : public AlgebraCancel {
public:
    explicit FlagMonitor(bool* deleted = nullptr) : deleted_(deleted) {}
    ~FlagMonitor() override {
        if (deleted_) *deleted_ = true;
    }
    bool IsCancelled() override {
        polls.fetch_add(1, std::memory_order_relaxed);
        return stop.load(std::memory_order_relaxed);
    }

    std::atomic<bool> stop{false};
    std::atomic<long> polls{0};

private:
    bool* deleted_;
};

class AlgebraCancelTest : public ::testing::Test {
protected:
    void TearDown() override {
        ClearAlgebraCancelMonitor();
        SetAlgebraBoundClock(programClock_);
    }

private:
    // The test programs count work; a test that sets another clock gives it back.
    const AlgebraBoundClock programClock_ = AlgebraBoundClockInUse();
};

TEST_F(AlgebraCancelTest, NoMonitorNeverThrows) {
    ClearAlgebraCancelMonitor();
    EXPECT_EQ(InstalledAlgebraCancelMonitor(), nullptr);
    for (int i = 0; i < 1000; ++i) EXPECT_NO_THROW(CheckAlgebraCancel());
}

TEST_F(AlgebraCancelTest, InstalledMonitorIsPolledAndHonoured) {
    CountedRef<FlagMonitor> monitor(new FlagMonitor);
    SetAlgebraCancelMonitor(monitor);
    EXPECT_NO_THROW(CheckAlgebraCancel());
    EXPECT_EQ(monitor->polls.load(), 1);
    monitor->stop = true;
    EXPECT_THROW(CheckAlgebraCancel(), AlgebraCancel::Exception);
}

TEST_F(AlgebraCancelTest, CancelFromAnotherThreadStopsTheComputation) {
    CountedRef<FlagMonitor> monitor(new FlagMonitor);
    SetAlgebraCancelMonitor(monitor);

    std::atomic<bool> started{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        try {
            // Stands for a long traversal that polls at every descent.
            volatile double sum = 0;
            for (long i = 0; i < 2'000'000'000L; ++i) {
                CheckAlgebraCancel();
                sum = sum + 1.0 / static_cast<double>(i + 1);
                started.store(true, std::memory_order_relaxed);
            }
            finished = true;
        } catch (const AlgebraCancel::Exception&) {
            cancelled = true;
        }
    });
    while (!started.load()) std::this_thread::yield();
    std::thread canceller([&] { monitor->stop = true; });
    canceller.join();
    worker.join();

    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(finished);
}

TEST_F(AlgebraCancelTest, ReplacingAndClearingReleaseTheMonitor) {
    bool firstDeleted = false;
    bool secondDeleted = false;
    {
        CountedRef<FlagMonitor> first(new FlagMonitor(&firstDeleted));
        SetAlgebraCancelMonitor(first);
        EXPECT_EQ(first->RefCount(), 2);
        SetAlgebraCancelMonitor(first);  // installing it again keeps one count
        EXPECT_EQ(first->RefCount(), 2);
    }
    EXPECT_FALSE(firstDeleted);  // the installed handle keeps it alive

    SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>(new FlagMonitor(&secondDeleted)));
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    ASSERT_NE(InstalledAlgebraCancelMonitor(), nullptr);

    ClearAlgebraCancelMonitor();
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(InstalledAlgebraCancelMonitor(), nullptr);
    EXPECT_NO_THROW(CheckAlgebraCancel());
}

// A time bound throws Exceeded at the polls past its deadline and nowhere else; an inner
// bound ends no later than the outer one; leaving the scopes lifts the bound.
TEST_F(AlgebraCancelTest, ATimeBoundStopsThePollsPastItsDeadline) {
    using namespace std::chrono_literals;
    SetAlgebraBoundClock(AlgebraBoundClock::kWallTime);
    {
        const ScopedAlgebraTimeBound generous(10s);
        for (int i = 0; i < 5000; ++i) ASSERT_NO_THROW(CheckAlgebraCancel());
        {
            const ScopedAlgebraTimeBound spent(0s);
            EXPECT_THROW(CheckAlgebraCancel(), ScopedAlgebraTimeBound::Exceeded);
            EXPECT_THROW(CheckAlgebraCancel(), ScopedAlgebraTimeBound::Exceeded);
        }
        EXPECT_NO_THROW(CheckAlgebraCancel());
    }
    {
        const ScopedAlgebraTimeBound spent(0s);
        const ScopedAlgebraTimeBound inner(10s);
        EXPECT_THROW(CheckAlgebraCancel(), ScopedAlgebraTimeBound::Exceeded);
    }
    for (int i = 0; i < 5000; ++i) ASSERT_NO_THROW(CheckAlgebraCancel());
}

// The polls a thread makes under a bound of the given number of work ticks before the
// bound stops them, after a pause that takes time but does no work.
long PollsWithinWorkBound(int64_t ticks, std::chrono::milliseconds pause) {
    const ScopedAlgebraTimeBound bound(kAlgebraWorkTick * ticks);
    std::this_thread::sleep_for(pause);
    long polls = 0;
    try {
        for (;;) {
            CheckAlgebraCancel();
            ++polls;
        }
    } catch (const ScopedAlgebraTimeBound::Exceeded&) {
    }
    return polls;
}

// On the counted clock a bound ends after the same work on every run, whatever time
// passes: a pause many times the bound's length costs no poll. On the wall clock the same
// pause spends the bound.
TEST_F(AlgebraCancelTest, ABoundOnCountedWorkEndsAfterTheSameWorkWhateverTheTime) {
    using namespace std::chrono_literals;
    constexpr int64_t kTicks = 5000;  // half a millisecond on the counted clock
    SetAlgebraBoundClock(AlgebraBoundClock::kCountedWork);
    const long quick = PollsWithinWorkBound(kTicks, 0ms);
    const long paused = PollsWithinWorkBound(kTicks, 20ms);
    EXPECT_EQ(paused, quick);
    // The clock is read once every so many polls, so the bound ends at the first read past
    // its length.
    EXPECT_GE(quick, kTicks);
    EXPECT_LT(quick, kTicks + 2048);
    {
        // Nested: the work in the inner scope counts against the outer bound.
        const ScopedAlgebraTimeBound outer(kAlgebraWorkTick * kTicks);
        EXPECT_LT(PollsWithinWorkBound(kTicks * 10, 0ms), kTicks + 2048);
        EXPECT_THROW(CheckAlgebraCancel(), ScopedAlgebraTimeBound::Exceeded);
    }
    SetAlgebraBoundClock(AlgebraBoundClock::kWallTime);
    EXPECT_EQ(PollsWithinWorkBound(kTicks, 20ms), 0);
}

}  // namespace test_algebra_cancel
}  // namespace qb
