// The colour match: the endpoint that mirrors the library's colour-match object. It shows
// what the library reports about the source image, the two profile lists, the intent and
// the simulation and save modes, drives the image pane in its compare view, and turns every
// action on the page into a message. All colour work and file access are the library's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <wx/string.h>
#include <wx/timer.h>

#include "shell/VDwxFileFields.h"
#include "VDCommObject.h"
#include "VDString.h"

class wxCommandEvent;
class wxEvent;
class wxWindow;
class VDwxImagePane;

class VDwxColorMatchObj : public VDCommObject
{
public:
    VDwxColorMatchObj(wxWindow* parent, int64_t id);
    // The tool page's file fields: their messages and recent files.
    static file_field::Table FileFields();
    ~VDwxColorMatchObj() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // The page's window; it also takes the timers' events when nobody owns them yet (a timer
    // without an owner must not fire).
    void SetParentWindow(wxWindow* window);
    wxWindow* GetParentWindow() const { return ParentWindow; }
    void InitPage();
    void SetEngineObject(int64_t id);
    void HandleMessage(const VDCommMessage& message) override;
    void OnCommand(wxCommandEvent& event);
    void ScheduleRefresh(wxEvent& event);
    void OnRefreshTimer(wxTimerEvent& event);
    void OnZoomTimer(wxTimerEvent& event);

    wxTimer& GetRefreshTimer() { return RefreshTimer; }
    wxTimer& GetZoomTimer() { return ZoomTimer; }
    VDwxImagePane* GetImagePane() const { return ImagePane; }
    bool IsRunning() const { return Running; }
    int GetModeFlags() const { return (EmbedProfile ? 1 : 0) | (UseLayer ? 2 : 0) | (ConvertToLab ? 4 : 0); }
    bool AreTextsDirty() const { return TextsDirty; }
    const VDString& GetSourceFileName() const { return SourceFileName; }
    // Why the last image chosen was refused; empty once one is taken.
    const VDString& GetSourceRefusal() const { return SourceRefusal; }
    // Where the page's alerts and errors reach the status line of the window, at their level
    // (1001 alert, 1002 error); an empty text takes the last one away.
    using StatusNotice = std::function<void(const VDString& text, int level)>;
    void SetStatusNotice(StatusNotice notice) { Notice = std::move(notice); }
    VDString GetInfoText(int controlId) const;

protected:
    // The image the user picks with Load; empty when cancelled.
    virtual wxString ChooseFile();

    void SetupPageTexts();
    // Zoom steps and the typed zoom's Enter key.
    void PrepareZoomField();
    void UpdateModeControls();
    int GetSimulationMode() const;

private:
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    // An information line: the text with the icon of its level (none for an empty text or a
    // level outside 998 ... 1002); a negative wrap width shortens it to the control's width.
    void SetInfoLine(int textId, int iconId, const VDString& text, int level, int wrapWidth);
    void LayoutAround(int controlId);
    // The line beside Load: the refusal of the image chosen last, else the source file's name.
    void ShowSourceLine();
    void ShowRefusal(const VDString& text, int level);

    int RefreshDelay = 500;
    wxWindow* ParentWindow = nullptr;
    VDwxImagePane* ImagePane = nullptr;
    bool Running = false;
    bool EmbedProfile = false;
    bool UseLayer = false;
    bool ConvertToLab = false;
    bool TextsDirty = false;
    int64_t ShownZoom = 100; // the zoom the library last confirmed
    VDString SourceFileName;
    VDString SourceRefusal;
    bool RefusalToScroll = false; // the refusal's line is brought into view once laid out
    StatusNotice Notice;
    VDString LayerFileName;
    wxTimer RefreshTimer;
    wxTimer ZoomTimer;
    std::map<int, VDString> Texts;
};
