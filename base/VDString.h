// The text type of the whole system: UTF-8 bytes in a reference-counted,
// copy-on-write buffer. Every position, index, length and count is a byte count.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <locale.h>

template <class T> class VDArray;
class VDString;
typedef VDArray<VDString> VDStringArray;

// One UTF-16 code unit. The platform's wchar_t is 32 bits wide here, so the
// wide-character side of the conversions uses its own 16-bit type.
typedef char16_t VDWChar;

// Shared count of a string buffer; always 4 bytes, whatever the width of long.
typedef int32_t VDCount;

// Atomic counter steps with a full barrier; both return the new value.
int32_t VDAtomicIncrement(volatile int32_t* counter);
int32_t VDAtomicDecrement(volatile int32_t* counter);

// 1 on a little-endian machine, 0 on a big-endian one.
int VDByteOrder();
int VDSwap16(int value);
int VDSwap32(int value);
uint32_t VDSwapU32(uint32_t value);

// Case-insensitive for A-Z only; bytes are taken as signed, so 0x80-0xFF sort
// before ASCII. Returns the difference of the first unequal pair.
int VDStricmp(const char* a, const char* b);

// The process-wide locale with the "C" numeric conventions; null when it
// could not be made. Made on first use, never freed.
locale_t VDGetCLocale();

// Number reading with the "C" conventions, whatever the process locale.
double VDAtof(const char* text);
int VDSscanf(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// How UTF-8 decoding meets malformed input. Lenient: the fixed rules of the
// text encodings, which reject nothing and keep the bits of broken sequences
// (the string files and the platform calls rely on them). Replace: each byte
// that does not start a complete, shortest-form sequence of a Unicode scalar
// value becomes U+FFFD and decoding goes on after it (text shown to people).
enum class VDUTF8Decoding
{
    Lenient,
    Replace,
};

// The one UTF-8 codec. Decodes count bytes into out, which has room for count
// values, and returns the number of values written. messages (lenient only)
// collects a line per malformed place.
int VDDecodeUTF8(const char* bytes, int count, uint32_t* out, VDUTF8Decoding mode,
                 VDString* messages = nullptr);
// Writes the UTF-8 form of value to out (room for 4 bytes) and returns its
// length. A value above U+10FFFF becomes U+FFFD; so does a surrogate when
// replacing, while the lenient form keeps its three-byte sequence.
int VDEncodeUTF8(uint32_t value, char* out, VDUTF8Decoding mode);

// The one UTF-16 codec, with the UTF-8 codec's modes. Decodes count units stored at bytes in
// byteOrder (as VDByteOrder() names it) into out, which has room for count values, and returns the
// number of values written. A proper surrogate pair is one value; a lone surrogate is kept when
// lenient and becomes U+FFFD when replacing. A zero unit is a value like any other.
int VDDecodeUTF16(const void* bytes, int count, int byteOrder, uint32_t* out, VDUTF8Decoding mode);
// A UTF-16 surrogate code: never a character of its own; the lenient decoder leaves one only
// where it stood alone.
constexpr bool VDIsSurrogate(uint32_t value)
{
    return value >= 0xD800 && value <= 0xDFFF;
}
// Writes the UTF-16 form of value to out (room for 2 units) and returns its length. A value above
// U+10FFFF becomes U+FFFD; so does a surrogate when replacing.
int VDEncodeUTF16(uint32_t value, VDWChar* out, VDUTF8Decoding mode);

// Wildcard match of "*" and "?"; budget is how many text bytes the stars may
// absorb together (text length + stars - pattern length).
bool VDMatchWildcard(const char* pattern, const char* text, int budget);

class VDString
{
public:
    VDString() noexcept : buffer(nullptr), sharedCount(nullptr), length(0), capacity(0) {}
    VDString(const VDString& other) noexcept;
    // Takes the other's buffer without touching its count; the other is left empty.
    VDString(VDString&& other) noexcept
        : buffer(other.buffer), sharedCount(other.sharedCount), length(other.length), capacity(other.capacity)
    {
        other.buffer = nullptr;
        other.sharedCount = nullptr;
        other.length = 0;
        other.capacity = 0;
    }
    VDString(const char* text);
    VDString(const char* text, int count);
    explicit VDString(int capacity);
    // UTF-16 units in the machine's byte order; a negative count reads up to the first 0 unit.
    VDString(const VDWChar* units, int count);
    ~VDString() { Release(); }

    VDString& operator=(const VDString& other);
    VDString& operator=(VDString&& other) noexcept;
    VDString& operator=(const char* text);
    VDString& operator=(char c);
    VDString& operator+=(const VDString& other);
    VDString& operator+=(const char* text);
    VDString& operator+=(char c);
    VDString& operator+=(long value);

    // Access
    int Length() const
    {
        if (!buffer)
            return 0;
        if (length < 0)
            MeasureLength();
        return length;
    }
    bool IsEmpty() const { return !buffer || Length() == 0; }
    const char* c_str() const { return buffer ? buffer : ""; }
    // Bounded by the block, not the text: 0 <= index < capacity - 1.
    int GetAt(int index) const;
    // Makes the buffer unique and drops the cached length: the caller may write.
    char& operator[](int index);
    char* GetBuffer(int* lengthOut = nullptr);
    void SetLength(int n);
    void MakeUnique(bool dropLength = false);
    // Internal steps behind every constructor and append; public for the
    // conversions and streams that fill buffers in bulk.
    void AllocBuffer(const char* text, int n);
    void Append(const char* data, int n);

    // Comparison: byte-wise up to the first NUL; no buffer reads as the empty text.
    bool operator==(const VDString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const VDString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    int Compare(const VDString& other) const;
    int Compare(const char* text) const;
    int CompareNoCase(const VDString& other) const;
    int CompareNoCase(const char* text) const;

    static VDString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static VDString FormatV(const char* format, va_list args);

    // Searching (-1 when nothing is found)
    int Find(const VDString& text, int start = 0, bool ignoreCase = false) const;
    int Find(char c, int start = 0) const;
    int ReverseFind(const VDString& text, int start = -1, bool ignoreCase = false) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;
    bool MatchWildcard(const VDString& pattern) const;

    // Slicing
    VDString Mid(int position, int count = -1) const;
    VDString Left(int n) const;
    VDString Right(int n) const;
    VDString RemoveSuffix(const VDString& suffix, bool ignoreCase = false) const;

    // Replacing
    VDString ReplaceAll(const VDString& find, const VDString& replacement, bool ignoreCase = false) const;
    VDString ReplaceLast(const VDString& find, const VDString& replacement, bool ignoreCase = false) const;
    VDString ReplaceChar(char from, char to) const;

    // Tokens; null or empty separators mean " \t\n\r"
    VDString Tokenize(int& position, bool quotes, const char* separators = nullptr) const;
    int CountTokens(bool quotes, const char* separators = nullptr) const;
    VDString GetToken(int n, bool quotes, const char* separators = nullptr) const;
    void SplitTokens(VDStringArray& output, const char* separators = nullptr) const;
    void Split(VDStringArray& output, char separator, int flags = 0) const;
    void JoinTokens(const VDStringArray& tokens, const char* separators);

    // Trimming and filtering
    VDString Trim(const char* set, bool leading = true, bool trailing = true) const;
    VDString FilterChars(const char* set, bool exclude = false) const;

    // Numbers, always in the "C" conventions
    int ToInt() const;
    bool ToBool() const;
    double ToDouble() const;
    bool IsInteger() const;
    VDString SetLong(long value);
    VDString SetInt(int value);
    VDString SetUnsigned(uint64_t value);
    VDString SetDouble(double value, const char* format = nullptr);

    // Quoting and escaping
    VDString Quote() const;
    VDString Unquote() const;
    VDString Escape() const;
    VDString URLEncode() const;
    // Decodes hexadecimal pairs into output, which holds outputSize bytes; a
    // text that needs more raises VDBufferTooSmall before anything is written.
    void HexToBytes(unsigned char* output, int outputSize, int* countOut = nullptr) const;
    int HexByteCount() const;

    // Line ends
    VDString ConvertLineEnds(const char* lineEnd) const;
    VDString DetectLineEnd() const;

    // Four-character codes
    uint32_t ToSignature() const;
    VDString SetSignature(uint32_t code, int flags = 0);

    uint32_t Hash() const;

    // Encodings
    void SetUTF16(const void* units, int byteCount, int byteOrder);
    VDArray<uint32_t> DecodeUTF8(bool terminator, VDString* errorText = nullptr,
                                 VDUTF8Decoding mode = VDUTF8Decoding::Lenient) const;
    void ToUTF16(VDArray<VDWChar>& output, bool terminator, VDString* errorText = nullptr) const;
    VDString ToLatin1() const;
    VDString Latin1ToMacRoman() const;
    VDString ToMacRoman() const;
    int CountUTF8Errors() const;

private:
    void Release() noexcept;
    void MeasureLength() const;

    char* buffer;
    VDCount* sharedCount;
    mutable int32_t length; // -1: not yet counted
    int32_t capacity;
};

bool operator==(const char* text, const VDString& s);
bool operator!=(const char* text, const VDString& s);
VDString operator+(const VDString& a, const VDString& b);
VDString operator+(char c, const VDString& s);

// Shortens text to at most maxLength bytes with "..." at the end (flags 0), at
// the start (bit 0) or in the middle (bit 1), never splitting a UTF-8 sequence.
VDString VDEllipsize(const VDString& text, int maxLength, int flags = 0);
// The length of the longest start of the count bytes at text that holds at most maxBytes bytes
// and does not end inside a UTF-8 sequence: a name cut there stays readable text.
size_t VDUTF8CutLength(const char* text, size_t count, size_t maxBytes);
