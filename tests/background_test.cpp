#include <gtest/gtest.h>

#include <atomic>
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
