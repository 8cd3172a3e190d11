// Stored passwords: the record format, checking against it, and records that
// cannot be trusted.
#include <gtest/gtest.h>

#include <string>

#include <openssl/evp.h>

#include "ErrorCode.h"
#include "shell/VDwxPasswordHash.h"

namespace
{
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

// Few iterations keep the tests quick; the format is the same.
const int kQuick = kVDwxPasswordMinIterations;
} // namespace

TEST(PasswordHash, ARecordIsSaltedAndMatchesOnlyItsPassword)
{
    const VDString record = VDwxHashPassword("Geheim \xC3\xA4", kQuick);
    const std::string text = Str(record);
    EXPECT_EQ(text.rfind("pbkdf2-sha256:1000:", 0), 0u) << text;
    EXPECT_EQ(text.size(), std::string("pbkdf2-sha256:1000:").size() + 32 + 1 + 64);
    EXPECT_EQ(text.find("Geheim"), std::string::npos);
    EXPECT_TRUE(VDwxIsPasswordRecord(record));

    EXPECT_TRUE(VDwxCheckPassword("Geheim \xC3\xA4", record));
    for (const char* wrong : {"", "Geheim", "geheim \xC3\xA4", "Geheim \xC3\xA4 ", "Geheim a"})
        EXPECT_FALSE(VDwxCheckPassword(wrong, record)) << wrong;

    // The same password twice gives two different records, each matching it.
    const VDString again = VDwxHashPassword("Geheim \xC3\xA4", kQuick);
    EXPECT_NE(Str(again), text);
    EXPECT_TRUE(VDwxCheckPassword("Geheim \xC3\xA4", again));
}

TEST(PasswordHash, TheDerivedKeyIsStandardPbkdf2)
{
    // The record's key is PBKDF2-HMAC-SHA256 of the password with the record's
    // salt, so any tool that knows the format can check it.
    const VDString record = VDwxHashPassword("pass", kQuick);
    const std::string text = Str(record);
    const std::string saltHex = text.substr(text.size() - 64 - 1 - 32, 32);
    unsigned char salt[16];
    for (int i = 0; i < 16; ++i)
        salt[i] = static_cast<unsigned char>(std::stoi(saltHex.substr(2 * i, 2), nullptr, 16));
    unsigned char key[32];
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("pass", 4, salt, 16, kQuick, EVP_sha256(), 32, key), 1);
    std::string keyHex;
    for (unsigned char b : key)
    {
        char two[3];
        snprintf(two, sizeof two, "%02x", b);
        keyHex += two;
    }
    EXPECT_EQ(text.substr(text.size() - 64), keyHex);
}

TEST(PasswordHash, NoPasswordIsTheEmptyRecord)
{
    EXPECT_EQ(Str(VDwxHashPassword("", kQuick)), "");
    EXPECT_TRUE(VDwxCheckPassword("", VDString()));
    EXPECT_FALSE(VDwxCheckPassword("x", VDString()));
    EXPECT_TRUE(VDwxIsPasswordRecord(VDString()));
}

TEST(PasswordHash, RecordsThatCannotBeReadMatchNothing)
{
    const std::string good = Str(VDwxHashPassword("pass", kQuick));
    const std::string salt = good.substr(19, 32);
    const std::string key = good.substr(52, 64);
    const std::string cases[] = {
        "pass",                                                       // a password kept in the clear
        "pbkdf2-sha1:1000:" + salt + ":" + key,                       // another scheme
        "pbkdf2-sha256:999:" + salt + ":" + key,                      // too few iterations
        "pbkdf2-sha256:10000001:" + salt + ":" + key,                 // too many to run
        "pbkdf2-sha256:99999999999:" + salt + ":" + key,              // beyond an int
        "pbkdf2-sha256:-1000:" + salt + ":" + key,                    // not a count
        "pbkdf2-sha256:1000:" + salt.substr(2) + ":" + key,           // short salt
        "pbkdf2-sha256:1000:" + salt + ":" + key + "00",              // long key
        "pbkdf2-sha256:1000:" + salt + ":" + key.substr(0, 63) + "g", // not hex
        "pbkdf2-sha256:1000:" + salt + ":" + key + ":",               // extra field
        "pbkdf2-sha256::" + salt + ":" + key,                         // empty count
    };
    for (const std::string& record : cases)
    {
        EXPECT_FALSE(VDwxIsPasswordRecord(record.c_str())) << record;
        EXPECT_FALSE(VDwxCheckPassword("pass", record.c_str())) << record;
        EXPECT_FALSE(VDwxCheckPassword(record.c_str(), record.c_str())) << record;
    }
    // Upper-case hex digits are read as well.
    std::string upper = good;
    for (size_t i = 19; i < upper.size(); ++i)
        upper[i] = static_cast<char>(toupper(upper[i]));
    EXPECT_TRUE(VDwxCheckPassword("pass", upper.c_str()));
}

TEST(PasswordHash, AnIterationCountOutsideTheRangeIsRefusedWhenHashing)
{
    EXPECT_EQ(ErrorCode([] { VDwxHashPassword("pass", kVDwxPasswordMinIterations - 1); }), 3);
    EXPECT_EQ(ErrorCode([] { VDwxHashPassword("pass", kVDwxPasswordMaxIterations + 1); }), 3);
}
