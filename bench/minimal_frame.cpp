// The yardstick of the start-up benchmark: the least wxWidgets program that
// shows one empty frame, of the main window's size.
#include <wx/app.h>
#include <wx/frame.h>

namespace
{
class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal", wxDefaultPosition, wxSize(1200, 900));
        frame->CentreOnScreen();
        frame->Show();
        return true;
    }
};
} // namespace

wxIMPLEMENT_APP(MinimalApp);
