#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; only warnings and errors reach stderr.
    engine::Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
