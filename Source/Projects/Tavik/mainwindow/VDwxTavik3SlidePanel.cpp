#include "mainwindow/VDwxTavik3SlidePanel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <wx/dcclient.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "VDDebugLog.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDLock.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxHyperlinkCtrl.h"
#include "controls/VDwxTakeKeyboard.h"
#include "controls/VDwxKeyboardReach.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxScaling.h"
#include "controls/VDwxScrolledWindow.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"

using namespace LauncherIds;

namespace
{
// One slide: ten steps of 10 ms.
const int kStepInterval = 10;
const int kSlideDuration = 100;

struct InfoType
{
    const char* picture; // ".png" appended for the file; the colour and position keys start with it
    const char* text;    // the text keys are "SliderInfo" + this + "Text1" / "Text2"
};

// By info type.
const InfoType kInfoTypes[] = {
    {"PrinterProfilingBg", "PrinterProfiling"},
    {"PrinterReprofilingBg", "PrinterReprofiling"},
    {"DLProfilingBg", "DeviceLink"},
    {"DLEditingBg", "DeviceLinkEdit"},
    {"RecalculateBg", "Recalculate"},
    {"LinearizeDLBg", "Linearize"},
    {"DLOptimizeBg", "Optimize"},
    {"DLInkSaveBg", "SaveInk"},
    {"ColorMatchBg", "ColorMatch"},
    {"BatchBg", "Batch"},
    {"ProfileManagerBg", "ProfileMgr"},
};
const int kInfoTypeCount = int(sizeof(kInfoTypes) / sizeof(kInfoTypes[0]));

// The buttons in the order in which the pointer is tested against them, with their info type.
const struct
{
    int button;
    int type;
} kHoverOrder[] = {
    {NewPrinterProfileButton, 0}, {UpdateProfileButton, 1}, {DeviceLinkButton, 2}, {EditingButton, 3},
    {SaveInkButton, 7},           {ColorMatchButton, 8},    {BatchButton, 9},      {ProfileManagerButton, 10},
    {RecalculateButton, 4},       {LinearizationButton, 5}, {IterationButton, 6},
};

// The icon buttons in the order their icons are set, with the icon and the caption's key.
const struct
{
    int button;
    const char* icon;
    int caption;
    const char* captionKey;
} kTiles[] = {
    {NewPrinterProfileButton, "Printer.png", NewPrinterProfileCaption, "SliderButtonLabelPrinterProfiling"},
    {UpdateProfileButton, "Reprofiler.png", UpdateProfileCaption, "SliderButtonLabelPrinterReprofiling"},
    {DeviceLinkButton, "DeviceLink.png", DeviceLinkCaption, "SliderButtonLabelDeviceLink"},
    {EditingButton, "EditLink.png", EditingCaption, "SliderButtonLabelDeviceLinkEdit"},
    {SaveInkButton, "SaveInk.png", SaveInkCaption, "SliderButtonLabelSaveInk"},
    {ColorMatchButton, "ColorMatch.png", ColorMatchCaption, "SliderButtonLabelColorMatch"},
    {ProfileManagerButton, "ProfileMgr.png", ProfileManagerCaption, "SliderButtonLabelProfileMgr"},
    {BatchButton, "Batch.png", BatchCaption, "SliderButtonLabelBatch"},
    {RecalculateButton, "Recalculate.png", RecalculateCaption, "SliderButtonLabelRecalculate"},
    {LinearizationButton, "LinearizeDL.png", LinearizationCaption, "SliderButtonLabelLIN"},
    {IterationButton, "DLOptimize.png", IterationCaption, "SliderButtonLabelDLOptimize"},
};

// The tiles as they read, line by line: the order of Tab.
const int kReadingOrder[] = {NewPrinterProfileButton, UpdateProfileButton, DeviceLinkButton,
                             EditingButton,           SaveInkButton,       IterationButton,
                             LinearizationButton,     RecalculateButton,   ColorMatchButton,
                             ProfileManagerButton,    BatchButton};

const int kCaptionFontOrder[] = {DeviceLinkCaption,    EditingCaption,        NewPrinterProfileCaption,
                                 SaveInkCaption,       UpdateProfileCaption,  ColorMatchCaption,
                                 BatchCaption,         ProfileManagerCaption, RecalculateCaption,
                                 LinearizationCaption, IterationCaption};

const struct
{
    int id;
    const char* key; // also the label when the key has no text
    int flags;
} kFooterLinks[] = {
    {CommandIds::HomePage, "MenuHomepage", wxALIGN_CENTER | wxALL},
    {CommandIds::Preferences, "Preferences", wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL},
};

int gFadeLevel = 0;

#ifdef __WXGTK__
// Presses the key on the window as the keyboard would, through the toolkit's own handling: its
// menu bar's F10 and its shortcuts take part.
void PressOn(wxWindow* owner, const wxKeyEvent& event)
{
    GdkWindow* window = owner->m_widget ? gtk_widget_get_window(owner->m_widget) : nullptr;
    if (!window)
        return;
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(window));
    key->key.time = GDK_CURRENT_TIME;
    key->key.keyval = guint(event.GetRawKeyCode());
    key->key.hardware_keycode = guint16(event.GetRawKeyFlags());
    key->key.state = (event.ControlDown() ? GDK_CONTROL_MASK : 0) | (event.ShiftDown() ? GDK_SHIFT_MASK : 0) |
                     (event.AltDown() ? GDK_MOD1_MASK : 0);
    if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window)))
        gdk_event_set_device(key, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(key);
    gdk_event_free(key);
}
#endif

wxPoint ReadPosition(const VDString& key, const char* defaultText)
{
    const VDString text = VDLanguage::Get()->GetText(key, defaultText, true);
    int x = 0, y = 0;
    if (std::sscanf(text.c_str(), "%d %d", &x, &y) < 2)
        return wxPoint(-1, -1);
    return wxPoint(x, y);
}

void DrawCentred(wxDC& dc, const wxString& text, const wxColour& colour, const wxPoint& centre)
{
    if (text.empty())
        return;
    dc.SetTextForeground(colour);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, centre.x - extent.x / 2, centre.y - extent.y / 2);
}

// A strip's height drawn for text of 96 dots an inch, grown as the desktop's text is.
int TextRoom(int pixels)
{
    return int(pixels * VDwxTextScale() + 0.5);
}

// The launcher's pane: it scrolls up and down when the window is too low for the tiles, and hands
// the pointer's moves (its own and those its tiles forward) on to the panel, which shows the
// tiles' pictures from them.
class LauncherScroller : public VDwxScrolledWindow
{
public:
    explicit LauncherScroller(wxWindow* parent)
        : VDwxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE)
    {
        SetScrollRate(0, 10);
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
        // The bar shows, and takes its room, while the tiles do not fit: an overlay bar would
        // hide that there is more below.
        ShowClassicScrollBars();
        SetBackgroundColour(parent->GetBackgroundColour());
        // A pane to scroll, not a stop of the keyboard: Tab goes to its tiles and links.
        DisableFocusFromKeyboard();
        Bind(wxEVT_MOTION, &LauncherScroller::Forward, this);
        Bind(wxEVT_ENTER_WINDOW, &LauncherScroller::Forward, this);
        Bind(wxEVT_LEAVE_WINDOW, &LauncherScroller::Forward, this);
    }

private:
    void Forward(wxMouseEvent& event)
    {
        event.Skip();
        wxWindow* panel = GetParent();
        if (!panel)
            return;
        wxMouseEvent copy(event);
        copy.SetEventObject(panel);
        copy.SetPosition(panel->ScreenToClient(ClientToScreen(event.GetPosition())));
        panel->GetEventHandler()->AddPendingEvent(copy);
    }
};
} // namespace

// ---- Slide panel -------------------------------------------------------------

VDwxTavik3SlidePanel::VDwxTavik3SlidePanel(wxWindow* parent, wxWindowID id)
    : VDwxSliderPanel(parent, id, kStepInterval, kSlideDuration), showPopups(true), footer(nullptr),
      infoPanel(nullptr), shadow(nullptr), scroller(nullptr), wantedHeight(0)
{
    shadow = new VDwxScaledImageWindow(this, Shadow, wxSize(6, -1), "shadowRight.png");
    shadow->SetBackgroundColour(LookupColour("MainBackColor", "242 242 242"));
    shadow->Refresh(true);
    shadow->Update();

    infoPanel = new VDwxTavik3SliderInfoPanel(this, wxID_ANY, wxPoint(150, 100), wxDefaultSize);
    infoPanel->Initialize();
    Bind(wxEVT_ACTIVATE, &VDwxTavik3SlidePanel::OnActivated, this);
    Bind(wxEVT_CHAR_HOOK, &VDwxTavik3SlidePanel::OnCharHook, this);
    // The strips around the tiles are pictures: Tab passes them by.
    shadow->SetCanFocus(false);
    shadow->DisableFocusFromKeyboard();
}

VDwxTavik3SlidePanel::~VDwxTavik3SlidePanel()
{
    // The info panel and the shadow go with the panel's children; nothing may reach them
    // through these pointers from here on.
    infoPanel = nullptr;
    shadow = nullptr;
    footer = nullptr;
    scroller = nullptr;
}

int VDwxTavik3SlidePanel::GetFadeLevel()
{
    return gFadeLevel;
}

bool VDwxTavik3SlidePanel::Show(bool show)
{
    if (!show && infoPanel)
        infoPanel->Hide();
    return VDwxSliderPanel::Show(show);
}

void VDwxTavik3SlidePanel::Slide(bool open)
{
    // A launcher that goes away with the keyboard (a tile chosen with Return, a workflow's
    // shortcut) leaves it to the main window, not to nothing.
    if (!open && IsActive())
        ReturnKeyboard(nullptr);
    const bool infoClosed = !open && infoPanel && infoPanel->Hide();
    const int before = state;
    VDwxSliderPanel::Slide(open);
    // A panel already where it is asked to be (every page switch between workflow pages asks the
    // hidden launcher to slide away) has nothing new to lay out.
    if (footer && (infoClosed || state != before))
        footer->Layout();
}

wxSizer* VDwxTavik3SlidePanel::CreateContent(wxWindow*)
{
    VDLanguage* language = VDLanguage::Get();
    // Everything the launcher shows lies on its scrolled pane.
    scroller = new LauncherScroller(this);
    wxWindow* parent = scroller;
    if (shadow)
        shadow->Reparent(scroller);
    const struct
    {
        int id;
        const char* key;
    } headers[] = {{PrinterHeader, "Headline1Label"},
                   {DeviceLinkHeader, "Headline2Label"},
                   {ToolsHeader, "Headline4Label"}};
    for (const auto& header : headers)
    {
        auto* strip = new VDwxSliderPanelHeader(scroller, header.id, wxSize(-1, TextRoom(35)));
        strip->SetTitle(language->GetText(header.key, header.key));
        strip->SetCanFocus(false);
        strip->DisableFocusFromKeyboard();
    }
    footer = new VDwxSliderPanelFooter(scroller, Footer, wxSize(-1, TextRoom(20)));
    footer->SetCanFocus(false);
    footer->DisableFocusFromKeyboard();

    wxSizer* sizer = TavikSliderDialogFunc(parent, false, true);
    if (!sizer)
        return nullptr;

    for (const auto& tile : kTiles)
    {
        auto* button = dynamic_cast<VDwxBitmapButton*>(FindWindow(tile.button));
        if (!button)
            continue;
        button->SetHighQualityScaling(true);
        button->SetBitmap(VDwxLoadPictureFor(button, tile.icon));
        button->SetBitmapPressed(wxNullBitmap);
        button->SetBitmapHover(wxNullBitmap);
        button->SetBitmapDisabled(wxNullBitmap);
        // The panel sees the pointer over the buttons through these.
        button->SetButtonStyle(button->GetButtonStyle() | VDCB_FORWARD_ENTER | VDCB_FORWARD_MOUSE);
    }

    const wxColour linkColour = LookupColour("SliderLinkTextFGColor", "240 240 240");
    const wxColour footerColour = LookupColour("SliderFooterBGColor", "0 43 71");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* grid = new wxGridSizer(1, int(sizeof(kFooterLinks) / sizeof(kFooterLinks[0])), 0, 0);
    for (const auto& entry : kFooterLinks)
    {
        auto* link = new VDwxHyperlinkCtrl(
            footer, entry.id, ToWxString(language->GetText(entry.key, entry.key)), wxEmptyString,
            wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxHL_ALIGN_CENTRE, "hyperlink");
        wxFont font = link->GetFont();
        font.SetUnderlined(false);
        link->SetFont(font);
        link->SetBackgroundColour(footerColour);
        link->SetHoverColour(linkColour);
        link->SetVisitedColour(linkColour);
        link->SetNormalColour(linkColour);
        link->SetFont(font);
        grid->Add(link, 0, entry.flags, 5);
    }
    // Vertical centring is implied by the row's height; with wxEXPAND it would only conflict.
    row->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    footer->SetSizer(row, true);
    // The pane asks for the whole launcher until the room says otherwise.
    scroller->SetMinSize(sizer->GetMinSize());
    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(scroller, 1, wxEXPAND);
    return whole;
}

void VDwxTavik3SlidePanel::SetWantedHeight(int height)
{
    wantedHeight = height;
    FitToRoom();
}

wxRect VDwxTavik3SlidePanel::GetRoomInParent()
{
    wxRect room = VDwxSliderPanel::GetRoomInParent();
    wxWindow* parent = GetParent();
    wxWindow* status = parent ? parent->FindWindow(MainIds::BottomBanner) : nullptr;
    if (status && status->IsShown() && status->GetParent() == parent)
    {
        const int top = status->GetScreenPosition().y;
        if (top > room.y && top < room.y + room.height)
            room.height = top - room.y;
    }
    return room;
}

void VDwxTavik3SlidePanel::FitToRoom()
{
    if (!scroller || !scroller->GetSizer() || wantedHeight <= 0)
        return;
    const wxSize natural = scroller->GetSizer()->GetMinSize();
    const int room = GetRoomInParent().height;
    const int height = room > 0 ? std::min(wantedHeight, room) : wantedHeight;
    // Tiles that need more than the room scroll, beside a bar of their own.
    const bool scrolls = natural.y > height;
    const int width = natural.x + (scrolls ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, scroller) : 0);
    scroller->SetMinSize(wxSize(width, std::min(natural.y, height)));
    SetOpenSize(wxSize(width, height));
    scroller->FitInside();
}

void VDwxTavik3SlidePanel::FollowAnchor()
{
    FitToRoom();
    VDwxSliderPanel::FollowAnchor();
}

void VDwxTavik3SlidePanel::InitContent()
{
    for (int caption : kCaptionFontOrder)
        ChangeWindowFont(FindWindow(caption), 100, 10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                         wxFONTWEIGHT_NORMAL, -1, wxEmptyString);
    for (int link : {CommandIds::HomePage, CommandIds::Preferences})
        ChangeWindowFont(FindWindow(link), 110, 8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                         wxFONTWEIGHT_NORMAL, -1, wxEmptyString);
    for (const auto& tile : kTiles)
        ControlAccessor(this, tile.caption).SetTranslatedString(VDString(), tile.captionKey);
    // The captions' fonts and texts change what the whole launcher needs.
    if (scroller && scroller->GetSizer())
    {
        scroller->SetMinSize(scroller->GetSizer()->GetMinSize());
        FitToRoom();
    }
    Layout();
}

void VDwxTavik3SlidePanel::OnAnchorMoved(wxMoveEvent& event)
{
    UpdatePlacement();
    if (infoPanel)
        infoPanel->Refresh(false);
    event.Skip();
}

void VDwxTavik3SlidePanel::OnHyperlink(wxHyperlinkEvent& event)
{
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

std::vector<wxWindow*> VDwxTavik3SlidePanel::KeyboardStops() const
{
    std::vector<wxWindow*> stops;
    for (int id : kReadingOrder)
        stops.push_back(FindWindow(id));
    for (int id : {CommandIds::HomePage, CommandIds::Preferences})
        stops.push_back(FindWindow(id));
    stops.erase(std::remove_if(stops.begin(), stops.end(),
                               [](wxWindow* stop)
                               { return !stop || !stop->IsShownOnScreen() || !stop->IsEnabled(); }),
                stops.end());
    return stops;
}

wxWindow* VDwxTavik3SlidePanel::TileBeside(wxWindow* from, int keyCode) const
{
    if (!from)
        return nullptr;
    const wxRect origin = from->GetScreenRect();
    const wxPoint centre(origin.x + origin.width / 2, origin.y + origin.height / 2);
    wxWindow* best = nullptr;
    long bestScore = 0;
    for (int id : kReadingOrder)
    {
        wxWindow* tile = FindWindow(id);
        if (!tile || tile == from || !tile->IsShownOnScreen() || !tile->IsEnabled())
            continue;
        const wxRect rect = tile->GetScreenRect();
        const int dx = rect.x + rect.width / 2 - centre.x;
        const int dy = rect.y + rect.height / 2 - centre.y;
        // Along the key's direction, and the nearer the tile lies to the line of the key, the
        // better: on a line of tiles Left and Right stay in it, Up and Down keep the column.
        int along = 0;
        int across = 0;
        switch (keyCode)
        {
        case WXK_LEFT:
            along = -dx, across = dy;
            break;
        case WXK_RIGHT:
            along = dx, across = dy;
            break;
        case WXK_UP:
            along = -dy, across = dx;
            break;
        case WXK_DOWN:
            along = dy, across = dx;
            break;
        default:
            return nullptr;
        }
        if (along <= origin.width / 4 && along <= origin.height / 4)
            continue;
        const long score = long(along) + 4L * std::abs(across);
        if (!best || score < bestScore)
        {
            best = tile;
            bestScore = score;
        }
    }
    return best;
}

bool VDwxTavik3SlidePanel::TakeKeyboard(bool first)
{
    if (state != Open || !IsShownOnScreen())
        return false;
    const std::vector<wxWindow*> stops = KeyboardStops();
    if (stops.empty())
        return false;
    Raise();
    (first ? stops.front() : stops.back())->SetFocus();
    return true;
}

void VDwxTavik3SlidePanel::ReturnKeyboard(const bool* first)
{
    wxWindow* owner = GetParent();
    if (!owner)
        return;
    owner->Raise();
    if (first)
    {
        if (wxWindow* stop = VDwxKeyboardReach::EndStop(owner, *first))
            stop->SetFocus();
    }
}

bool VDwxTavik3SlidePanel::HandleNavigationKey(int keyCode, bool shift)
{
    const std::vector<wxWindow*> stops = KeyboardStops();
    wxWindow* focus = wxWindow::FindFocus();
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [focus](wxWindow* stop)
                                 { return focus && (stop == focus || stop->IsDescendant(focus)); });
    switch (keyCode)
    {
    case WXK_TAB:
    {
        const bool forward = !shift;
        if (stops.empty() || (at != stops.end() && (forward ? at + 1 == stops.end() : at == stops.begin())))
        {
            // Past the launcher's last stop (or before its first) the round goes on in the
            // main window.
            ReturnKeyboard(&forward);
            return true;
        }
        if (at == stops.end())
            (forward ? stops.front() : stops.back())->SetFocus();
        else
            (forward ? *(at + 1) : *(at - 1))->SetFocus();
        return true;
    }
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
        if (at == stops.end())
        {
            if (!stops.empty())
                stops.front()->SetFocus();
        }
        else if (wxWindow* tile = TileBeside(*at, keyCode))
            tile->SetFocus();
        return true;
    case WXK_ESCAPE:
        if (GetCloseOnCommand())
            Slide(false);
        ReturnKeyboard(nullptr);
        return true;
    default:
        return false;
    }
}

void VDwxTavik3SlidePanel::OnCharHook(wxKeyEvent& event)
{
    event.Skip();
    try
    {
        const int code = event.GetKeyCode();
        const bool functionKey = code >= WXK_F1 && code <= WXK_F24;
        if (event.ControlDown() || event.AltDown() || functionKey)
        {
            // The main window's keys (its shortcuts, F10 to its menu bar, F1 to its help) are
            // the main window's, with the keyboard back there.
            wxWindow* owner = GetParent();
            if (!owner || code == WXK_CONTROL || code == WXK_ALT || code == WXK_SHIFT)
                return;
            ReturnKeyboard(nullptr);
#ifdef __WXGTK__
            PressOn(owner, event);
            event.Skip(false);
#endif
            return;
        }
        if (code != WXK_TAB && code != WXK_LEFT && code != WXK_RIGHT && code != WXK_UP && code != WXK_DOWN &&
            code != WXK_ESCAPE)
            return;
        if (HandleNavigationKey(code, event.ShiftDown()))
            event.Skip(false);
    }
    catch (const std::exception&)
    {
        // The toolkit's own handling goes on.
    }
}

void VDwxTavik3SlidePanel::OnActivated(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        return;
    // After the toolkit has settled its own focus for the window.
    CallAfter(
        [this]
        {
            if (!IsActive())
                return;
            wxWindow* focus = wxWindow::FindFocus();
            if (focus && wxGetTopLevelParent(focus) == this)
                return;
            const std::vector<wxWindow*> stops = KeyboardStops();
            if (!stops.empty())
                stops.front()->SetFocus();
        });
}

int VDwxTavik3SlidePanel::InfoTypeAt(const wxPoint& screenPoint) const
{
    for (const auto& entry : kHoverOrder)
    {
        if (ChildContainsScreenPoint(this, entry.button, screenPoint))
            return entry.type;
    }
    return -1;
}

void VDwxTavik3SlidePanel::OnMouse(wxMouseEvent& event)
{
    try
    {
        if (state != Open || !infoPanel || !showPopups)
            return;
        const int type = InfoTypeAt(ClientToScreen(event.GetPosition()));
        Fade(infoPanel->ShowInfo(type));
        RaiseLeavingTheKeyboard(this);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the toolkit must not see it.
    }
}

void VDwxTavik3SlidePanel::Fade(bool shown)
{
    if (!infoPanel->CanSetTransparent())
    {
        // Without a compositing window manager there is no fading: a panel left "faded out"
        // would stand there opaque, so it is hidden instead.
        gFadeLevel = shown ? 254 : 0;
        infoPanel->Show(shown);
        return;
    }
    // Paced by the clock, not by the steps: a whole fade takes about 254 ms.
    uint32_t start = VDClock();
    while ((shown && gFadeLevel < 254) || (!shown && gFadeLevel > 0))
    {
        const int elapsed = int(std::min<uint32_t>(VDClockElapsed(start), 254));
        gFadeLevel = shown ? std::min(254, gFadeLevel + elapsed) : std::max(0, gFadeLevel - elapsed);
        start = VDClock();
        infoPanel->SetTransparent(wxByte(gFadeLevel));
        wxMilliSleep(25);
    }
}

// ---- Info panel --------------------------------------------------------------

VDwxTavik3SliderInfoPanel::VDwxTavik3SliderInfoPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                     const wxSize& size)
    : VDwxSliderInfoPanel(parent, id, position, size), text1Position(0, 0), text2Position(0, 0)
{
}

bool VDwxTavik3SliderInfoPanel::ShowInfo(int type)
{
    if (type < 0 || type >= kInfoTypeCount)
        return false;
    const VDString picture = kInfoTypes[type].picture;
    const VDString text = kInfoTypes[type].text;
    const wxImage image = VDwxLoadPngQuietly(ToWxString(picture + ".png"));
    if (!image.IsOk())
        return false;

    VDLanguage* language = VDLanguage::Get();
    text1 = ToWxString(language->GetText(VDString("SliderInfo") + text + "Text1", VDString(), true));
    text1Colour = LookupColour(picture + "Color1", "240 240 240");
    text1Position = ReadPosition(picture + "Pos1", "315 188");
    text2 = ToWxString(language->GetText(VDString("SliderInfo") + text + "Text2", VDString(), true));
    text2Colour = LookupColour(picture + "Color2", "0 0 0");
    text2Position = ReadPosition(picture + "Pos2", "315 223");

    CreateAndShow(true, wxBitmap(image));
    return true;
}

void VDwxTavik3SliderInfoPanel::DrawBackground(wxDC& dc)
{
    VDwxSliderInfoPanel::DrawBackground(dc);
    DrawCentred(dc, text1, text1Colour, text1Position);
    DrawCentred(dc, text2, text2Colour, text2Position);
}

// ---- Free functions ----------------------------------------------------------

bool ChildContainsScreenPoint(const wxWindow* window, int childId, const wxPoint& screenPoint)
{
    const wxWindow* child = window ? window->FindWindow(childId) : nullptr;
    if (!child)
        return false;
    return wxRect(child->GetScreenPosition(), child->GetSize()).Contains(screenPoint);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxTavik3SlidePanel, VDwxSliderPanel)
    EVT_MOUSE_EVENTS(VDwxTavik3SlidePanel::OnMouse)
    EVT_MOVE(VDwxTavik3SlidePanel::OnAnchorMoved)
wxEND_EVENT_TABLE()
