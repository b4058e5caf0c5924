// Entry point of the scenario tests: gtest's options, then the path of the
// game binary under test.

#include <gtest/gtest.h>

#include <cstdio>

#include "scenario_harness.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [gtest options] PATH_OF_TINYTOWN\n", argv[0]);
        return 2;
    }
    engine::testing::setTinytownBinary(std::filesystem::absolute(argv[1]));
    return RUN_ALL_TESTS();
}
