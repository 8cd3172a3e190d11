// The main window on a small screen: it never outgrows the monitor's work area, every page
// scrolls inside it with Back, Next and Help in view, and walking the pages leaves nothing on
// the console (no toolkit warnings, no debug lines). The checks named Every... and TheFirstSize...
// run again on larger screens with larger text and at two pixels a point (tests/CMakeLists.txt):
// TAVIK_TEST_SCREEN names the screen there.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/hyperlink.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>

// Before the X headers that the real keys bring, whose None would hide a name of its own.
#include "controls/VDwxUtilities.h"

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "RealKey.h"
#include "RealWheel.h"
#include "ScrollBar.h"
#include "ToolkitConsole.h"
#include "MainWindowTestSupport.h"
#include "PatchListText.h"
#include "VDMessageCodes.h"
#include "VDMonitorMgr.h"
#include "WxTestApp.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxKeyboardReach.h"
#include "controls/VDwxSliderPanel.h"
#include "controls/VDwxSliderPanelHeader.h"
#include "controls/VDwxScaling.h"
#include "graph/VDwxGraphPane.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxTavik3PrefsDlg.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "platform/PlatformDebugOutput.h"

using main_window_test::Describe;
using tavik_test::FakeAppLib;

namespace
{
// One display whose size and work area the test sets.
VDRect gScreen;
VDRect gWork;
bool SmallDisplay(std::vector<VDDisplayInfo>& displays)
{
    VDDisplayInfo display;
    display.monitorRect = gScreen;
    display.workRect = gWork;
    display.primary = true;
    display.deviceName = "SMALL1";
    displays.assign(1, display);
    return true;
}

// The screen the checks run on, in the toolkit's units: 1280 x 720, or the one TAVIK_TEST_SCREEN
// names in the screen's own pixels (the runs at other scales start an X screen of that size).
wxSize ScreenUnderTest()
{
    int width = 0;
    int height = 0;
    const char* named = getenv("TAVIK_TEST_SCREEN");
    if (!named || sscanf(named, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return wxSize(1280, 720);
    GdkWindow* root = gdk_get_default_root_window();
    const int scale = root ? std::max(1, gdk_window_get_scale_factor(root)) : 1;
    return wxSize(width / scale, height / scale);
}

std::string ScreenName()
{
    const wxSize screen = ScreenUnderTest();
    const char* textScale = getenv("GDK_DPI_SCALE");
    const std::string text = !textScale ? "" : std::string(textScale) == "2" ? "DoubleText" : "LargeText";
    return std::to_string(screen.x) + "x" + std::to_string(screen.y) + (getenv("GDK_SCALE") ? "@2x" : "") +
           text;
}

// A chart as the library draws the gamut slice of the device-link page: a bold title above the
// grid at its left corner, the scale beside and under it (the lowest left of the grid, its sign
// first), and a legend at the right naming two profiles by their long file paths.
const char* const kChartWithLegend =
    "bo 255 bc 246 245 244 gridbo 255 gridbc 255 255 255 grid on r -190.00 -174.00 400.00 182.00 "
    "gridrange -160.00 -160.00 160.00 160.00 clear fs 8 fw 400 lw 1 o 255 "
    "c 64 64 64 fs 7 al 2 0 t \"-100\" -100.00 -160.00 t \"0\" 0.00 -160.00 t \"100\" 100.00 -160.00 "
    "al 1 2 t \"-100\" -162.00 -100.00 t \"0\" -162.00 0.00 t \"100\" -162.00 100.00 "
    "c 200 90 40 f 180.00 142.00 200.00 158.00 c 40 40 40 al 0 2 fs 8 t \"Source\" 210.00 150.00 "
    "fs 7 c 90 90 90 t \"sRGB (/usr/share/color/icc/sRGB.icc)\" 210.00 132.00 "
    "c 70 130 200 f 180.00 98.00 200.00 114.00 c 40 40 40 al 0 2 fs 8 t \"Destination\" 210.00 106.00 "
    "fs 7 c 90 90 90 t \"Coated CMYK (/usr/share/color/icc/CoatedCMYK.icc)\" 210.00 88.00 "
    "fs 8 fw 700 c 40 40 40 al 0 3 t \"Gamut slice at L* 50\" -160.00 168.00 fw 400";

// The radio buttons of one group are one stop of the Tab key: the arrow keys move inside it.
wxWindow* TabStopOf(wxWindow* window)
{
    if (auto* radio = dynamic_cast<wxRadioButton*>(window))
        return radio->GetFirstInGroup();
    return window;
}

class MainWindowScreenFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        ServeUpdaterAsTheLibraryDoes();
        previousDisplays = VDSetDisplayProvider(&SmallDisplay);
    }

    // The device-link updater as the library fills it on a desktop with no link yet: profile
    // lists of long names and, beside Start, the one-line status naming the folders searched.
    void ServeUpdaterAsTheLibraryDoes()
    {
        const int64_t updater = tavik_test::FakeObjectId(8);
        library.OnCode(MsgDLUpdaterCreate,
                       [updater](FakeAppLib& lib, const tavik_test::FakeSent& request)
                       {
                           if (request.TargetId == 0)
                               lib.SendToUI(VDCommMessage(MsgDLUpdaterCreate, 0, updater));
                       });
        library.OnCode(
            MsgDLUpdaterLists,
            [updater](FakeAppLib& lib, const tavik_test::FakeSent& request)
            {
                if (request.TargetId != updater || request.Value != 0 || request.Value2 != 0)
                    return;
                const char* const names[] = {
                    "Coated offset, sheet-fed, 300 percent total ink, gloss paper, 2nd edition.icc",
                    "Uncoated offset, web-fed, 260 percent total ink, improved newsprint.icc", "sRGB.icc"};
                for (int64_t list : {0, 2})
                {
                    lib.SendToUI(VDCommMessage(MsgDLUpdaterLists, updater, -1, "", list));
                    for (int64_t i = 0; i < 3; ++i)
                        lib.SendToUI(VDCommMessage(MsgDLUpdaterLists, updater, i, names[i], list));
                }
                lib.SendToUI(VDCommMessage(MsgDLUpdaterLists, updater, -1, "<EMPTY_SELECTION>", 2));
                lib.SendToUI(VDCommMessage(MsgDLUpdaterLists, updater, -1, "", 1));
                lib.SendToUI(VDCommMessage(MsgDLUpdaterOptions, updater, 8, "0"));
                lib.SendToUI(VDCommMessage(MsgDLUpdaterOptions, updater, 9,
                                           "No device link in ~/.local/share/icc or 4 other folders. "
                                           "One saved there by Device Link is listed here at once."));
            });
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
        VDSetDisplayProvider(previousDisplays);
    }

    // A display of the size, its work area the whole of it less a panel of the height at the
    // bottom; the provider is installed again so that the monitor list is read anew.
    static void UseDisplay(int width, int height, int panel)
    {
        gScreen = VDRect(0, 0, width, height);
        gWork = VDRect(0, 0, width, height - panel);
        VDSetDisplayProvider(nullptr);
        VDSetDisplayProvider(&SmallDisplay);
    }

    static void UseScreenUnderTest()
    {
        const wxSize screen = ScreenUnderTest();
        UseDisplay(screen.x, screen.y, 0);
    }

    // Sets the window to the whole screen's size, as maximising it would, and waits for it.
    // The open launcher lies inside the window's client area (over no title, menu or frame).
    wxRect ExpectLauncherInsideClientArea(wxWindow* panel)
    {
        const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        const wxRect launcher = panel->GetScreenRect();
        EXPECT_TRUE(client.Contains(launcher))
            << "launcher at " << launcher.x << "," << launcher.y << " " << launcher.width << "x"
            << launcher.height << ", client area at " << client.x << "," << client.y << " " << client.width
            << "x" << client.height;
        return launcher;
    }

    void FillScreen()
    {
        const wxSize screen = ScreenUnderTest();
        frame->SetSize(screen);
        tavik_test::WaitUntil([this, screen] { return frame->GetSize() == screen; });
    }

    VDwxTavik3Dlg* BuildAndShow()
    {
        frame = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        frame->Show();
        tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); });
        tavik_test::RunPendingEvents();
        return frame.get();
    }

    // The control lies wholly inside the frame's client area (in client coordinates).
    ::testing::AssertionResult InsideClientArea(int id)
    {
        wxWindow* control = frame->FindWindow(id);
        if (!control)
            return ::testing::AssertionFailure() << "no window " << id;
        if (!control->IsShownOnScreen())
            return ::testing::AssertionFailure() << "window " << id << " is not shown";
        const wxRect inClient(frame->ScreenToClient(control->GetScreenPosition()), control->GetSize());
        const wxRect client(wxPoint(0, 0), frame->GetClientSize());
        if (!client.Contains(inClient))
            return ::testing::AssertionFailure()
                   << "window " << id << " at (" << inClient.x << "," << inClient.y << " " << inClient.width
                   << "x" << inClient.height << ") outside the client area " << client.width << "x"
                   << client.height;
        return ::testing::AssertionSuccess();
    }

    // Scrolls the page area and any scrolled pane inside it that holds the control (a tab that
    // scrolls on its own), innermost first, as their scroll bars would, so that the control comes
    // into view, and tells where it falls short: a control that its parents cut (a notebook
    // narrower than its tab, say) or that lies beyond the scrolled extent stays out of reach.
    // The toolkit may place the scrolled controls only after the bars have moved (late on a busy
    // machine), and the next scroll is measured from where they are then: the control is scrolled
    // to from where it lies and looked at until it is in view, for as long as anything that is
    // to happen. Once one control is told, the rest are looked at once (a fault costs the whole
    // wait once).
    std::string ScrollIntoView(wxWindow* control)
    {
        std::string unseen;
        tavik_test::WaitUntil(
            [&]
            {
                ScrollTowards(control);
                unseen = NotInView(control);
                return unseen.empty();
            },
            outOfViewTold ? 0 : tavik_test::kConditionWaitMs);
        outOfViewTold = outOfViewTold || !unseen.empty();
        return unseen;
    }

    // One move of the bars of each scrolled window around the control, innermost first, to where
    // the control lies now.
    void ScrollTowards(wxWindow* control)
    {
        for (wxWindow* parent = control->GetParent(); parent && parent != frame.get();
             parent = parent->GetParent())
        {
            auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent);
            if (!scrolled)
                continue;
            int unitX = 1, unitY = 1;
            scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
            const wxSize room = scrolled->GetClientSize();
            const wxRect inside(
                scrolled->CalcUnscrolledPosition(scrolled->ScreenToClient(control->GetScreenPosition())),
                control->GetSize());
            // The scroll position that shows the control's far edge, or its near one when the
            // control is larger than the room.
            auto start = [](int near, int length, int roomLength, int unit, int now)
            {
                if (unit <= 0)
                    return now;
                const int pixels = length > roomLength ? near : std::max(0, near + length - roomLength);
                return (pixels + unit - 1) / unit;
            };
            int nowX = 0, nowY = 0;
            scrolled->GetViewStart(&nowX, &nowY);
            const int x = start(inside.x, inside.width, room.x, unitX, nowX);
            const int y = start(inside.y, inside.height, room.y, unitY, nowY);
            // By its bars where it has them, as the user moves it.
            const bool byBars = (x == nowX || tavik_test::DragScrollBarTo(scrolled, wxHORIZONTAL, x)) &&
                                (y == nowY || tavik_test::DragScrollBarTo(scrolled, wxVERTICAL, y));
            if (!byBars)
                scrolled->Scroll(x, y);
            tavik_test::RunPendingEvents();
        }
    }

    // Empty when the control is seen in the window as far as the page area's room allows: wholly,
    // or over the whole room where it is larger; else where it lies and how much of it is seen.
    std::string NotInView(wxWindow* control)
    {
        wxScrolledWindow* area = frame->GetPageArea();
        wxRect seen = control->GetScreenRect();
        for (wxWindow* parent = control->GetParent(); parent && parent != frame.get();
             parent = parent->GetParent())
            seen.Intersect(wxRect(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize()));
        seen.Intersect(wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize()));
        const wxRect whole = control->GetScreenRect();
        const wxSize room = area->GetClientSize();
        const wxSize wanted(std::min(whole.width, room.x), std::min(whole.height, room.y));
        if (seen.width >= wanted.x && seen.height >= wanted.y)
            return "";
        const wxPoint inArea = area->CalcUnscrolledPosition(area->ScreenToClient(whole.GetPosition()));
        std::ostringstream fault;
        fault << Describe(control) << " at " << inArea.x << "," << inArea.y << " " << whole.width << "x"
              << whole.height << " in an extent of " << area->GetVirtualSize().x << "x"
              << area->GetVirtualSize().y << ": " << seen.width << "x" << seen.height << " of it seen\n";
        return fault.str();
    }

    // Shows each page of the book in turn, what check finds under each gathered, then the page
    // that was shown before.
    static std::string EachPageOf(wxBookCtrlBase* tabs, const std::function<std::string(wxWindow*)>& check)
    {
        std::string faults;
        const int shown = tabs->GetSelection();
        for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        {
            tabs->ChangeSelection(i);
            tavik_test::RunPendingEvents();
            faults += check(tabs->GetPage(i));
        }
        if (shown >= 0)
            tabs->ChangeSelection(size_t(shown));
        tavik_test::RunPendingEvents();
        return faults;
    }

    // Shows each tab of each notebook and each page of each book under the window in turn.
    // With scrollThrough, every scrolled area shown on the way is scrolled to its end and back,
    // as the wheel and the scroll bars move it.
    static void ShowEveryTab(wxWindow* window, bool scrollThrough = false)
    {
        if (!window->IsShownOnScreen())
            return;
        if (auto* tabs = dynamic_cast<wxBookCtrlBase*>(window))
        {
            EachPageOf(tabs,
                       [&](wxWindow* page)
                       {
                           ShowEveryTab(page, scrollThrough);
                           return std::string();
                       });
            return;
        }
        if (scrollThrough)
            ScrollThrough(window);
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel())
                ShowEveryTab(child, scrollThrough);
    }

    static void ScrollThrough(wxWindow* window)
    {
        auto* scrolled = dynamic_cast<wxScrollHelperBase*>(window);
        if (!scrolled)
            return;
        int unitX = 0;
        int unitY = 0;
        scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
        const wxSize room = window->GetVirtualSize() - window->GetClientSize();
        if ((unitX <= 0 || room.x <= 0) && (unitY <= 0 || room.y <= 0))
            return;
        scrolled->Scroll(unitX > 0 ? room.x / unitX + 1 : -1, unitY > 0 ? room.y / unitY + 1 : -1);
        tavik_test::RunPendingEvents();
        scrolled->Scroll(0, 0);
        tavik_test::RunPendingEvents();
    }

    // Every enabled control shown under the window, each tab of each notebook and each page of
    // each book in turn, checked with ScrollIntoView.
    std::string ReachEveryControl(wxWindow* window)
    {
        std::string faults;
        if (!window->IsShownOnScreen())
            return faults;
        if (auto* tabs = dynamic_cast<wxBookCtrlBase*>(window))
            return EachPageOf(tabs, [&](wxWindow* page) { return ReachEveryControl(page); });
        for (wxWindow* child : window->GetChildren())
        {
            if (child->IsTopLevel() || !child->IsShownOnScreen())
                continue;
            // A book is a frame around its pages, and a static box one around its controls,
            // whose controls are checked themselves.
            if (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxBookCtrlBase*>(child) &&
                !dynamic_cast<wxStaticBox*>(child) && child->IsEnabled() && child->GetSize().x > 1 &&
                child->GetSize().y > 1)
                faults += ScrollIntoView(child);
            faults += ReachEveryControl(child);
        }
        return faults;
    }

    // Under the window, each tab of each notebook shown in turn: shown sibling controls that
    // overlap (a static box frames its siblings and is left out), and controls smaller than their
    // text asks for (a label, check box, radio button, button or link cut at its edge) whose
    // tool tip does not show their whole text. One fault a line.
    std::string OverlapsAndCutTexts(wxWindow* window)
    {
        std::string faults;
        if (!window->IsShownOnScreen())
            return faults;
        if (auto* tabs = dynamic_cast<wxBookCtrlBase*>(window))
            return EachPageOf(tabs, [&](wxWindow* page) { return OverlapsAndCutTexts(page); });
        std::vector<wxWindow*> shown;
        for (wxWindow* child : window->GetChildren())
        {
            if (child->IsTopLevel() || !child->IsShownOnScreen() || child->GetSize().x <= 1 ||
                child->GetSize().y <= 1 || dynamic_cast<wxStaticBox*>(child))
                continue;
            shown.push_back(child);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->GetRect().Intersects(shown[j]->GetRect()))
                    faults += Describe(shown[i]) + " overlaps " + Describe(shown[j]) + "\n";
        for (wxWindow* child : shown)
        {
            const bool texted = dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                                dynamic_cast<wxRadioButton*>(child) || dynamic_cast<wxButton*>(child) ||
                                dynamic_cast<wxHyperlinkCtrl*>(child);
            const wxString text = wxControl::RemoveMnemonics(child->GetLabel());
            if (texted && !text.empty())
            {
                const wxSize best = child->GetBestSize();
                const wxSize size = child->GetSize();
                if ((size.x < best.x || size.y < best.y) && !child->GetToolTipText().Contains(text))
                    faults += Describe(child) + " is " + std::to_string(size.x) + "x" +
                              std::to_string(size.y) + " for text that needs " + std::to_string(best.x) +
                              "x" + std::to_string(best.y) + ", with no tool tip that shows it whole\n";
            }
            faults += OverlapsAndCutTexts(child);
        }
        return faults;
    }

    // Under the window, each tab of each notebook shown in turn, what a user could not read: a
    // list or table with room for no whole row under its headings, a one-line field, choice or
    // number field lower than its text needs, a text wider than the room the page area gives
    // (a line that widens the page instead of wrapping), and a chart whose words run outside it.
    // One fault a line.
    std::string UnreadableParts(wxWindow* window)
    {
        std::string faults;
        if (!window->IsShownOnScreen())
            return faults;
        if (auto* tabs = dynamic_cast<wxBookCtrlBase*>(window))
            return EachPageOf(tabs, [&](wxWindow* page) { return UnreadableParts(page); });
        const int room = frame->GetPageArea()->GetClientSize().x;
        for (wxWindow* child : window->GetChildren())
        {
            if (child->IsTopLevel() || !child->IsShownOnScreen())
                continue;
            const wxSize size = child->GetSize();
            const int rows = RowsShown(child);
            if (rows >= 0 && rows < 1)
                faults += Describe(child) + " is " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                          ": room for no row\n";
            const bool oneLine =
                (dynamic_cast<wxTextCtrl*>(child) && !(child->GetWindowStyle() & wxTE_MULTILINE)) ||
                dynamic_cast<wxChoice*>(child) || dynamic_cast<wxComboBox*>(child) ||
                dynamic_cast<wxSpinCtrl*>(child) || dynamic_cast<wxSpinCtrlDouble*>(child);
            if (oneLine && size.y < child->GetBestSize().y)
                faults += Describe(child) + " is " + std::to_string(size.y) + " high for text that needs " +
                          std::to_string(child->GetBestSize().y) + "\n";
            // A text that asks for more than the room (not one that a wider page stretches).
            if (dynamic_cast<wxStaticText*>(child) && child->GetEffectiveMinSize().x > room)
                faults += Describe(child) + " asks for " + std::to_string(child->GetEffectiveMinSize().x) +
                          " in a page area " + std::to_string(room) + " wide\n";
            if (auto* chart = dynamic_cast<VDwxGraphPane*>(child))
                faults += ChartWordsOutside(chart);
            faults += UnreadableParts(child);
        }
        return faults;
    }

    // The one-line fields and choices under the window lower than their font's text with a pixel
    // of frame above and below it. What the toolkit asks for is no measure of that: made before
    // its window was on the screen, a field asks for the height of normal text at any text size.
    static std::string FieldsLowerThanTheirText(wxWindow* window)
    {
        std::string faults;
        for (wxWindow* child : window->GetChildren())
        {
            auto* field = dynamic_cast<wxTextCtrl*>(child);
            const bool oneLine = (field && field->IsSingleLine()) || dynamic_cast<wxChoice*>(child) ||
                                 dynamic_cast<wxComboBox*>(child);
            const int needed = child->GetCharHeight() + 2;
            if (oneLine && child->IsShownOnScreen() && child->GetSize().y < needed)
                faults += Describe(child) + " is " + std::to_string(child->GetSize().y) +
                          " high for text that needs " + std::to_string(needed) + "\n";
            faults += FieldsLowerThanTheirText(child);
        }
        return faults;
    }

    // The whole rows a list or table shows under its headings; -1 for other windows.
    static int RowsShown(wxWindow* window)
    {
        if (auto* grid = dynamic_cast<wxGrid*>(window))
        {
            const int below =
                grid->GetClientSize().y - (grid->GetColLabelSize() > 0 ? grid->GetColLabelSize() : 0);
            return grid->GetDefaultRowSize() > 0 ? below / grid->GetDefaultRowSize() : -1;
        }
        if (auto* list = dynamic_cast<wxListCtrl*>(window))
            return list->InReportView() ? list->GetCountPerPage() : -1;
        if (auto* list = dynamic_cast<wxListBox*>(window))
            return list->GetCountPerPage();
        return -1;
    }

    // The chart given the library's gamut slice: every word inside the chart.
    static std::string ChartWordsOutside(VDwxGraphPane* chart)
    {
        const wxSize size = chart->GetClientSize();
        if (size.x <= 0 || size.y <= 0)
            return "";
        const VDString shown = chart->GetScript();
        chart->Clear();
        chart->AddCommand(kChartWithLegend);
        wxBitmap bitmap(size.x, size.y);
        wxMemoryDC dc(bitmap);
        chart->PaintInto(dc, size.x, size.y);
        std::string faults;
        const std::vector<VDGraphTextBox>& boxes = chart->GetTextBoxes();
        const wxRect surface(wxPoint(0, 0), chart->GetSurfaceSize());
        if (boxes.empty())
            faults += Describe(chart) + " drew no words\n";
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const wxRect box(boxes[i].X, boxes[i].Y, boxes[i].Width, boxes[i].Height);
            if (!surface.Contains(box))
                faults += Describe(chart) + " " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                          ": \"" + boxes[i].Text.c_str() + "\" at " + std::to_string(box.x) + "," +
                          std::to_string(box.y) + " " + std::to_string(box.width) + "x" +
                          std::to_string(box.height) + " runs outside\n";
        }
        chart->Clear();
        chart->AddCommand(shown);
        chart->Refresh();
        return faults;
    }

    // The controls under the window that the keyboard should reach: each enabled, shown control
    // that takes the focus from the keyboard (a group of radio buttons once; a control made of
    // parts once, whichever of its parts takes the focus).
    static void KeyboardStops(wxWindow* window, std::set<wxWindow*>& stops)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
                continue;
            // A choice without items has nothing to choose, a list or table without rows nothing
            // to go through: Tab passes them by.
            auto* choice = dynamic_cast<wxChoice*>(child);
            if ((choice && choice->IsEmpty()) || VDwxKeyboardReach::IsEmptyList(child))
                continue;
            if (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxBookCtrlBase*>(child) &&
                child->CanAcceptFocusFromKeyboard() && child->GetSize().x > 1 && child->GetSize().y > 1)
            {
                stops.insert(TabStopOf(child));
                continue;
            }
            KeyboardStops(child, stops);
        }
    }

    // The window of the frame whose toolkit widget has the keyboard focus, or holds the widget
    // that has it (the button inside a choice, say); null when the focus is elsewhere.
    wxWindow* FocusedWindow()
    {
        GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(frame->m_widget));
        std::map<GtkWidget*, wxWindow*> owners;
        std::function<void(wxWindow*)> collect = [&](wxWindow* window)
        {
            for (wxWindow* child : window->GetChildren())
            {
                if (child->IsTopLevel())
                    continue;
                owners[child->m_widget] = child;
                if (child->m_wxwindow)
                    owners[child->m_wxwindow] = child;
                collect(child);
            }
        };
        collect(frame.get());
        for (GtkWidget* widget = focused; widget; widget = gtk_widget_get_parent(widget))
            if (auto found = owners.find(widget); found != owners.end())
                return found->second;
        return nullptr;
    }

    // Tabs once around the window from the page's first control, the tabs of the page's notebooks
    // as they are now: every keyboard stop of the page must take the focus, and each control that
    // has it must be in view (the page area scrolls to it). Returns the faults, one a line.
    std::string TabAround(wxWindow* page)
    {
        std::set<wxWindow*> wanted;
        KeyboardStops(page, wanted);
        if (wanted.empty())
            return "";
        std::string faults;
        std::set<wxWindow*> reached;
        std::map<wxWindow*, int> visits;
        frame->GetPageArea()->Scroll(0, 0);
        page->SetFocus();
        tavik_test::RunPendingEvents();
        const int limit = int(wanted.size()) * 3 + 40;
        GtkWidget* was = gtk_window_get_focus(GTK_WINDOW(frame->m_widget));
        for (int i = 0; i < limit && reached.size() < wanted.size(); ++i)
        {
            tavik_test::PressOnKeyboard(XK_Tab);
            auto moved = [this, &was] { return gtk_window_get_focus(GTK_WINDOW(frame->m_widget)) != was; };
            // The key is in the toolkit's queue once it returns; a control that keeps Tab is a
            // fault, so the wait costs time only in a run that fails anyway.
            if (!tavik_test::WaitUntil(moved))
            {
                // A control that keeps Tab for itself lets Ctrl+Tab out.
                wxWindow* stuck = FocusedWindow();
                faults += "Tab stays in " + Describe(stuck) + "\n";
                tavik_test::PressOnKeyboard(XK_Tab, ControlMask);
                if (!tavik_test::WaitUntil(moved))
                    break;
            }
            tavik_test::RunPendingEvents();
            was = gtk_window_get_focus(GTK_WINDOW(frame->m_widget));
            wxWindow* now = FocusedWindow();
            // The stop is the control that has the focus, or the one whose part has it.
            wxWindow* stop = now;
            while (stop && !wanted.count(TabStopOf(stop)) && stop != page)
                stop = stop->GetParent();
            if (!stop || stop == page)
                continue;
            reached.insert(TabStopOf(stop));
            if (++visits[stop] > 1)
                continue;
            // The scrolling follows the focus at once; a tab shown for the first time may still
            // wait for its deferred layout (a timer of up to 200 ms), which a busy machine runs
            // later. The first control that stays out of view is waited for as long as anything
            // that is to happen; once one is told, the rest are looked at as they are.
            std::string unseen;
            tavik_test::WaitUntil(
                [&]
                {
                    unseen = NotInView(stop);
                    return unseen.empty();
                },
                faults.empty() ? tavik_test::kConditionWaitMs : 0);
            if (!unseen.empty())
                faults += "focused but not in view: " + unseen;
        }
        for (wxWindow* stop : wanted)
            if (!reached.count(stop))
                faults += "never reached with Tab: " + Describe(stop) + "\n";
        return faults;
    }

    // TabAround for each tab of each notebook of the page, shown in turn.
    std::string TabAroundEveryTab(wxWindow* page, wxWindow* window)
    {
        if (!window->IsShownOnScreen())
            return "";
        std::string faults;
        std::vector<wxBookCtrlBase*> books;
        std::function<void(wxWindow*)> findBooks = [&](wxWindow* w)
        {
            for (wxWindow* child : w->GetChildren())
            {
                if (child->IsTopLevel() || !child->IsShownOnScreen())
                    continue;
                if (auto* tabs = dynamic_cast<wxBookCtrlBase*>(child))
                    books.push_back(tabs);
                else
                    findBooks(child);
            }
        };
        findBooks(window);
        for (wxBookCtrlBase* tabs : books)
        {
            const int shown = tabs->GetSelection();
            for (size_t i = 0; i < tabs->GetPageCount(); ++i)
            {
                tabs->ChangeSelection(i);
                tavik_test::RunPendingEvents();
                const std::string found = TabAroundEveryTab(page, tabs->GetPage(i));
                if (!found.empty())
                    faults += "tab " + std::to_string(i) + ": " + found;
            }
            if (shown >= 0)
                tabs->ChangeSelection(size_t(shown));
            tavik_test::RunPendingEvents();
        }
        if (books.empty())
            faults += TabAround(page);
        return faults;
    }

    layout_test::InProgramFolder folder;
    main_window_test::ProgramStrings strings;
    FakeAppLib library;
    wxWeakRef<VDwxTavik3Dlg> frame;
    VDDisplayProvider previousDisplays = nullptr;
    bool outOfViewTold = false;
};

// On the screen under test (1280 x 720 by default) every page of every workflow and tool shows
// Back and Next (where the page has them) and Help inside the window, the window is no larger
// than the screen, and a page larger than the room it gets can be scrolled to its end.
TEST_F(MainWindowScreenFitTest, EveryPageKeepsItsNavigationInView)
{
    UseScreenUnderTest();
    const wxSize screen = ScreenUnderTest();
    BuildAndShow();
    const wxSize outer = frame->GetSize();
    EXPECT_LE(outer.x, screen.x);
    EXPECT_LE(outer.y, screen.y);
    wxScrolledWindow* area = frame->GetPageArea();
    ASSERT_NE(area, nullptr);

    for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
    {
        SCOPED_TRACE("page " + std::to_string(page));
        frame->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        EXPECT_LE(frame->GetSize().y, screen.y);
        EXPECT_TRUE(InsideClientArea(MainIds::HelpButton));
        for (int id : {MainIds::BackButton, MainIds::NextButton})
        {
            wxWindow* button = frame->FindWindow(id);
            ASSERT_NE(button, nullptr);
            if (button->IsShown())
            {
                EXPECT_TRUE(InsideClientArea(id));
            }
        }
        // What does not fit scrolls: the scrolled extent holds the whole page.
        wxWindow* shown = frame->GetBook()->GetPage(size_t(page));
        const wxSize needed = shown->GetBestSize();
        const wxSize extent = area->GetVirtualSize();
        EXPECT_GE(extent.x, needed.x);
        EXPECT_GE(extent.y, needed.y);
    }
    tavik_test::SaveScreenshot(frame.get(),
                               tavik_test::ScreenshotFolder() + "/MainWindow" + ScreenName() + ".png");
}

// Every page of every workflow and tool on the screen under test, at the window's first size,
// maximised, and at the layout's own width and the screen's height (a place the user kept):
// every enabled control on every tab can be brought into the window with the scroll bars, the
// charts beside the settings included, and a page that does not fit shows its bars. At the
// first size and maximised, no shown control overlaps its neighbour either, and every label,
// check box, radio button, button and link has room for its text, or shows it whole in its
// tool tip.
TEST_F(MainWindowScreenFitTest, EveryControlOfEveryPageScrollsIntoViewOverlapsNoneAndShowsItsText)
{
    UseScreenUnderTest();
    BuildAndShow();
    enum class Size
    {
        First,
        LayoutWidth,
        Maximised
    };
    for (Size size : {Size::First, Size::LayoutWidth, Size::Maximised})
    {
        const bool maximised = size == Size::Maximised;
        if (size == Size::LayoutWidth)
        {
            const wxSize kept(std::min(1200, ScreenUnderTest().x), ScreenUnderTest().y);
            frame->SetSize(kept);
            tavik_test::WaitUntil([this, kept] { return frame->GetSize() == kept; });
        }
        if (maximised)
            FillScreen();
        const char* sizeName = size == Size::First ? "" : maximised ? "Max" : "LayoutWidth";
        for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
        {
            SCOPED_TRACE("page " + std::to_string(page) + " " + sizeName);
            frame->ShowPage(page, 0);
            tavik_test::RunPendingEvents();
            wxWindow* shown = frame->GetBook()->GetPage(size_t(page));
            EXPECT_EQ(ReachEveryControl(shown), "");
            // Narrower than the window opens, a page may wrap or shorten its texts; what it
            // shows must still be reachable.
            if (size != Size::LayoutWidth)
            {
                EXPECT_EQ(OverlapsAndCutTexts(shown), "");
            }
            EXPECT_EQ(UnreadableParts(shown), "");
            // A page that does not fit shows its scroll bar beside it, not one that appears only
            // while the pointer passes over the edge: the bar takes its room.
            wxScrolledWindow* area = frame->GetPageArea();
            const wxSize room = area->GetClientSize();
            const wxSize extent = area->GetVirtualSize();
            if (extent.y > room.y)
            {
                EXPECT_LT(room.x, area->GetSize().x) << "no scroll bar for a page " << extent.y << " high";
            }
            if (extent.x > room.x)
            {
                EXPECT_LT(room.y, area->GetSize().y) << "no scroll bar for a page " << extent.x << " wide";
                // Sideways only for controls that need it: laid out now, the page's own parts
                // would fit the room.
                if (wxSizer* parts = shown->GetSizer())
                {
                    EXPECT_GT(parts->CalcMin().x, room.x) << "the page scrolls sideways to " << extent.x
                                                          << " though its controls fit in " << room.x;
                }
            }
            frame->GetPageArea()->Scroll(0, 0);
            tavik_test::RunPendingEvents();
            tavik_test::SaveScreenshot(frame.get(), tavik_test::ScreenshotFolder() + "/MainWindowReach" +
                                                        ScreenName() + "-" + std::to_string(page) + sizeName +
                                                        ".png");
        }
    }
}

// The preferences dialog on the screen under test, its folders, subtitle and a logo that is no
// longer there filled in: each field and choice has the height its text needs, and no label,
// check box or button is cut.
TEST_F(MainWindowScreenFitTest, EveryFieldOfThePreferencesDialogHasTheRoomItsTextNeeds)
{
    UseScreenUnderTest();
    library.Preferences["PrefsProfileOptions/UseCustomICCFolder"] = "1";
    library.Preferences["PrefsProfileOptions/CustomICCFolder"] = "/home/user/Profiles";
    library.Preferences["PrefsReportOptions/DefaultReportSavePath"] = "/home/user/Reports";
    library.Preferences["PrefsReportOptions/ReportSubTitle"] = "Proofing department";
    library.Preferences["PrefsReportOptions/ReportLogoPath"] = "/nowhere/logo-moved-away.png";
    BuildAndShow();
    auto* dialog = new VDwxTavik3PrefsDlg(frame.get());
    dialog->Show();
    tavik_test::WaitUntil([dialog] { return dialog->IsShownOnScreen(); });
    tavik_test::RunPendingEvents();
    EXPECT_EQ(FieldsLowerThanTheirText(dialog), "");
    EXPECT_EQ(OverlapsAndCutTexts(dialog), "");
    tavik_test::SaveScreenshot(dialog,
                               tavik_test::ScreenshotFolder() + "/Preferences" + ScreenName() + ".png");
    dialog->Destroy();
    tavik_test::RunPendingEvents();
}

// The window opens as large as its pages ask for at the desktop's text size, up to the work
// area: on a screen with room, no page of a workflow or tool is cut at the right (wider than
// the page area shows), and the header above it holds the workflow's title and description.
TEST_F(MainWindowScreenFitTest, TheFirstSizeGivesEveryPageItsWidthWhereTheScreenHasRoom)
{
    UseScreenUnderTest();
    const wxSize screen = ScreenUnderTest();
    BuildAndShow();
    // The header's lower band holds two lines of text at the window's text size below its
    // upper band: the workflow's title and, under it, its description.
    wxWindow* header = frame->FindWindow(MainIds::TopBanner);
    ASSERT_NE(header, nullptr);
    if (header->IsShown())
    {
        EXPECT_GE(header->GetSize().y, VDwxBannerTopPane::kUpperBand + 2 * header->GetCharHeight())
            << "text " << header->GetCharHeight() << " pixels high";
    }
    const int decoration = frame->GetSize().x - frame->GetPageArea()->GetClientSize().x;
    for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
    {
        SCOPED_TRACE("page " + std::to_string(page));
        frame->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        wxWindow* shown = frame->GetBook()->GetPage(size_t(page));
        const int needed = shown->GetBestSize().x;
        if (needed + decoration <= screen.x)
        {
            EXPECT_GE(frame->GetPageArea()->GetClientSize().x, needed)
                << "the page needs " << needed << " of a screen " << screen.x << " wide";
        }
    }
}

// The launcher's tiles, Home and Help show pictures rendered for the screen's scale: at two
// pixels a point, twice as many pixels as the room they take, not the small picture doubled.
TEST_F(MainWindowScreenFitTest, EveryPictureOfTheLauncherHomeAndHelpIsRenderedForTheScreensScale)
{
    UseScreenUnderTest();
    BuildAndShow();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->GetSlidePanel() != nullptr; }));
    const double scale = frame->GetContentScaleFactor();
    std::vector<VDwxBitmapButton*> buttons;
    for (int id : {MainIds::HomeButton, MainIds::HelpButton})
        buttons.push_back(dynamic_cast<VDwxBitmapButton*>(frame->FindWindow(id)));
    for (int id :
         {LauncherIds::NewPrinterProfileButton, LauncherIds::DeviceLinkButton, LauncherIds::EditingButton,
          LauncherIds::IterationButton, LauncherIds::RecalculateButton, LauncherIds::ColorMatchButton,
          LauncherIds::ProfileManagerButton, LauncherIds::BatchButton})
        buttons.push_back(dynamic_cast<VDwxBitmapButton*>(frame->GetSlidePanel()->FindWindow(id)));
    for (VDwxBitmapButton* button : buttons)
    {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(Describe(button));
        const wxBitmap picture = button->GetBitmap();
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(picture.GetScaleFactor(), scale);
        // The room the picture takes is the one it took at one pixel a point.
        EXPECT_LE(picture.GetLogicalSize().x, button->GetBitmapSize().x);
        EXPECT_EQ(picture.GetWidth(), int(picture.GetLogicalSize().x * scale + 0.5));
        if (scale < 2)
            continue;
        // A doubled picture repeats every pixel in a 2 x 2 block; a rendered one has edges
        // between them.
        const wxImage image = picture.ConvertToImage();
        bool blocks = true;
        for (int y = 0; y + 1 < image.GetHeight() && blocks; y += 2)
            for (int x = 0; x + 1 < image.GetWidth() && blocks; x += 2)
                for (int c = 0; c < 3; ++c)
                {
                    const auto at = [&](int dx, int dy)
                    { return image.GetData()[3 * ((y + dy) * image.GetWidth() + x + dx) + c]; };
                    if (at(0, 0) != at(1, 0) || at(0, 0) != at(0, 1) || at(0, 0) != at(1, 1))
                        blocks = false;
                }
        EXPECT_FALSE(blocks) << "the picture is its small rendering doubled";
    }
    tavik_test::SaveScreenshot(frame.get(), tavik_test::ScreenshotFolder() + "/MainWindowPictures" +
                                                ScreenName() + ".png");
}

// The open launcher on the screen under test, at the window's first size and maximised: it lies
// inside the window's client area and leaves the status row below the pages free; each of its
// title strips is as high as its title's text and a margin above and below it, a margin that
// grows with the text; every tile and link of it can be scrolled into view inside it.
TEST_F(MainWindowScreenFitTest, EveryPartOfTheOpenLauncherFitsItAndItLeavesTheWindowFree)
{
    UseScreenUnderTest();
    BuildAndShow();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->GetSlidePanel() != nullptr; }));
    VDwxTavik3SlidePanel* panel = frame->GetSlidePanel();
    for (bool maximised : {false, true})
    {
        SCOPED_TRACE(maximised ? "maximised" : "first size");
        if (maximised)
            FillScreen();
        frame->ShowPage(MainPages::Home, 0);
        tavik_test::RunPendingEvents();
        panel->Slide(true);
        for (int i = 0; i < 200 && panel->state != VDwxSliderPanelBase::Open; ++i)
            panel->Step();
        tavik_test::RunPendingEvents();
        ASSERT_EQ(panel->state, VDwxSliderPanelBase::Open);
        panel->UpdatePlacement();
        tavik_test::RunPendingEvents();

        const wxRect launcher = ExpectLauncherInsideClientArea(panel);
        wxWindow* status = frame->FindWindow(MainIds::BottomBanner);
        ASSERT_NE(status, nullptr);
        if (status->IsShownOnScreen())
        {
            EXPECT_FALSE(launcher.Intersects(status->GetScreenRect()))
                << "the launcher covers the status row";
        }

        const double scale = VDwxTextScale();
        for (int id : {LauncherIds::PrinterHeader, LauncherIds::DeviceLinkHeader, LauncherIds::ToolsHeader})
        {
            auto* strip = dynamic_cast<VDwxSliderPanelHeader*>(panel->FindWindow(id));
            ASSERT_NE(strip, nullptr);
            wxClientDC dc(strip);
            dc.SetFont(DeriveFont(strip->GetFont(), 110, 12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, 0, -1,
                                  wxEmptyString));
            const int text = dc.GetTextExtent(ToWxString(strip->GetTitleText())).y;
            const int margin = int(4 * scale + 0.5);
            EXPECT_GE(strip->GetSize().y, text + 2 * margin)
                << Describe(strip) << " for a title " << text << " high at " << scale << " times the text";
        }
        std::string unseen;
        for (wxWindow* stop : panel->KeyboardStops())
        {
            // Each scrolled pane between the stop and the launcher brings it into its view.
            for (wxWindow* parent = stop->GetParent(); parent && parent != panel;
                 parent = parent->GetParent())
            {
                auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent);
                if (!scrolled)
                    continue;
                int unitX = 1, unitY = 1;
                scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
                const wxPoint at =
                    scrolled->CalcUnscrolledPosition(scrolled->ScreenToClient(stop->GetScreenPosition()));
                const int over = std::max(0, at.y + stop->GetSize().y - scrolled->GetClientSize().y);
                scrolled->Scroll(-1, unitY > 0 ? (over + unitY - 1) / unitY : 0);
                tavik_test::RunPendingEvents();
            }
            const wxRect seen = stop->GetScreenRect();
            if (!panel->GetScreenRect().Contains(seen))
                unseen += Describe(stop) + " at " + std::to_string(seen.x) + "," + std::to_string(seen.y) +
                          " " + std::to_string(seen.width) + "x" + std::to_string(seen.height) + "\n";
            if (stop->GetSize().y < stop->GetBestSize().y)
                unseen += Describe(stop) + " is " + std::to_string(stop->GetSize().y) +
                          " high for text that needs " + std::to_string(stop->GetBestSize().y) + "\n";
        }
        EXPECT_EQ(unseen, "") << "out of the launcher's view";
        tavik_test::SaveScreenshot(frame.get(), tavik_test::ScreenshotFolder() + "/MainWindowLauncher" +
                                                    ScreenName() + (maximised ? "Max" : "") + ".png");
        panel->Slide(false);
        for (int i = 0; i < 200 && panel->state != VDwxSliderPanelBase::Hidden; ++i)
            panel->Step();
        tavik_test::RunPendingEvents();
    }
}

// A window place the preferences keep wins over the size the content asks for, where it fits
// the screen: the user's own size comes back at any text size.
TEST_F(MainWindowScreenFitTest, TheFirstSizeGivesWayToTheStoredPlace)
{
    UseScreenUnderTest();
    const wxSize screen = ScreenUnderTest();
    // Not below the window's least size of 1200 x 900 (or the screen's size, if smaller).
    const int left = screen.x >= 1240 ? 40 : 0;
    const wxRect stored(left, 0, std::min(1300, screen.x - left), std::min(950, screen.y));
    const std::string value = " " + std::to_string(stored.x) + " " + std::to_string(stored.y) + " " +
                              std::to_string(stored.width) + " " + std::to_string(stored.height);
    // Main windows of earlier tests may still wait for their deletion and hold the plain name.
    library.Preferences["GUI/TavikDlg"] = value;
    for (int suffix = 2; suffix < 50; ++suffix)
        library.Preferences["GUI/TavikDlg-" + std::to_string(suffix)] = value;
    BuildAndShow();
    EXPECT_EQ(frame->GetRect(), stored);
}

// On the screen under test, maximised and not, the Tab key reaches every enabled control of every
// page, each tab of the page's notebooks shown in turn, and the page area scrolls to the control
// that has the focus, so that the user sees where the keyboard is.
TEST_F(MainWindowScreenFitTest, EveryControlOfEveryPageIsReachedWithTabAndScrolledIntoView)
{
    UseScreenUnderTest();
    BuildAndShow();
    ASSERT_TRUE(tavik_test::Activate(frame.get())) << "the window never became active";
    for (bool maximised : {false, true})
    {
        if (maximised)
            FillScreen();
        for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
        {
            SCOPED_TRACE("page " + std::to_string(page) + (maximised ? " maximised" : ""));
            frame->ShowPage(page, 0);
            tavik_test::RunPendingEvents();
            wxWindow* shown = frame->GetBook()->GetPage(size_t(page));
            EXPECT_EQ(TabAroundEveryTab(shown, shown), "");
        }
    }
}

// The open launcher lies inside the window's client area, below its title bar and menus, on a
// 1280 x 720 screen and after the window is moved down and back up.
TEST_F(MainWindowScreenFitTest, TheLauncherStaysInsideTheWindowWhenTheWindowMoves)
{
    UseDisplay(1280, 720, 0);
    BuildAndShow();
    frame->SetSize(wxSize(1100, 620));
    tavik_test::RunPendingEvents();
    VDwxSliderPanel* panel = frame->GetSlidePanel();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 100 && panel->state != VDwxSliderPanelBase::Open; ++i)
        panel->Step();
    tavik_test::RunPendingEvents();
    ASSERT_EQ(panel->state, VDwxSliderPanelBase::Open);
    for (int down : {0, 60, -40})
    {
        SCOPED_TRACE(down);
        const wxPoint to = frame->GetPosition() + wxPoint(0, down);
        frame->Move(to);
        tavik_test::WaitUntil([this, to] { return frame->GetPosition() == to; }, 2000);
        tavik_test::RunPendingEvents();
        ExpectLauncherInsideClientArea(panel);
    }
}

// A screen with room for the layout's own size keeps that size as the window's; a panel that
// takes part of a low screen leaves the window within what remains.
TEST_F(MainWindowScreenFitTest, TheLayoutSizeStaysWhereItFitsAndTheWorkAreaBoundsIt)
{
    const struct
    {
        int width, height, panel;
        wxSize expected;
    } cases[] = {
        {1600, 1000, 0, wxSize(1200, 900)}, // room enough: the layout's size
        {1366, 768, 40, wxSize(1200, 728)}, // a panel at the bottom: up to the panel
        {1280, 800, 0, wxSize(1200, 0)},    // low screen: the layout's size without the top banner
        {1024, 600, 24, wxSize(1024, 576)}, // narrower than the layout
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UseDisplay(c.width, c.height, c.panel);
        BuildAndShow();
        wxSize expected = c.expected;
        if (expected.y == 0)
            expected.y = 900 - frame->FindWindow(MainIds::TopBanner)->GetSize().y;
        EXPECT_EQ(frame->GetSize(), expected);
        EXPECT_LE(frame->GetMinSize().y, c.height - c.panel);
        EXPECT_TRUE(InsideClientArea(MainIds::HelpButton));
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }
}

// The iteration page on a netbook's 1024 x 600 screen once a chart is loaded: the labels the
// library then gives the information rows ("Maximum dE 2000", wider than those it gives without
// a chart) leave the page as narrow as the page area, as it is loaded and when it is shown again
// after Home, with the link list, "Show reference" and the patches wholly in view and their text
// readable.
TEST_F(MainWindowScreenFitTest, TheIterationPageWithAChartLoadedFitsANetbookScreen)
{
    UseDisplay(1024, 600, 0);
    const int64_t optimiser = tavik_test::FakeObjectId(9);
    library.OnCode(MsgDLIterationCreate,
                   [optimiser](FakeAppLib& lib, const tavik_test::FakeSent& request)
                   {
                       if (request.TargetId == 0)
                           lib.SendToUI(VDCommMessage(MsgDLIterationCreate, 0, optimiser));
                   });
    BuildAndShow();
    frame->ShowPage(MainPages::DLIteration, 0);
    tavik_test::RunPendingEvents();
    // What the library sends for a chart of 30 patches it has read.
    const std::string patches = tavik_test::PatchListText(tavik_test::RampColours(30));
    const struct
    {
        int32_t code;
        int64_t value;
        std::string text;
    } loaded[] = {
        {MsgDLIterationMeasuredPatches, -7, patches},
        {MsgDLIterationReferencePatches, 1, patches},
        {MsgColorSpaceList, 0, "press-measurements-2026-12-14.txt"},
        {MsgStatusText, 0, "30"},
        {MsgStatusText, 1, "30"},
        {MsgStatusText, 2, "Average dE 2000"},
        {MsgStatusText, 3, "Maximum dE 2000"},
        {MsgStatusText, 4, "12.37"},
        {MsgStatusText, 5, "28.27 (A2)"},
        {MsgCommandState, MsgDLIterationReferencePatches, "1"},
        {MsgCommandState, MsgDLIterationMeasuredPatches, "1"},
    };
    for (const auto& message : loaded)
        library.SendToUI(VDCommMessage(message.code, optimiser, message.value, message.text.c_str()));
    tavik_test::RunPendingEvents();
    for (bool again : {false, true})
    {
        SCOPED_TRACE(again ? "shown again after Home" : "as loaded");
        if (again)
        {
            frame->ShowPage(MainPages::Home, 0);
            tavik_test::RunPendingEvents();
            frame->ShowPage(MainPages::DLIteration, 0);
            tavik_test::RunPendingEvents();
        }
        wxScrolledWindow* area = frame->GetPageArea();
        wxWindow* page = frame->GetBook()->GetPage(MainPages::DLIteration);
        const int room = area->GetClientSize().x;
        EXPECT_LE(page->GetBestSize().x, room) << "the page needs more than the page area's width";
        EXPECT_LE(area->GetVirtualSize().x, room) << "the page scrolls sideways";
        for (int id : {OptDLIds::DeviceLinkList, OptDLIds::ShowReferenceCheck, OptDLIds::PatchesPane})
        {
            wxWindow* control = frame->FindWindow(id);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(NotInView(control), "");
        }
        EXPECT_EQ(OverlapsAndCutTexts(page), "");
    }
    tavik_test::SaveScreenshot(frame.get(), tavik_test::ScreenshotFolder() + "/IterationChartNetbook.png");
}

// A field the page hides (the first printed tone's, while the highlights are left to their
// default) stays out of the toolkit's way when the page scrolls: the wheel turned over the page
// and its scroll bar moved to the end and back print nothing.
TEST_F(MainWindowScreenFitTest, ScrollingAPageWithAHiddenFieldPrintsNothing)
{
    UseDisplay(1280, 720, 0);
    tavik_test::ConsoleCapture console;
    BuildAndShow();
    frame->ShowPage(MainPages::ICCCMYKMode, 0);
    tavik_test::RunPendingEvents();
    auto* choice = dynamic_cast<wxChoice*>(frame->FindWindow(ICCCMYKGeneralIds::HighlightsChoice));
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(0);
    choice->GetEventHandler()->ProcessEvent(chosen);
    tavik_test::RunPendingEvents();
    wxWindow* tone = frame->FindWindow(ICCCMYKGeneralIds::HighlightsSpin);
    ASSERT_NE(tone, nullptr);
    ASSERT_FALSE(tone->IsShown()) << "the default highlights hide the tone's field";
    auto* panel = dynamic_cast<wxScrolledWindow*>(choice->GetParent());
    ASSERT_NE(panel, nullptr);
    frame->FindWindow(MainIds::NextButton)->SetFocus();
    tavik_test::RunPendingEvents();
    // The wheel over the middle of the settings, as a user reads down them.
    const wxPoint middle =
        panel->GetScreenPosition() + wxPoint(panel->GetClientSize().x / 2, panel->GetClientSize().y / 2);
    tavik_test::TurnWheelAt(middle, -4);
    int x = 0;
    int y = 0;
    panel->GetViewStart(&x, &y);
    EXPECT_GT(y, 0) << "the wheel scrolls the settings";
    ScrollThrough(panel);
    EXPECT_EQ(console.Lines(), std::vector<std::string>{});
}

// Walking every page prints nothing: no toolkit criticals or warnings (a control squeezed below
// its minimum, or a hidden control moved by a scroll, say) and no debug lines of the program's
// normal work, with every tab of every page shown and scrolled through, at 1280 x 720 and on the
// full screen of that size.
TEST_F(MainWindowScreenFitTest, WalkingEveryPagePrintsNothing)
{
    UseDisplay(1280, 720, 0);
    tavik_test::ConsoleCapture console;
    BuildAndShow();
    for (bool maximised : {false, true})
    {
        if (maximised)
        {
            frame->SetSize(wxSize(1280, 720));
            tavik_test::WaitUntil([this] { return frame->GetSize() == wxSize(1280, 720); });
        }
        for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
        {
            frame->ShowPage(page, 0);
            tavik_test::RunPendingEvents();
            ScrollThrough(frame->GetBook()->GetParent());
            ShowEveryTab(frame->GetBook()->GetPage(size_t(page)), true);
        }
    }
    // Back to a small page, and the window resized as a user drags it.
    frame->ShowPage(MainPages::ColorMatch, 0);
    frame->SetSize(wxSize(1200, 700));
    tavik_test::RunPendingEvents();
    frame->Destroy();
    tavik_test::RunPendingEvents();
    EXPECT_EQ(console.Lines(), std::vector<std::string>{});
}
} // namespace
