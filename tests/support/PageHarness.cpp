/*
 * Plays the user and the library for one window under test. A page placed in the host frame, a
 * top-level window or a modal dialog is built first; actions then find a control by id, refuse one
 * that is missing, hidden or disabled, give it the focus and drive it through GTK signals, key
 * events or wx events. What the controls send meanwhile is collected by the fake library, which
 * the tests query and which can send messages back. The actions handle pending events before they
 * return, so a test can look at the result at once. Failures are recorded in the running test and
 * also show in the return value.
 */
#include "PageHarness.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/odcombo.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "WxTestApp.h"
#include "controls/VDwxComboBox.h"

namespace tavik_test
{

namespace
{
// The GTK button behind a toolkit button, toggle button, check box or radio
// button (a right-aligned check box keeps its button inside a box); null for
// windows that wx draws itself.
GtkWidget* ToolkitButton(wxWindow* window)
{
    // The wx type is tested before the GTK widget, so that another kind of control which merely
    // contains a GtkButton is not clicked through it. Null sends Click on to its other ways.
    if (!dynamic_cast<wxAnyButton*>(window) && !dynamic_cast<wxCheckBox*>(window) &&
        !dynamic_cast<wxRadioButton*>(window))
        return nullptr;
    GtkWidget* widget = window->GetHandle();
    if (!widget)
        return nullptr;
    if (GTK_IS_BUTTON(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GtkWidget* found = nullptr;
    // The list is a new one and has to be freed here, but the widgets in it still belong to the
    // container. The search looks one level deep and stops at the first button.
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child && !found; child = child->next)
    {
        if (GTK_IS_BUTTON(child->data))
            found = GTK_WIDGET(child->data);
    }
    g_list_free(children);
    return found;
}

// Handles the event at once, inside this call, and only on the wx side: GTK never sees it, so a
// native widget does not react. The point is in the client coordinates of the window.
void SendMouse(wxWindow* window, wxEventType type, const wxPoint& at, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(at);
    event.m_leftDown = leftDown;
    window->HandleWindowEvent(event);
}

// The mouse comes in, presses and releases the left button at the point.
void MouseClick(wxWindow* window, const wxPoint& at)
{
    // The button state goes with the event: down in the press, already up in the release. The
    // enter and motion events come first so that a control which tracks the pointer knows where it
    // is before the press.
    SendMouse(window, wxEVT_ENTER_WINDOW, at, false);
    SendMouse(window, wxEVT_MOTION, at, false);
    SendMouse(window, wxEVT_LEFT_DOWN, at, true);
    SendMouse(window, wxEVT_LEFT_UP, at, false);
}

// One key press and release, given to the top-level window as the X server
// would give it; GTK passes it on to the window's focus widget.
bool SendKey(wxWindow* target, guint keyval)
{
    // Without a realised top-level window there is nothing to address the event to, and the result
    // is false. True only says that both events were delivered, not that a widget used them.
    wxWindow* top = wxGetTopLevelParent(target);
    GdkWindow* window = top && top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    if (!window)
        return false;
    GdkDisplay* display = gdk_window_get_display(window);
    guint16 keycode = 0;
    guint8 group = 0;
    guint state = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The first key that yields the symbol is taken. On a US layout 'A' sits at level 1 of its
    // key, so Shift is set in the state; 'a' is at level 0 and goes without. A symbol that the
    // layout lacks still goes out, with hardware code 0 and its keyval.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) &&
        count > 0)
    {
        keycode = guint16(keys[0].keycode);
        group = guint8(keys[0].group);
        if (keys[0].level == 1)
            state = GDK_SHIFT_MASK;
    }
    g_free(keys);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE})
    {
        GdkEvent* event = gdk_event_new(type);
        // gdk_event_free gives up a reference to the window, so the event needs one of its own;
        // without it each key would take one from the live window.
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        event->key.group = group;
        if (keyboard)
            gdk_event_set_device(event, keyboard);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    return true;
}

// Line breaks and tabs in a text become the keys themselves, so typing "a\n" presses a and then
// Return, with whatever Return sets off in that field.
guint KeyvalOf(wxUniChar c)
{
    if (c == '\n')
        return GDK_KEY_Return;
    if (c == '\t')
        return GDK_KEY_Tab;
    return gdk_unicode_to_keyval(guint32(c.GetValue()));
}

// Notes which windows lose and gain the focus while it is installed.
class FocusWatch : public wxEventFilter
{
public:
    // The filter is called for events throughout the application, so an instance should live just
    // as long as the focus change it watches.
    FocusWatch() { wxEvtHandler::AddFilter(this); }
    ~FocusWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_KILL_FOCUS)
            Lost.insert(event.GetEventObject());
        else if (event.GetEventType() == wxEVT_SET_FOCUS)
            Gained.insert(event.GetEventObject());
        // Event_Skip lets the event go on to its normal handlers; the filter only takes note.
        return Event_Skip;
    }

    // The pointers serve as identities to compare with and are not followed, so a window may go
    // away while its entry remains.
    std::set<wxObject*> Lost;
    std::set<wxObject*> Gained;
};

// The button class with its signals: they exist once the class has been
// initialised, which no GtkButton may have done yet.
GType ButtonClass()
{
    // The class reference is kept for the life of the process. Looking up the signal before the
    // class is initialised would find nothing, and the hook would have no signal to attach to.
    static const gpointer initialised = g_type_class_ref(GTK_TYPE_BUTTON);
    (void)initialised;
    return GTK_TYPE_BUTTON;
}

// GTK buttons activated by a key click themselves a moment later, from a
// timer; this notes the buttons activated while it is installed and waits
// for their clicks.
class ButtonActivations
{
public:
    // Hook uses Signal, so the order in which the two members are declared matters. The signal is
    // that of GtkButton: Enter in a text entry is not noted by itself, but a default button that
    // it activates is.
    ButtonActivations()
        : Signal(g_signal_lookup("activate", ButtonClass())),
          Hook(g_signal_add_emission_hook(Signal, 0, &ButtonActivations::OnActivate, this, nullptr))
    {
    }
    // The hook holds a plain pointer to this object and has to go first; then the references taken
    // in OnActivate are given back.
    ~ButtonActivations()
    {
        g_signal_remove_emission_hook(Signal, Hook);
        for (GObject* button : Activated)
            g_object_unref(button);
    }

    void WaitForClicks()
    {
        // Each handler writes to a flag on the stack of this loop, so it is disconnected before
        // the flag goes out of scope. It sees only clicks that come after it was connected.
        for (GObject* button : Activated)
        {
            bool clicked = false;
            const gulong handler =
                g_signal_connect(button, "clicked", G_CALLBACK(&ButtonActivations::OnClicked), &clicked);
            WaitUntil([&clicked] { return clicked; });
            g_signal_handler_disconnect(button, handler);
        }
    }

private:
    static gboolean OnActivate(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
    {
        auto* self = static_cast<ButtonActivations*>(data);
        if (count > 0)
        {
            // The reference keeps the button object valid until the destructor, even if the key's
            // effect destroys its window meanwhile.
            if (GObject* button = G_OBJECT(g_value_get_object(&values[0])))
                self->Activated.push_back(G_OBJECT(g_object_ref(button)));
        }
        // TRUE keeps the hook installed; FALSE would remove it after the first activation and
        // later buttons would be missed.
        return TRUE;
    }
    static void OnClicked(GtkButton*, gpointer flag) { *static_cast<bool*>(flag) = true; }

    guint Signal;
    gulong Hook;
    std::vector<GObject*> Activated;
};

// The text field that typing and Enter reach at an id: the window itself, or a field inside it
// that carries the same id (a panel that hosts its field under its own id).
wxWindow* TextFieldAt(wxWindow* window)
{
    // Null passes straight through, so callers can wrap Reachable in this call and test the result
    // once.
    if (!window || dynamic_cast<wxTextEntry*>(window) || dynamic_cast<wxComboCtrl*>(window))
        return window;
    // Only direct children are searched. Without a match the window itself is returned, and the
    // caller decides whether it can take keys.
    for (wxWindow* child : window->GetChildren())
    {
        if (child->GetId() == window->GetId() && dynamic_cast<wxTextEntry*>(child))
            return child;
    }
    return window;
}

// Keys in order; a button that a key activated has clicked when this returns.
bool PressKeys(wxWindow* target, const std::vector<guint>& keyvals)
{
    // Installed before the first key, since an activation happens while the key event is being
    // handled. Once a key cannot be sent, the remaining ones are dropped.
    ButtonActivations activations;
    bool sent = true;
    for (guint keyval : keyvals)
        sent = sent && SendKey(target, keyval);
    RunPendingEvents();
    activations.WaitForClicks();
    return sent;
}
} // namespace

// The fake library is installed before the host frame exists. The frame stays hidden until Build
// puts a page into it.
PageHarness::PageHarness()
{
    library.Install();
    Host = new wxFrame(nullptr, wxID_ANY, "Tavik page", wxPoint(20, 20), wxSize(1100, 720));
    Host->SetSizer(new wxBoxSizer(wxVERTICAL));
}

PageHarness::~PageHarness()
{
    // A window of its own goes before the host, which may be its parent. wx deletes top-level
    // windows later, from the event loop, so pending events are run after each Destroy.
    if (OwnTopLevel)
        OwnTopLevel->Destroy();
    RunPendingEvents();
    Host->Destroy();
    RunPendingEvents();
}

wxWindow* PageHarness::TopLevel() const
{
    return RootWindow ? wxGetTopLevelParent(RootWindow) : Host;
}

// ---- Building ---------------------------------------------------------------

wxWindow* PageHarness::BuildPage(LayoutFunction layout)
{
    // The page is made as a child of the host because Build adds it to the host's sizer; the
    // function handed to Build just returns it.
    wxPanel* page =
        new wxPanel(Host, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    layout(page, false, true);
    return Build([page](wxWindow*) { return page; });
}

wxWindow* PageHarness::Build(const std::function<wxWindow*(wxWindow* host)>& make)
{
    // The expectation does not stop the call: a second window is reported, then built and tracked
    // in place of the first.
    EXPECT_EQ(RootWindow, nullptr) << "one window per harness";
    wxWindow* window = make(Host);
    if (!window)
    {
        ADD_FAILURE() << "the window was not made";
        return nullptr;
    }
    RootWindow = window;
    // A top-level window shows itself and is remembered for the destructor. Anything else fills
    // the host and is destroyed with it.
    if (window->IsTopLevel())
    {
        OwnTopLevel = window;
        window->Show();
    }
    else
    {
        Host->GetSizer()->Add(window, 1, wxEXPAND);
        Host->Show();
        Host->Layout();
    }
    WaitUntil([window] { return window->IsShownOnScreen(); });
    Settle();
    return window;
}

int PageHarness::RunModal(const std::function<wxDialog*(wxWindow* host)>& make,
                          const std::function<void()>& whileShown)
{
    EXPECT_EQ(RootWindow, nullptr) << "one window per harness";
    wxDialog* dialog = make(Host);
    if (!dialog)
    {
        ADD_FAILURE() << "the dialog was not made";
        return wxID_NONE;
    }
    RootWindow = dialog;
    OwnTopLevel = dialog;
    // The callback may run after the dialog has been destroyed, and whileShown may end or destroy
    // it, so the dialog is reached through a weak reference that is tested anew at each step.
    wxWeakRef<wxDialog> alive(dialog);
    ExpectModal(*dialog);
    // ShowModal does not return until the dialog ends, so the work is queued beforehand and runs
    // in the dialog's own event loop.
    dialog->CallAfter(
        [alive, whileShown]
        {
            WaitUntil([alive] { return !alive || alive->IsShownOnScreen(); });
            if (alive && alive->IsModal())
                whileShown();
            // A dialog that whileShown left open is ended here, or ShowModal would never return;
            // the result is then wxID_CANCEL.
            if (alive && alive->IsModal())
                alive->EndModal(wxID_CANCEL);
        });
    const int result = dialog->ShowModal();
    Settle();
    return result;
}

// ---- Lookup -----------------------------------------------------------------

wxWindow* PageHarness::Lookup(int id) const
{
    // Searches the root window and its descendants; before anything is built, each lookup gives
    // null.
    return RootWindow ? RootWindow->FindWindow(id) : nullptr;
}

void PageHarness::FailLookup(int id, const char* what) const
{
    ADD_FAILURE() << "no control " << id << " " << what;
}

// The gate in front of the user's actions: a person could not use a control that is missing,
// hidden or disabled. The first reason that applies is recorded as a test failure and null is
// returned. Being shown includes the parents, so a control on a hidden page is refused.
wxWindow* PageHarness::Reachable(int id, const char* action) const
{
    wxWindow* window = Lookup(id);
    if (!window)
        ADD_FAILURE() << "cannot " << action << " " << id << ": no such control";
    else if (!window->IsShownOnScreen())
        ADD_FAILURE() << "cannot " << action << " " << id << ": it is not shown";
    else if (!window->IsEnabled())
        ADD_FAILURE() << "cannot " << action << " " << id << ": it is disabled";
    else
        return window;
    return nullptr;
}

void PageHarness::Settle() const
{
    RunPendingEvents();
}

// ---- The user ---------------------------------------------------------------

bool PageHarness::FocusWindow(wxWindow* window)
{
    wxWindow* previous = Focused.get();
    FocusWatch watch;
    // A click focuses the list itself; wx's SetFocus on a list box would
    // enter it as Tab does, selecting its first row.
    if (auto* listBox = dynamic_cast<wxListBox*>(window))
        gtk_widget_grab_focus(GTK_WIDGET(listBox->m_treeview));
    else
        window->SetFocus();
    // A composite control hands the focus to a part of it (a combo box's field).
    wxWindow* now = wxWindow::FindFocus();
    // The focus may be nowhere or in another window, for instance when the top-level window is not
    // active. The requested window then counts as focused.
    if (!now || (now != window && !window->IsDescendant(now)))
        now = window;
    if (now == previous)
        return true;
    Settle();
    // Real focus events may not arrive, so those that the watch did not see are sent by hand;
    // those it did see are not repeated. The loss comes before the gain, so that a field left
    // behind can commit its text before the next one reacts.
    if (previous && !watch.Lost.count(previous))
    {
        wxFocusEvent lost(wxEVT_KILL_FOCUS, previous->GetId());
        lost.SetEventObject(previous);
        lost.SetWindow(now);
        previous->HandleWindowEvent(lost);
    }
    if (!watch.Gained.count(now))
    {
        // The child focus event travels up to the parents, which lets a scrolled parent bring the
        // control into view.
        wxChildFocusEvent child(now);
        now->HandleWindowEvent(child);
        wxFocusEvent gained(wxEVT_SET_FOCUS, now->GetId());
        gained.SetEventObject(now);
        gained.SetWindow(previous);
        now->HandleWindowEvent(gained);
    }
    Focused = now;
    Settle();
    return true;
}

bool PageHarness::Focus(int id)
{
    wxWindow* window = Reachable(id, "focus");
    return window && FocusWindow(window);
}

bool PageHarness::Click(int id)
{
    wxWindow* window = Reachable(id, "click");
    if (!window)
        return false;
    // The focus moves first, as with a real click, so the field that was being edited handles its
    // loss of focus before the click takes effect.
    if (window->AcceptsFocus())
        FocusWindow(window);
    if (GtkWidget* button = ToolkitButton(window))
        gtk_button_clicked(GTK_BUTTON(button));
    else if (auto* link = dynamic_cast<wxHyperlinkCtrlBase*>(window))
    {
        // The link's event as the control sends it, without the control's
        // fallback of opening a browser when nobody handles it.
        wxHyperlinkEvent followed(link, link->GetId(), link->GetURL());
        link->HandleWindowEvent(followed);
    }
    else
        MouseClick(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    Settle();
    return true;
}

bool PageHarness::Choose(int id, int index)
{
    wxWindow* window = Reachable(id, "choose in");
    if (!window)
        return false;
    // Minus one means that the control is no list at all, while 0 is an empty list, for which any
    // index is out of range. With 3 items the indices 0 to 2 pass and 3 is refused.
    int count = -1;
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window))
        count = int(items->GetCount());
    else if (auto* list = dynamic_cast<wxListCtrl*>(window))
        count = list->GetItemCount();
    if (count < 0)
    {
        ADD_FAILURE() << "cannot choose in " << id << ": it has no items";
        return false;
    }
    if (index < 0 || index >= count)
    {
        ADD_FAILURE() << "cannot choose item " << index << " of " << id << ": it has " << count;
        return false;
    }
    // A click in a list box moves its cursor before the list takes the focus
    // (which would otherwise select the first row); other lists take the
    // focus first.
    auto* listBox = dynamic_cast<wxListBox*>(window);
    if (!listBox)
        FocusWindow(window);
    if (auto* drawn = dynamic_cast<wxOwnerDrawnComboBox*>(window))
    {
        // The list's own click path, which refuses separators as a click does.
        if (auto* popup = dynamic_cast<VDwxVListBoxComboPopup*>(drawn->GetPopupControl()))
            popup->DoSetSelection(index, true);
        else
        {
            // SetSelection changes the control without sending an event, so the event of a user's
            // choice is made by hand with the index and text it would carry.
            drawn->SetSelection(index);
            wxCommandEvent chosen(wxEVT_COMBOBOX, drawn->GetId());
            chosen.SetEventObject(drawn);
            chosen.SetInt(index);
            chosen.SetString(drawn->GetString(unsigned(index)));
            drawn->HandleWindowEvent(chosen);
        }
    }
    else if (auto* choice = dynamic_cast<wxChoice*>(window)) // the toolkit's combo box too
        gtk_combo_box_set_active(GTK_COMBO_BOX(choice->GetHandle()), index);
    else if (listBox)
    {
        // The -1 ends the list of indices; the path has one level because the rows are flat.
        // Setting the cursor also selects the row, and the focus follows after it.
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        gtk_tree_view_set_cursor(listBox->m_treeview, path, nullptr, FALSE);
        gtk_tree_path_free(path);
        FocusWindow(listBox);
    }
    else if (auto* radioBox = dynamic_cast<wxRadioBox*>(window))
    {
        if (!radioBox->IsItemEnabled(unsigned(index)) || !radioBox->IsItemShown(unsigned(index)))
        {
            ADD_FAILURE() << "cannot choose item " << index << " of " << id << ": it is disabled or hidden";
            return false;
        }
        // Choosing the button that is already selected succeeds without an event, as a click on it
        // changes nothing.
        if (radioBox->GetSelection() != index)
        {
            radioBox->SetSelection(index);
            wxCommandEvent chosen(wxEVT_RADIOBOX, radioBox->GetId());
            chosen.SetEventObject(radioBox);
            chosen.SetInt(index);
            chosen.SetString(radioBox->GetString(unsigned(index)));
            radioBox->HandleWindowEvent(chosen);
        }
    }
    else if (auto* list = dynamic_cast<wxListCtrl*>(window))
    {
        // The user scrolls the row into view and clicks it.
        list->EnsureVisible(index);
        Settle();
        wxRect row;
        list->GetItemRect(index, row);
        // The rows are a child window of their own, below the column header.
        const wxPoint onScreen = list->ClientToScreen(wxPoint(row.x + 4, row.y + row.height / 2));
        // Falls back to the list itself when no child covers the point. The point is kept in
        // screen coordinates because the two windows have different origins.
        wxWindow* rows = list;
        for (wxWindow* child : list->GetChildren())
        {
            if (child->IsShown() && child->GetScreenRect().Contains(onScreen))
                rows = child;
        }
        MouseClick(rows, rows->ScreenToClient(onScreen));
    }
    else
    {
        ADD_FAILURE() << "cannot choose in " << id << ": not a list the harness knows";
        return false;
    }
    Settle();
    return true;
}

bool PageHarness::Choose(int id, const wxString& item)
{
    wxWindow* window = Lookup(id);
    int index = -1;
    // The match is on the exact text, including case, for item containers.
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window))
        index = items->FindString(item, true);
    else if (auto* list = dynamic_cast<wxListCtrl*>(window))
        index = int(list->FindItem(-1, item));
    // A missing control is not reported here: it goes on with index -1 to the other Choose, whose
    // Reachable records the failure, so the test gets one message and not two.
    if (window && index < 0)
    {
        ADD_FAILURE() << "cannot choose \"" << item << "\" in " << id << ": no such item";
        return false;
    }
    return Choose(id, index);
}

bool PageHarness::TypeInto(wxWindow* field, const wxString& text, bool replace)
{
    // A spin control's field is GTK's own entry, not a wx text entry.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(field))
    {
        FocusWindow(field);
        // Selects the whole entry, so the first key typed replaces the old number.
        if (replace)
            gtk_editable_select_region(GTK_EDITABLE(spin->GetHandle()), 0, -1);
        std::vector<guint> keys;
        for (wxUniChar c : text)
            keys.push_back(KeyvalOf(c));
        const bool sent = PressKeys(field, keys);
        Settle();
        if (!sent)
            ADD_FAILURE() << "the keys could not be sent to " << field->GetId();
        return sent;
    }
    auto* entry = dynamic_cast<wxTextEntry*>(field);
    if (!entry || !entry->IsEditable())
    {
        ADD_FAILURE() << "cannot type into " << field->GetId() << ": no editable text";
        return false;
    }
    // The focus comes before the selection is set, because taking the focus can itself change what
    // is selected in a field.
    FocusWindow(field);
    std::vector<guint> keys;
    if (replace && !entry->IsEmpty())
    {
        // The first key replaces the selected text. An empty text has no such key, so a single
        // BackSpace deletes the selection: "abc" replaced by "" is one key press.
        entry->SelectAll();
        if (text.empty())
            keys.push_back(GDK_KEY_BackSpace);
    }
    else
        entry->SetInsertionPointEnd();
    for (wxUniChar c : text)
        keys.push_back(KeyvalOf(c));
    const bool sent = PressKeys(field, keys);
    Settle();
    if (!sent)
        ADD_FAILURE() << "the keys could not be sent to " << field->GetId();
    return sent;
}

bool PageHarness::Type(int id, const wxString& text, bool replace)
{
    wxWindow* window = TextFieldAt(Reachable(id, "type into"));
    if (!window)
        return false;
    // The keys have to reach the text control inside the combo; a combo without one is passed on
    // as it is, and TypeInto decides whether it can be edited.
    if (auto* combo = dynamic_cast<wxComboCtrl*>(window))
    {
        if (combo->GetTextCtrl())
            window = combo->GetTextCtrl();
    }
    return TypeInto(window, text, replace);
}

bool PageHarness::PressEnter(int id)
{
    wxWindow* window = TextFieldAt(Reachable(id, "press Enter in"));
    if (!window)
        return false;
    FocusWindow(window);
    const bool sent = PressKeys(window, {GDK_KEY_Return});
    Settle();
    EXPECT_TRUE(sent) << "the key could not be sent to " << id;
    return sent;
}

bool PageHarness::Press(int id, int keyCode)
{
    wxWindow* window = TextFieldAt(Reachable(id, "press a key in"));
    if (!window)
        return false;
    guint keyval = 0;
    // Only the codes listed here count as special keys. Any other is taken as a Unicode character,
    // so 'a' (97) types an a.
    switch (keyCode)
    {
    case WXK_LEFT:
        keyval = GDK_KEY_Left;
        break;
    case WXK_RIGHT:
        keyval = GDK_KEY_Right;
        break;
    case WXK_UP:
        keyval = GDK_KEY_Up;
        break;
    case WXK_DOWN:
        keyval = GDK_KEY_Down;
        break;
    case WXK_HOME:
        keyval = GDK_KEY_Home;
        break;
    case WXK_END:
        keyval = GDK_KEY_End;
        break;
    case WXK_BACK:
        keyval = GDK_KEY_BackSpace;
        break;
    case WXK_DELETE:
        keyval = GDK_KEY_Delete;
        break;
    case WXK_RETURN:
        keyval = GDK_KEY_Return;
        break;
    case WXK_NUMPAD_ENTER:
        keyval = GDK_KEY_KP_Enter;
        break;
    case WXK_TAB:
        keyval = GDK_KEY_Tab;
        break;
    case WXK_PAGEUP:
        keyval = GDK_KEY_Page_Up;
        break;
    case WXK_PAGEDOWN:
        keyval = GDK_KEY_Page_Down;
        break;
    case WXK_ESCAPE:
        keyval = GDK_KEY_Escape;
        break;
    default:
        keyval = KeyvalOf(wxUniChar(keyCode));
        break;
    }
    const bool sent = PressKeys(window, {keyval});
    Settle();
    EXPECT_TRUE(sent) << "the key could not be sent to " << id;
    return sent;
}

bool PageHarness::Adjust(int id, double value)
{
    wxWindow* window = Reachable(id, "adjust");
    if (!window)
        return false;
    // The widget stays null unless one of the three types matches, which is how an unsuitable
    // control is told apart below.
    double minimum = 0, maximum = 0;
    GtkWidget* widget = nullptr;
    bool slider = false;
    if (auto* s = dynamic_cast<wxSlider*>(window))
    {
        minimum = s->GetMin();
        maximum = s->GetMax();
        widget = s->m_scale;
        slider = true;
    }
    else if (auto* spin = dynamic_cast<wxSpinCtrl*>(window))
    {
        minimum = spin->GetMin();
        maximum = spin->GetMax();
        widget = spin->GetHandle();
    }
    else if (auto* spinDouble = dynamic_cast<wxSpinCtrlDouble*>(window))
    {
        minimum = spinDouble->GetMin();
        maximum = spinDouble->GetMax();
        widget = spinDouble->GetHandle();
    }
    if (!widget)
    {
        ADD_FAILURE() << "cannot adjust " << id << ": not a slider or spin control";
        return false;
    }
    // Both ends of the range are allowed: with 0 to 100, 100 passes and 101 is refused. GTK would
    // quietly clamp such a value, and the test would go on with another one than it asked for.
    if (value < minimum || value > maximum)
    {
        ADD_FAILURE() << "cannot adjust " << id << " to " << value << ": its range is " << minimum << " to "
                      << maximum;
        return false;
    }
    FocusWindow(window);
    if (slider)
    {
        // GTK emits change-value when the user moves a range, and its default handler then sets
        // the value. The result in handled is not needed.
        gboolean handled = FALSE;
        g_signal_emit_by_name(widget, "change-value", GTK_SCROLL_JUMP, value, &handled);
    }
    else
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(widget), value);
    Settle();
    return true;
}

// ---- The library ------------------------------------------------------------

std::vector<FakeSent> PageHarness::Received(int32_t code) const
{
    return library.SentWithCode(code);
}

std::vector<FakeSent> PageHarness::Received(int32_t code, int64_t targetId) const
{
    std::vector<FakeSent> found = library.SentWithCode(code);
    // The messages that remain keep the order in which the library returned them.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [targetId](const FakeSent& sent) { return sent.TargetId != targetId; }),
                found.end());
    return found;
}

FakeSent PageHarness::Last(int32_t code) const
{
    const std::vector<FakeSent> found = library.SentWithCode(code);
    if (found.empty())
    {
        ADD_FAILURE() << "the library received no message " << code;
        // The failure is recorded and an empty message with zeros is returned, so the test can go
        // on reading fields without a crash.
        return FakeSent{0, 0, std::string(), 0, 0, 0};
    }
    return found.back();
}

void PageHarness::Send(int32_t code, int64_t targetId, int64_t value, const VDString& text, int64_t value2)
{
    library.SendToUI(VDCommMessage(code, targetId, value, text, value2));
    // Handlers that put off work to the event loop have run by the time the test looks at the
    // window.
    Settle();
}

bool PageHarness::Screenshot(const wxString& name) const
{
    // The test main turns GTK's animations off, so a drawn window shows the
    // state changes at their end; SaveScreenshot waits for it to be mapped at
    // its full size and for the events before it to be handled.
    const wxString path = ScreenshotFolder() + "/Page" + name + ".png";
    // The picture shows the whole top-level window, so a page appears inside the host frame. The
    // name "Curves" gives PageCurves.png.
    const bool saved = SaveScreenshot(TopLevel(), path);
    EXPECT_TRUE(saved) << path;
    return saved;
}

} // namespace tavik_test
