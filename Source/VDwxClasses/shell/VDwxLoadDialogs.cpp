/*
 * Builds the file-open dialogs and remembers, per kind of file, the folder last used.
 * ChooseLoadFile has NewLoadFileDialog make the dialog, runs it and on success passes the path to
 * RememberLoadFolder; the next dialog of that kind reads the folder back through LoadDialogFolder.
 * The two share nothing but the preference whose name FolderKey makes, so both must go through it.
 */
#include "shell/VDwxLoadDialogs.h"

#include <wx/filename.h>

#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxPrefs.h"
#include "shell/VDwxUIRequest.h"

namespace
{
const char* const kMeasurementFilter = "Measurement data (*.txt;*.cgats;*.it8;*.ti3)|*.txt;*.cgats;*.it8;*.ti3";

VDString FolderKey(const VDwxLoadKind& kind)
{
    return VDString("Folders/Open/") + kind.folderKey;
}
} // namespace

namespace VDwxLoadKinds
{
// The first string becomes part of the preference's name, so changing it loses the folder users
// had stored.
const VDwxLoadKind PrinterMeasurements{"PrinterMeasurements", "Open printer measurements", kMeasurementFilter, true};
const VDwxLoadKind LinearizationData{"LinearizationData", "Open linearization measurements", kMeasurementFilter,
                                     true};
const VDwxLoadKind IterationData{"IterationData", "Open iteration measurements", kMeasurementFilter, true};
const VDwxLoadKind Images{"Images", "Open image", "TIFF, JPEG and PSD files|*.tif;*.tiff;*.jpg;*.jpeg;*.psd", true};
} // namespace VDwxLoadKinds

wxString CaseInsensitivePatterns(const wxString& patterns)
{
    wxString out;
    for (wxUniChar c : patterns)
    {
        const wxUniChar lower = wxTolower(c), upper = wxToupper(c);
        // Digits and punctuation have one case and are copied, so "*.it8;" becomes "*.[iI][tT]8;"
        // and the separators survive.
        if (lower != upper)
            out << '[' << lower << upper << ']';
        else
            out << c;
    }
    return out;
}

wxString LoadDialogFolder(const VDwxLoadKind& kind)
{
    VDwxPrefs prefs;
    const wxString last = ToWxString(prefs.GetString(FolderKey(kind)));
    // The stored folder may have been deleted since, and a relative one would depend on the
    // current directory.
    if (!last.empty() && wxFileName::DirExists(last) && wxFileName(last, wxString()).IsAbsolute())
        return last;
    return ToWxString(VDDocumentsFolder());
}

void RememberLoadFolder(const VDwxLoadKind& kind, const wxString& path)
{
    const wxString folder = wxFileName(path).GetPath();
    // A bare file name has no folder part; the folder stored earlier then stays.
    if (folder.empty() || !wxFileName::DirExists(folder))
        return;
    VDwxPrefs prefs;
    prefs.SetString(FolderKey(kind), WxStringToPath(folder));
}

std::unique_ptr<wxFileDialog> NewLoadFileDialog(wxWindow* parent, const VDwxLoadKind& kind)
{
    VDLanguage* language = VDLanguage::Get();
    const VDString title = language->GetText(kind.title, kind.title);
    wxString filter = ToWxString(language->GetText(kind.filter, kind.filter));
    const int bar = filter.Find('|');
    // Only what follows the first bar is rewritten: in "Images|*.tif" the bar is at 6, so Left(7)
    // keeps "Images|" as the user reads it.
    if (kind.anyCase && bar != wxNOT_FOUND)
        filter = filter.Left(bar + 1) + CaseInsensitivePatterns(filter.Mid(bar + 1));
    // "*" and not "*.*": the toolkit's filter would hide files without an extension.
    filter << "|" << ToWxString(language->GetText("All files", "All files")) << "|*";
    return std::make_unique<wxFileDialog>(parent, ToWxString(title), LoadDialogFolder(kind), wxEmptyString, filter,
                                          wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                                          "filedlg");
}

wxString ChooseLoadFile(wxWindow* parent, const VDwxLoadKind& kind)
{
    std::unique_ptr<wxFileDialog> dialog = NewLoadFileDialog(parent, kind);
    wxString path;
    if (VDwxRunFileDialog(*dialog, path) != wxID_OK || path.empty())
        return wxString();
    RememberLoadFolder(kind, path);
    return path;
}
