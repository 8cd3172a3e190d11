// File and folder dialogs from request texts.
#include "shell/VDwxFileDialogs.h"

#include <wx/arrstr.h>
#include <wx/filename.h>

#include "VDStringArray.h"
#include "controls/VDwxUtilities.h"

namespace
{
// Folders from requests end in the separator of this platform's paths.
const char kFolderSeparator = '/';

void EndWithSeparator(VDString& folder)
{
    // An empty folder must stay empty: the lookup below would read index -1, and a separator alone
    // would name the root of the file system.
    if (folder.IsEmpty())
        return;
    const char last = folder.c_str()[folder.Length() - 1];
    // A backslash counts as an ending too, so only a folder without either gets one: "/data"
    // becomes "/data/".
    if (last != '/' && last != '\\')
        folder += kFolderSeparator;
}
} // namespace

wxString DefaultFileDialogTitle(long style)
{
    // Only the save bit decides, so a style that allows several files still gets "Open".
    return (style & wxFD_SAVE) ? wxString("Save As") : wxString("Open");
}

VDwxFileRequest ParseFileRequest(const VDString& request)
{
    VDwxFileRequest result;
    VDStringArray fields;
    request.Split(fields, '\t');
    const int count = fields.GetCount();
    // With fewer than two fields or more than four, the result keeps its empty texts and no
    // filter.
    if (count >= 2 && count <= 4)
    {
        result.Name = fields.GetAt(1);
        if (count >= 3)
            result.Wildcard = fields.GetAt(2);
        if (count >= 4)
            result.Folder = fields.GetAt(3);
    }

    // The toolkit takes a wildcard as description|pattern pairs, or one bare
    // pattern, and asserts on a description left without its pattern: an
    // unpaired last field (an even number of bars) is dropped.
    int bars = 0;
    for (int i = 0; i < result.Wildcard.Length(); ++i)
        bars += result.Wildcard.c_str()[i] == '|';
    // "Text|*.txt|All" has two bars and is cut at the last one to "Text|*.txt"; a bare pattern has
    // none and stays.
    if (bars > 0 && bars % 2 == 0)
        result.Wildcard = result.Wildcard.Left(result.Wildcard.ReverseFind('|'));

    VDStringArray parts;
    result.Wildcard.Split(parts, '|');
    // More than two parts means at least two filters. With one filter or without a name, the name
    // keeps its extension and the folder stays as it was sent.
    if (parts.GetCount() > 2 && !result.Name.IsEmpty())
    {
        const int dot = result.Name.ReverseFind('.');
        const VDString extension = dot >= 0 ? result.Name.Mid(dot + 1) : VDString();
        if (!extension.IsEmpty())
        {
            // Patterns stand at the odd positions, so p / 2 is the filter's zero-based index. With
            // "Text|*.txt|Profiles|*.icc" and the name "a.icc" the match is at p = 3, which gives
            // filter 1 and the name "a". The first match wins; without one the name stays whole.
            for (int p = 1; p < parts.GetCount(); p += 2)
            {
                if (parts.GetAt(p).Find(extension) >= 0)
                {
                    result.FilterIndex = p / 2;
                    result.Name = result.Name.Left(dot);
                    break;
                }
            }
        }
        EndWithSeparator(result.Folder);
    }
    return result;
}

wxString AddFilterExtension(const wxString& path, const wxString& wildcard, int filterIndex)
{
    const wxFileName file(path);
    // Refusing a negative index here also keeps the size_t conversion below from wrapping to a
    // huge number.
    if (file.GetFullName().empty() || file.HasExt() || filterIndex < 0)
        return path;
    // The zero escape character switches off wxSplit's backslash escaping. Filter 1 has its
    // pattern at part 3; a bare pattern yields a single part, so the range check returns the path
    // unchanged.
    const wxArrayString parts = wxSplit(wildcard, '|', '\0');
    const size_t patternAt = 2 * size_t(filterIndex) + 1;
    if (patternAt >= parts.size())
        return path;
    for (wxString pattern : wxSplit(parts[patternAt], ';', '\0'))
    {
        pattern.Trim(true).Trim(false);
        if (!pattern.StartsWith("*."))
            continue;
        const wxString extension = pattern.Mid(2);
        // What follows "*." must be a plain extension: "*.tar.gz" is passed over, while
        // "*.jpg;*.jpeg" adds ".jpg".
        if (extension.empty() || extension.find_first_of("*?.") != wxString::npos)
            continue;
        return path + "." + extension;
    }
    return path;
}

wxFileDialog* ShowFileDialog(wxWindow* parent, const VDString& request, long style)
{
    const VDwxFileRequest parsed = ParseFileRequest(request);
    wxFileDialog* dialog = new wxFileDialog(parent, DefaultFileDialogTitle(style), ToWxString(parsed.Folder),
                                            ToWxString(parsed.Name), ToWxString(parsed.Wildcard), style,
                                            wxDefaultPosition, wxDefaultSize, "filedlg");
    // At -1 the dialog keeps the filter it starts with.
    if (parsed.FilterIndex >= 0)
        dialog->SetFilterIndex(parsed.FilterIndex);
    return dialog;
}

wxFileDialog* ShowOpenOrSaveDialog(bool save, const VDString& request, wxWindow* parent)
{
    return ShowFileDialog(parent, request, save ? kVDSaveFileStyle : kVDOpenFileStyle);
}

VDwxDirRequest ParseDirRequest(const VDString& request)
{
    VDwxDirRequest result;
    VDStringArray fields;
    request.Split(fields, '\t');
    if (fields.GetCount() == 1)
        result.Message = fields.GetAt(0);
    else if (fields.GetCount() == 2)
    {
        result.Message = fields.GetAt(0);
        result.Folder = fields.GetAt(1);
        EndWithSeparator(result.Folder);
    }
    return result;
}

wxDirDialog* ShowDirDialog(const VDString& request, wxWindow* parent)
{
    const VDwxDirRequest parsed = ParseDirRequest(request);
    return new wxDirDialog(parent, ToWxString(parsed.Message), ToWxString(parsed.Folder),
                           kVDChooseFolderStyle, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
}

// The message argument is left unnamed and dropped; the title comes from the style alone.
VDwxFileDialog::VDwxFileDialog(wxWindow* parent, const wxString&, const wxString& defaultDir,
                               const wxString& defaultFile, const wxString& wildcard, long style,
                               const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxFileDialog(parent, DefaultFileDialogTitle(style), defaultDir, defaultFile, wildcard, style, pos, size,
                   name)
{
}
