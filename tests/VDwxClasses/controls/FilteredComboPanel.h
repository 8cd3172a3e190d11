// The page the filtered combo box's tests build: the box alone, or with a text field after it to
// move the focus to; and the click that opens its list.
#pragma once

#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "RealClick.h"
#include "WxTestApp.h"
#include "controls/VDwxFilteredComboBox.h"

namespace filtered_combo_test
{
// A panel holding the box (240 pixels wide, with the items given) and, when otherId is given, a
// text field "other" after it; combo is set to the box.
inline wxWindow* FilteredComboPanel(wxWindow* host, int comboId, VDwxFilteredComboBox*& combo,
                                    const std::vector<wxString>& items = {}, int otherId = wxID_NONE)
{
    auto* panel = new wxPanel(host, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    combo = new VDwxFilteredComboBox(panel, comboId, "", wxDefaultPosition, wxSize(240, -1), int(items.size()),
                                     items.empty() ? nullptr : items.data());
    sizer->Add(combo, 0, wxALL, 4);
    if (otherId != wxID_NONE)
        sizer->Add(new wxTextCtrl(panel, otherId, "other"), 0, wxALL, 4);
    panel->SetSizer(sizer);
    return panel;
}

// The user clicks the arrow at the box's right end; returns whether the list opened.
inline bool ClickArrow(VDwxFilteredComboBox* combo)
{
    const wxSize size = combo->GetClientSize();
    const wxSize button = combo->GetButtonSize();
    tavik_test::ClickAt(combo->ClientToScreen(wxPoint(size.x - button.x / 2, size.y / 2)));
    return tavik_test::WaitUntil([combo] { return combo->IsPopupShown(); });
}
} // namespace filtered_combo_test
