// Shared test entry point of the programs without windows. The user's folders
// are a private temporary home of the process. After every test it checks that
// the test left no application endpoint registered: one left would answer the
// broadcasts of the tests after it.
#include <cstdlib>
#include <gtest/gtest.h>

#include "LeftBehind.h"
#include "PrivateHome.h"

namespace
{
class LeftBehindCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { Endpoints.Take(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::string left = Endpoints.RemoveNew();
        if (!left.empty())
            ADD_FAILURE() << "the test left application endpoints registered, which answer later broadcasts: "
                          << left;
    }

private:
    tavik_test::EndpointSnapshot Endpoints;
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    tavik_test::UsePrivateHome();
    setenv("TAVIK_SOURCE_DIR", TAVIK_TEST_SOURCE_DIR, 0);
    setenv("TAVIK_PROGRAM_DIR", TAVIK_TEST_PROGRAM_DIR, 0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftBehindCheck);
    return RUN_ALL_TESTS();
}
