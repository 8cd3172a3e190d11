// The toolkit application of the user interface, which is also the
// application's message endpoint (id 0). Its 250 ms timer drives the traffic
// the user interface starts on its own: queued messages, or MsgIdle, which
// gives the library a regular call in which to send. It serves the library's
// application-level messages and user-interface requests.
#pragma once

#include <cstdint>

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/timer.h>

#include "VDArray.h"
#include "VDCommObject.h"

class VDwxApp : public wxApp, public VDCommObject
{
public:
    VDwxApp();
    ~VDwxApp() override;

    // The first application object constructed; a plain one is made when none exists.
    static VDwxApp* Get();

    bool OnInit() override;
    int OnExit() override;
    void HandleMessage(const VDCommMessage& message) override;

    virtual void OnTimer(wxTimerEvent& event);
    // The language object hands out texts as UTF-8 from now on.
    virtual void InitLanguage();
    // Shows the box or dialog that the request asks for and answers with
    // MsgUIReply to the id in the request's value.
    virtual void OnUIRequest(const VDCommMessage& message, wxWindow* parent);
    // Called before a box or a request's dialog is shown: a window that stays above all others
    // (a splash) must not cover it, or the program looks frozen behind it.
    virtual void MakeWayForBox() {}
    // Sent by the next timer tick.
    virtual void QueueMessage(const VDCommMessage& message);

    // Number of user-interface requests being shown; the timer is held while above 0.
    static int32_t GetIdleBlockCount();
    // Raised and lowered around everything that shows a request; the first
    // raise and the last lowering are logged.
    static void BlockIdle();
    static void UnblockIdle();
    static int32_t GetBusyCursorCount();

    // Each file dropped on window is queued as the message (code, targetId,
    // value, the file's path, value2). The window owns the target.
    static void AttachFileDropTarget(wxWindow* window, int32_t code, int64_t targetId, int64_t value,
                                     int64_t value2);

    const VDArray<VDCommMessage>& GetOutgoingQueue() const { return OutgoingQueue; }
    wxTimer& GetTimer() { return Timer; }

private:
    wxTimer Timer;
    VDArray<VDCommMessage> OutgoingQueue;

    wxDECLARE_EVENT_TABLE();
};

class VDwxFileDropTarget : public wxFileDropTarget
{
public:
    VDwxFileDropTarget(int32_t code, int64_t targetId, int64_t value, int64_t value2);
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

    int32_t Code;
    int64_t TargetId;
    int64_t Value;
    int64_t Value2;
};
