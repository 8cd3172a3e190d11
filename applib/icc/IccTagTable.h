// The raw inside of an ICC profile as the profile viewer shows it: the file's bytes, its tag table
// as written (every entry, also shared and odd ones), and the texts of the viewer's pages: the
// header fields, a hex dump, a tag's text and a tone curve's samples. Tags are read only within the
// file; a table entry that points outside it is listed and shown as such.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct IccTagEntry
{
    uint32_t signature = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct IccRawProfile
{
    std::vector<uint8_t> bytes;
    std::vector<IccTagEntry> tags;

    // The tag's type signature (its first four bytes); 0 when the entry lies outside the file.
    uint32_t TypeOf(const IccTagEntry& tag) const;
    // True when the entry's bytes lie inside the file.
    bool Inside(const IccTagEntry& tag) const;
};

// Reads the file (at most the largest profile the store reads) and its tag table; false and a
// reason for a file that is not a profile or whose tag table does not fit in it.
bool ReadIccRawProfile(const std::string& path, IccRawProfile& profile, std::string* reason);
bool ParseIccRawProfile(std::vector<uint8_t> bytes, IccRawProfile& profile, std::string* reason);

// The row of the viewer's tag list: "signature<TAB>type<TAB>size<TAB>offset<TAB>info".
std::string IccTagRow(const IccRawProfile& profile, size_t index);
// The rows of the whole tag table, in its order.
std::vector<std::string> IccTagRows(const IccRawProfile& profile);
// The header, one "name: value" line per field.
std::string IccHeaderText(const IccRawProfile& profile);
// Lines of 16 bytes: offset, hex pairs, printable characters. At most limit bytes are shown; a
// longer block ends with a line that says how many bytes are not shown.
std::string IccHexDump(const uint8_t* bytes, size_t count, size_t limit);
// The bytes of a hex dump as IccHexDump writes it (the offset and the characters column are
// skipped); false for a text that holds anything else.
bool ParseIccHexDump(const std::string& text, std::vector<uint8_t>& bytes);
// The readable text of a tag: the text of text types, numbers of XYZ and curve types, else a note.
std::string IccTagText(const IccRawProfile& profile, size_t index);
// True for the types whose text the viewer may change ('text', 'desc', 'mluc').
bool IccIsTextType(uint32_t type);
// A tag of the same type carrying the new text; false for other types.
bool IccEncodeText(uint32_t type, const std::string& text, std::vector<uint8_t>& tag);
// Appends a version 2 text description ('desc') holding ascii and, when not empty, the UTF-16
// text unicode, exactly as long as its content (no padding after it).
void IccAppendTextDescription(std::vector<uint8_t>& bytes, const std::string& ascii, const std::u16string& unicode);
// Appends a multi-localised text ('mluc') of one record, English (US), holding the UTF-16 text
// unicode without a terminating zero.
void IccAppendMultiLocalized(std::vector<uint8_t>& bytes, const std::u16string& unicode);
// True for the tone curve types ('curv', 'para').
bool IccIsCurveType(uint32_t type);
// The curve message of the viewer: "N v0 ... vN-1", the curve sampled at N evenly spaced inputs
// (its own table points when it has at most maxPoints, else maxPoints). Empty for a tag that is
// no curve LittleCMS can read.
std::string IccCurveSamples(const IccRawProfile& profile, size_t index, int maxPoints);
// The profile with the tag's bytes replaced (the tag table and the declared size rewritten; tags
// that shared the old bytes keep them). False when the index is outside the table.
bool IccReplaceTag(IccRawProfile& profile, size_t index, const std::vector<uint8_t>& tag);
// The profile's bytes rebuilt with the tags of changed carrying their new bytes (a tag that is
// not there is added at the end of the table): every other tag keeps its bytes exactly, tags that
// shared bytes still share them, the declared size is renewed and so is the profile ID when the
// profile had one. False when a tag of the table lies outside the file or the result would be
// larger than a profile may be.
bool IccRebuildWithTags(const IccRawProfile& profile,
                        const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& changed,
                        std::vector<uint8_t>& rebuilt);
// The profile ID as the format defines it: the MD5 digest of the profile with its flags,
// rendering intent and ID fields taken as zero.
void IccComputeProfileId(const std::vector<uint8_t>& bytes, uint8_t id[16]);
// The signature of entry index renamed; false unless the text is four printable characters.
bool IccRenameTag(IccRawProfile& profile, size_t index, const std::string& signature);
