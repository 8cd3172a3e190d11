// Salted password hashes with PBKDF2-HMAC-SHA256 from libcrypto.
#include "shell/VDwxPasswordHash.h"

#include <cstring>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "VDError.h"

namespace
{
// Leading field of every record; ParseRecord compares it exactly, so changing it makes stored
// records unreadable.
const char kScheme[] = "pbkdf2-sha256";
const size_t kSaltBytes = 16;
const size_t kKeyBytes = 32;

struct Record
{
    int iterations = 0;
    unsigned char salt[kSaltBytes] = {};
    unsigned char key[kKeyBytes] = {};
};

VDString Hex(const unsigned char* bytes, size_t count)
{
    // Lower-case digits are written, while HexDigit accepts both cases when reading.
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return VDString(text.c_str());
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Exactly 2 * count hex digits.
bool ReadHex(const std::string& text, unsigned char* bytes, size_t count)
{
    // The exact length keeps the loop within both text and bytes: a 16-byte salt needs 32 digits,
    // a 32-byte key 64.
    if (text.size() != count * 2)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // "1f" gives 1 * 16 + 15 = 31.
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

// Fills record only as far as the text parses, so its contents count only when this returns true.
bool ParseRecord(const VDString& text, Record& record)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = text.c_str(); *p; ++p)
    {
        if (*p == ':')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += *p;
    }
    // No colon follows the last field, so it is added here. Empty fields are kept too, which makes
    // the count of four exact.
    parts.push_back(part);
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    const std::string& count = parts[1];
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow
    // before the range is checked.
    if (count.empty() || count.size() > 9)
        return false;
    int iterations = 0;
    for (char c : count)
    {
        if (c < '0' || c > '9')
            return false;
        iterations = iterations * 10 + (c - '0');
    }
    // The count sets how long a derivation runs, so an enormous one in a stored record is turned
    // down before any work is done.
    if (iterations < kVDwxPasswordMinIterations || iterations > kVDwxPasswordMaxIterations)
        return false;
    record.iterations = iterations;
    return ReadHex(parts[2], record.salt, kSaltBytes) && ReadHex(parts[3], record.key, kKeyBytes);
}

void Derive(const char* password, size_t length, const unsigned char* salt, int iterations,
            unsigned char* key)
{
    // The result is a function of password, salt and count alone; that is what lets a check repeat
    // the derivation made when the record was written.
    if (PKCS5_PBKDF2_HMAC(password, static_cast<int>(length), salt, kSaltBytes, iterations, EVP_sha256(),
                          kKeyBytes, key) != 1)
        throw VDError(68, "System error: 0 PKCS5_PBKDF2_HMAC", __FILE__, __LINE__);
}
} // namespace

VDString VDwxHashPasswordBytes(const char* password, size_t length, int iterations)
{
    if (length == 0)
        return VDString();
    // libcrypto takes the length as an int, so a longer password would be cut or turn negative in
    // the cast.
    if (length > 0x7fffffff || iterations < kVDwxPasswordMinIterations ||
        iterations > kVDwxPasswordMaxIterations)
        VDTHROW(3);
    Record record;
    record.iterations = iterations;
    if (RAND_bytes(record.salt, kSaltBytes) != 1)
        throw VDError(68, "System error: 0 RAND_bytes", __FILE__, __LINE__);
    Derive(password, length, record.salt, iterations, record.key);
    const VDString text =
        VDString::Format("%s:%d:%s:%s", kScheme, iterations, Hex(record.salt, kSaltBytes).c_str(),
                         Hex(record.key, kKeyBytes).c_str());
    // Unlike a plain memset, this is not dropped by the optimizer. The salt needs no wiping, as it
    // stands readable in the record.
    OPENSSL_cleanse(record.key, kKeyBytes);
    return text;
}

VDString VDwxHashPassword(const VDString& password, int iterations)
{
    return VDwxHashPasswordBytes(password.c_str(), static_cast<size_t>(password.Length()), iterations);
}

bool VDwxCheckPasswordBytes(const char* password, size_t length, const VDString& record)
{
    // An empty record means no password is set, so nothing is derived and just the empty password
    // matches.
    if (record.IsEmpty())
        return length == 0;
    Record stored;
    if (!ParseRecord(record, stored) || length > 0x7fffffff)
        return false;
    unsigned char key[kKeyBytes];
    Derive(password, length, stored.salt, stored.iterations, key);
    // The comparison takes the same time wherever the keys differ, so timing does not tell how
    // many leading bytes were right.
    const bool same = CRYPTO_memcmp(key, stored.key, kKeyBytes) == 0;
    OPENSSL_cleanse(key, kKeyBytes);
    return same;
}

bool VDwxCheckPassword(const VDString& password, const VDString& record)
{
    return VDwxCheckPasswordBytes(password.c_str(), static_cast<size_t>(password.Length()), record);
}

bool VDwxIsPasswordRecord(const VDString& record)
{
    Record parsed;
    return record.IsEmpty() || ParseRecord(record, parsed);
}
