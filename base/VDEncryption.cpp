#include "VDEncryption.h"

#include <climits>
#include <cstring>

#include "VDByteOrder.h"
#include "VDError.h"

namespace
{
const int32_t kModulus = 2147483647; // 2^31 - 1
const int32_t kMultiplier = 48271;

// Any nonzero 31-bit value would do; it only has to be the same everywhere.
const int32_t kDefaultSeed = 0x2F6B1D35;

// Each byte of the check value lands in 0x20-0x7F: never zero, always printable.
const uint32_t kCheckAndMask = 0x7F7F7F7Fu;
const uint32_t kCheckOrMask = 0x20202020u;

inline int32_t NextState(int32_t state)
{
    // 48271 * state modulo 2^31 - 1, exactly what Schrage's decomposition
    // gives, folded the Mersenne way: the high bits of the product are added to
    // the low 31. A result of 0 is raised to 2^31 - 1, so a state of 0 (or of
    // 2^31 - 1) stays at 2^31 - 1.
    const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(state)) * kMultiplier;
    uint32_t next = static_cast<uint32_t>((product & kModulus) + (product >> 31));
    if (next >= static_cast<uint32_t>(kModulus))
        next -= kModulus;
    if (next == 0)
        next = kModulus;
    return static_cast<int32_t>(next);
}

inline unsigned char ScrambleByte(unsigned char c, unsigned k)
{
    if (c < 32)
        return c;
    if (c < 128)
        return static_cast<unsigned char>(32 + (c - 32 + k) % 96);
    return static_cast<unsigned char>(128 + (c + k) % 128);
}

inline unsigned char UnscrambleByte(unsigned char c, unsigned k)
{
    if (c < 32)
        return c;
    // k is below 256; adding a multiple of the modulus keeps the remainder non-negative.
    if (c < 128)
        return static_cast<unsigned char>(32 + (c - 32 + 96 * 3 - k) % 96);
    return static_cast<unsigned char>(128 + (c + 128 * 2 - k) % 128);
}

// Runs one of the in-place byte operations over the string's bytes. The
// buffer access forgets a length that includes NUL bytes, so it is put back.
template <class Operation> void OnTextBytes(VDString& text, Operation operation)
{
    const int length = text.Length();
    if (length <= 0)
        return;
    operation(text.GetBuffer(), static_cast<size_t>(length));
    text.SetLength(length);
}

// Where in each generator value a mode takes its key byte from.
int KeyShift(int mode)
{
    if (mode == 1)
        return 10;
    if (mode == 2)
        return 8;
    VDTHROW(VDUndefProc);
}

// Combines each byte with the next key byte of the generator and leaves the
// generator after the last byte. A bad mode fails only when there are bytes.
template <class Combine>
void ApplyKeyStream(int32_t& state, int mode, void* buffer, size_t length, Combine combine)
{
    if (!buffer || length == 0)
        return;
    const int shift = KeyShift(mode);
    unsigned char* p = static_cast<unsigned char*>(buffer);
    int32_t s = state;
    for (size_t i = 0; i < length; ++i)
    {
        s = NextState(s);
        p[i] = combine(p[i], static_cast<unsigned>((s >> shift) & 0xFF));
    }
    state = s;
}
} // namespace

void VDMinStdSeed(int32_t& state, int32_t seed)
{
    int64_t s = seed;
    if (s < 0)
        s = -s;
    state = static_cast<int32_t>(s % kModulus);
}

int32_t VDMinStdNext(int32_t& state)
{
    state = NextState(state);
    return state;
}

VDEncryption::VDEncryption() : mState(kDefaultSeed), mMode(1)
{
}

VDEncryption::~VDEncryption() = default;

void VDEncryption::SetMode(int mode)
{
    mMode = mode;
}

int VDEncryption::GetMode()
{
    return mMode;
}

void VDEncryption::SetSeed(int seed)
{
    VDMinStdSeed(mState, seed);
}

int VDEncryption::GetSeed()
{
    return mState;
}

void VDEncryption::Scramble(VDString& text)
{
    OnTextBytes(text, [this](char* p, size_t length) { ScrambleText(p, length); });
}

void VDEncryption::Unscramble(VDString& text)
{
    OnTextBytes(text, [this](char* p, size_t length) { UnscrambleText(p, length); });
}

void VDEncryption::ScrambleBytes(void* buffer, size_t length)
{
    ApplyKeyStream(mState, mMode, buffer, length,
                   [](unsigned char c, unsigned k) { return static_cast<unsigned char>(c + k); });
}

void VDEncryption::UnscrambleBytes(void* buffer, size_t length)
{
    ApplyKeyStream(mState, mMode, buffer, length,
                   [](unsigned char c, unsigned k) { return static_cast<unsigned char>(c - k); });
}

void VDEncryption::ScrambleText(void* buffer, size_t length)
{
    ApplyKeyStream(mState, mMode, buffer, length, ScrambleByte);
}

void VDEncryption::UnscrambleText(void* buffer, size_t length)
{
    ApplyKeyStream(mState, mMode, buffer, length, UnscrambleByte);
}

uint32_t VDPackCheckValue(const char* text, size_t length)
{
    // The same hash as VDString::Hash, taken over a byte range.
    uint32_t h = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length; ++i)
        h = h * 37u + p[i];
    h &= 0x7FFFFFFFu;
    return (h & kCheckAndMask) | kCheckOrMask;
}

bool VDUnpackText(VDString& text)
{
    const int total = text.Length();
    if (total < 4)
        return false;
    const int bodyLength = total - 4;
    const unsigned char* packed = reinterpret_cast<const unsigned char*>(text.c_str());
    const uint32_t candidate = VDReadBig32(packed + bodyLength);
    // A value the masks cannot produce can never match; no need to unscramble.
    if ((candidate & kCheckAndMask) != candidate || (candidate & kCheckOrMask) != kCheckOrMask)
        return false;

    VDString plain;
    if (bodyLength > 0)
    {
        plain = VDString(bodyLength);
        char* out = plain.GetBuffer();
        std::memcpy(out, packed, static_cast<size_t>(bodyLength));
        VDEncryption scrambler;
        scrambler.SetSeed(static_cast<int>(candidate));
        scrambler.UnscrambleText(out, static_cast<size_t>(bodyLength));
        plain.SetLength(bodyLength);
    }
    if (VDPackCheckValue(plain.c_str(), static_cast<size_t>(bodyLength)) != candidate)
        return false;
    text = plain;
    return true;
}

void VDPackText(VDString& text)
{
    const int length = text.Length();
    if (length > INT_MAX - 8)
        VDTHROW(VDOutOfRange);
    const uint32_t check = VDPackCheckValue(text.c_str(), static_cast<size_t>(length));
    VDString packed(length + 4);
    char* out = packed.GetBuffer();
    if (length > 0)
        std::memcpy(out, text.c_str(), static_cast<size_t>(length));
    VDEncryption scrambler;
    scrambler.SetSeed(static_cast<int>(check));
    scrambler.ScrambleText(out, static_cast<size_t>(length));
    VDWriteBig32(reinterpret_cast<uint8_t*>(out + length), check);
    packed.SetLength(length + 4);
    text = packed;
}

VDString VDScrambleText(const VDString& text, int salt)
{
    VDString copy = text;
    VDEncryption scrambler;
    scrambler.SetSeed(copy.Length() + salt);
    scrambler.Scramble(copy);
    return copy;
}

VDString VDUnscrambleText(const VDString& text, int salt)
{
    VDString copy = text;
    VDEncryption scrambler;
    scrambler.SetSeed(copy.Length() + salt);
    scrambler.Unscramble(copy);
    return copy;
}
