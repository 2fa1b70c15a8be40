/*
 * Checks how the fullscreen setting and the last argument together choose a window or the full
 * screen.
 */
#include <gtest/gtest.h>

#include "core/program.h"

TEST(StartUp, ScreenModeChoice) {
    struct Case {
        int fullscreen;
        const char* lastArg;
        bool window;
    };
    // With setting 1 only the exact "-w" gives a window: capitals and longer words do not count.
    const Case cases[] = {
        {0, "/opt/varnol/varnol", true},  // no arguments: the settings decide
        {0, "-W", true},
        {1, "/opt/varnol/varnol", false},
        {1, "-w", true},
        {1, "-W", false},
        {1, "-window", false},
        {2, "-w", true},
    };
    for (const Case& c : cases) EXPECT_EQ(OpensInWindow(c.fullscreen, c.lastArg), c.window) << c.lastArg;
}
