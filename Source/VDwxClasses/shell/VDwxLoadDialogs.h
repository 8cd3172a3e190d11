// The Load dialogs the windows open themselves: each names its kind of file in its title and
// first filter, offers "All files" as the second, and opens in the folder the user last opened
// that kind of file from; the first time in the user's documents folder, never in the program's
// folder. The folders are kept in the library's preferences under "Folders/Open/<kind>", where
// the library keeps those of the dialogs it asks for.
#pragma once

#include <memory>

#include <wx/filedlg.h>
#include <wx/string.h>

class wxWindow;

struct VDwxLoadKind
{
    const char* folderKey; // the kind's name among the remembered folders
    const char* title;     // string key, and the text when the string files have none
    const char* filter;    // "description|patterns" of the kind's files
    bool anyCase;          // the patterns match upper and lower case alike
};

namespace VDwxLoadKinds
{
extern const VDwxLoadKind PrinterMeasurements;
extern const VDwxLoadKind LinearizationData;
extern const VDwxLoadKind IterationData;
extern const VDwxLoadKind Images;
} // namespace VDwxLoadKinds

// The kind's patterns with both cases of every letter ("*.tif" -> "*.[tT][iI][fF]"): GTK's
// filters tell them apart.
wxString CaseInsensitivePatterns(const wxString& patterns);

// The folder a Load dialog of kind opens in.
wxString LoadDialogFolder(const VDwxLoadKind& kind);
// A file of kind was chosen at path: its folder is where the next dialog of that kind opens.
void RememberLoadFolder(const VDwxLoadKind& kind, const wxString& path);
// A new, not shown, Load dialog of kind.
std::unique_ptr<wxFileDialog> NewLoadFileDialog(wxWindow* parent, const VDwxLoadKind& kind);
// Shows the Load dialog of kind modally (through the modal hook while one is installed); the
// chosen path, its folder remembered, or empty when the user cancelled.
wxString ChooseLoadFile(wxWindow* parent, const VDwxLoadKind& kind);
