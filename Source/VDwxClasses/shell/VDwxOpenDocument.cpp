/*
 * Hands documents and folders to the desktop and turns each failure into a message. VDwxOpenFolder
 * first makes the folder, then goes on through VDwxOpenDocument, which has VDwxOpenFailureText
 * word the result. Failures found at once and those reported later from another thread end in
 * ShowFailure, which uses the replaceable function held by FailureShow when one is set, and
 * otherwise a message box.
 */
#include "shell/VDwxOpenDocument.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include <wx/app.h>

#include "VDLanguage.h"
#include "VDUtilities.h"
#include "shell/VDwxUIRequest.h"

namespace
{
// A static inside the function is constructed at its first use, so no order of initialisation
// among files matters.
VDwxOpenFailureShow& FailureShow()
{
    static VDwxOpenFailureShow show;
    return show;
}

VDString Text(const char* key)
{
    return VDLanguage::Get()->GetText(key, key, true);
}

void ShowFailure(wxWindow* parent, const VDString& text)
{
    if (FailureShow())
        FailureShow()(parent, text);
    else
        VDwxMessageBox(parent, text, Text("Alert"), wxOK | wxICON_WARNING);
}

// Every folder on the way to path, made where missing (as mkdir -p); 0 or the error number.
int MakeFolders(const std::string& path)
{
    std::string partial;
    size_t at = 0;
    while (at <= path.size())
    {
        // Cuts path at each slash in turn: "/a/b" gives "", "/a" and "/a/b". The empty piece
        // before a leading or after a doubled slash is handled by the check below.
        const size_t slash = path.find('/', at);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        at = end + 1;
        if (partial.empty())
            continue;
        struct stat st;
        if (stat(partial.c_str(), &st) == 0)
        {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        // EEXIST is no failure: another process may have made the folder since the stat call.
        if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

void ReportLateFailure(const std::string& target, int result)
{
    // A thread of the opener's watch: the box waits for the main loop.
    const VDString text = VDwxOpenFailureText(VDString(target.c_str()), VDString(), result);
    // The lambda holds its own copy of the text, since target may be gone by the time it runs, and
    // the top window is looked up only then, on the main thread.
    if (wxTheApp)
        wxTheApp->CallAfter([text] { ShowFailure(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, text); });
}
} // namespace

VDString VDwxOpenFailureText(const VDString& target, const VDString& what, int result)
{
    // With what given the user reads: the guide (/a/b.pdf); without it the bare target in quotes.
    const VDString thing = what.IsEmpty() ? "\"" + target + "\"" : what + " (" + target + ")";
    switch (result)
    {
    case kVDOpenFileNotFound:
    case kVDOpenPathNotFound:
        return "Could not open " + thing + ": it does not exist.";
    case kVDOpenAccessDenied:
        return "Could not open " + thing + ": access is denied.";
    case kVDOpenNoAssociation:
        return "Could not open " + thing +
               ": there is no program on this computer to open it. The program hands documents, folders "
               "and web addresses to the desktop's opener (xdg-open, of the package xdg-utils), which "
               "needs a web browser, a file manager and a viewer for the kind of document.";
    default:
        return "Could not open " + thing + ": the program for it failed to open it.";
    }
}

bool VDwxOpenDocument(wxWindow* parent, const VDString& target, const VDString& what)
{
    const int result = target.IsEmpty() ? kVDOpenFileNotFound : VDOpenDocument(target);
    if (result == kVDOpenOk)
        return true;
    ShowFailure(parent, VDwxOpenFailureText(target, what, result));
    return false;
}

bool VDwxOpenFolder(wxWindow* parent, const VDString& folder, const VDString& what)
{
    std::string path = folder.c_str();
    // Trailing slashes go, so "/home/u/Docs//" becomes "/home/u/Docs"; the size check keeps the
    // root "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || path[0] != '/')
    {
        ShowFailure(parent, "Could not open " + what + ": there is no home folder to keep it in.");
        return false;
    }
    if (const int error = MakeFolders(path))
    {
        ShowFailure(parent, "Could not make " + what + " (" + VDString(path.c_str()) +
                                "): " + std::strerror(error) + ".");
        return false;
    }
    return VDwxOpenDocument(parent, VDString(path.c_str()), what);
}

void VDwxShowOpenFailure(wxWindow* parent, const VDString& text)
{
    ShowFailure(parent, text);
}

void VDwxReportLateOpenFailures()
{
    VDSetOpenFailureHandler(&ReportLateFailure);
}

VDwxOpenFailureShow VDwxSetOpenFailureShow(VDwxOpenFailureShow show)
{
    VDwxOpenFailureShow previous = FailureShow();
    // The former function is copied out before this overwrites it, so a caller can put it back
    // later.
    FailureShow() = std::move(show);
    return previous;
}
