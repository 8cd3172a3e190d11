// The part shared by every top-level window that talks to the library: the
// close protocol (a window with an endpoint id closes only when the library
// answers its MsgCloseWindow with MsgCloseWindow or MsgCloseApp), geometry
// saving on moves and resizes, help requests, and the library's
// user-interface requests addressed to this one window.
#pragma once

#include <cstdint>

#include "controls/VDwxCommObject.h"

class wxCloseEvent;
class wxCommandEvent;
class wxMoveEvent;
class wxSizeEvent;

class VDwxWinBase : public VDwxCommObject
{
public:
    explicit VDwxWinBase(int64_t id);
    ~VDwxWinBase() override;

    void HandleMessage(const VDCommMessage& message) override;

    // Saves the geometry (while saving is on), then ends the window as its class does.
    virtual void Close() = 0;
    // Asks the library (MsgCloseWindow to the own id); a window with id 0 closes at once.
    virtual void OnCloseRequest(wxCloseEvent& event);
    // The close commands (MsgCloseWindow, wxID_CLOSE) become a close request;
    // every other id is skipped.
    virtual void OnMenuCommand(wxCommandEvent& event);
    virtual void OnMove(wxMoveEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    // Has the application's request service show the request with this window as parent.
    virtual void OnUIRequest(const VDCommMessage& message);
    // MsgWindowText with the text; the library picks the help topic.
    virtual void RequestHelp(const VDString& text);

    // True for the codes of user-interface requests.
    static bool IsUIRequestCode(int32_t code);

protected:
    // The window-level messages that the concrete classes take.
    void AnswerGeometryQuery(const VDCommMessage& message);
    void PlaceByMessage(const VDCommMessage& message);
    void SetTitleFromMessage(const VDCommMessage& message);
    // Set while the window is being destroyed: its handlers then leave the
    // endpoint part alone.
    bool Ending;
};

// The style of the bases: a resizable window also gets minimise and maximise boxes.
long VDwxBaseStyle(long style);
