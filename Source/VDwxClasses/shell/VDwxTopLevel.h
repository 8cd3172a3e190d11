// The toolkit side shared by the window bases: a toolkit top-level window (a
// dialog or a frame) that is a window endpoint at once. VDwxDialog, VDwxFrame
// and VDwxModalDialog differ only in the messages they take and in how they end.
#pragma once

#include <cstdint>

#include <wx/event.h>

#include "shell/VDwxWinBase.h"

template <class TopLevel> class VDwxTopLevel : public TopLevel, public VDwxWinBase
{
public:
    VDwxTopLevel(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& position, const wxSize& size, long style, const wxString& name);
    ~VDwxTopLevel() override;

    // The endpoint's geometry operations, not the toolkit's of the same name;
    // a window's name is its toolkit name, the one its geometry is kept under.
    using TopLevel::GetName;
    using TopLevel::SetName;
    using VDwxWinBase::SaveGeometry;
    // The title, the geometry query and placement, and raising.
    void HandleMessage(const VDCommMessage& message) override;
    wxWindow* GetWindow() override { return this; }
    // Saves the geometry, then the deferred destruction of the toolkit.
    void Close() override;
    // The endpoint leaves the registry at once; the toolkit deletes the window later.
    bool Destroy() override;
    // The toolkit's close (a close event, which asks the library first).
    bool Close(bool force) { return TopLevel::Close(force); }

    virtual void OnClose(wxCloseEvent& event);
    // wxID_HELP asks for help on the window's label; every other command goes
    // to OnMenuCommand.
    virtual void OnMenu(wxCommandEvent& event);
    void OnMove(wxMoveEvent& event) override;
    void OnSize(wxSizeEvent& event) override;

protected:
    void SaveGeometryUnlessEnding()
    {
        if (GeometrySaving && !Ending)
            SaveGeometry();
    }

private:
    // A window destroyed with its parent leaves the registry before it is deleted.
    void OnDestroyEvent(wxWindowDestroyEvent& event);

    wxDECLARE_EVENT_TABLE();
};
