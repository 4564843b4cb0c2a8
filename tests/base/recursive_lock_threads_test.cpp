/*
 * Exercises a recursive lock from several threads: ownership and depth, blocking, time-outs,
 * scoped unlocking and calls on a null lock. All tests but the last use a fixture that makes one
 * lock per test, and they look at it from outside through a short-lived thread or a Holder, a
 * worker that carries out one command at a time. A hold belongs to the thread that took it, so the
 * worker itself has to make both the lock and the unlock calls. The codes expected are 0 for
 * success, 3 for a time-out and 5 for a null lock.
 */
#include "base/recursive_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "base/os_thread.h"
#include "tests/base/wait_until.h"

namespace {

// A second thread that takes the lock (count times, nested) on request and lets it go on
// request, so that the test thread can probe the lock while it is held elsewhere.
class Holder {
public:
    explicit Holder(RecursiveLock* lock) : lock_(lock), thread_([this] { Run(); }) {}
    // Post first waits for a command still in progress, so kQuit cannot overtake it. Run quits
    // without unlocking anything, so a test has to match its Acquire with enough ReleaseOne calls
    // beforehand.
    ~Holder() {
        Post(Command::kQuit);
        thread_.join();
    }
    void Acquire(int count) {
        // Written without m_: the worker reads count_ only after it has seen kAcquire, which Post
        // stores under m_, so the new value is visible by then.
        count_ = count;
        Post(Command::kAcquire);
        WaitIdle();
    }
    void ReleaseOne() {
        Post(Command::kReleaseOne);
        WaitIdle();
    }
    // The worker fills in id_ itself. Without the wait for started_, a call right after
    // construction could still read 0.
    uint32_t ThreadId() {
        WaitIdle();
        return id_;
    }

private:
    enum class Command { kNone, kAcquire, kReleaseOne, kQuit };

    // command_ is a mailbox with one place, and kNone means it is empty. Waiting for that keeps a
    // new command from overwriting one that has not been finished.
    void Post(Command c) {
        std::unique_lock<std::mutex> g(m_);
        cv_.wait(g, [this] { return command_ == Command::kNone; });
        command_ = c;
        cv_.notify_all();
    }
    void WaitIdle() {
        std::unique_lock<std::mutex> g(m_);
        cv_.wait(g, [this] { return command_ == Command::kNone && started_; });
    }
    void Run() {
        {
            std::lock_guard<std::mutex> g(m_);
            id_ = OsCurrentThreadId();
            started_ = true;
            cv_.notify_all();
        }
        for (;;) {
            std::unique_lock<std::mutex> g(m_);
            cv_.wait(g, [this] { return command_ != Command::kNone; });
            Command c = command_;
            // m_ guards only the mailbox, so it is let go while the lock under test is called,
            // which may block. command_ stays set meanwhile, and that keeps WaitIdle waiting.
            g.unlock();
            if (c == Command::kQuit) return;
            if (c == Command::kAcquire) {
                for (int i = 0; i < count_; ++i) EXPECT_EQ(0, LockRecursiveLock(lock_));
            } else if (c == Command::kReleaseOne) {
                EXPECT_EQ(0, UnlockRecursiveLock(lock_));
            }
            g.lock();
            // Cleared only after the lock calls have returned, so a caller coming back from
            // WaitIdle knows the lock has already changed hands.
            command_ = Command::kNone;
            cv_.notify_all();
        }
    }

    RecursiveLock* lock_;
    std::mutex m_;
    std::condition_variable cv_;
    Command command_ = Command::kNone;
    bool started_ = false;
    int count_ = 0;
    uint32_t id_ = 0;
    // Declared last because members are initialised in this order: Run starts at once and uses the
    // mutex, the condition variable and the flags above.
    std::thread thread_;
};

class RecursiveLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        lock_ = CreateRecursiveLock(1);
        ASSERT_NE(nullptr, lock_);
    }
    void TearDown() override { FreeLockMember(&lock_); }

    // Whether another thread can take the lock within a short wait (it lets it go again).
    bool OtherThreadCanEnter() {
        int rc = -1;
        // A new thread is needed, as the calling thread may own the lock and would simply nest.
        // The join below makes rc readable here without further synchronisation.
        std::thread t([&] {
            rc = LockRecursiveLockTimeout(lock_, 30);
            if (rc == 0) UnlockRecursiveLock(lock_);
        });
        t.join();
        // Any other code is a test failure, not just a "no": -1, for instance, would mean that rc
        // was never set.
        EXPECT_TRUE(rc == 0 || rc == 3) << rc;
        return rc == 0;
    }

    RecursiveLock* lock_ = nullptr;
};

TEST_F(RecursiveLockTest, NewLockIsFreeAndKeepsKind) {
    EXPECT_EQ(0u, lock_->Owner());
    EXPECT_EQ(0, lock_->Recursion());
    EXPECT_EQ(1u, lock_->Kind());
    EXPECT_TRUE(OtherThreadCanEnter());
}

TEST_F(RecursiveLockTest, NestedLockNeedsOneUnlockPerLock) {
    EXPECT_EQ(0, LockRecursiveLock(lock_));
    EXPECT_EQ(0, LockRecursiveLock(lock_));
    EXPECT_EQ(0, LockRecursiveLockTimeout(lock_, 0));  // own lock: no wait, no time-out
    EXPECT_EQ(OsCurrentThreadId(), lock_->Owner());
    EXPECT_EQ(3, lock_->Recursion());

    EXPECT_EQ(0, UnlockRecursiveLock(lock_));
    EXPECT_EQ(0, UnlockRecursiveLock(lock_));
    EXPECT_EQ(1, lock_->Recursion());
    EXPECT_FALSE(OtherThreadCanEnter());  // still held after an inner unlock

    EXPECT_EQ(0, UnlockRecursiveLock(lock_));
    EXPECT_EQ(0u, lock_->Owner());
    EXPECT_EQ(0, lock_->Recursion());
    EXPECT_TRUE(OtherThreadCanEnter());
}

TEST_F(RecursiveLockTest, OutermostUnlockLetsWaiterInWithRecursionOne) {
    Holder holder(lock_);
    holder.Acquire(2);
    EXPECT_EQ(holder.ThreadId(), lock_->Owner());

    // Atomic because the test reads it while the waiter runs. The two plain variables below are
    // read only after the join.
    std::atomic<bool> entered{false};
    int32_t recursionSeen = 0;
    uint32_t ownerSeen = 0;
    std::thread waiter([&] {
        EXPECT_EQ(0, LockRecursiveLock(lock_));
        recursionSeen = lock_->Recursion();
        ownerSeen = lock_->Owner();
        entered = true;
        EXPECT_EQ(0, UnlockRecursiveLock(lock_));
    });

    // Room for the waiter to block in the lock, and for a lock that wrongly lets it in to do
    // so: nothing here waits for something to happen, and a correct lock passes however long
    // the waiter takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered);
    holder.ReleaseOne();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered) << "an inner unlock must not let the waiter in";
    holder.ReleaseOne();
    waiter.join();
    EXPECT_TRUE(entered);
    // The holder had a depth of 2, which must be back to 0 before the waiter gets in and starts
    // its own count at 1.
    EXPECT_EQ(1, recursionSeen);
    EXPECT_NE(0u, ownerSeen);
    EXPECT_NE(holder.ThreadId(), ownerSeen);
}

TEST_F(RecursiveLockTest, TimedLockOnHeldLockTimesOutAfterTheWait) {
    Holder holder(lock_);
    holder.Acquire(1);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(3, LockRecursiveLockTimeout(lock_, 50));
    auto waited = std::chrono::steady_clock::now() - t0;
    // Only the lower bound is checked, since a busy machine may wake the thread much later than
    // asked.
    EXPECT_GE(waited, std::chrono::milliseconds(50));
    // The time-out left the holder's bookkeeping alone.
    EXPECT_EQ(holder.ThreadId(), lock_->Owner());
    EXPECT_EQ(1, lock_->Recursion());
    holder.ReleaseOne();
    EXPECT_EQ(0,
              LockRecursiveLockTimeout(lock_, static_cast<uint32_t>(testwait::kDeadline.count())));
    EXPECT_EQ(0, UnlockRecursiveLock(lock_));
}

TEST_F(RecursiveLockTest, MillionGuardedIncrementsFromTwoThreadsAreExact) {
    constexpr int kPerThread = 500000;
    long counter = 0;  // guarded by lock_ only
    auto work = [&] {
        for (int i = 0; i < kPerThread; ++i) {
            // A failed ASSERT leaves only this lambda, ending one thread's work early; the total
            // below then comes out short as well.
            ASSERT_EQ(0, LockRecursiveLock(lock_));
            ASSERT_EQ(0, LockRecursiveLock(lock_));  // nested, as locking code calls locking code
            // A plain read, add and write: if both threads were ever inside together, updates
            // could be lost and the sum would fall below 1,000,000.
            ++counter;
            UnlockRecursiveLock(lock_);
            UnlockRecursiveLock(lock_);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(2L * kPerThread, counter);
    EXPECT_EQ(0u, lock_->Owner());
}

TEST_F(RecursiveLockTest, ScopedUnlockUnlocksAfterSuccessfulLock) {
    {
        int rc = LockRecursiveLock(lock_);
        // The guard gets the lock's result code and unlocks at the end of the scope only if that
        // code is 0, so it can be built before the code is checked.
        ScopedUnlock unlock(&lock_, rc);
        EXPECT_EQ(0, rc);
        EXPECT_EQ(1, lock_->Recursion());
    }
    EXPECT_EQ(0, lock_->Recursion());
    try {
        int rc = LockRecursiveLock(lock_);
        ScopedUnlock unlock(&lock_, rc);
        throw std::runtime_error("leaves the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(0, lock_->Recursion());
    EXPECT_TRUE(OtherThreadCanEnter());
}

TEST_F(RecursiveLockTest, ScopedUnlockDoesNotUnlockAfterFailedLock) {
    Holder holder(lock_);
    holder.Acquire(1);
    // A failed lock call, normal end of scope and end by an exception.
    {
        int rc = LockRecursiveLockTimeout(lock_, 10);
        ScopedUnlock unlock(&lock_, rc);
        EXPECT_EQ(3, rc);
    }
    try {
        int rc = LockRecursiveLockTimeout(lock_, 10);
        ScopedUnlock unlock(&lock_, rc);
        EXPECT_EQ(3, rc);
        throw std::runtime_error("leaves the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(holder.ThreadId(), lock_->Owner());
    EXPECT_EQ(1, lock_->Recursion());
    EXPECT_FALSE(OtherThreadCanEnter());
    holder.ReleaseOne();
    EXPECT_TRUE(OtherThreadCanEnter());
}

TEST_F(RecursiveLockTest, ScopedUnlockHonoursEveryFailureCode) {
    ASSERT_EQ(0, LockRecursiveLock(lock_));
    // The test thread really owns the lock here, so a wrong unlock would succeed and show up as a
    // depth of 0 instead of 1.
    for (int code : {3, 5, -1}) {
        ScopedUnlock unlock(&lock_, code);
    }
    EXPECT_EQ(1, lock_->Recursion());
    UnlockRecursiveLock(lock_);
    EXPECT_EQ(0, lock_->Recursion());
}

TEST(RecursiveLockMember, MissingLockFailsAndFreeClearsMember) {
    // With a null lock the call yields 5, and a guard built from that code must end its scope
    // without unlocking.
    RecursiveLock* none = nullptr;
    EXPECT_EQ(5, LockRecursiveLock(none));
    EXPECT_EQ(5, LockRecursiveLockTimeout(none, 10));
    { ScopedUnlock unlock(&none, LockRecursiveLock(none)); }
    RecursiveLock* lock = CreateRecursiveLock(1);
    ASSERT_NE(nullptr, lock);
    FreeLockMember(&lock);
    EXPECT_EQ(nullptr, lock);
    FreeLockMember(&lock);  // a cleared member is harmless (constructor that failed part-way)
}

}  // namespace
