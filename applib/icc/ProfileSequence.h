// The profiles a device link was made from, as the link carries them: the profile sequence
// description (pseq: each profile's header signatures of maker and model, its attributes and
// technology, and the texts of its own maker and model tags) and the sequence identifiers (psid:
// each profile's ID and description). Every link the stand-in writes names its profiles this way,
// so that whoever looks for the links made from a profile finds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <lcms2.h>

struct ProfileSequenceFree
{
    void operator()(cmsSEQ* sequence) const
    {
        if (sequence)
            cmsFreeProfileSequenceDescription(sequence);
    }
};
typedef std::unique_ptr<cmsSEQ, ProfileSequenceFree> ProfileSequence;

// The sequence of these profiles, in the order the colours pass them. A text the profile does not
// have stays empty. A profile without an ID is named by the ID computed for it; its header stays.
// paths, when given, names the file of each profile ("" for one made in memory): the ID is then
// the file's (ProfileFileId), so that it is found again from the file.
ProfileSequence SequenceOfProfiles(cmsContext context, const cmsHPROFILE* profiles, size_t count,
                                   const std::string* paths = nullptr);

// The ID by which a sequence names the profile in the file at path: the ID of its header, else the
// one the format defines for its bytes as they are in the file (the MD5 digest with the flags,
// rendering intent and ID taken as zero). False, and all zero, when the file cannot be read or is
// no profile.
bool ProfileFileId(const std::string& path, uint8_t id[16]);

// The sequence a link carries: its description records with the IDs and descriptions of its
// identifiers when both name as many profiles; null when it carries none that can be read. The
// texts are decoded from the tags' bytes, in any letters.
ProfileSequence ReadProfileSequence(cmsHPROFILE link);

// Writes both tags into the link, in the form of the link's version: set the version first.
bool WriteProfileSequence(cmsHPROFILE link, const cmsSEQ& sequence);

// The same for the profiles the link was made from (paths as for SequenceOfProfiles).
bool WriteProfileSequence(cmsHPROFILE link, const cmsHPROFILE* profiles, size_t count,
                          const std::string* paths = nullptr);
