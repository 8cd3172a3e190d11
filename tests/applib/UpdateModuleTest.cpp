#include "AppLibTestSupport.h"

#include <netdb.h>
#include <sys/socket.h>

#include "VDMessageCodes.h"
#include "shell/UpdateModule.h"

using namespace applibtest;

// The library is linked into this test program, so these definitions take
// the place of the C library's for its code: any attempt to reach the
// network is counted and fails.
namespace
{
int gNetworkCalls = 0;
}

extern "C" int socket(int, int, int) noexcept
{
    ++gNetworkCalls;
    errno = EACCES;
    return -1;
}

extern "C" int connect(int, const struct sockaddr*, socklen_t)
{
    ++gNetworkCalls;
    errno = EACCES;
    return -1;
}

extern "C" int getaddrinfo(const char*, const char*, const struct addrinfo*, struct addrinfo**)
{
    ++gNetworkCalls;
    return EAI_FAIL;
}

namespace
{

class UpdateModuleTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        gNetworkCalls = 0;
    }
};

const char kAddress[] = "https://versions.example.invalid/tavik/Tavik.vdb";

// The answer that says no check was made: one message to the request's target, with no file
// content, whose value marks it and whose text says why.
void ExpectNotMade(const std::vector<Received>& answers, const char* what)
{
    ASSERT_EQ(answers.size(), 1u) << what;
    EXPECT_EQ(answers[0].code, MsgFetchURL) << what;
    EXPECT_EQ(answers[0].value, UpdateModule::kFetchNotMade) << what;
    EXPECT_EQ(answers[0].text,
              "The stand-in application library does not go online, so it cannot look for a newer version.")
        << what;
}

TEST_F(UpdateModuleTest, WithoutAVersionFileTheAnswerSaysNoCheckWasMade)
{
    Start();
    ExpectNotMade(Send(MsgFetchURL, 0, 0, kAddress), kAddress);
    EXPECT_EQ(gNetworkCalls, 0);
    EXPECT_NE(Trace().find("update check: no version file"), std::string::npos);
}

TEST_F(UpdateModuleTest, TheVersionFileInTheProgramFolderIsTheAnswer)
{
    const std::string content =
        "Version = 3.2.1\r\nBuild = 47200\r\nText = \"Neu: \xC3\xA4nderungen\nmehr\"\r\n";
    WriteFile(programDir / "Tavik.vdb", content);
    Start();
    const auto answers = Send(MsgFetchURL, 0, 0, kAddress);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, MsgFetchURL);
    EXPECT_EQ(answers[0].target, 0);
    EXPECT_EQ(answers[0].callDepth, 1);
    EXPECT_EQ(answers[0].text, content);
    EXPECT_EQ(gNetworkCalls, 0);

    // Query and fragment of the address name no other file.
    EXPECT_EQ(Send(MsgFetchURL, 0, 0, "https://x.invalid/Tavik.vdb?lang=de#top").size(), 1u);
    // An empty version file is no version information: no check was made.
    WriteFile(programDir / "Empty.vdb", "");
    ExpectNotMade(Send(MsgFetchURL, 0, 0, "https://x.invalid/Empty.vdb"), "empty file");
}

TEST_F(UpdateModuleTest, OnlyAPlainFileNameInTheProgramFolderIsEverRead)
{
    WriteFile(root / "secret.vdb", "Version = 9\n");
    WriteFile(programDir / "Tavik.txt", "Version = 9\n");
    Start();
    const char* addresses[] = {
        "https://x.invalid/../secret.vdb", // the name is looked for in the program folder only
        "..\\secret.vdb",
        "https://x.invalid/Tavik.txt",
        "https://x.invalid/",
        "https://x.invalid/.vdb",
        "https://x.invalid/%2E%2E%2Fsecret.vdb",
        "",
    };
    for (const char* address : addresses)
        ExpectNotMade(Send(MsgFetchURL, 0, 0, address), address);
    EXPECT_EQ(gNetworkCalls, 0);
}

TEST_F(UpdateModuleTest, VersionFileNamesAreTakenFromTheEndOfTheAddress)
{
    struct Case
    {
        const char* address;
        const char* name;
    };
    const Case cases[] = {
        {"https://a.invalid/x/Tavik.vdb", "Tavik.vdb"},
        {"Tavik.vdb", "Tavik.vdb"},
        {"C:\\versions\\Tavik-2_b.vdb", "Tavik-2_b.vdb"},
        {"https://a.invalid/Tavik.vdb?x=/y.vdb", "Tavik.vdb"},
        {"https://a.invalid/Tavik.VDB", ""},
        {"https://a.invalid/..vdb", ""},
        {"https://a.invalid/Ta vik.vdb", ""},
        {"https://a.invalid/vdb", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(UpdateModule::VersionFileName(VDString(c.address)).c_str(), c.name) << c.address;
}

TEST_F(UpdateModuleTest, AFileTooLargeToBeAVersionFileIsNotSent)
{
    WriteFile(programDir / "Tavik.vdb", std::string(UpdateModule::kMaxVersionFileBytes + 1, 'x'));
    Start();
    ExpectNotMade(Send(MsgFetchURL, 0, 0, kAddress), "too large");
}

} // namespace
