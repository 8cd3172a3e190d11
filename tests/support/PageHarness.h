// A harness for tests of pages, dialogs and windows: it builds one window,
// acts on it by control id as a user would, and stands in for the application
// library (FakeAppLib) so that a test reads as
//
//     the user does X, the library receives Y; the library sends Z, the page shows W.
//
//     PageHarness h;
//     h.BuildPage(SomePageDialogFunc);              // or h.Build([](wxWindow* host) { ... })
//     h.Type(kNameField, "Proof");                  // the user types a name
//     EXPECT_EQ(h.Last(MsgProfileResultName).Text, "Proof");   // the library received it
//     h.Send(MsgProfileResultName, objectId, 0, "Other");      // the library sends another
//     EXPECT_EQ(h.Shows(kNameField), "Other");               // the page shows it
//
// Building. BuildPage runs a layout function into a panel of a shown frame as
// the main window builds its pages (call_fit false, set_sizer true). Build
// takes any callable that makes a window under the host frame it is given: a
// top-level window it returns (dialog, frame) is shown modelessly and becomes
// the root; any other window is put into the host frame, which is shown.
// RunModal shows a dialog modally and acts inside its loop. Controls are
// looked up by id inside the root only. The harness destroys what it built
// before the fake library goes.
//
// The user. Every action first checks that the control exists, is shown on
// screen and is enabled (a user cannot reach it otherwise): when not, the test
// fails and the action returns false. Actions go through the toolkit where it
// can be driven without a window manager, so that the wx events and their
// order are the real ones, validators included:
//   Click   button, bitmap button, toggle button, check box, radio button:
//           the GTK widget is clicked; a hyperlink sends its event (but
//           never opens a browser); any other window (owner-drawn buttons)
//           gets mouse enter, left down and left up. The control takes the
//           focus first, as under a real click.
//   Choose  choice, combo box, list box: the GTK selection changes; the
//           owner-drawn combo boxes choose through their list as a click in
//           it does; a radio box gets its selection and the event that wx
//           sends for it; a list control's row is scrolled into view and
//           clicked.
//   Type    moves the focus to the text field (or the text field of a combo
//           box, or the field inside a panel that carries the panel's id),
//           selects its text when asked to replace it, then sends one key
//           press and release per character through GTK ('\n' is Return).
//   PressEnter  focus, then Return through GTK (a dialog's default button,
//           wxTE_PROCESS_ENTER, list activation, as the control decides); a
//           button that a key activates has clicked when the call returns.
//   Focus   moves the focus; the focus events that the toolkit does not
//           deliver at once (a window without the X focus gets none) are sent
//           as wx sends them, once each.
//   Adjust  slider or spin control: GTK's value change as a jump by the user.
// Pending events run after every action and every message, so that queued
// commands have arrived when the call returns.
//
// The library. `library` is the fake: script its answers with OnCode,
// ReplyWith and Echo before the user acts; Received/Last read what the
// windows sent; Send delivers a message from the library to the windows.
//
// What the page shows: Control(id) is the control accessor on the root,
// Shows(id) its text; Find<T>(id) the control itself, with its class checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "AppsMadeOnDemand.h"
#include "FakeAppLib.h"
#include "VDString.h"
#include "controls/ControlAccessor.h"

class wxDialog;
class wxFrame;
class wxSizer;

// The signature of every layout function (the layout builder declares the same).
typedef wxSizer* (*LayoutFunction)(wxWindow* parent, bool call_fit, bool set_sizer);

namespace tavik_test
{

class PageHarness
{
public:
    PageHarness();
    ~PageHarness();
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    // ---- Building (once per harness) ----
    // The page panel with the layout in it.
    wxWindow* BuildPage(LayoutFunction layout);
    // The window that make returned.
    wxWindow* Build(const std::function<wxWindow*(wxWindow* host)>& make);
    // Shows the dialog modally and runs whileShown inside its modal loop, where
    // the user actions work as anywhere; a dialog still open afterwards is
    // ended with wxID_CANCEL. Returns the modal result; the dialog stays the
    // root, readable until the harness goes.
    int RunModal(const std::function<wxDialog*(wxWindow* host)>& make,
                 const std::function<void()>& whileShown);
    wxWindow* Root() const { return RootWindow; }
    // The top-level window that shows the root.
    wxWindow* TopLevel() const;

    // ---- The user (false, and a test failure, when the control cannot be reached) ----
    bool Click(int id);
    bool Choose(int id, int index);
    bool Choose(int id, const wxString& item);
    bool Type(int id, const wxString& text, bool replace = true);
    bool PressEnter(int id);
    // One key (a wx key code: arrows, Home, End, Backspace, Delete, Return, keypad Enter, Tab,
    // or a character) pressed
    // and released in the focused control, through GTK.
    bool Press(int id, int keyCode);
    bool Focus(int id);
    bool Adjust(int id, double value);

    // ---- The library ----
    FakeAppLib library;
    std::vector<FakeSent> Received(int32_t code) const;
    std::vector<FakeSent> Received(int32_t code, int64_t targetId) const;
    // The last message of the code; a test failure and an empty record when none.
    FakeSent Last(int32_t code) const;
    void ClearReceived() { library.ClearSent(); }
    void Send(int32_t code, int64_t targetId, int64_t value = 0, const VDString& text = VDString(),
              int64_t value2 = 0);

    // ---- What the page shows ----
    ControlAccessor Control(int id) const { return ControlAccessor(RootWindow, id); }
    // The control's text (ControlAccessor::GetString), for comparisons.
    std::string Shows(int id) const { return Control(id).GetString().c_str(); }
    template <class T> T* Find(int id) const
    {
        T* typed = dynamic_cast<T*>(Lookup(id));
        if (!typed)
            FailLookup(id, "of the class asked for");
        return typed;
    }
    // Saves <screenshots>/Page<name>.png of the top-level window.
    bool Screenshot(const wxString& name) const;

private:
    wxWindow* Lookup(int id) const;
    void FailLookup(int id, const char* what) const;
    // The control, when it exists, is shown on screen and is enabled.
    wxWindow* Reachable(int id, const char* action) const;
    bool FocusWindow(wxWindow* window);
    bool TypeInto(wxWindow* field, const wxString& text, bool replace);
    void Settle() const;

    wxFrame* Host = nullptr;
    wxWindow* RootWindow = nullptr;
    wxWeakRef<wxWindow> OwnTopLevel; // a top-level root, destroyed with the harness
    wxWeakRef<wxWindow> Focused;     // where the harness last put the focus
    // An application object made on demand while the harness lives goes with it.
    AppsMadeOnDemand OnDemandApps;
};

} // namespace tavik_test
