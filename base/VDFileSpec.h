// The base library's name for a file or folder: a path in one portable form
// ("/" separators) plus the four-character file type that follows its extension.
#pragma once

#include <cstdint>

#include "VDString.h"

class VDStream;

// One row of the file-type table: file kind, four-character type code (first
// character in the most significant byte) and lower-case extension without the dot.
struct VDFileTypeRow
{
    int kind;
    uint32_t type;
    const char* extension;
};

// Lookups scan from the first row and take the first match; the last row
// ("****", kind 0) is never matched and is the answer when nothing matches.
extern const VDFileTypeRow VDFileTypeTable[];
extern const int VDFileTypeTableCount;

// Special folder numbers (VDFileSpec::SetSpecialFolder) that the program names.
namespace VDSpecialFolders
{
constexpr int Documents = 7;
} // namespace VDSpecialFolders

class VDFileSpec
{
public:
    VDFileSpec() = default;
    // Places text in special folder number specialFolder (0 = none; see SetSpecialFolder).
    VDFileSpec(const VDString& text, int specialFolder = 0);
    VDFileSpec(const char* text, int specialFolder = 0);
    VDFileSpec(const VDFileSpec&) = default;
    VDFileSpec& operator=(const VDFileSpec&) = default;
    VDFileSpec(VDFileSpec&&) noexcept = default;
    VDFileSpec& operator=(VDFileSpec&&) noexcept = default;
    virtual ~VDFileSpec();

    // Path setters normalise the text and take the type from the extension.
    void SetPath(const VDString& text);
    // The text may hold folders of its own ("sub/file.txt") and then extends the folder.
    void SetName(const VDString& text);
    void SetFolderAndName(const VDString& folder, const VDString& name);
    // Moves the name into special folder number (0..24, else VDIndexError).
    // Folder 19 is the maker folder in the application data and is created
    // when missing (VDDirCreationError when that fails).
    void SetSpecialFolder(int number);

    VDString GetPath() const { return path; }
    // The text after the last "/" (the whole path when there is none).
    VDString GetName() const;

    // Whether the file can be written now: opens it for reading and writing (an
    // absent file is created for the test and deleted again). Defined with the
    // file-system utilities.
    bool IsWritable() const;
    // Shows the file selected in the desktop's file manager (or opens its folder
    // when there is no file-manager service); returns at once, failures are ignored.
    void ShowInExplorer() const;
    bool HasName() const;
    // Up to and including the last "/"; empty when there is none.
    VDString GetFolderPath() const;
    // The name without a known extension ("a.ICC" -> "a", "a.xyz" stays).
    VDString GetBaseName() const;
    // The path as the platform takes it; here the portable form is already native.
    VDString GetNativePath() const;

    uint32_t GetType() const { return type; }
    void SetType(uint32_t code) { type = code; }
    // Type from the text after the last "." of the whole path; a path without
    // any "." keeps its type, an unknown extension gives "****".
    void UpdateTypeFromExtension();
    int GetFileKind() const;
    // Sets the type of kind and replaces a known extension by the kind's first one.
    void SetFileKind(int kind);

    // 0 when the folder exists afterwards; else VDDirCreationError (69),
    // raised with the path as detail when report, returned otherwise.
    int CreateFolder(bool report) const;
    int CreateFolderTree(bool report) const;

private:
    VDString path;
    uint32_t type = 0;
};

// Backslashes become "/", doubled "/" after the start are collapsed in one
// pass; a leading "//" (network share) is kept.
VDString VDNormalizePath(const VDString& text);
// Starts with "/", "\" or ":", or with a drive followed by a separator.
bool VDIsAbsolutePath(const VDString& text);

// The first extension of file kind, empty when the kind has no row.
VDString VDFileKindExtension(int kind);
// File-dialog wildcard list from blank-separated extensions (or "*.*").
VDString VDMakeFileDialogFilter(const VDString& text);

// True when spec names a file that can be opened for reading (not a folder). Never raises.
bool VDFileExists(const VDFileSpec& spec);
// True when spec names an existing folder. Otherwise, when messages is given,
// one text saying why goes to it. Never raises.
bool DirExists(const VDFileSpec& spec, VDStream* messages = nullptr);

// The running executable; an empty spec when it cannot be determined.
VDFileSpec VDGetProgramFileSpec();
// The working folder; VDSystemError "GetCurrentDirectory" when it cannot be read.
VDFileSpec VDGetCurrentDirectorySpec();

// A file that a link file beside it may redirect: "x.dll" is redirected by
// "x.dll.link" (a spec whose extension is "link" is the link file itself),
// whose first non-empty line is the path to use instead.
class VDLinkedFileSpec
{
public:
    explicit VDLinkedFileSpec(const VDFileSpec& spec) : spec(spec) {}

    // Reads the link file into target; false when there is none or it cannot be
    // read. A link file larger than the system's path limit, or a first line
    // as long as that limit, gives an empty target (true).
    bool ReadLink();
    // The target once a link file was read (kept from then on), else the spec itself.
    VDFileSpec Resolve();

    VDFileSpec spec;
    VDString target;
};

// The user's documents folder as a native path without a trailing slash, where a
// dialog starts and where files the user is to find again are put.
VDString VDDocumentsFolder();
