// Shared test entry point: the base tests need nothing more than GoogleTest,
// but keeping one main lets every executable set process-wide state the same way.
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
