#include "app_system/thread_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"

using app_system::ThreadManager;
using namespace std::chrono_literals;

namespace {

// Polls until the condition holds or five seconds pass.
template <typename Condition>
bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The worker count is process-wide: every test starts and ends with no workers.
class ThreadManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WaitFor([] { return ThreadManager::CurrentThreadCount() == 0; }));
    }
    void TearDown() override {
        EXPECT_TRUE(WaitFor([] { return ThreadManager::CurrentThreadCount() == 0; }));
    }
    ThreadManager manager;
};

}  // namespace

TEST_F(ThreadManagerTest, NinthRunAsyncWaitsUntilOneOfEightWorkersEnds) {
    ASSERT_EQ(manager.MaxThreadCount(), 8);
    std::counting_semaphore<16> release(0);
    std::atomic<int> finished{0};
    for (int i = 0; i < 8; ++i) {
        manager.RunAsync([&] {
            release.acquire();
            ++finished;
        });
    }
    EXPECT_EQ(ThreadManager::CurrentThreadCount(), 8);

    std::atomic<bool> ninthQueued{false};
    std::thread caller([&] {
        manager.RunAsync([&] { ++finished; });
        ninthQueued = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ninthQueued) << "the ninth RunAsync went past a full cap";

    release.release(1);
    EXPECT_TRUE(WaitFor([&] { return ninthQueued.load(); }));
    release.release(7);
    caller.join();
    EXPECT_TRUE(WaitFor([&] { return finished == 9; }));
}

TEST_F(ThreadManagerTest, CapHoldsForCallersOnSeveralThreads) {
    manager.SetMaxThreadCount(3);
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> done{0};
    const auto work = [&] {
        const int now = ++running;
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(200us);
        --running;
        ++done;
    };
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                manager.RunAsync(work);
                EXPECT_LE(ThreadManager::CurrentThreadCount(), 3);
            }
        });
    for (auto& c : callers) c.join();
    EXPECT_TRUE(WaitFor([&] { return done == 160; }));
    EXPECT_LE(peak.load(), 3);
}

// A caller waiting on a full cap goes on as soon as the cap is raised, with
// every worker still busy.
TEST_F(ThreadManagerTest, RaisingTheCapLetsAWaitingCallerOn) {
    manager.SetMaxThreadCount(1);
    std::counting_semaphore<4> release(0);
    manager.RunAsync([&] { release.acquire(); });
    std::atomic<bool> secondQueued{false};
    std::thread caller([&] {
        manager.RunAsync([&] { release.acquire(); });
        secondQueued = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(secondQueued) << "the second RunAsync went past a cap of one";
    manager.SetMaxThreadCount(2);
    EXPECT_TRUE(WaitFor([&] { return secondQueued.load(); }));
    release.release(2);
    caller.join();
}

TEST_F(ThreadManagerTest, CapBelowOneIsRaisedToOne) {
    engine::LogCapture log;
    manager.SetMaxThreadCount(0);
    EXPECT_EQ(manager.MaxThreadCount(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

TEST_F(ThreadManagerTest, CompletionRunsOnTheMainThreadAfterEarlierActions) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::thread::id completionThread;
    std::thread::id workerThread;

    manager.RunOnMainThread([&] { order.push_back("before"); });
    manager.Run([&] { workerThread = std::this_thread::get_id(); },
                [&] {
                    completionThread = std::this_thread::get_id();
                    order.push_back("completion");
                });
    ASSERT_TRUE(WaitFor([] { return ThreadManager::CurrentThreadCount() == 0; }));
    manager.RunOnMainThread([&] { order.push_back("after"); });
    EXPECT_TRUE(order.empty()) << "nothing runs before the drain";

    manager.Update();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "completion", "after"}));
    EXPECT_EQ(completionThread, mainThread);
    EXPECT_NE(workerThread, mainThread);
}

TEST_F(ThreadManagerTest, ActionsQueuedDuringTheDrainWaitForTheNextOne) {
    std::vector<int> order;
    manager.RunOnMainThread([&] {
        order.push_back(1);
        manager.RunOnMainThread([&] { order.push_back(3); });
    });
    manager.RunOnMainThread([&] { order.push_back(2); });
    manager.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    manager.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    manager.Update();  // empty queue: nothing runs again
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadManagerTest, ThrowingMainThreadActionEndsTheBatchAndIsLogged) {
    engine::LogCapture log;
    std::vector<int> order;
    manager.RunOnMainThread([&] { order.push_back(1); });
    manager.RunOnMainThread([] { throw std::runtime_error("broken callback"); });
    manager.RunOnMainThread([&] { order.push_back(2); });
    manager.Update();
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "broken callback"));

    // The rest of the failed batch is dropped, not carried into the next drain.
    manager.Update();
    manager.RunOnMainThread([&] { order.push_back(3); });
    manager.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(ThreadManagerTest, ThrowingWorkerIsDroppedSilentlyAndFreesItsSlot) {
    engine::LogCapture log;
    manager.SetMaxThreadCount(1);
    bool completed = false;
    manager.Run([] { throw std::runtime_error("worker failed"); }, [&] { completed = true; });
    // With a cap of 1 this only returns once the failed worker gave its slot back.
    std::promise<void> ran;
    manager.RunAsync([&] { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(5s), std::future_status::ready);
    ASSERT_TRUE(WaitFor([] { return ThreadManager::CurrentThreadCount() == 0; }));
    manager.Update();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ThreadManagerTest, CompletionOutlivingItsManagerIsHarmless) {
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    {
        ThreadManager shortLived;
        shortLived.Run([started] { started.wait(); }, [] { FAIL() << "ran without a drain"; });
    }
    go.set_value();
    EXPECT_TRUE(WaitFor([] { return ThreadManager::CurrentThreadCount() == 0; }));
}

TEST_F(ThreadManagerTest, TheFrameDrainsTheQueueOfTheSingleInstance) {
    engine::World world;
    engine::GameObject* host = world.CreateGameObject("ThreadManager");
    ThreadManager* service = host->AddComponent<ThreadManager>();
    world.Step(1.0 / 60.0);
    ASSERT_EQ(ThreadManager::Instance(), service);

    std::promise<void> done;
    bool completed = false;
    service->Run([&] { done.set_value(); }, [&] { completed = true; });
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    ASSERT_TRUE(WaitFor([] { return ThreadManager::CurrentThreadCount() == 0; }));
    EXPECT_FALSE(completed);
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(completed);
}
