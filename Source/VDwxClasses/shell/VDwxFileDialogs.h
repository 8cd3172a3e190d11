// File and folder dialogs built from request texts. The dialogs are created,
// not shown: the caller shows, reads and destroys them.
#pragma once

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include "VDString.h"

// Style values of the requests.
const long kVDOpenFileStyle = wxFD_OPEN | wxSTAY_ON_TOP;
const long kVDSaveFileStyle = wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxSTAY_ON_TOP;
const long kVDOpenFilesStyle = wxFD_OPEN | wxFD_MULTIPLE | wxSTAY_ON_TOP;
const long kVDChooseFolderStyle = wxDD_CHANGE_DIR | wxSTAY_ON_TOP;

// What a file request asks for: fields separated by TAB, (unused), default
// name, wildcard ("description|pattern|..."), default folder.
// The title a file dialog shows whatever its caller asks for: the platform's usual one for
// opening or saving ("Open", "Save As"), which GTK does not give a dialog by itself.
wxString DefaultFileDialogTitle(long style);

struct VDwxFileRequest
{
    VDString Name;
    VDString Wildcard;
    VDString Folder;
    int FilterIndex = -1; // -1: no filter preselected
};

// Reads a file request as the file dialog takes it: with several filters and
// a name, the filter whose pattern holds the name's extension is preselected
// (and the name loses the extension), and the folder ends in a separator.
VDwxFileRequest ParseFileRequest(const VDString& request);

// What a folder request asks for: message TAB default folder.
struct VDwxDirRequest
{
    VDString Message;
    VDString Folder;
};

// Reads a folder request: one field is the message, two are the message and
// the folder (ending in a separator); any other number gives neither.
VDwxDirRequest ParseDirRequest(const VDString& request);

// The path with the extension of the chosen filter added when its name has
// none, as desktop save dialogs do: the first pattern of the filter of the
// form "*.ext" gives it; a filter without one ("*", "*.*") adds nothing.
wxString AddFilterExtension(const wxString& path, const wxString& wildcard, int filterIndex);

// A new file dialog from the request, with the platform's default title.
wxFileDialog* ShowFileDialog(wxWindow* parent, const VDString& request, long style);
wxFileDialog* ShowOpenOrSaveDialog(bool save, const VDString& request, wxWindow* parent);
// A new folder dialog from the request: message TAB default folder.
wxDirDialog* ShowDirDialog(const VDString& request, wxWindow* parent);

// A file dialog that always shows the platform's default title.
class VDwxFileDialog : public wxFileDialog
{
public:
    VDwxFileDialog(wxWindow* parent, const wxString& message = wxFileSelectorPromptStr,
                   const wxString& defaultDir = wxEmptyString, const wxString& defaultFile = wxEmptyString,
                   const wxString& wildcard = wxFileSelectorDefaultWildcardStr,
                   long style = wxFD_DEFAULT_STYLE, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, const wxString& name = wxFileDialogNameStr);
};
