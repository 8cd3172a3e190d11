// The content of the Colorants tab's scrolled window: a group for the colorant table and one for the
// output colorant table, each with an empty rows sizer that the profile manager object fills with
// the table's grid and a button row, and an information line at the bottom.
#include <wx/sizer.h>

#include "LayoutBuilder.h"
#include "VDwxProfileMgr_wdr.h"
#include "VDwxProfileMgr_wdrIds.h"

using namespace tavik_layout;
using namespace ProfileMgrIds;

wxSizer* ColorantTabSizer = nullptr;
wxSizer* ColorantTableBoxSizer = nullptr;
wxSizer* ColorantTableRowsSizer = nullptr;
wxSizer* OutputColorantTableBoxSizer = nullptr;
wxSizer* OutputColorantTableRowsSizer = nullptr;

namespace
{
constexpr LayoutRow kTables[] = {
    Box(1, wxVERTICAL).Publish(&ColorantTabSizer),
    Sub(2).Add(0, wxEXPAND | wxALL),
    Sub(4).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
    Spacer(10, 10).Add(0, 0),
    Sub(6).Add(0, wxEXPAND),

    StaticBox(2, wxVERTICAL, "Colorant Table").Publish(&ColorantTableBoxSizer),
    Sub(3).Add(1, wxEXPAND),
    Sub(7).Add(0, 0),

    Box(3, wxVERTICAL).Publish(&ColorantTableRowsSizer),

    Box(7, wxHORIZONTAL),
    Ctl("wxButton", CreateTableButton, "Create Table").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", LoadTableButton, "Load Table").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(4, wxVERTICAL, "Output Colorant Table").Publish(&OutputColorantTableBoxSizer),
    Sub(5).Add(1, wxEXPAND),
    Sub(8).Add(0, 0),

    Box(5, wxVERTICAL).Publish(&OutputColorantTableRowsSizer),

    Box(8, wxHORIZONTAL),
    Ctl("wxButton", CreateOutputTableButton, "CreateTable").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", LoadOutputTableButton, "Load Table").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(6, wxHORIZONTAL),
    Ctl("wxStaticText", ColorantInfoText, "Colorant table Info.").Add(1, wxALIGN_BOTTOM | wxALL),
};
} // namespace

LAYOUT_FUNCTION(kProfileMgrLayouts, ColorantTablesDialogFunc, kTables)
