// What was at a path at one moment, to be compared with what is there later: nothing, or a file
// known by its device, inode, size and modification time (links followed). A save dialog's answer
// is taken this way when the user answers, so that a file that lands at the name before the
// answer is acted on is not taken for the one the user agreed to.
#pragma once

#include <cstdint>

struct VDFileAgreement
{
    bool exists = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0; // nanoseconds

    bool operator==(const VDFileAgreement& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified;
    }
    bool operator!=(const VDFileAgreement& other) const { return !(*this == other); }
};

// What is at path now.
VDFileAgreement VDTakeFileAgreement(const char* path);
