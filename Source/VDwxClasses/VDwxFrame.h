// The frame base: a toolkit frame and a window endpoint at once; the main
// window derives from it.
#pragma once

#include <cstdint>

#include <wx/frame.h>

#include "VDwxWinBase.h"

class VDwxFrame : public wxFrame, public VDwxWinBase
{
public:
    VDwxFrame(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);
    ~VDwxFrame() override;

    // Also "Freeze" and "Thaw" (MsgWindowCommand), one level deep.
    // The endpoint's geometry operations, not the toolkit's of the same name;
    // a window's name is its toolkit name, the one its geometry is kept under.
    using VDwxWinBase::SaveGeometry;
    using wxFrame::GetName;
    using wxFrame::SetName;
    void HandleMessage(const VDCommMessage& message) override;
    wxWindow* GetWindow() override { return this; }
    void Close() override;
    bool Close(bool force) { return wxFrame::Close(force); }
    // A null menu bar is ignored: the frame keeps its current one.
    void SetMenuBar(wxMenuBar* menuBar) override;

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnMenu(wxCommandEvent& event);
    void OnMove(wxMoveEvent& event) override;
    void OnSize(wxSizeEvent& event) override;

private:
    wxDECLARE_EVENT_TABLE();
};
