#include "icc/IccProfileCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "VDByteOrder.h"
#include "icc/IccHeader.h"
#include "platform/PlatformRegularFile.h"

namespace
{
// Larger than any profile; products saturate here instead of wrapping.
constexpr uint64_t kHuge = uint64_t(1) << 50;
// LittleCMS's own bounds: tags in a directory, channels of a table, profiles in a sequence.
constexpr uint32_t kMaxTags = 100;
constexpr uint32_t kMaxChannels = 16;
constexpr uint32_t kMaxSequence = 255;
// The largest profile read whole into memory before it is checked; beyond, it is checked in place.
constexpr uint64_t kWholeReadLimit = 8u << 20;

uint64_t Times(uint64_t a, uint64_t b)
{
    return a != 0 && b > kHuge / a ? kHuge : a * b;
}

uint64_t Aligned(uint64_t at)
{
    return (at + 3) & ~uint64_t(3);
}

class MemorySource : public IccByteSource
{
public:
    MemorySource(const void* data, size_t size) : data(static_cast<const uint8_t*>(data)), size(size) {}
    uint64_t Size() const override { return size; }
    bool Read(uint64_t offset, void* out, size_t count) const override
    {
        if (offset > size || count > size - offset)
            return false;
        std::memcpy(out, data + offset, count);
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
};

class FileSource : public IccByteSource
{
public:
    FileSource(int fd, uint64_t size) : fd(fd), size(size) {}
    uint64_t Size() const override { return size; }
    bool Read(uint64_t offset, void* out, size_t count) const override
    {
        if (offset > size || count > size - offset)
            return false;
        return ::pread(fd, out, count, off_t(offset)) == ssize_t(count);
    }

private:
    int fd;
    uint64_t size;
};

// Walks the tag directory as LittleCMS does and, for each tag type whose reader allocates by a
// declared count, checks the count against the bytes from there to the end of the profile. A
// field that cannot be read at all is no finding: LittleCMS fails on the same read before it
// allocates anything.
class Checker
{
public:
    Checker(const IccByteSource& bytes, uint32_t onlyTag) : bytes(bytes), end(bytes.Size()), onlyTag(onlyTag)
    {
    }

    std::string Run()
    {
        uint32_t declared = 0, count = 0;
        if (!U32(0, declared) || !U32(kIccHeaderSize, count) || count > kMaxTags)
            return std::string();
        const uint64_t profileEnd = declared < end ? declared : end;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t signature = 0, offset = 0, size = 0;
            const uint64_t entry = kIccMinimumSize + uint64_t(i) * 12;
            if (!U32(entry, signature) || !U32(entry + 4, offset) || !U32(entry + 8, size))
                return std::string();
            // LittleCMS skips these entries without reading them.
            if (size == 0 || offset == 0)
                continue;
            if (onlyTag != 0 && signature != onlyTag)
                continue;
            tag = signature;
            // LittleCMS passes over a tag that reaches past the end too, and the profile then
            // reads as one without it (no curves, no description): that is a damaged profile,
            // not a usable one. Summed in 64 bits: an offset near 2^31 plus a size wraps in 32.
            if (uint64_t(offset) + size > profileEnd)
                return "its '" + IccSignatureText(tag) + "' tag reaches past the end of the profile";
            if (!Element(offset, size))
                return problem;
        }
        return std::string();
    }

private:
    bool U8(uint64_t at, uint8_t& value) const { return bytes.Read(at, &value, 1); }
    bool U16(uint64_t at, uint32_t& value) const
    {
        uint8_t b[2];
        if (!bytes.Read(at, b, 2))
            return false;
        value = VDReadBig16(b);
        return true;
    }
    bool U32(uint64_t at, uint32_t& value) const
    {
        uint8_t b[4];
        if (!bytes.Read(at, b, 4))
            return false;
        value = VDReadBig32(b);
        return true;
    }

    // False, with the problem, when count items of unit bytes from at are not all in the profile.
    bool Holds(uint64_t at, uint64_t count, uint64_t unit)
    {
        const uint64_t room = at < end ? end - at : 0;
        if (Times(count, unit) <= room)
            return true;
        problem = "its '" + IccSignatureText(tag) + "' tag declares more data than the profile holds";
        return false;
    }

    // A tag's element at 'at' (its type signature first), size bytes long as the directory says.
    bool Element(uint64_t at, uint64_t size)
    {
        uint32_t type = 0;
        if (!U32(at, type))
            return true;
        const uint64_t body = at + 8;
        uint64_t next = 0;
        switch (type)
        {
        case IccSignature('m', 'l', 'u', 'c'):
            return Mluc(body, size >= 8 ? size - 8 : 0, nullptr);
        case IccSignature('c', 'u', 'r', 'v'):
        case IccSignature('p', 'a', 'r', 'a'):
            return Curve(at, next);
        case IccSignature('m', 'f', 't', '1'):
        case IccSignature('m', 'f', 't', '2'):
            return Lut(body, type == IccSignature('m', 'f', 't', '2'));
        case IccSignature('m', 'A', 'B', ' '):
        case IccSignature('m', 'B', 'A', ' '):
            return LutAB(at, type == IccSignature('m', 'A', 'B', ' '));
        case IccSignature('n', 'c', 'l', '2'):
            return NamedColours(body);
        case IccSignature('b', 'f', 'd', ' '):
            return UcrBg(body);
        case IccSignature('p', 's', 'e', 'q'):
            return SequenceDescription(body, size >= 8 ? size - 8 : 0);
        case IccSignature('p', 's', 'i', 'd'):
            return SequenceIds(at, body);
        case IccSignature('d', 'i', 'c', 't'):
            return Dictionary(at, body);
        case IccSignature('m', 'p', 'e', 't'):
            return MultiProcess(at, body);
        default:
            // Every other type is read into a fixed size, a size bounded by the tag's, or a
            // count LittleCMS bounds before it allocates.
            return true;
        }
    }

    // A multi-localized text: its records are sized by their count before any is read. With
    // next, where LittleCMS's reading ends (empty when it gives up).
    bool Mluc(uint64_t body, uint64_t sizeOfTag, uint64_t* next)
    {
        uint32_t count = 0, recordLength = 0;
        if (!U32(body, count) || !U32(body + 4, recordLength) || recordLength != 12)
            return true;
        if (!Holds(body + 8, count, 12))
            return false;
        if (!next)
            return true;
        *next = 0;
        const uint64_t header = 12 * uint64_t(count) + 8;
        uint64_t largest = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t length = 0, offset = 0;
            if (!U32(body + 8 + uint64_t(i) * 12 + 4, length) ||
                !U32(body + 8 + uint64_t(i) * 12 + 8, offset))
                return true;
            if (offset < header + 8 || uint64_t(offset) + length > sizeOfTag + 8)
                return true;
            largest = std::max<uint64_t>(largest, offset - header - 8 + length);
        }
        *next = body + header + largest;
        return true;
    }

    // A curve of a curve set (or a curve tag): 'curv' with its points, or 'para'. next is where
    // the curve ends, 0 when LittleCMS cannot read it.
    bool Curve(uint64_t at, uint64_t& next)
    {
        next = 0;
        uint32_t type = 0, count = 0;
        if (!U32(at, type) || !U32(at + 8, count))
            return true;
        if (type == IccSignature('c', 'u', 'r', 'v'))
        {
            if (count > 1 && !Holds(at + 12, count, 2))
                return false;
            next = at + 12 + (count == 0 ? 0 : count == 1 ? 2 : 2 * uint64_t(count));
        }
        else if (type == IccSignature('p', 'a', 'r', 'a'))
        {
            static const int kParameters[] = {1, 3, 4, 5, 7};
            const uint32_t function = count >> 16;
            if (function <= 4)
                next = at + 12 + 4 * uint64_t(kParameters[function]);
        }
        return true;
    }

    bool CurveSet(uint64_t at, uint32_t curves)
    {
        for (uint32_t i = 0; i < curves && at != 0; ++i)
        {
            uint64_t next = 0;
            if (!Curve(at, next))
                return false;
            at = next ? Aligned(next) : 0;
        }
        return true;
    }

    // The grid points of a table of 'inputs' dimensions, 0 when LittleCMS refuses the grid.
    uint64_t GridPoints(const uint8_t* grid, uint32_t inputs)
    {
        uint64_t points = 1;
        for (uint32_t i = 0; i < inputs; ++i)
        {
            if (grid[i] <= 1)
                return 0;
            points = Times(points, grid[i]);
        }
        return points;
    }

    // The version 2 tables: one grid size for every dimension, 8- or 16-bit entries.
    bool Lut(uint64_t body, bool wide)
    {
        uint8_t in = 0, out = 0, grid = 0;
        if (!U8(body, in) || !U8(body + 1, out) || !U8(body + 2, grid))
            return true;
        if (in == 0 || in > kMaxChannels || out == 0 || out > kMaxChannels || grid == 1)
            return true;
        uint8_t grids[kMaxChannels];
        std::memset(grids, grid, sizeof grids);
        const uint64_t points = grid == 0 ? 0 : GridPoints(grids, in);
        if (!wide)
            return Holds(body + 40, uint64_t(in) * 256 + Times(points, out) + uint64_t(out) * 256, 1);
        uint32_t inEntries = 0, outEntries = 0;
        if (!U16(body + 40, inEntries) || !U16(body + 42, outEntries) || inEntries > 0x7FFF ||
            outEntries > 0x7FFF)
            return true;
        return Holds(body + 44, uint64_t(in) * inEntries + Times(points, out) + uint64_t(out) * outEntries,
                     2);
    }

    // The version 4 tables: curve sets, a matrix and a table at offsets from the tag's start.
    bool LutAB(uint64_t at, bool toB)
    {
        uint8_t in = 0, out = 0;
        uint32_t offsetB = 0, offsetMatrix = 0, offsetM = 0, offsetClut = 0, offsetA = 0;
        const uint64_t body = at + 8;
        if (!U8(body, in) || !U8(body + 1, out) || !U32(body + 4, offsetB) || !U32(body + 8, offsetMatrix) ||
            !U32(body + 12, offsetM) || !U32(body + 16, offsetClut) || !U32(body + 20, offsetA))
            return true;
        if (in == 0 || in >= kMaxChannels || out == 0 || out >= kMaxChannels)
            return true;
        const struct
        {
            uint32_t offset;
            uint32_t curves;
        } kSets[] = {{offsetA, toB ? in : out}, {offsetM, toB ? out : in}, {offsetB, toB ? out : in}};
        for (const auto& set : kSets)
            if (set.offset != 0 && !CurveSet(at + set.offset, set.curves))
                return false;
        return offsetClut == 0 || Clut(at + offsetClut, in, out);
    }

    bool Clut(uint64_t at, uint32_t in, uint32_t out)
    {
        uint8_t grid[kMaxChannels];
        uint8_t precision = 0;
        if (!bytes.Read(at, grid, sizeof grid) || !U8(at + 16, precision))
            return true;
        const uint64_t points = GridPoints(grid, in);
        return points == 0 || Holds(at + 20, Times(points, out), precision == 2 ? 2 : 1);
    }

    bool NamedColours(uint64_t body)
    {
        uint32_t count = 0, deviceCoordinates = 0;
        if (!U32(body + 4, count) || !U32(body + 8, deviceCoordinates))
            return true;
        const uint64_t record =
            38 + (deviceCoordinates <= kMaxChannels ? 2 * uint64_t(deviceCoordinates) : 0);
        return Holds(body + 76, count, record);
    }

    bool UcrBg(uint64_t body)
    {
        uint32_t ucr = 0, bg = 0;
        if (!U32(body, ucr))
            return true;
        if (!Holds(body + 4, ucr, 2))
            return false;
        const uint64_t second = body + 4 + 2 * uint64_t(ucr);
        return !U32(second, bg) || Holds(second + 4, bg, 2);
    }

    // A text inside another element: 'mluc', 'desc' or 'text'. next is where LittleCMS's reading
    // of it ends, 0 when it gives up.
    bool EmbeddedText(uint64_t at, uint64_t sizeOfTag, uint64_t& next)
    {
        next = 0;
        uint32_t type = 0;
        if (!U32(at, type))
            return true;
        const uint64_t body = at + 8;
        if (type == IccSignature('m', 'l', 'u', 'c'))
            return Mluc(body, sizeOfTag, &next);
        if (type == IccSignature('d', 'e', 's', 'c'))
        {
            uint32_t ascii = 0, unicode = 0;
            if (!U32(body, ascii) || sizeOfTag < 4 || sizeOfTag - 4 < ascii)
                return true;
            uint64_t left = sizeOfTag - 4 - ascii;
            next = body + 4 + ascii;
            if (left < 8 || !U32(next + 4, unicode))
                return true;
            left -= 8;
            next += 8;
            if (left < 2 * uint64_t(unicode))
                return true;
            left -= 2 * uint64_t(unicode);
            next += 2 * uint64_t(unicode);
            if (left >= 70)
                next += 70;
        }
        else if (type == IccSignature('t', 'e', 'x', 't'))
        {
            // It takes the rest of its container (read into memory LittleCMS does not clear).
            next = body + sizeOfTag <= end ? body + sizeOfTag : 0;
        }
        return true;
    }

    bool SequenceDescription(uint64_t body, uint64_t sizeOfTag)
    {
        uint32_t count = 0;
        if (!U32(body, count) || count == 0 || count > kMaxSequence || sizeOfTag < 4)
            return true;
        uint64_t at = body + 4, left = sizeOfTag - 4;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (left < 20)
                return true;
            left -= 20;
            at += 20;
            for (int text = 0; text < 2; ++text)
            {
                uint64_t next = 0;
                if (!EmbeddedText(at, left, next))
                    return false;
                if (next == 0)
                    return true;
                at = next;
            }
        }
        return true;
    }

    // Offset and size pairs of count elements at table, offsets from base; LittleCMS's bound.
    bool PositionTable(uint64_t table, uint32_t count) const
    {
        return table <= end && uint64_t(count) <= (end - table) / 8;
    }

    bool SequenceIds(uint64_t at, uint64_t body)
    {
        uint32_t count = 0;
        if (!U32(body, count) || count == 0 || count > kMaxSequence || !PositionTable(body + 4, count))
            return true;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t offset = 0, size = 0;
            uint64_t next = 0;
            if (!U32(body + 4 + 8 * uint64_t(i), offset) || !U32(body + 8 + 8 * uint64_t(i), size))
                return true;
            if (!EmbeddedText(at + offset + 16, size >= 16 ? size - 16 : 0, next))
                return false;
        }
        return true;
    }

    bool Dictionary(uint64_t at, uint64_t body)
    {
        uint32_t count = 0, length = 0;
        if (!U32(body, count) || !U32(body + 4, length) || (length != 16 && length != 24 && length != 32))
            return true;
        if (!Holds(body + 8, count, length))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            for (uint32_t field = 0; field < length / 8; ++field)
            {
                uint32_t offset = 0, size = 0;
                const uint64_t record = body + 8 + uint64_t(i) * length + 8 * field;
                if (!U32(record, offset) || !U32(record + 4, size))
                    return true;
                if (offset == 0)
                    continue;
                uint64_t next = 0;
                // Names and values are UTF-16 of the given size; display names and values are texts.
                if (field < 2 ? !Holds(at + offset, size, 1) : !EmbeddedText(at + offset, size, next))
                    return false;
            }
        }
        return true;
    }

    bool MultiProcess(uint64_t at, uint64_t body)
    {
        uint32_t in = 0, out = 0, count = 0;
        if (!U16(body, in) || !U16(body + 2, out) || !U32(body + 4, count))
            return true;
        if (in == 0 || in >= kMaxChannels || out == 0 || out >= kMaxChannels ||
            !PositionTable(body + 8, count))
            return true;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t offset = 0, type = 0;
            if (!U32(body + 8 + 8 * uint64_t(i), offset) || !U32(at + offset, type))
                return true;
            const uint64_t element = at + offset;
            if (type == IccSignature('c', 'v', 's', 't') && !SegmentedCurves(element))
                return false;
            if (type == IccSignature('c', 'l', 'u', 't') && !FloatClut(element))
                return false;
        }
        return true;
    }

    bool SegmentedCurves(uint64_t element)
    {
        uint32_t in = 0, out = 0;
        if (!U16(element + 8, in) || !U16(element + 10, out) || in != out || !PositionTable(element + 12, in))
            return true;
        for (uint32_t c = 0; c < in; ++c)
        {
            uint32_t offset = 0, type = 0, segments = 0;
            if (!U32(element + 12 + 8 * uint64_t(c), offset))
                return true;
            const uint64_t curve = element + offset;
            if (!U32(curve, type) || type != IccSignature('c', 'u', 'r', 'f') || !U16(curve + 8, segments) ||
                segments < 1)
                return true;
            // Break points, then at least a signature, a reserved word and a number per segment.
            if (!Holds(curve + 12, uint64_t(segments) * 16 - 4, 1))
                return false;
            uint64_t at = curve + 12 + 4 * (uint64_t(segments) - 1);
            for (uint32_t s = 0; s < segments; ++s)
            {
                uint32_t kind = 0, value = 0;
                if (!U32(at, kind) || !U32(at + 8, value))
                    return true;
                if (kind == IccSignature('p', 'a', 'r', 'f'))
                {
                    static const int kParameters[] = {4, 5, 5};
                    const uint32_t function = value >> 16;
                    if (function > 2)
                        return true;
                    at += 12 + 4 * uint64_t(kParameters[function]);
                }
                else if (kind == IccSignature('s', 'a', 'm', 'f'))
                {
                    if (!Holds(at + 12, value, 4))
                        return false;
                    at += 12 + 4 * uint64_t(value);
                }
                else
                    return true;
            }
        }
        return true;
    }

    bool FloatClut(uint64_t element)
    {
        uint32_t in = 0, out = 0;
        uint8_t grid[kMaxChannels];
        if (!U16(element + 8, in) || !U16(element + 10, out) || !bytes.Read(element + 12, grid, sizeof grid))
            return true;
        if (in == 0 || out == 0 || in >= kMaxChannels)
            return true;
        const uint64_t points = GridPoints(grid, in);
        return points == 0 || Holds(element + 28, Times(points, out), 4);
    }

    const IccByteSource& bytes;
    const uint64_t end;
    const uint32_t onlyTag;
    uint32_t tag = 0;
    std::string problem;
};

void SetProblem(std::string* problem, const std::string& text)
{
    if (problem)
        *problem = text;
}
} // namespace

std::string IccProfileProblem(const IccByteSource& bytes, uint32_t onlyTag)
{
    return Checker(bytes, onlyTag).Run();
}

std::string IccProfileProblem(const void* data, size_t size, uint32_t onlyTag)
{
    return IccProfileProblem(MemorySource(data, size), onlyTag);
}

cmsHPROFILE OpenCheckedProfile(cmsContext context, const void* data, size_t size, std::string* problem,
                               uint32_t onlyTag)
{
    SetProblem(problem, std::string());
    if (!data || size > UINT32_MAX)
        return nullptr;
    const std::string found = IccProfileProblem(data, size, onlyTag);
    if (!found.empty())
    {
        SetProblem(problem, found);
        return nullptr;
    }
    return cmsOpenProfileFromMemTHR(context, data, cmsUInt32Number(size));
}

cmsHPROFILE OpenCheckedProfile(cmsContext context, const char* path, std::string* problem)
{
    SetProblem(problem, std::string());
    // Without blocking: a pipe or device is refused before anything is read from it.
    int fd = -1;
    int64_t size = 0;
    const int error = PlatformOpenRegularFile(path, &fd, &size);
    if (error != 0 || uint64_t(size) > kIccLargestProfile)
    {
        if (fd >= 0)
            ::close(fd);
        if (error == 0)
            SetProblem(problem, "it " + IccTooLargeReason(uint64_t(size)));
        else if (error == EINVAL || error == EISDIR)
            SetProblem(problem, "it is no regular file");
        return nullptr;
    }
    // A profile of usual size is read in one go and checked in memory: a few calls, not one per
    // field, where each call may wait on a slow share. A large one is checked in place.
    if (uint64_t(size) <= kWholeReadLimit)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        const bool read = FileSource(fd, uint64_t(size)).Read(0, bytes.data(), bytes.size());
        ::close(fd);
        if (!read)
        {
            SetProblem(problem, "it cannot be read");
            return nullptr;
        }
        return OpenCheckedProfile(context, bytes.data(), bytes.size(), problem);
    }
    const std::string found = IccProfileProblem(FileSource(fd, uint64_t(size)));
    if (!found.empty())
    {
        ::close(fd);
        SetProblem(problem, found);
        return nullptr;
    }
    // LittleCMS reads the very file that was checked, never a file put in its place since.
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream)
    {
        ::close(fd);
        return nullptr;
    }
    cmsIOHANDLER* io = cmsOpenIOhandlerFromStream(context, stream);
    if (!io)
    {
        std::fclose(stream);
        return nullptr;
    }
    // On failure LittleCMS closes the handler, and with it the stream.
    return cmsOpenProfileFromIOhandlerTHR(context, io);
}
