// The second yardstick of the start-up benchmark: the least wxWidgets program that starts the
// way the application must. Before its main window it shows a borderless splash dialog with
// the splash picture and one painted line of text, updates it and lets the toolkit paint it;
// then it shows one empty frame of the main window's size.
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>

namespace
{
class PicturePane : public wxWindow
{
public:
    PicturePane(wxWindow* parent, const wxImage& picture)
        : picture(picture.IsOk() ? picture : wxImage(600, 340))
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Create(parent, wxID_ANY, wxDefaultPosition, this->picture.GetSize());
        SetMinSize(this->picture.GetSize());
        Bind(wxEVT_PAINT, &PicturePane::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.DrawBitmap(wxBitmap(picture), 0, 0, false);
        dc.SetTextForeground(wxColour(240, 240, 240));
        dc.DrawText("Version 1.0.0 (build 1)", 10, picture.GetHeight() - 22);
    }

    wxImage picture;
};

class SplashFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxImage::AddHandler(new wxPNGHandler);
        // The application's own picture, from the program folder next to this one.
        wxFileName file(wxStandardPaths::Get().GetExecutablePath());
        file.RemoveLastDir();
        file.AppendDir("bin");
        file.SetFullName("Splash.png");
        wxImage picture;
        if (file.FileExists())
            picture.LoadFile(file.GetFullPath(), wxBITMAP_TYPE_PNG);

        auto* splash = new wxDialog(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxSTAY_ON_TOP | wxBORDER_NONE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new PicturePane(splash, picture), 1, wxEXPAND | wxALL, 5);
        splash->SetSizerAndFit(sizer);
        splash->CentreOnScreen();
        splash->Refresh(true);
        splash->Show();
        splash->Update();
        Yield(true);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "SplashFrame", wxDefaultPosition, wxSize(1200, 900));
        frame->CentreOnScreen();
        frame->Show();
        return true;
    }
};
} // namespace

wxIMPLEMENT_APP(SplashFrameApp);
