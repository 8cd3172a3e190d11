#include "VDError.h"

#include "VDDebugLog.h"
#include "VDTextHelpers.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Long enough for any message of our own; what is longer came from outside.
const size_t kMostLoggedBytes = 400;

std::string Readable(const char* text)
{
    return text ? VDReadableBytes(text, std::strlen(text), kMostLoggedBytes) : std::string();
}

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// The part after the last path separator; a "VD" class prefix (either case) is
// dropped unless a vowel follows it, so that VDString.cpp reads String.cpp but
// VDArray.cpp keeps its name.
std::string SourceBaseName(const char* file)
{
    const char* name = file;
    for (const char* p = file; *p; ++p)
    {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    if ((name[0] == 'V' || name[0] == 'v') && (name[1] == 'D' || name[1] == 'd'))
    {
        const char third = name[2];
        const char lower = (third >= 'A' && third <= 'Z') ? static_cast<char>(third - 'A' + 'a') : third;
        if (!std::strchr("aeiou", lower) || lower == '\0')
            name += 2;
    }
    return name;
}

} // namespace

VDError::VDError() noexcept : code(0), message(nullptr), file(nullptr), line(0), flags(0), detail(nullptr)
{
}

VDError::VDError(int code, const char* message, const char* file, int line, int flags, const char* detail)
    : VDError()
{
    Set(code, message, file ? SourceBaseName(file).c_str() : nullptr, line, flags, detail);

    if (code == VDNoErr || code == VDCancel)
        return;
    if ((flags & 1) == 0 && VDDebugIsEnabled(3))
    {
        // Messages may carry bytes of the input that failed: the log gets one readable line.
        const std::string shownMessage = Readable(this->message);
        const std::string shownDetail = Readable(this->detail);
        VDDebugPrintf(3, "Error: %d \"%s\" \"%s\", file \"%s\", line %d", code, shownMessage.c_str(),
                      shownDetail.c_str(), this->file ? this->file : "", line);
    }
}

VDError::VDError(const VDError& other)
    : code(other.code), message(nullptr), file(nullptr), line(other.line), flags(other.flags), detail(nullptr)
{
    try
    {
        message = CopyText(other.message);
        file = CopyText(other.file);
        detail = CopyText(other.detail);
    }
    catch (...)
    {
        delete[] message;
        delete[] file;
        throw;
    }
}

VDError& VDError::operator=(const VDError& other)
{
    if (this != &other)
        Set(other.code, other.message, other.file, other.line, other.flags, other.detail);
    return *this;
}

VDError::~VDError()
{
    delete[] message;
    delete[] file;
    delete[] detail;
}

void VDError::Set(int code, const char* message, const char* file, int line, int flags, const char* detail)
{
    // Copy first, so that a failed allocation or a text taken from this very
    // record leaves the record as it was.
    char* newMessage = CopyText(message);
    char* newFile = nullptr;
    char* newDetail = nullptr;
    try
    {
        newFile = CopyText(file);
        newDetail = CopyText(detail);
    }
    catch (...)
    {
        delete[] newMessage;
        delete[] newFile;
        throw;
    }
    delete[] this->message;
    delete[] this->file;
    delete[] this->detail;
    this->code = code;
    this->message = newMessage;
    this->file = newFile;
    this->line = line;
    this->flags = flags;
    this->detail = newDetail;
}

void VDThrowSystemError(int errorNumber, const char* text, int flags)
{
    char number[32];
    std::snprintf(number, sizeof number, "System error: %d", errorNumber);
    std::string message = number;
    if (text && *text)
    {
        message += ' ';
        message += text;
    }
    throw VDError(VDSystemError, message.c_str(), nullptr, 0, flags, nullptr);
}
