#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/background.h"

TEST(BackgroundWork, EveryJobOnceItsFailureHandedOnAndUntakenResultsDropped) {
    std::atomic<int> calls{0};
    BackgroundWork<int> work(50, 4, [&calls](size_t i) {
        ++calls;
        if (i == 7) throw std::runtime_error("seven");
        return static_cast<int>(i * i);
    });
    ASSERT_EQ(work.Count(), 50u);
    for (size_t i = 49; i != 7; --i) EXPECT_EQ(work.Take(i), static_cast<int>(i * i));
    EXPECT_THROW(work.Take(7), std::runtime_error);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(work.Take(i), static_cast<int>(i * i));
    EXPECT_EQ(calls, 50);
    // Dropped with nothing taken: waits for its threads and ends.
    { BackgroundWork<int> untaken(20, 3, [](size_t i) { return static_cast<int>(i); }); }
}

TEST(PreparedWork, ResultsTakenByKeyInOrderAcrossBatches) {
    PreparedWork<std::string, int> work;
    const std::vector<std::string> first = {"a", "b", "a"}, second = {"b", "c"};
    work.Prepare(first, 2, [](size_t i) { return static_cast<int>(i); });
    work.Prepare(second, 2, [](size_t i) {
        if (i == 1) throw std::runtime_error("c");
        return static_cast<int>(10 + i);
    });
    EXPECT_EQ(work.Take("a"), 0);
    EXPECT_EQ(work.Take("a"), 2);  // the same key again: its next job
    EXPECT_EQ(work.Take("a"), std::nullopt);
    EXPECT_EQ(work.Take("b"), 1);   // the first batch's, which is then done
    EXPECT_EQ(work.Take("b"), 10);  // then the second's
    EXPECT_THROW(work.Take("c"), std::runtime_error);
    EXPECT_EQ(work.Take("c"), std::nullopt);  // a failed job is taken too
    EXPECT_EQ(work.Take("d"), std::nullopt);
}

namespace {
// A thread starter whose calls fail from the nth on, as a process limit on
// threads makes them fail (std::system_error), or with another error.
ThreadStarter FailingFrom(int n, std::exception_ptr failure = nullptr) {
    auto calls = std::make_shared<int>(0);
    return [=](std::function<void()> body) {
        if (++*calls >= n) {
            if (failure) std::rethrow_exception(failure);
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return StartThread(std::move(body));
    };
}
}  // namespace

TEST(BackgroundWork, WithoutThreadsTheJobsRunInPlaceInOrderWithTheSameResults) {
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE("threads fail from start " + std::to_string(n));
        std::mutex lock;
        std::vector<size_t> order;
        std::vector<std::thread::id> where;
        BackgroundWork<int> work(
            30, 3,
            [&](size_t i) {
                {
                    std::lock_guard<std::mutex> hold(lock);
                    order.push_back(i);
                    where.push_back(std::this_thread::get_id());
                }
                if (i == 7) throw std::runtime_error("seven");
                return static_cast<int>(i * i);
            },
            FailingFrom(n));
        if (n == 1) {
            // No thread at all: every job done by the constructor, one after another.
            std::vector<size_t> expected(30);
            for (size_t i = 0; i < 30; ++i) expected[i] = i;
            EXPECT_EQ(order, expected);
            EXPECT_EQ(where, std::vector<std::thread::id>(30, std::this_thread::get_id()));
        }
        for (size_t i = 0; i < 30; ++i) {
            if (i == 7) {
                EXPECT_THROW(work.Take(i), std::runtime_error);
            } else {
                EXPECT_EQ(work.Take(i), static_cast<int>(i * i));
            }
        }
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_EQ(order.size(), 30u);
    }
}

TEST(PreparedWork, ABatchWithoutThreadsGivesTheSameResultsAndAFailedBatchLeavesNothing) {
    const std::vector<std::string> keys = {"a", "b", "a"};
    auto job = [](size_t i) { return static_cast<int>(10 * i); };
    for (int n : {1, 2}) {
        PreparedWork<std::string, int> work(FailingFrom(n));
        work.Prepare(keys, 2, job);
        EXPECT_EQ(work.Take("b"), 10) << n;
        EXPECT_EQ(work.Take("a"), 0) << n;
        EXPECT_EQ(work.Take("a"), 20) << n;
        EXPECT_EQ(work.Take("a"), std::nullopt) << n;
    }
    // Making a batch's work fails (the second start of each batch fails with
    // something other than a lack of threads): the batch is not kept, and the
    // batches before and after it are untouched.
    for (int n : {1, 2}) {
        std::atomic<int> batch{0};
        const ThreadStarter failOnce = [&, fail = FailingFrom(n, std::make_exception_ptr(std::bad_alloc()))](
                                           std::function<void()> body) {
            return batch == 1 ? fail(std::move(body)) : StartThread(std::move(body));
        };
        PreparedWork<std::string, int> work(failOnce);
        work.Prepare({"x"}, 2, job);
        batch = 1;
        EXPECT_THROW(work.Prepare(keys, 2, job), std::bad_alloc) << n;
        batch = 2;
        work.Prepare({"y", "a"}, 2, job);
        EXPECT_EQ(work.Take("b"), std::nullopt) << n;
        EXPECT_EQ(work.Take("a"), 10) << n;  // the last batch's
        EXPECT_EQ(work.Take("a"), std::nullopt) << n;
        EXPECT_EQ(work.Take("x"), 0) << n;
    }
}
