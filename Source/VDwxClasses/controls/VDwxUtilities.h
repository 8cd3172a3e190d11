// The free functions that join the base library's world (UTF-8 VDString, the
// string database, the monitor list) with the toolkit's: string conversion,
// colours and fonts from settings, placed message boxes, window placement on a
// display, the F1 accelerator, freezing, transparent labels, wrapped labels,
// operations over whole sizers, a guarded yield and the ring that shows the
// keyboard's place on owner-drawn controls.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "VDArray.h"
#include "VDString.h"

class wxDC;
class wxWindow;
class wxTopLevelWindow;
class wxSizer;
class wxStaticText;
class wxHyperlinkCtrl;

// The object as a T when the toolkit's class information says it is one. The
// toolkit's own wxDynamicCast casts before it checks, which is undefined for
// objects of other classes; the language's cast adjusts the pointer safely.
template <class T> T* VDwxKindOf(const wxObject* object)
{
    return object && object->IsKindOf(wxCLASSINFO(T)) ? dynamic_cast<T*>(const_cast<wxObject*>(object))
                                                      : nullptr;
}

// ---- Strings and paths ---------------------------------------------------

// UTF-8 to the toolkit's string. Every valid sequence keeps its character (also
// beyond the Basic Multilingual Plane); a byte that is not valid UTF-8 becomes
// U+FFFD instead of emptying the whole text.
wxString ToWxString(const VDString& text);
// The toolkit's string as UTF-8. VDError 51 when its length does not fit in an
// int. A value that is no Unicode character (a lone surrogate) becomes U+FFFD.
VDString FromWxString(const wxString& text);
// FromWxString, then normalised as a file path.
VDString WxStringToPath(const wxString& text);

// ---- Colours and fonts ---------------------------------------------------

// The colour of a string-database key: "r g b" or "r g b a"; the default text
// is used when the key's text cannot be read; alpha 0 when neither can.
wxColour LookupColour(const VDString& key, const VDString& defaultText);
// A font built from base: sizes, family, style and weight of 0 or less and an
// underline below 0 are taken from base (or defaults for an invalid base); a
// percent above 0 other than 100 scales the point size.
wxFont DeriveFont(const wxFont& base, int percent, int pointSize, int family, int style, int weight,
                  int underline, const wxString& faceName);
// DeriveFont under the names that the font helpers of the dialogs use.
inline wxFont MakeDerivedFont(const wxFont& base, int percent, int pointSize, int family, int style,
                              int weight, int underline, const wxString& faceName)
{
    return DeriveFont(base, percent, pointSize, family, style, weight, underline, faceName);
}
inline wxFont MakeScaledFont(const wxFont& base, int percent, int pointSize, int family, int style,
                             int weight, int underline, const wxString& faceName)
{
    return DeriveFont(base, percent, pointSize, family, style, weight, underline, faceName);
}
void ChangeWindowFont(wxWindow* window, int percent, int pointSize, int family, int style, int weight,
                      int underline, const wxString& faceName);
// The window's font in the fixed-pitch family at the given point size.
void SetWindowFontVariant(wxWindow* window, int pointSize);
// Colours that are not Ok() count as not given.
void SetHyperlinkColours(wxHyperlinkCtrl* link, const wxColour& normal, const wxColour& hover = wxNullColour,
                         const wxColour& visited = wxNullColour, const wxColour& background = wxNullColour);

// ---- Message boxes -------------------------------------------------------

// A modal message box; returns the id of the button that closed it (wxID_OK,
// wxID_CANCEL, wxID_YES, wxID_NO). A position other than (-1, -1) places the
// box there (an x or y of -1 keeps that coordinate). labels: "a|b|c" gives the
// buttons custom texts (Yes/No/Cancel, Yes/No or OK/Cancel by the style).
int ShowMessageBox(wxWindow* parent, const VDString& message, const VDString& caption, long style,
                   const wxPoint& position = wxPoint(-1, -1), const VDString& labels = VDString());
// The text broken at blanks into lines of about 60 average characters of the
// font (the width of a message box's text; an invalid font stands for the
// toolkit's default); the text's own line breaks and words longer than a line
// stay.
wxString WrapMessageText(const wxString& text, const wxFont& font = wxFont());
// The custom button texts a "|"-separated label list gives a box of the style:
// Yes/No/Cancel needs three non-empty labels, Yes/No and OK/Cancel two; with
// fewer the box keeps the toolkit's own texts (Kind::None).
struct QuestionLabels
{
    enum class Kind
    {
        None,
        YesNoCancel,
        YesNo,
        OKCancel
    };
    Kind kind = Kind::None;
    VDString first, second, third;
};
QuestionLabels ReadQuestionLabels(const VDString& labels, long style);
// Moves the message box that ShowMessageBox is about to show to the stored
// position when code is 5 (activation) and a position is pending, then
// forgets the position. Always returns 0.
int MessageBoxPositionHook(int code, wxWindow* window);

// ---- Display placement ---------------------------------------------------

// Centres the window on display n of the monitor list; nothing for an unknown n.
void CentreOnDisplay(wxWindow* window, int displayNumber);
// Centres a dialog on the window that owns it (the top-level window of its parent), kept inside
// the work area of that window's display; a dialog without a shown owner is centred on its
// display.
void CentreOnOwner(wxWindow* dialog);
// True when the point lies in the work area of a display.
bool IsPointOnDisplay(int x, int y);
// Gives the window the rectangle when its top-left corner lies in the work
// area of a display; otherwise the window stays as it is.
void KeepOnDisplay(wxWindow* window, int x, int y, int width, int height);

// ---- Windows, labels and sizers ------------------------------------------

// F1 gives the command wxID_HELP.
void AddHelpAccelerator(wxWindow* window);
// The composited style is a Windows drawing mode; the toolkit here double
// buffers by itself, so switching it changes nothing.
void SetCompositedStyle(wxWindow* window, bool on);
// The size handler of windows that paint their whole area from their size (pictures,
// banners, headers): repaints without erasing, and the event goes on to other handlers.
void RefreshOnSize(wxWindow* window, wxSizeEvent& event);
// Puts text (or the label it has, when text is empty) into the window with the
// id under parent, wrapped at the window's width, and sizes it to the text.
void SetWrappedLabel(wxWindow* parent, int id, const VDString& text, wxSizer* sizer);
// SetWrappedLabel under the name the information lines of the pages and dialogs use.
inline void SetControlTextLines(wxWindow* parent, int id, const VDString& text, wxSizer* sizer)
{
    SetWrappedLabel(parent, id, text, sizer);
}
// The size that text needs when wrapped at wrapWidth (see SetWrappedLabel).
wxSize MeasureWrappedText(wxWindow* window, const VDString& text, int wrapWidth, int windowHeight);
void EnableSizerItems(wxSizer* sizer, bool enable);
void SetSizerBackgroundColour(wxSizer* sizer, const wxColour& colour);
void SetSizerForegroundColour(wxSizer* sizer, const wxColour& colour);
// Lets the toolkit handle waiting window-system events, unless already doing so.
void RunPendingIdle();
// True while RunPendingIdle is processing events.
bool IsRunPendingIdleBusy();
// One of seven built-in 16 x 16 pictures; wxNullBitmap for any other index.
wxBitmap MakeBuiltinIcon16(unsigned int index);

// ---- Freezing ------------------------------------------------------------

// Freezes a window (or some of its children, by id) for its lifetime so that a
// series of changes is painted once. Top-level windows are never frozen.
class VDwxFreezeHelper
{
public:
    VDwxFreezeHelper(wxWindow* window, int childId, bool active = true);
    explicit VDwxFreezeHelper(wxWindow* window, bool active = true);
    virtual ~VDwxFreezeHelper();
    virtual void Refreeze();
    virtual void SetFrozen(bool freeze);

private:
    VDwxFreezeHelper(const VDwxFreezeHelper&) = delete;
    VDwxFreezeHelper& operator=(const VDwxFreezeHelper&) = delete;

    VDArray<int> Ids;
    wxWindow* Window;
    bool Active;
};

// ---- Transparent static text ---------------------------------------------

// Paints a static text's label without filling its background. Installed as
// the control's event handler; it removes and deletes itself when the control
// is destroyed.
class MakeStaticTextTransparentEvtHandler : public wxEvtHandler
{
public:
    explicit MakeStaticTextTransparentEvtHandler(wxStaticText* text);
    bool ProcessEvent(wxEvent& event) override;

private:
    wxStaticText* StaticText;
    wxEvtHandler* PreviousHandler;
};

// Whether an entry of a profile or file list is a separator line ("--[x]--",
// "- x -", "----..."); names of files of a known type never are.
bool IsSeparatorItem(const VDString& text);

// The keyboard's place on an owner-drawn control, whatever the control shows: a ring of 2 pixels
// in the selection colour around the client area of size.
void DrawFocusRing(wxDC& dc, const wxSize& size);
