// The application's main window: one frame that is also a message endpoint.
// This is its first form, with what start-up needs: construction, showing,
// closing through the library, and the start actions.
#pragma once

#include "VDwxFrame.h"

class VDwxTavik3Dlg : public VDwxFrame
{
public:
    VDwxTavik3Dlg(wxWindow* parent, wxWindowID id, const wxString& title, bool flag);
    ~VDwxTavik3Dlg() override;

    // The start actions that follow the library's first MsgAppStarted, and
    // the menu's update check (forced): the splash goes, then the update check runs.
    void RunUpdateCheck(bool forced);

    // Runs the update check with the product key, version and build text it
    // reports against, with this window as parent.
    virtual void StartUpdateCheck(const VDString& key, const VDString& version, const VDString& build,
                                  bool forced);

    // Closing the main window ends the application: the library is told with
    // MsgCloseApp instead of being asked with MsgCloseWindow.
    void OnClose(wxCloseEvent& event) override;
};
