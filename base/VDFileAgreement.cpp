/*
 * Copies the platform's stamp of a path into a VDFileAgreement; when nothing is there the fields
 * stay zero, so two absences compare equal.
 */
#include "VDFileAgreement.h"

#include "platform/PlatformAtomicFile.h"

VDFileAgreement VDTakeFileAgreement(const char* path)
{
    const PlatformAgreedFile agreed = PlatformAgreeFile(path);
    VDFileAgreement taken;
    taken.exists = agreed.exists;
    if (agreed.exists)
    {
        taken.device = agreed.stamp.device;
        taken.inode = agreed.stamp.inode;
        taken.size = agreed.stamp.size;
        taken.modified = agreed.stamp.modified;
    }
    return taken;
}
