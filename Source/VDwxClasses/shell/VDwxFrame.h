// The frame base: a toolkit frame and a window endpoint at once; the main
// window derives from it.
#pragma once

#include <cstdint>

#include <wx/frame.h>

#include "shell/VDwxTopLevel.h"

extern template class VDwxTopLevel<wxFrame>;

class VDwxFrame : public VDwxTopLevel<wxFrame>
{
public:
    VDwxFrame(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);

    // Also "Freeze" and "Thaw" (MsgWindowCommand), one level deep.
    void HandleMessage(const VDCommMessage& message) override;
    // A null menu bar is ignored: the frame keeps its current one.
    void SetMenuBar(wxMenuBar* menuBar) override;
};
