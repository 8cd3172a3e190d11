// The pages of the ICC profile viewer. Each page is a message endpoint of its own under the id of
// the library's object for it: the library fills it and asks it to send back what the user edited.
#pragma once

#include <cstdint>

#include <wx/panel.h>

#include "VDCommObject.h"
#include "VDString.h"

class VDwxGraphPane;
class wxTextCtrl;

class wxVDViewICCPanel : public wxPanel, public VDCommObject
{
public:
    wxVDViewICCPanel(wxWindow* parent, int64_t commId);
    ~wxVDViewICCPanel() override;

    // Sends what the user edited back to the library; the base has nothing to send.
    virtual void Commit() {}
    int64_t GetCommId() const { return VDCommObject::GetId(); }

    void HandleMessage(const VDCommMessage& message) override;
};

// The pages that show one text: the header, the hex dump and the text dump. The library fills the
// text with the page's own code, and a commit sends it back under that code.
class wxVDViewICCTextPanel : public wxVDViewICCPanel
{
public:
    void Commit() override;
    void HandleMessage(const VDCommMessage& message) override;
    wxTextCtrl* GetTextControl() const;
    int32_t GetTextCode() const { return TextCode; }

protected:
    wxVDViewICCPanel* Build(bool richText);
    wxVDViewICCTextPanel(wxWindow* parent, int64_t commId, int32_t textCode);

private:
    int32_t TextCode;
};

class wxVDViewICCTextDumpPanel : public wxVDViewICCTextPanel
{
public:
    wxVDViewICCTextDumpPanel(wxWindow* parent, int64_t commId);
};

class wxVDViewICCHexDumpPanel : public wxVDViewICCTextPanel
{
public:
    wxVDViewICCHexDumpPanel(wxWindow* parent, int64_t commId);
};

class wxVDViewICCHeaderPanel : public wxVDViewICCTextPanel
{
public:
    wxVDViewICCHeaderPanel(wxWindow* parent, int64_t commId);
};

class wxVDViewICCGraphPanel : public wxVDViewICCPanel
{
public:
    wxVDViewICCGraphPanel(wxWindow* parent, int64_t commId);

    void HandleMessage(const VDCommMessage& message) override;
    // Draws one curve: a count and that many values, as blank-separated tokens, drawn evenly over
    // 0 ... 1 in the curve colour.
    void DrawCurve(const VDString& text);

    VDwxGraphPane* GetGraphPane() const { return Pane; }
    const VDString& GetCurveColour() const { return CurveColour; }

    // A curve message draws at most this many points.
    static constexpr int64_t kMaxCurvePoints = 65536;

private:
    void OnSize(wxSizeEvent& event);

    VDwxGraphPane* Pane = nullptr;
    VDString CurveColour = "0 0 0";
};
