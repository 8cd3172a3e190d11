// Shared by the tests of the device-link updater's page.
#pragma once

#include <wx/grid.h>

#include "tools/VDwxDeviceLinkUpdaterObj.h"

namespace updater_test
{
// The tool tip of a cell of the updater's grid, as the mouse over it makes it.
inline wxString ToolTipAt(VDwxDeviceLinkUpdaterObj& updater, wxGrid* grid, int row, int column)
{
    const wxRect rect = grid->CellToRect(row, column);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(grid->GetGridWindow());
    motion.SetPosition(grid->CalcScrolledPosition(rect.GetPosition() + wxPoint(3, 3)));
    updater.OnGridMouseMotion(motion);
    return grid->GetGridWindow()->GetToolTipText();
}
} // namespace updater_test
