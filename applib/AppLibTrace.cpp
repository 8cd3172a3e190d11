/*
 * Writes a line-based trace to a file that may be switched on, replaced or closed while other
 * threads are tracing. Message and Note build and escape their line without holding the lock, then
 * pass it to WriteLine, which does the locked write. A null File means the trace is off, and Lock
 * guards each access to that pointer.
 */
#include "AppLibTrace.h"

#include <cerrno>
#include <cinttypes>
#include <string>

#include "VDDebugLog.h"

namespace
{

const int kMaxTracedText = 1000;

} // namespace

AppLibTrace::~AppLibTrace()
{
    Close();
}

void AppLibTrace::Open(const VDString& path)
{
    // Closing first means that an empty path or a failed open leaves the trace off instead of
    // continuing in the old file.
    Close();
    if (path.IsEmpty())
        return;
    // Kept from the program's child processes ("e": closed on exec).
    FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file)
    {
        VDDebugPrintf(0, "VDAppLib: trace file %s not opened (system error %d)", path.c_str(), errno);
        return;
    }
    std::lock_guard<std::mutex> guard(Lock);
    File = file;
}

void AppLibTrace::Close()
{
    std::lock_guard<std::mutex> guard(Lock);
    if (File)
        std::fclose(File);
    File = nullptr;
}

bool AppLibTrace::IsOn() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return File != nullptr;
}

VDString AppLibTrace::EscapeText(const VDString& text)
{
    std::string out;
    const char* p = text.c_str();
    const int n = text.Length();
    // The limit counts input bytes, before escaping. A thousand control bytes therefore give 4000
    // characters, as each becomes four, plus the dots.
    const int shown = n > kMaxTracedText ? kMaxTracedText : n;
    for (int i = 0; i < shown; ++i)
    {
        // Unsigned, because with a signed char the bytes from 0x80 up would be negative and pass
        // the control character test below, which would break up UTF-8 text.
        const unsigned char c = static_cast<unsigned char>(p[i]);
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
            {
                static const char kHex[] = "0123456789ABCDEF";
                out += "\\x";
                // High half first: byte 0x1B gives 1 and then B, written as \x1B.
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            else
                out += static_cast<char>(c);
        }
    }
    if (shown < n)
        out += "...";
    return VDString(out.c_str(), static_cast<int>(out.size()));
}

void AppLibTrace::Message(const char* kind, const VDCommMessage& message)
{
    // Only saves the formatting work when the trace is off; WriteLine makes the deciding check.
    if (!IsOn())
        return;
    // Format would cut long texts at its limit; the text is appended instead.
    VDString line =
        VDString::Format("%s code=%d target=%" PRId64 " value=%" PRId64 " value2=%" PRId64 " text=\"", kind,
                         message.Code, message.TargetId, message.Value, message.Value2);
    line += EscapeText(message.Text);
    line += "\"";
    WriteLine(line);
}

void AppLibTrace::Note(const VDString& text)
{
    if (!IsOn())
        return;
    WriteLine(VDString("note ") + EscapeText(text));
}

void AppLibTrace::WriteLine(const VDString& line)
{
    // The mutex is not recursive, so no caller may hold Lock here. File is tested again because
    // Close may have run since the caller's IsOn.
    std::lock_guard<std::mutex> guard(Lock);
    if (!File)
        return;
    std::fwrite(line.c_str(), 1, static_cast<size_t>(line.Length()), File);
    std::fputc('\n', File);
    // Written through at once: the trace is read while the program runs, and
    // after it crashed.
    std::fflush(File);
}
