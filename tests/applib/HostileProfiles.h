// Small profiles built byte by byte whose one tag declares a count its bytes cannot hold: one for
// every tag type whose LittleCMS reader allocates by such a count. Each is a few hundred bytes at
// most; unchecked, LittleCMS allocates (and mostly zeroes) tens to hundreds of megabytes for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile
{

typedef std::vector<uint8_t> Bytes;

inline void Put8(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
}

inline void Put16(Bytes& b, uint32_t v)
{
    Put8(b, v >> 8);
    Put8(b, v);
}

inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v >> 16);
    Put16(b, v);
}

inline void PutSignature(Bytes& b, const char* s)
{
    for (int i = 0; i < 4; ++i)
        Put8(b, uint8_t(s[i]));
}

inline void PutZeros(Bytes& b, size_t count)
{
    b.insert(b.end(), count, 0);
}

inline uint32_t Signature(const char* s)
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
}

// A version 4 display profile (or device link) holding the given tags.
inline Bytes Profile(const std::vector<std::pair<const char*, Bytes>>& tags, const char* deviceClass = "mntr")
{
    Bytes b;
    Put32(b, 0); // size, filled in below
    Put32(b, 0);
    Put32(b, 0x04300000);
    PutSignature(b, deviceClass);
    PutSignature(b, "RGB ");
    PutSignature(b, std::string(deviceClass) == "link" ? "RGB " : "XYZ ");
    PutZeros(b, 12); // date
    PutSignature(b, "acsp");
    PutZeros(b, 28); // platform, flags, manufacturer, model, attributes, intent
    Put32(b, 0x0000F6D6);
    Put32(b, 0x00010000);
    Put32(b, 0x0000D32D);
    PutZeros(b, 128 - b.size());
    Put32(b, uint32_t(tags.size()));
    uint32_t offset = uint32_t(132 + 12 * tags.size());
    for (const auto& tag : tags)
    {
        PutSignature(b, tag.first);
        Put32(b, offset);
        Put32(b, uint32_t(tag.second.size()));
        offset += uint32_t((tag.second.size() + 3) & ~size_t(3));
    }
    for (const auto& tag : tags)
    {
        b.insert(b.end(), tag.second.begin(), tag.second.end());
        PutZeros(b, (4 - tag.second.size() % 4) % 4);
    }
    const uint32_t size = uint32_t(b.size());
    for (int i = 0; i < 4; ++i)
        b[size_t(i)] = uint8_t(size >> (24 - 8 * i));
    return b;
}

inline Bytes TypeBase(const char* type)
{
    Bytes b;
    PutSignature(b, type);
    Put32(b, 0);
    return b;
}

// The head of a version 4 table ("mAB " or "mBA "): its channels and the offsets of its B curves
// and its grid from the tag's start (0: none); it has no matrix, M curves or A curves.
inline Bytes TableHead(const char* type, uint32_t inputs, uint32_t outputs, uint32_t bCurves, uint32_t grid)
{
    Bytes b = TypeBase(type);
    Put8(b, inputs);
    Put8(b, outputs);
    Put16(b, 0);
    Put32(b, bCurves);
    Put32(b, 0); // matrix
    Put32(b, 0); // M curves
    Put32(b, grid);
    Put32(b, 0); // A curves
    return b;
}

// The grid of a version 4 table as far as its entries: points along each input, 16-bit entries.
inline void PutGridHead(Bytes& b, uint32_t inputs, uint32_t points)
{
    for (uint32_t i = 0; i < 16; ++i)
        Put8(b, i < inputs ? points : 0);
    Put8(b, 2);
    PutZeros(b, 3);
}

// A multi-localized text whose one real record says "A" and whose count claims many more.
inline Bytes Mluc(uint32_t count)
{
    Bytes b = TypeBase("mluc");
    Put32(b, count);
    Put32(b, 12);
    PutSignature(b, "enUS");
    Put32(b, 2);
    Put32(b, 28);
    Put16(b, 'A');
    return b;
}

struct Case
{
    const char* what;
    const char* tag;
    Bytes bytes;
};

inline std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // The copyright text of 15.8 million entries: 190 MB allocated and zeroed on every read.
    cases.push_back({"text entries", "cprt", Mluc(0x00F10000)});
    cases.push_back({"description entries", "desc", Mluc(0x7FFFFFFF)});
    {
        Bytes b = TypeBase("curv");
        Put32(b, 0x7FFF);
        Put16(b, 0);
        Put16(b, 0xFFFF);
        cases.push_back({"curve points", "rTRC", b});
    }
    for (const char* type : {"mft1", "mft2"})
    {
        Bytes b = TypeBase(type);
        Put8(b, 4);  // inputs
        Put8(b, 4);  // outputs
        Put8(b, 50); // grid points: 50^4 * 4 entries
        Put8(b, 0);
        PutZeros(b, 36);
        if (type[3] == '2')
        {
            Put16(b, 2);
            Put16(b, 2);
        }
        cases.push_back({type[3] == '1' ? "8-bit table grid" : "16-bit table grid", "A2B0", b});
    }
    {
        Bytes b = TableHead("mAB ", 4, 3, 0, 32);
        PutGridHead(b, 4, 60);
        cases.push_back({"table grid of version 4", "A2B1", b});
    }
    {
        Bytes b = TableHead("mBA ", 3, 3, 32, 0);
        PutSignature(b, "curv");
        Put32(b, 0);
        Put32(b, 0x7FFF);
        cases.push_back({"curve points of a curve set", "B2A0", b});
    }
    {
        Bytes b = TypeBase("ncl2");
        Put32(b, 0);
        Put32(b, 10000000);
        Put32(b, 4);
        PutZeros(b, 64);
        cases.push_back({"named colours", "ncl2", b});
    }
    {
        Bytes b = TypeBase("bfd ");
        Put32(b, 0xFFFFFFF0);
        cases.push_back({"under colour removal points", "bfd ", b});
    }
    {
        Bytes b = TypeBase("pseq");
        Put32(b, 1);
        PutZeros(b, 20);
        const Bytes text = Mluc(0x00F10000);
        b.insert(b.end(), text.begin(), text.end());
        cases.push_back({"text in a profile sequence", "pseq", b});
    }
    {
        Bytes b = TypeBase("psid");
        Put32(b, 1);
        Put32(b, 20); // offset of the one entry from the tag's start
        Put32(b, 16 + 30);
        PutZeros(b, 16); // profile id
        const Bytes text = Mluc(0x00F10000);
        b.insert(b.end(), text.begin(), text.end());
        cases.push_back({"text in a profile sequence id", "psid", b});
    }
    {
        Bytes b = TypeBase("dict");
        Put32(b, 50000000);
        Put32(b, 16);
        cases.push_back({"dictionary records", "meta", b});
    }
    {
        Bytes b = TypeBase("dict");
        Put32(b, 1);
        Put32(b, 16);
        Put32(b, 32); // name at the end of the record, 400 MB of wide characters by its length
        Put32(b, 200000000);
        Put32(b, 0);
        Put32(b, 0);
        Put16(b, 'A');
        cases.push_back({"dictionary name length", "meta", b});
    }
    {
        Bytes b = TypeBase("mpet");
        Put16(b, 3);
        Put16(b, 3);
        Put32(b, 1);
        Put32(b, 24); // the element's offset from the tag's start
        Put32(b, 28);
        PutSignature(b, "clut");
        Put32(b, 0);
        Put16(b, 3);
        Put16(b, 3);
        for (int i = 0; i < 16; ++i)
            Put8(b, i < 3 ? 255 : 0);
        cases.push_back({"float table grid", "D2B0", b});
    }
    {
        Bytes b = TypeBase("mpet");
        Put16(b, 1);
        Put16(b, 1);
        Put32(b, 1);
        Put32(b, 24);
        Put32(b, 40);
        PutSignature(b, "cvst"); // at 24
        Put32(b, 0);
        Put16(b, 1);
        Put16(b, 1);
        Put32(b, 20); // the curve's offset from the element's start
        Put32(b, 28);
        PutSignature(b, "curf"); // at 44
        Put32(b, 0);
        Put16(b, 1);
        Put16(b, 0);
        PutSignature(b, "samf");
        Put32(b, 0);
        Put32(b, 100000000);
        cases.push_back({"sampled curve points", "D2B0", b});
    }
    return cases;
}

// Counts one item past what the bytes to the end of the profile hold, so that a count measured
// in the wrong unit lets them through. Each holds only as the last tag of its profile.
inline std::vector<Case> EdgeCases()
{
    std::vector<Case> cases;
    {
        // Five points of two bytes in eight.
        Bytes b = TypeBase("curv");
        Put32(b, 5);
        PutZeros(b, 8);
        cases.push_back({"curve points one past the end", "rTRC", b});
    }
    {
        // 3 x 3 x 3 points of three 16-bit outputs, 162 bytes, in 160.
        Bytes b = TableHead("mAB ", 3, 3, 0, 32);
        PutGridHead(b, 3, 3);
        PutZeros(b, 160);
        cases.push_back({"16-bit table of version 4 one entry past the end", "A2B0", b});
    }
    return cases;
}

} // namespace hostile
