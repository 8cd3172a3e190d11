#include "VDDataBaseText.h"

#include <cstring>
#include <string>
#include <vector>

#include "VDDataBase.h"
#include "VDDebugLog.h"
#include "VDError.h"
#include "VDFile.h"
#include "VDFileSpec.h"
#include "VDStream.h"
#include "VDTextHelpers.h"

namespace
{
inline bool IsBlank(int c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Blanks that end a token and are skipped before one (NUL is not among them).
inline bool IsTokenBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool IsLineEnd(int c)
{
    return c == '\n' || c == '\r';
}

// Counts line ends as the text format defines them: CR, LF, CR LF or LF CR,
// a pair counting once.
class LineCounter
{
public:
    void Feed(int c)
    {
        if (!IsLineEnd(c))
        {
            mFirstOfPair = 0;
            return;
        }
        if (mFirstOfPair != 0 && c != mFirstOfPair)
        {
            mFirstOfPair = 0;
            return;
        }
        ++mLineEnds;
        mFirstOfPair = c;
    }
    // The number of the line that the next character is on, from 1.
    int Line() const { return mLineEnds + 1; }

private:
    int mLineEnds = 0;
    int mFirstOfPair = 0;
};

// Whole text in memory, read by position.
class MemorySource
{
public:
    MemorySource(const char* text, size_t length, size_t start)
        : mText(reinterpret_cast<const unsigned char*>(text)), mLength(length), mStart(start), mPos(start)
    {
    }
    int Get() { return mPos < mLength ? mText[mPos++] : -1; }
    // Only ever called right after a Get that returned a character.
    void Unget() { --mPos; }
    void Rewind() { mPos = mStart; }

    // The line of the character read last; counted only when asked, for an error.
    int LastLine() const
    {
        LineCounter counter;
        for (size_t i = mStart; i + 1 < mPos; ++i)
            counter.Feed(mText[i]);
        return counter.Line();
    }

    // The bytes before the next CR or LF, which is left unread; straight from
    // the text (scratch is not needed here).
    VDString TakeToLineEnd(std::string&)
    {
        const size_t start = mPos;
        while (mPos < mLength && !IsLineEnd(mText[mPos]))
            ++mPos;
        return VDString(reinterpret_cast<const char*>(mText) + start, static_cast<int>(mPos - start));
    }

    // After an opening quote: appends the bytes up to and with the closing
    // quote, a backslash with the byte after it; the whole rest at the end of
    // the text without one.
    void AppendQuotedRest(std::string& out)
    {
        const size_t start = mPos;
        while (mPos < mLength)
        {
            const unsigned char c = mText[mPos++];
            if (c == '"')
                break;
            if (c == '\\' && mPos < mLength)
                ++mPos;
        }
        out.append(reinterpret_cast<const char*>(mText) + start, mPos - start);
    }

    // Appends the bytes before the next space, TAB, CR or LF; that blank is
    // consumed and returned, 0 at the end of the text.
    int AppendToTokenEnd(std::string& out)
    {
        const size_t start = mPos;
        while (mPos < mLength && !IsTokenBlank(mText[mPos]))
            ++mPos;
        out.append(reinterpret_cast<const char*>(mText) + start, mPos - start);
        return mPos < mLength ? mText[mPos++] : 0;
    }

private:
    const unsigned char* mText;
    size_t mLength;
    size_t mStart;
    size_t mPos;
};

// A stream read one character at a time through a read-ahead buffer; stepping
// back one character is kept here rather than asked of the stream.
class StreamSource
{
public:
    explicit StreamSource(VDStream& stream) : mStream(stream) {}
    int Get()
    {
        if (mPushed)
        {
            mPushed = false;
            return mLast;
        }
        if (mPos >= mCount)
        {
            mCount = static_cast<int>(mStream.Read(mBuffer, sizeof mBuffer, nullptr));
            mPos = 0;
            if (mCount <= 0)
            {
                mCount = 0;
                return -1;
            }
        }
        // The line is that of the character read last: the count moves on
        // when the character after a line end is read.
        mLines.Feed(mLast);
        mLast = mBuffer[mPos++];
        return mLast;
    }
    void Unget() { mPushed = true; }
    int LastLine() const { return mLines.Line(); }

    // The bytes before the next CR or LF, which is left unread, collected in scratch.
    VDString TakeToLineEnd(std::string& scratch)
    {
        scratch.clear();
        AppendToLineEnd(scratch);
        return VDString(scratch.data(), static_cast<int>(scratch.size()));
    }

    void AppendToLineEnd(std::string& out)
    {
        for (;;)
        {
            const int c = Get();
            if (c < 0)
                return;
            if (IsLineEnd(c))
            {
                Unget();
                return;
            }
            out += static_cast<char>(c);
        }
    }

    int AppendToTokenEnd(std::string& out)
    {
        for (;;)
        {
            const int c = Get();
            if (c < 0)
                return 0;
            if (IsTokenBlank(c))
                return c;
            out += static_cast<char>(c);
        }
    }

    void AppendQuotedRest(std::string& out)
    {
        for (;;)
        {
            int c = Get();
            if (c < 0)
                return;
            out += static_cast<char>(c);
            if (c == '"')
                return;
            if (c == '\\')
            {
                c = Get();
                if (c < 0)
                    return;
                out += static_cast<char>(c);
            }
        }
    }

    void Rewind()
    {
        mStream.Seek(0, 0);
        mPushed = false;
        mPos = mCount = 0;
        mLast = -1;
        mLines = LineCounter();
    }

private:
    VDStream& mStream;
    unsigned char mBuffer[4096];
    int mCount = 0;
    int mPos = 0;
    int mLast = -1;
    bool mPushed = false;
    LineCounter mLines;
};

inline VDString ToVDString(const std::string& s)
{
    return VDString(s.data(), static_cast<int>(s.size()));
}

// A token that begins and ends with a double quote loses them; \" gives ",
// \\ gives \, and a backslash before anything else stays with it.
void Unquote(std::string& s)
{
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return;
    // In place: the text only gets shorter.
    const size_t end = s.size() - 1;
    size_t out = 0;
    for (size_t i = 1; i < end; ++i)
    {
        if (s[i] == '\\' && i + 1 < end && (s[i + 1] == '"' || s[i + 1] == '\\'))
            ++i;
        s[out++] = s[i];
    }
    s.resize(out);
}

[[noreturn]] void ThrowMissingEquals(const std::string& key)
{
    // The key is whatever the file held before the missing sign, binary bytes of a damaged
    // file too: the message shows its start, readable.
    std::string message = "Missing \"=\" after \"";
    message += VDReadableBytes(key.data(), key.size(), 40);
    message += '"';
    throw VDError(VDFormatErr, message.c_str(), __FILE__, __LINE__);
}

template <class Source> class Parser
{
public:
    // Room for every level at once: the lists are reached by reference while
    // deeper levels add theirs.
    explicit Parser(Source& source) : mSource(source) { mPending.reserve(kVDDataBaseMaxDepth + 2); }

    // Quoted keys and values get their line ends converted to lineEnd, as if
    // the whole text had been converted first (nothing else in it changes
    // what is read, see ReadConvertingLineEnds).
    void ConvertLineEndsTo(const char* lineEnd) { mLineEnd = lineEnd; }

    // Next character that is neither blank nor inside a comment; -1 at the end.
    int NextSignificant()
    {
        for (;;)
        {
            int c = mSource.Get();
            if (c < 0)
                return -1;
            if (IsBlank(c))
                continue;
            if (c != '#')
                return c;

            int c2 = mSource.Get();
            if (c2 < 0)
                return -1;
            if (c2 == '{')
            {
                if (!SkipCommentBlock())
                    return -1;
                continue;
            }
            if (IsLineEnd(c2))
            {
                mSource.Unget();
                continue;
            }
            for (;;)
            {
                c = mSource.Get();
                if (c < 0)
                    return -1;
                if (IsLineEnd(c))
                {
                    mSource.Unget();
                    break;
                }
            }
        }
    }

    // Reads the items of one level into db, which is empty. The entries are
    // collected first and stored in one step at the end of the level, so that
    // the level's block is made once and the "_DBInfo" entry never has to be
    // taken out of it again.
    void ReadLevel(VDDataBase& db, bool braced, int depth)
    {
        if (depth > kVDDataBaseMaxDepth)
            throw VDError(VDFormatErr, "Nesting too deep", __FILE__, __LINE__);
        if (mPending.size() <= static_cast<size_t>(depth))
            mPending.resize(static_cast<size_t>(depth) + 1);
        std::vector<VDDataBaseEntry>& pending = mPending[static_cast<size_t>(depth)];
        pending.clear();
        try
        {
            ReadItems(pending, braced, depth);
        }
        catch (...)
        {
            // What was read before the failure stays, as plain entries.
            db.AppendEntries(pending.data(), static_cast<int>(pending.size()));
            pending.clear();
            throw;
        }

        size_t info = pending.size();
        for (size_t i = 0; i < pending.size() && info == pending.size(); ++i)
        {
            if (pending[i].key.Length() == 7 && std::memcmp(pending[i].key.c_str(), "_DBInfo", 7) == 0)
                info = i;
        }
        if (info < pending.size())
        {
            db.SetInfoDataBase(pending[info].child);
            db.AppendEntries(pending.data(), static_cast<int>(info));
            db.AppendEntries(pending.data() + info + 1, static_cast<int>(pending.size() - info - 1));
        }
        else
            db.AppendEntries(pending.data(), static_cast<int>(pending.size()));
        pending.clear();
    }

    [[noreturn]] void ThrowAtLine(const char* what)
    {
        const VDString message = VDString::Format("%s in line %d", what, mSource.LastLine());
        throw VDError(VDFormatErr, message.c_str(), __FILE__, __LINE__);
    }

private:
    void ReadItems(std::vector<VDDataBaseEntry>& pending, bool braced, int depth)
    {
        for (;;)
        {
            const int c = NextSignificant();
            if (c < 0)
            {
                if (braced)
                    VDTHROW(VDFormatErr);
                break;
            }
            if (c == '}')
            {
                // Without an opening brace, the entries after it would be
                // dropped and the text taken as read whole.
                if (!braced)
                    ThrowAtLine("Unexpected \"}\"");
                break;
            }
            if (c == '{')
            {
                if (pending.empty())
                    VDTHROW(VDIndexError);
                VDDataBase* child = new VDDataBase;
                try
                {
                    ReadLevel(*child, true, depth + 1);
                }
                catch (...)
                {
                    child->Release();
                    throw;
                }
                pending.back().SetChild(child);
                child->Release();
                continue;
            }
            if (c == '<')
            {
                ParseEntry(pending);
                if (NextSignificant() != '>')
                    VDTHROW(VDFormatErr);
                continue;
            }
            mSource.Unget();
            ParseEntry(pending);
        }
    }

    // After "#{": skips the rest of that line, then whole lines until one that
    // begins with "#}"; reading goes on right after it. False at the end.
    bool SkipCommentBlock()
    {
        if (!SkipRestOfLine())
            return false;
        for (;;)
        {
            int c = mSource.Get();
            if (c < 0)
                return false;
            if (IsLineEnd(c))
            {
                ConsumeLineEnd(c);
                continue;
            }
            if (c == '#')
            {
                c = mSource.Get();
                if (c < 0)
                    return false;
                if (c == '}')
                    return true;
                if (IsLineEnd(c))
                {
                    ConsumeLineEnd(c);
                    continue;
                }
            }
            if (!SkipRestOfLine())
                return false;
        }
    }

    // Skips to the end of the line and past its line end; false at the end of the text.
    bool SkipRestOfLine()
    {
        for (;;)
        {
            const int c = mSource.Get();
            if (c < 0)
                return false;
            if (IsLineEnd(c))
            {
                ConsumeLineEnd(c);
                return true;
            }
        }
    }

    // c (CR or LF) has been read; CR LF and LF CR count as one line end.
    void ConsumeLineEnd(int c)
    {
        const int next = mSource.Get();
        if (next < 0)
            return;
        if (!((c == '\r' && next == '\n') || (c == '\n' && next == '\r')))
            mSource.Unget();
    }

    // Reads one token into out; returns the blank that ended it (consumed), or
    // 0 when the token ended at a closing quote or at the end of the text.
    int ReadToken(std::string& out, bool quoteAware)
    {
        out.clear();
        int c;
        do
            c = mSource.Get();
        while (c >= 0 && IsTokenBlank(c));
        if (c < 0)
            return 0;
        out += static_cast<char>(c);
        if (quoteAware && c == '"')
        {
            mSource.AppendQuotedRest(out);
            return 0;
        }
        return mSource.AppendToTokenEnd(out);
    }

    void ParseEntry(std::vector<VDDataBaseEntry>& pending)
    {
        ReadToken(mKey, true);
        Unquote(mKey);
        ConvertLineEnds(mKey);

        const int ended = ReadToken(mToken, false);
        if (mToken != "=")
            ThrowMissingEquals(mKey);

        VDString value;
        // An "=" that ends its line leaves the value empty; the next line is
        // never taken as the value.
        if (!IsLineEnd(ended))
        {
            int c;
            do
                c = mSource.Get();
            while (c == ' ' || c == '\t');
            if (c >= 0)
            {
                if (IsLineEnd(c))
                    mSource.Unget();
                else if (c == '"')
                {
                    mSource.Unget();
                    ReadToken(mValue, true);
                    Unquote(mValue);
                    ConvertLineEnds(mValue);
                    value = ToVDString(mValue);
                }
                else
                {
                    // The rest of the line, byte for byte.
                    mSource.Unget();
                    value = mSource.TakeToLineEnd(mValue);
                }
            }
        }
        pending.emplace_back();
        pending.back().key = SharedKey(mKey);
        pending.back().value = std::move(value);
    }

    void ConvertLineEnds(std::string& token) const
    {
        if (!mLineEnd)
            return;
        bool hasLineEnd = false;
        for (const char c : token)
            hasLineEnd = hasLineEnd || IsLineEnd(c);
        if (!hasLineEnd)
            return;
        const VDString converted = ToVDString(token).ConvertLineEnds(mLineEnd);
        token.assign(converted.c_str(), static_cast<size_t>(converted.Length()));
    }

    // Short keys repeat from level to level (the language codes of a string
    // file above all): a key read before is shared rather than made again.
    // Strings are copy-on-write, so sharing is safe.
    VDString SharedKey(const std::string& key)
    {
        if (key.empty() || key.size() > kMaxSharedKey)
            return ToVDString(key);
        uint32_t h = 2166136261u;
        for (const char c : key)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        VDString& slot = mKeys[h % kSharedKeySlots];
        if (slot.Length() != static_cast<int>(key.size()) ||
            std::memcmp(slot.c_str(), key.data(), key.size()) != 0)
            slot = ToVDString(key);
        return slot;
    }

    static const size_t kMaxSharedKey = 15;
    static const size_t kSharedKeySlots = 61;

    Source& mSource;
    // The entries of each level being read, by depth; kept between levels so
    // that their room is reused.
    std::vector<std::vector<VDDataBaseEntry>> mPending;
    const char* mLineEnd = nullptr;
    VDString mKeys[kSharedKeySlots];
    std::string mKey;
    std::string mToken;
    std::string mValue;
};

VDString DetectLineEnd(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '\n')
            return VDString("\n");
        if (text[i] == '\r')
            return VDString(i + 1 < length && text[i + 1] == '\n' ? "\r\n" : "\r");
    }
    return VDString("\r\n");
}

// ---------------------------------------------------------------------------
// Writer

bool NeedsQuotes(const VDString& text)
{
    const char* p = text.c_str();
    const int n = text.Length();
    for (int i = 0; i < n; ++i)
    {
        const char c = p[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"')
            return true;
    }
    return false;
}

bool KeyNeedsQuotes(const VDString& key)
{
    const int n = key.Length();
    if (n == 0)
        return true;
    const unsigned char first = static_cast<unsigned char>(key.c_str()[0]);
    // Bare, these would read back as a comment, as structure or as nothing.
    if (first == '#' || first == '{' || first == '}' || first == '<' || first == 0)
        return true;
    if (n >= 3 && std::memcmp(key.c_str(), "\xEF\xBB\xBF", 3) == 0)
        return true;
    return NeedsQuotes(key);
}

void AppendQuoted(std::string& out, const VDString& text)
{
    out += '"';
    const char* p = text.c_str();
    const int n = text.Length();
    for (int i = 0; i < n; ++i)
    {
        if (p[i] == '"' || p[i] == '\\')
            out += '\\';
        out += p[i];
    }
    out += '"';
}

void AppendBare(std::string& out, const VDString& text)
{
    out.append(text.c_str(), static_cast<size_t>(text.Length()));
}

class Writer
{
public:
    Writer(std::string& out, const std::string& lineEnd, bool angle)
        : mOut(out), mLineEnd(lineEnd), mAngle(angle)
    {
    }

    void WriteLevel(const VDDataBase& db, int depth)
    {
        VDDataBase* info = db.GetInfoDataBase();
        // An entry keyed "_DBInfo" would be taken for the information block on
        // reading; an information block written first keeps it an entry.
        if (info || db.IndexOf("_DBInfo", 7) >= 0)
        {
            Indent(depth);
            mOut += mAngle ? "<\"_DBInfo\" = \"\">" : "_DBInfo =";
            mOut += mLineEnd;
            Block(info, depth);
        }

        const int count = db.GetCount();
        for (int i = 0; i < count; ++i)
        {
            Indent(depth);
            const VDString key = db.GetKey(i);
            const VDString value = db.GetValue(i);
            if (mAngle)
            {
                mOut += '<';
                AppendQuoted(mOut, key);
                mOut += " = ";
                AppendQuoted(mOut, value);
                mOut += '>';
            }
            else
            {
                if (KeyNeedsQuotes(key))
                    AppendQuoted(mOut, key);
                else
                    AppendBare(mOut, key);
                mOut += " = ";
                if (NeedsQuotes(value))
                    AppendQuoted(mOut, value);
                else
                    AppendBare(mOut, value);
            }
            mOut += mLineEnd;
            if (VDDataBase* child = db.GetSubDataBase(i))
                Block(child, depth);
        }
    }

private:
    void Block(const VDDataBase* child, int depth)
    {
        Indent(depth);
        mOut += '{';
        mOut += mLineEnd;
        if (child)
            WriteLevel(*child, depth + 1);
        Indent(depth);
        mOut += '}';
        mOut += mLineEnd;
    }

    void Indent(int depth) { mOut.append(static_cast<size_t>(depth), '\t'); }

    std::string& mOut;
    const std::string& mLineEnd;
    bool mAngle;
};

// A text is either one braced level or the top level's entries without braces.
template <class Source> void ReadTopLevel(VDDataBase& db, Source& source, const char* lineEnd = nullptr)
{
    Parser<Source> parser(source);
    parser.ConvertLineEndsTo(lineEnd);
    if (parser.NextSignificant() == '{')
    {
        parser.ReadLevel(db, true, 1);
        // Entries after the closing brace would be lost without a word.
        if (parser.NextSignificant() >= 0)
            parser.ThrowAtLine("Text after the closing \"}\"");
    }
    else
    {
        source.Rewind();
        parser.ReadLevel(db, false, 0);
    }
}
} // namespace

// ---------------------------------------------------------------------------

VDCastBase* VDDataBaseReadFromString::Cast(const char* className)
{
    if (IsClassName(className, "VDDataBaseReadFromString"))
        return this;
    return VDObject::Cast(className);
}

const char* VDDataBaseReadFromString::ClassName() const
{
    return "VDDataBaseReadFromString";
}

void VDDataBaseReadFromString::Read(VDDataBase& db, const char* text, int length)
{
    db.RemoveAll();
    if (!text || length < 0)
        length = 0;
    const size_t n = static_cast<size_t>(length);
    db.SetLineEnd(DetectLineEnd(text, n));

    size_t start = 0;
    if (n >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        start = 3;

    MemorySource source(text, n, start);
    ReadTopLevel(db, source);
}

bool VDDataBaseReadFromString::ReadConvertingLineEnds(VDDataBase& db, const char* text, int length,
                                                      const char* lineEnd)
{
    // Outside quoted tokens a line end only separates and ends things: one
    // made of other line-end characters, or a pair made two, reads the same.
    // A line end of other characters would join or split lines.
    const size_t endLength = lineEnd ? std::strlen(lineEnd) : 0;
    if (endLength == 0 || std::strspn(lineEnd, "\r\n") != endLength)
        return false;
    db.RemoveAll();
    if (!text || length < 0)
        length = 0;
    const size_t n = static_cast<size_t>(length);
    // The converted text's first line end is the new one, when it has any.
    const bool hasLineEnd = std::memchr(text, '\n', n) != nullptr || std::memchr(text, '\r', n) != nullptr;
    db.SetLineEnd(hasLineEnd ? DetectLineEnd(lineEnd, endLength) : VDString("\r\n"));
    size_t start = 0;
    if (n >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        start = 3;
    MemorySource source(text, n, start);
    ReadTopLevel(db, source, lineEnd);
    return true;
}

VDCastBase* VDDataBaseReadFromStream::Cast(const char* className)
{
    if (IsClassName(className, "VDDataBaseReadFromStream"))
        return this;
    return VDObject::Cast(className);
}

const char* VDDataBaseReadFromStream::ClassName() const
{
    return "VDDataBaseReadFromStream";
}

void VDDataBaseReadFromStream::Read(VDDataBase& db, VDStream& stream)
{
    db.RemoveAll();
    StreamSource source(stream);
    ReadTopLevel(db, source);
}

VDCastBase* VDDataBaseWriteString::Cast(const char* className)
{
    if (IsClassName(className, "VDDataBaseWriteString"))
        return this;
    return VDObject::Cast(className);
}

const char* VDDataBaseWriteString::ClassName() const
{
    return "VDDataBaseWriteString";
}

VDString& VDDataBaseWriteString::Write(const VDDataBase& db, VDString& output, int flags)
{
    const VDString recorded = db.GetLineEnd();
    const std::string lineEnd = recorded.IsEmpty() ? std::string("\r\n") : std::string(recorded.c_str());
    const bool angle = (flags & 2) != 0;

    std::string out;
    Writer writer(out, lineEnd, angle);
    if (angle)
    {
        out += '{';
        out += lineEnd;
        writer.WriteLevel(db, 1);
        out += '}';
        out += lineEnd;
    }
    else
        writer.WriteLevel(db, 0);
    if (out.size() > 0x7FFFFFFEu)
        VDTHROW(VDOutOfRange);
    output = ToVDString(out);
    return output;
}

// ---------------------------------------------------------------------------
// VDDataBase's text operations

void VDDataBase::ReadFromString(const VDString& text)
{
    VDDataBaseReadFromString reader;
    reader.Read(*this, text.c_str(), text.Length());
}

VDString& VDDataBase::WriteToString(VDString& output, int flags) const
{
    VDDataBaseWriteString writer;
    return writer.Write(*this, output, flags);
}

void VDDataBase::ReadFromFile(const VDFileSpec& file, int flags)
{
    VDFile input(file, VDFileModeRead);
    uint32_t hash = 0;
    if (flags & 1)
    {
        VDDataBaseReadFromStream reader;
        reader.Read(*this, input);
    }
    else
    {
        const VDString text = input.ReadAll(0);
        hash = text.Hash();
        VDDataBaseReadFromString reader;
        reader.Read(*this, text.c_str(), text.Length());
    }
    input.Close();
    if (VDDebugIsEnabled(6))
        VDDebugPrintf(6, "READ: %08lx %s\n", static_cast<unsigned long>(hash), file.GetName().c_str());
}
