/*
 * Turns path text into a normalised path plus a four-character type, and answers questions about
 * the file or folder it names. Text enters through the setters, which normalise it and then derive
 * the type from the extension. Types, kinds, extensions and dialog filters come from one table, so
 * its row order decides the answers. Folder creation, existence tests and special folders hand the
 * stored path to the platform layer and turn its error numbers into results or raised errors. A
 * link file beside the wanted file may supply another path instead.
 */
#include "VDFileSpec.h"

#include "VDArray.h"
#include "VDByteOrder.h"
#include "VDError.h"
#include "VDFile.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformFolders.h"

#include <cstring>
#include <string>

namespace
{

constexpr uint32_t Code(const char (&text)[5])
{
    return VDFourCharCode(text[0], text[1], text[2], text[3]);
}

constexpr uint32_t kUnknownType = Code("****");

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The loop ends at the first null of either text; the last comparison then holds only when both
// ended together, so "tif" does not match "tiff".
bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
    }
    return *a == *b;
}

// The first row (the last row excluded) whose extension matches, or null.
const VDFileTypeRow* RowOfExtension(const char* extension)
{
    // The last row is kept out, but the row of kind 15 also has an empty extension: a path such as
    // "name." finds that one.
    for (int i = 0; i < VDFileTypeTableCount - 1; ++i)
    {
        if (EqualsNoCase(VDFileTypeTable[i].extension, extension))
            return &VDFileTypeTable[i];
    }
    return nullptr;
}

// Unlike RowOfExtension this searches the last row too, so kind 0 gives "****" and an empty
// extension; null means that no row has the kind.
const VDFileTypeRow* RowOfKind(int kind)
{
    for (int i = 0; i < VDFileTypeTableCount; ++i)
    {
        if (VDFileTypeTable[i].kind == kind)
            return &VDFileTypeTable[i];
    }
    return nullptr;
}

[[noreturn]] void ThrowDirCreation(const VDString& path, const char* file, int line)
{
    throw VDError(VDDirCreationError, nullptr, file, line, 0, path.c_str());
}

// A parent that cannot be made: nothing, a drive, or a network server.
bool IsUncreatableRoot(const VDString& parent)
{
    const int length = parent.Length();
    const char* text = parent.c_str();
    if (length == 0)
        return true;
    if (length == 2 && text[1] == ':')
        return true;
    if (length > 2 && text[0] == '/' && text[1] == '/' && !std::strchr(text + 2, '/'))
        return true;
    return false;
}

} // namespace

// The first row wins for an extension, a kind or a type, so the order carries meaning: "jpg"
// stands twice and is taken as JPEG, and kind 7 writes "pct". A new row belongs before the last
// one, which the extension searches leave out.
const VDFileTypeRow VDFileTypeTable[] = {
    {1, Code("TEXT"), "txt"},    {1, Code("TEXT"), "text"},     {1, Code("TEXT"), "cie"},
    {1, Code("TEXT"), "ref"},    {1, Code("TEXT"), "it8"},      {1, Code("TEXT"), "iso"},
    {1, Code("TEXT"), "ti3"},    {1, Code("TEXT"), "bak"},      {1, Code("TEXT"), "cej"},
    {2, Code("prof"), "icc"},    {2, Code("prof"), "icm"},      {4, Code("8BCO"), "aco"},
    {5, Code("8BSE"), "ase"},    {6, Code("8BCT"), "act"},      {3, Code("8BPS"), "psd"},
    {3, Code("8BPS"), "psb"},    {7, Code("PICT"), "pct"},      {7, Code("PICT"), "pict"},
    {8, Code("JPEG"), "jpg"},    {8, Code("JPEG"), "jpeg"},     {8, Code("JFIF"), "jpg"},
    {22, Code("jpf "), "jpf"},   {22, Code("jp2 "), "jp2"},     {22, Code("jpx "), "jpx"},
    {22, Code("j2k "), "j2k"},   {22, Code("j2c "), "j2c"},     {22, Code("pnm "), "pnm"},
    {9, Code("TIFF"), "tif"},    {9, Code("TIFF"), "tiff"},     {10, Code("PNGf"), "png"},
    {11, Code("TPIC"), "tga"},   {12, Code("..CT"), "sct"},     {13, Code("GIFf"), "gif"},
    {14, Code("PDF "), "pdf"},   {15, Code("BINA"), ""},        {16, Code("APPL"), "exe"},
    {17, Code("HTML"), "html"},  {17, Code("HTML"), "htm"},     {18, Code("AFM "), "afm"},
    {19, Code("PPM "), "ppm"},   {20, Code("LINK"), "link"},    {21, Code("DLL "), "dll"},
    {21, Code("DYLB"), "dylib"}, {23, Code("CSC "), "csc"},     {24, Code("scri"), "script"},
    {25, Code("CSV "), "csv"},   {26, Code("CCF "), "ccf"},     {27, Code("XML "), "xml"},
    {28, Code("PSN "), "psn"},   {29, Code("MMD "), "mmd"},     {30, Code("CxF "), "cxf"},
    {31, Code("ICNS"), "icns"},  {32, Code("GZIP"), "gz"},      {33, Code("DB  "), "db"},
    {34, Code("JSON"), "json"},  {41, Code("ZIP "), "zip"},     {35, Code("TTF "), "ttf"},
    {36, Code("TTX "), "ttx"},   {37, Code("OTF "), "otf"},     {38, Code("ACV "), "acv"},
    {39, Code("MIF "), "mif"},   {40, Code("TXTD"), "txtdemo"}, {0, kUnknownType, ""},
};

const int VDFileTypeTableCount = sizeof(VDFileTypeTable) / sizeof(VDFileTypeTable[0]);

// ---------------------------------------------------------------------------

VDString VDNormalizePath(const VDString& text)
{
    const int length = text.Length();
    const char* in = text.c_str();
    std::string out;
    out.reserve(static_cast<size_t>(length));
    auto at = [in](int i) { return in[i] == '\\' ? '/' : in[i]; };

    int i = 0;
    if (length >= 2 && at(0) == '/' && at(1) == '/')
    {
        out += "//";
        i = 2;
    }
    while (i < length)
    {
        // A pair becomes one "/" and the scan moves past both without looking back: "a//b" gives
        // "a/b", while "a///b" gives "a//b".
        if (at(i) == '/' && i + 1 < length && at(i + 1) == '/')
        {
            out += '/';
            i += 2;
        }
        else
            out += at(i++);
    }
    return VDString(out.data(), static_cast<int>(out.size()));
}

bool VDIsAbsolutePath(const VDString& text)
{
    const int length = text.Length();
    const char* s = text.c_str();
    if (length == 0)
        return false;
    if (s[0] == '/' || s[0] == '\\' || s[0] == ':')
        return true;
    return length >= 3 && s[1] == ':' && (s[2] == '/' || s[2] == '\\');
}

VDString VDFileKindExtension(int kind)
{
    const VDFileTypeRow* row = RowOfKind(kind);
    return row ? VDString(row->extension) : VDString();
}

// Each token gives a description and a pattern list joined by "|", with the patterns of the whole
// kind whichever of its extensions was asked for: "icm" gives "ICC-Profiles
// (*.icc;*.icm)|*.icc;*.icm". An extension the table lacks is passed on as typed: "xyz" gives
// "(xyz)|xyz".
VDString VDMakeFileDialogFilter(const VDString& text)
{
    VDStringArray tokens;
    text.SplitTokens(tokens, " ");

    VDString result;
    for (int32_t t = 0; t < tokens.GetCount(); ++t)
    {
        const VDString& token = tokens.GetAt(t);
        VDString entry;
        if (token == "*.*")
            entry = "All Files (*.*)|*.*";
        else
        {
            const VDFileTypeRow* row = RowOfExtension(token.c_str());
            const int kind = row ? row->kind : 0;
            switch (kind)
            {
            case 0:
                entry = VDString("(") + token + ")|" + token;
                break;
            case 1:
                entry = "Textfiles";
                break;
            case 2:
                entry = "ICC-Profiles";
                break;
            case 3:
                entry = "PSD Files";
                break;
            case 8:
                entry = "JPEG Files";
                break;
            case 9:
                entry = "TIFF Files";
                break;
            default:
            {
                // Kinds without a name of their own are described by the
                // extension asked for, in the same style as the named ones.
                std::string name(token.c_str());
                for (char& c : name)
                {
                    if (c >= 'a' && c <= 'z')
                        c = static_cast<char>(c - 'a' + 'A');
                }
                entry = VDString(name.c_str()) + " Files";
                break;
            }
            }
            if (kind != 0)
            {
                VDString patterns;
                for (int i = 0; i < VDFileTypeTableCount - 1; ++i)
                {
                    if (VDFileTypeTable[i].kind != kind)
                        continue;
                    if (!patterns.IsEmpty())
                        patterns += ";";
                    patterns += "*.";
                    patterns += VDFileTypeTable[i].extension;
                }
                entry += VDString(" (") + patterns + ")|" + patterns;
            }
        }
        if (t > 0)
            result += "|";
        result += entry;
    }
    return result;
}

// ---------------------------------------------------------------------------

VDFileSpec::VDFileSpec(const VDString& text, int specialFolder)
{
    // The folder comes first: SetSpecialFolder leaves it with a closing "/", and SetName then puts
    // the text behind it. With an empty text the spec stays a folder without a name.
    if (specialFolder != 0)
        SetSpecialFolder(specialFolder);
    if (!text.IsEmpty())
        SetName(text);
}

VDFileSpec::VDFileSpec(const char* text, int specialFolder) : VDFileSpec(VDString(text), specialFolder)
{
}

VDFileSpec::~VDFileSpec() = default;

void VDFileSpec::SetPath(const VDString& text)
{
    path = VDNormalizePath(text);
    UpdateTypeFromExtension();
}

void VDFileSpec::SetName(const VDString& text)
{
    // The text is joined to the folder even when it begins with "/": folder "a/" and text "/b"
    // give "a/b". SetFolderAndName takes such a text as a whole path instead.
    SetPath(GetFolderPath() + text);
}

void VDFileSpec::SetFolderAndName(const VDString& folder, const VDString& name)
{
    if (folder.IsEmpty() || VDIsAbsolutePath(name))
        path = VDNormalizePath(name);
    else
        path = VDNormalizePath(folder + "/" + name);
    UpdateTypeFromExtension();
}

void VDFileSpec::SetSpecialFolder(int number)
{
    if (number < 0 || number > 24)
        VDTHROW(VDIndexError);
    // Read before the path is replaced, since the name moves along to the new folder.
    const VDString name = GetName();

    int error = 0;
    const std::string place = PlatformSpecialFolder(number, &error);
    if (error != 0)
        VDThrowSystemError(error, "GetCurrentDirectory");
    VDString folder = VDString(place.c_str()).ReplaceChar('\\', '/');

    if (number == 19)
    {
        if (!folder.IsEmpty() && folder.c_str()[folder.Length() - 1] != '/')
            folder += "/";
        // Appended only where the platform's answer does not hold the name yet, so it does not
        // appear twice.
        if (folder.Find(VDString("Varden")) < 0)
            folder += "Varden";
        // A separate spec without a closing "/" makes the folder itself the last level that
        // CreateFolderTree creates. A failure raises before this spec's own path has changed.
        VDFileSpec makerFolder;
        makerFolder.SetPath(folder);
        if (!DirExists(makerFolder))
            makerFolder.CreateFolderTree(true);
    }
    SetFolderAndName(folder, name);
}

VDString VDFileSpec::GetName() const
{
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

bool VDFileSpec::HasName() const
{
    return !GetName().IsEmpty();
}

VDString VDFileSpec::GetFolderPath() const
{
    const int slash = path.ReverseFind('/');
    return slash < 0 ? VDString() : path.Left(slash + 1);
}

VDString VDFileSpec::GetBaseName() const
{
    const VDString name = GetName();
    const int dot = name.ReverseFind('.');
    // A dot at the start marks no extension, so ".icc" is returned whole. Only the last extension
    // is cut: "x.tar.gz" gives "x.tar".
    if (dot <= 0)
        return name;
    const VDFileTypeRow* row = RowOfExtension(name.c_str() + dot + 1);
    if (row && row->kind != 0)
        return name.Left(dot);
    return name;
}

VDString VDFileSpec::GetNativePath() const
{
    // POSIX takes "/" separators and has no long-path form: the stored path is the native one.
    return path;
}

void VDFileSpec::UpdateTypeFromExtension()
{
    const int dot = path.ReverseFind('.');
    if (dot < 0)
        return;
    // A dot in a folder counts as well: "v1.2/readme" looks up "2/readme", finds nothing and gets
    // "****".
    const VDFileTypeRow* row = RowOfExtension(path.c_str() + dot + 1);
    type = row ? row->type : kUnknownType;
}

// Rows that share a type also share a kind, so the first match is enough. A type that is still 0
// matches no row and gives 0, the same as "****".
int VDFileSpec::GetFileKind() const
{
    for (int i = 0; i < VDFileTypeTableCount; ++i)
    {
        if (VDFileTypeTable[i].type == type)
            return VDFileTypeTable[i].kind;
    }
    return 0;
}

void VDFileSpec::SetFileKind(int kind)
{
    const VDFileTypeRow* row = RowOfKind(kind);
    // Set before the path, because SetPath takes the type from an extension only when the path
    // holds a dot: with kind 15, "a/b.icc" becomes "a/b" and the type set here stays.
    type = row ? row->type : kUnknownType;
    const VDString extension = VDFileKindExtension(kind);
    const VDString base = GetBaseName();
    // Kind 9 turns "a/b.icc" into "a/b.tif". An unknown extension belongs to the base, so
    // "a/b.xyz" becomes "a/b.xyz.tif".
    SetPath(GetFolderPath() + (extension.IsEmpty() ? base : base + "." + extension));
}

int VDFileSpec::CreateFolder(bool report) const
{
    if (PlatformCreateFolder(GetNativePath().c_str()) == 0)
        return 0;
    if (report)
        ThrowDirCreation(path, __FILE__, __LINE__);
    return VDDirCreationError;
}

// Tries the folder itself first and climbs only when that fails: for "/x/y/z" with only "/x"
// present, "z" fails, the call for "/x/y" creates "y", and "z" is tried again. Each level shortens
// the path, so the recursion ends at a folder that exists or can be made, or at a root.
int VDFileSpec::CreateFolderTree(bool report) const
{
    bool isFolder = false;
    if (PlatformGetPathKind(GetNativePath().c_str(), &isFolder) == 0 && isFolder)
        return 0;
    if (CreateFolder(false) == 0)
        return 0;

    VDString parent = GetFolderPath();
    // Without the closing "/" the parent's last folder is its name. The parent of "/x" becomes
    // empty this way and counts as a root.
    if (!parent.IsEmpty())
        parent = parent.Left(parent.Length() - 1);

    int result = VDDirCreationError;
    if (!IsUncreatableRoot(parent))
    {
        // Parents are made without reporting, so a failure is raised by the outermost call alone,
        // with the full path asked for.
        VDFileSpec parentSpec;
        parentSpec.SetPath(parent);
        // A path ending in "/" has no name: "a/b/" has the parent "a/b", which is the same folder,
        // so nothing is left to create.
        if (parentSpec.CreateFolderTree(false) == 0)
            result = HasName() ? CreateFolder(report) : 0;
    }
    if (result != 0 && report)
        ThrowDirCreation(path, __FILE__, __LINE__);
    return result;
}

// ---------------------------------------------------------------------------

bool VDFileExists(const VDFileSpec& spec)
{
    if (!spec.HasName())
        return false;
    int error = 0;
    // Opening is the test itself, so a file that exists but cannot be opened for reading counts as
    // absent.
    FILE* file = PlatformOpenFile(spec.GetNativePath().c_str(), "rb", false, &error);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool DirExists(const VDFileSpec& spec, VDStream* messages)
{
    const VDString native = spec.GetNativePath();
    bool isFolder = false;
    const int error = PlatformGetPathKind(native.c_str(), &isFolder);
    if (error == 0 && isFolder)
        return true;
    // The two texts keep a failed query apart from a path that exists but is no folder.
    if (messages)
    {
        try
        {
            if (error != 0)
                messages->WriteString(VDString("DirExists: Can't get file attributes for \"") + native +
                                      "\", System error: " + VDString::Format("%d", error));
            else
                messages->WriteString(VDString("DirExists: No directory: \"") + native + "\"");
        }
        catch (...)
        {
            // The answer stands even when the explanation cannot be written.
        }
    }
    return false;
}

VDFileSpec VDGetProgramFileSpec()
{
    std::string path;
    if (PlatformGetProgramPath(path) != 0)
        return VDFileSpec();
    VDFileSpec spec;
    spec.SetPath(VDString(path.c_str()));
    return spec;
}

VDFileSpec VDGetCurrentDirectorySpec()
{
    std::string path;
    const int error = PlatformGetWorkingFolder(path);
    if (error != 0)
        VDThrowSystemError(error, "GetCurrentDirectory");
    VDFileSpec spec;
    spec.SetPath(VDString(path.c_str()));
    return spec;
}

// ---------------------------------------------------------------------------

bool VDLinkedFileSpec::ReadLink()
{
    try
    {
        const VDString path = spec.GetPath();
        const int dot = path.ReverseFind('.');
        VDFileSpec link;
        // The comparison keeps case: "x.LINK" is not taken as a link file itself and leads to
        // "x.LINK.link".
        if (dot >= 0 && std::strcmp(path.c_str() + dot + 1, "link") == 0)
            link.SetPath(path);
        else
            link.SetPath(path + ".link");
        if (!VDFileExists(link))
            return false;

        // A link file holds one path. A larger file, or a target longer than
        // any path, redirects to nothing: the file it stands for is then not
        // found, rather than some other file loaded or a path handed on that
        // the system's calls cannot take.
        const int limit = PlatformPathLimit();
        // Constructing only notes the mode; ReadAll opens the file. One byte more than the limit
        // is enough to recognise a file that is too large: with a limit of 4096, a length of 4097
        // says so without reading the rest.
        VDFile file(link, 1);
        const VDString text = file.ReadAll(limit + 1);
        file.Close();
        // Cleared before the length test, so a target from an earlier call does not outlive a link
        // file that now gives none.
        target = VDString();
        if (text.Length() > limit)
            return true;
        // The first line that holds anything is the target; empty lines before it do not count.
        int position = 0;
        const char* bytes = text.c_str();
        while (position < text.Length() && (bytes[position] == '\n' || bytes[position] == '\r'))
            ++position;
        // The line ends where the first line end is, even inside an open quote:
        // a quote never takes the next lines into the path.
        int end = position;
        while (end < text.Length() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const VDString firstLine = text.Mid(position, end - position);
        int start = 0;
        const VDString line = firstLine.Tokenize(start, true, "\n\r");
        if (line.Length() < limit)
            target = line;
        return true;
    }
    catch (...)
    {
        // Whatever was raised, the answer is that there is no link, and Resolve falls back to the
        // spec itself.
        return false;
    }
}

VDFileSpec VDLinkedFileSpec::Resolve()
{
    // A target once found is used without reading again. When ReadLink succeeds with an empty
    // target the result is an empty spec, not the original one, and the next call reads the link
    // file again.
    if (!target.IsEmpty() || ReadLink())
        return VDFileSpec(target);
    return spec;
}

VDString VDDocumentsFolder()
{
    VDString documents = VDFileSpec(VDString(), VDSpecialFolders::Documents).GetNativePath();
    // The spec has no name and so ends in "/". The loop stops at one character, which keeps the
    // root "/" intact.
    while (documents.Length() > 1 && documents.Right(1) == "/")
        documents = documents.Left(documents.Length() - 1);
    return documents;
}
