// Key/value text reader: any input either fails with VDError or gives a
// database that is written and read back unchanged. The streaming reader
// must agree with the whole-text reader, and so must reading with the line
// ends converted on the way.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "VDBuffer.h"
#include "VDDataBase.h"
#include "VDDataBaseText.h"
#include "VDDebugLog.h"
#include "VDError.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
std::string Std(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

bool Equal(const VDDataBase* a, const VDDataBase* b, int depth = 0)
{
    if (!a || !b)
    {
        // A missing information block and an empty one answer alike.
        const VDDataBase* other = a ? a : b;
        return !other || (other->GetCount() == 0 && Equal(other->GetInfoDataBase(), nullptr, depth + 1));
    }
    if (a->GetCount() != b->GetCount())
        return false;
    for (int i = 0; i < a->GetCount(); ++i)
    {
        if (Std(a->GetKey(i)) != Std(b->GetKey(i)) || Std(a->GetValue(i)) != Std(b->GetValue(i)))
            return false;
        const VDDataBase* ca = a->GetSubDataBase(i);
        const VDDataBase* cb = b->GetSubDataBase(i);
        if ((ca == nullptr) != (cb == nullptr))
            return false;
        if (ca && !Equal(ca, cb, depth + 1))
            return false;
    }
    return Equal(a->GetInfoDataBase(), b->GetInfoDataBase(), depth + 1);
}
} // namespace

// Every rejected input logs its error; keep the fuzzer's output readable.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const VDString text(reinterpret_cast<const char*>(data), static_cast<int>(size));

    VDDataBase db;
    bool parsed = false;
    try
    {
        db.ReadFromString(text);
        parsed = true;
    }
    catch (const VDError&)
    {
    }

    // The streaming reader skips no byte-order mark; compare only without one.
    if (size < 3 || data[0] != 0xEF || data[1] != 0xBB || data[2] != 0xBF)
    {
        VDBuffer* stream = new VDBuffer;
        stream->Write(data, static_cast<int64_t>(size));
        stream->Seek(0, 0);
        VDDataBase streamed;
        bool streamParsed = false;
        try
        {
            VDDataBaseReadFromStream reader;
            reader.Read(streamed, *stream);
            streamParsed = true;
        }
        catch (const VDError&)
        {
        }
        stream->Release();
        if (streamParsed != parsed || (parsed && !Equal(&db, &streamed)))
            std::abort();
    }

    // Reading as if the line ends were converted first gives what reading
    // the converted text gives.
    for (const char* lineEnd : {"\r\n", "\n", "\r"})
    {
        VDDataBase converted, direct;
        bool convertedParsed = false, directParsed = false;
        try
        {
            converted.ReadFromString(text.ConvertLineEnds(lineEnd));
            convertedParsed = true;
        }
        catch (const VDError&)
        {
        }
        try
        {
            VDDataBaseReadFromString reader;
            reader.ReadConvertingLineEnds(direct, text.c_str(), text.Length(), lineEnd);
            directParsed = true;
        }
        catch (const VDError&)
        {
        }
        if (convertedParsed != directParsed || (directParsed && !Equal(&converted, &direct)) ||
            (directParsed && Std(converted.GetLineEnd()) != Std(direct.GetLineEnd())))
            std::abort();
    }

    if (!parsed)
        return 0;
    for (int style : {0, 2})
    {
        VDString written;
        db.WriteToString(written, style);
        VDDataBase back;
        try
        {
            back.ReadFromString(written);
        }
        catch (const VDError&)
        {
            std::abort(); // what the writer writes must read back
        }
        if (!Equal(&db, &back))
            std::abort();
        // The reader records the first line end of the text, which may stand
        // inside a quoted value; with the same line end the text is the same.
        back.SetLineEnd(db.GetLineEnd());
        VDString again;
        back.WriteToString(again, style);
        if (Std(again) != Std(written))
            std::abort();
    }
    return 0;
}
