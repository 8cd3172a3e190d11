// A look over a profile's bytes before LittleCMS reads it. LittleCMS sizes its allocations by the
// counts a tag declares (text entries, curve points, table grids, named colours) and only then
// finds that the bytes are not there: a profile of a few hundred bytes can make it allocate and
// zero hundreds of megabytes on every read. Every count that sizes an allocation is checked here
// against the bytes the profile really holds, and a profile that fails is not opened. So is one
// whose tag directory places a tag past the end of the file or of the size its header declares.
//
// The bound is the end of the profile's data, not the declared end of the tag: LittleCMS itself
// reads on past a tag's declared size, so profiles that it reads whole keep working.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <lcms2.h>

// Random access to a profile's bytes.
class IccByteSource
{
public:
    virtual ~IccByteSource() = default;
    virtual uint64_t Size() const = 0;
    // False when the count bytes at offset are not all there.
    virtual bool Read(uint64_t offset, void* out, size_t count) const = 0;
};

// Why LittleCMS must not read the profile ("its 'cprt' tag declares more entries than the profile
// holds"), or an empty string when it may. A profile LittleCMS refuses on its own, before it
// allocates, passes: the check judges counts, not validity.
// With onlyTag, only the tags of that signature are looked at: for a reader that reads no other.
std::string IccProfileProblem(const IccByteSource& bytes, uint32_t onlyTag = 0);
std::string IccProfileProblem(const void* data, size_t size, uint32_t onlyTag = 0);

// The profile in memory or in the file at path, opened by LittleCMS once it has passed the check;
// nullptr otherwise, with the reason in problem when given. A path must name a regular file; it
// is opened once, checked and handed to LittleCMS without being opened again.
cmsHPROFILE OpenCheckedProfile(cmsContext context, const void* data, size_t size,
                               std::string* problem = nullptr, uint32_t onlyTag = 0);
cmsHPROFILE OpenCheckedProfile(cmsContext context, const char* path, std::string* problem = nullptr);
