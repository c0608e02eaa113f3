#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // Software GL in the offscreen tests draws with two threads, as the test
    // registration means to ask (its list of variables reaches CTest as the
    // first one only); more raster threads crash the leak checker at exit.
    setenv("LP_NUM_THREADS", "2", 0);
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; only warnings and errors reach stderr.
    engine::Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
