/*
 * Supplies the shared behaviour of the stream classes: identity by name, defaults that refuse what
 * a class does not offer, and the counted link from a filter to its source. A filter owns one
 * reference to its source and gives it up when it is given another, detached or destroyed. The
 * token reader takes one byte at a time and never seeks, so it also works on streams that cannot
 * be positioned.
 */
#include "VDStream.h"

#include "VDError.h"

#include <cstring>

VDCastBase* VDStream::Cast(const char* className)
{
    if (IsClassName(className, "VDStream"))
        return this;
    return VDObject::Cast(className);
}

const char* VDStream::ClassName() const
{
    return "VDStream";
}

VDString VDStream::GetName() const
{
    return VDString("VDStream");
}

VDStream& VDStream::WriteString(const VDString& text)
{
    const int length = text.Length();
    if (length > 0)
        Write(text.c_str(), length);
    return *this;
}

// ---------------------------------------------------------------------------

VDCastBase* VDStreamImplemented::Cast(const char* className)
{
    if (IsClassName(className, "VDStreamImplemented"))
        return this;
    return VDStream::Cast(className);
}

const char* VDStreamImplemented::ClassName() const
{
    return "VDStreamImplemented";
}

int64_t VDStreamImplemented::Read(void*, int64_t, int64_t*)
{
    VDTHROW(VDUndefProc);
}

void VDStreamImplemented::Seek(int64_t, int)
{
    VDTHROW(VDUndefProc);
}

int64_t VDStreamImplemented::Tell()
{
    VDTHROW(VDUndefProc);
}

bool VDStreamImplemented::IsSeekable()
{
    try
    {
        // Moving by 0 keeps the position, so a class that overrides Seek with a working one
        // answers true without overriding this method.
        Seek(0, VDSeekCurrent);
    }
    catch (const VDError&)
    {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

VDFilter::~VDFilter()
{
    // In a destructor this call reaches VDFilter's own DetachSource, not an override in a derived
    // class.
    DetachSource();
}

VDCastBase* VDFilter::Cast(const char* className)
{
    if (IsClassName(className, "VDFilter"))
        return this;
    return VDStream::Cast(className);
}

const char* VDFilter::ClassName() const
{
    return "VDFilter";
}

int64_t VDFilter::Read(void*, int64_t, int64_t*)
{
    VDTHROW(VDUndefProc);
}

int64_t VDFilter::Write(const void*, int64_t, int64_t*)
{
    VDTHROW(VDUndefProc);
}

void VDFilter::Seek(int64_t, int)
{
    VDTHROW(VDUndefProc);
}

int64_t VDFilter::Tell()
{
    VDTHROW(VDUndefProc);
}

bool VDFilter::IsSeekable()
{
    return false;
}

void VDFilter::SetSource(VDStream* stream, bool noAddRef)
{
    // Take the new reference before dropping the old one: setting the same
    // stream again must not delete it on the way.
    if (stream && !noAddRef)
        stream->AddRef();
    VDStream* previous = source;
    source = stream;
    if (previous)
        previous->Release();
}

void VDFilter::DetachSource()
{
    VDStream* previous = source;
    source = nullptr;
    if (previous)
        previous->Release();
}

VDStream* VDFilter::GetSource() const
{
    return source;
}

void VDFilter::Flush()
{
    if (!source)
        return;
    // The static_cast relies on Cast having confirmed the class. Each filter passes the call to
    // the next, until a source that is no filter ends the chain.
    if (VDCastBase* filter = source->Cast("VDFilter"))
        static_cast<VDFilter*>(filter)->Flush();
}

// ---------------------------------------------------------------------------

namespace
{

bool IsWhite(int c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

} // namespace

VDString VDReadStreamToken(VDStream* stream, bool quoteAware, const char* separators)
{
    if (!stream)
        VDTHROW(VDArgErr);
    const char* set = (separators && *separators) ? separators : " \t\n\r";
    // strchr also finds the terminator of the set, so NUL is excluded by hand.
    auto isSeparator = [set](int c) { return c != 0 && std::strchr(set, c) != nullptr; };

    VDString token;
    unsigned char c = 0;
    for (;;)
    {
        if (stream->Read(&c, 1) != 1)
            return token;
        if (!(IsWhite(c) && isSeparator(c)))
            break;
    }
    // With the separator "," the text a,,b gives a, an empty token and b: the second comma is met
    // here. The end of the data gives an empty token too.
    if (c == 0 || isSeparator(c))
        return token;

    token += static_cast<char>(c);
    if (quoteAware && c == '"')
    {
        // In "a\"b" the backslash sets escaped, so the quote after it is kept as text and only the
        // last one ends the token. The byte after the closing quote stays unread.
        bool escaped = false;
        for (;;)
        {
            if (stream->Read(&c, 1) != 1 || c == 0)
                return token;
            token += static_cast<char>(c);
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                return token;
        }
    }
    for (;;)
    {
        // The separator that ends the token has been consumed and is not put back.
        if (stream->Read(&c, 1) != 1 || isSeparator(c))
            return token;
        token += static_cast<char>(c);
    }
}
