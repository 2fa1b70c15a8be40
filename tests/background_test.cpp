#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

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
