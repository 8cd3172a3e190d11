// The content of the Colorants tab's scrolled window: a group for the colorant table and one for the
// output colorant table, each with an empty rows sizer that the profile manager object fills with
// the table's grid and a button row, and an information line at the bottom.
#include <wx/sizer.h>

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"

using namespace tavik_layout;
using namespace ProfileMgrIds;

wxSizer* ColorantTabSizer = nullptr;
wxSizer* ColorantTableBoxSizer = nullptr;
wxSizer* ColorantTableRowsSizer = nullptr;
wxSizer* OutputColorantTableBoxSizer = nullptr;
wxSizer* OutputColorantTableRowsSizer = nullptr;

namespace
{
// A colorant table's group: the rows the tab fills in, and the buttons that create and load
// the table.
constexpr auto ColorantTableGroup(int box, const char* title, wxSizer** publishBox, int rows,
                                  wxSizer** publishRows, int buttons, int createId, const char* createText,
                                  int loadId)
{
    return std::array{
        StaticBox(box, wxVERTICAL, title).Publish(publishBox),
        Sub(rows).Add(1, wxEXPAND),
        Sub(buttons).Add(0, 0),

        Box(rows, wxVERTICAL).Publish(publishRows),

        Box(buttons, wxHORIZONTAL),
        Ctl("wxButton", createId, createText).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", loadId, "Load Table").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    };
}

constexpr auto kTables = Join(
    std::array{
        Box(1, wxVERTICAL).Publish(&ColorantTabSizer),
        Sub(2).Add(0, wxEXPAND | wxALL),
        Sub(4).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
        Spacer(10, 10).Add(0, 0),
        Sub(6).Add(0, wxEXPAND),
    },
    ColorantTableGroup(2, "Colorant Table", &ColorantTableBoxSizer, 3, &ColorantTableRowsSizer, 7,
                       CreateTableButton, "Create Table", LoadTableButton),
    ColorantTableGroup(4, "Output Colorant Table", &OutputColorantTableBoxSizer, 5,
                       &OutputColorantTableRowsSizer, 8, CreateOutputTableButton, "CreateTable",
                       LoadOutputTableButton),
    std::array{
        Box(6, wxHORIZONTAL),
        Ctl("wxStaticText", ColorantInfoText, "Colorant table Info.").Add(1, wxALIGN_BOTTOM | wxALL),
    });
} // namespace

LAYOUT_FUNCTION(kProfileMgrLayouts, ColorantTablesDialogFunc, kTables)
