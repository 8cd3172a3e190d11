// Shared test entry point: the base tests need nothing more than GoogleTest,
// but keeping one main lets every executable set process-wide state the same way.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("TAVIK_SOURCE_DIR", TAVIK_TEST_SOURCE_DIR, 0);
    setenv("TAVIK_PROGRAM_DIR", TAVIK_TEST_PROGRAM_DIR, 0);
    return RUN_ALL_TESTS();
}
