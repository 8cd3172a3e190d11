// What a picture of a window is meant to show, checked: every control on
// screen has a size, lies inside the window and inside the part of its parent
// that shows, covers no other control beside it, and is wide enough for its
// text (buttons, check boxes, radio buttons and self-sizing labels).
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace tavik_test
{

inline std::string NameOfControl(wxWindow* window)
{
    return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " id " +
           std::to_string(window->GetId()) + " \"" + window->GetLabel().utf8_string() + "\"";
}

inline wxRect ClientOnScreen(wxWindow* window)
{
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// Controls inside window (a top-level window or a page of one), recursively.
inline void ExpectControlsInPlace(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    const wxRect frame = ClientOnScreen(top ? top : window);
    std::vector<wxWindow*> shown;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShownOnScreen())
            shown.push_back(child);
    // A scrolled parent shows a part of its children at a time.
    const bool scrolled = dynamic_cast<wxScrollHelperBase*>(window) != nullptr;
    const wxRect inside = ClientOnScreen(window);
    for (wxWindow* child : shown)
    {
        const wxRect rect = child->GetScreenRect();
        SCOPED_TRACE(NameOfControl(child));
        EXPECT_GT(rect.width, 0);
        EXPECT_GT(rect.height, 0);
        EXPECT_TRUE(frame.Contains(rect)) << "outside the window";
        if (!scrolled)
        {
            EXPECT_TRUE(inside.Contains(rect)) << "cut by its parent " << NameOfControl(window);
        }
        if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child) ||
            dynamic_cast<wxRadioButton*>(child) ||
            (dynamic_cast<wxStaticText*>(child) && !child->HasFlag(wxST_NO_AUTORESIZE)))
        {
            EXPECT_GE(rect.width, child->GetBestSize().x) << "text cut";
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
    {
        for (size_t j = i + 1; j < shown.size(); ++j)
        {
            if (dynamic_cast<wxStaticBox*>(shown[i]) || dynamic_cast<wxStaticBox*>(shown[j]))
                continue;
            EXPECT_FALSE(shown[i]->GetScreenRect().Intersects(shown[j]->GetScreenRect()))
                << NameOfControl(shown[i]) << " covers " << NameOfControl(shown[j]);
        }
    }
    for (wxWindow* child : shown)
        ExpectControlsInPlace(child);
}

} // namespace tavik_test
