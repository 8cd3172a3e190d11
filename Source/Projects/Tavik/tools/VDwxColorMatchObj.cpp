/*
 * Runs the colour-matching page: user actions go out as messages through Send, and what the
 * library answers arrives in HandleMessage, which stores it in fields and sets the controls.
 * Control changes made while such a message is handled are held back by the broadcast depth, so
 * the two directions don't feed each other. The window must be set before InitPage fills the page
 * and before SetEngineObject connects its controls. Texts keeps the full wording of the
 * information lines, because RefreshTimer wraps them again when TextsDirty is set. ZoomTimer
 * gathers zoom changes into one message.
 */
#include "tools/VDwxColorMatchObj.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDRenderingIntents.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxScaling.h"
#include "controls/VDwxKeyboardReach.h"
#include "controls/VDwxScrollIntoView.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxWrappedLabel.h"
#include "graph/VDwxImagePane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxLoadDialogs.h"
#include "shell/VDwxUIRequest.h"

namespace
{
VDString Text(const char* key, const char* defaultText = nullptr)
{
    // The key doubles as fallback, so a missing entry shows the key instead of an empty control.
    // Text("dCMStart", "Start") falls back to Start, while Text("dCMSaveInfo") falls back to
    // dCMSaveInfo.
    return VDLanguage::Get()->GetText(key, defaultText ? defaultText : key);
}

const wxColour kCaptionColour(64, 64, 64);

// The intent choice lists the ICC intents by their codes, then "Blackpoint Compensation".
constexpr int kBlackpointItem = 4;

// The zoom field's arrows and keys move by one notch of the image pane's mouse wheel.
constexpr int kZoomStep = 5;

// The information icons by level: information, alert, error (998 and 999 show the information icon).
int IconForLevel(int level)
{
    // A level not listed, such as 0, gives -1, which SetInfoLine turns into an empty bitmap. Level
    // 1001 gives picture 14.
    switch (level)
    {
    case 998:
    case 999:
    case 1000:
        return 18;
    case 1001:
        return 14;
    case 1002:
        return 19;
    }
    return -1;
}

// Ends the busy cursor only when this scope began it: an outer busy state stays as it was.
class BusyScope
{
public:
    // Asked before the cursor is begun, since wxIsBusy would answer true afterwards and the
    // destructor couldn't tell this scope's busy state from an outer one.
    BusyScope() : Began(!wxIsBusy())
    {
        if (Began)
            wxBeginBusyCursor();
    }
    ~BusyScope()
    {
        if (Began)
            wxEndBusyCursor();
    }
    // A copy would carry Began along and end the busy cursor a second time, which could take it
    // away from an outer scope.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool Began;
};
} // namespace

file_field::Table VDwxColorMatchObj::FileFields()
{
    using file_field::Field;
    using file_field::Open;
    // Static, so the rows outlive the call and the returned table may refer to them. Each row ties
    // a control to the message code for its file, the same code that OnCommand sends for that
    // control. The Recent strings hold several list names separated by spaces.
    static const file_field::Row kRows[] = {
        Field(CMIds::LoadButton, MsgColorMatchSourceImage).Recent("PixmapFiles"),
        Field(CMIds::Profile1Combo, MsgColorMatchTargetProfile)
            .Recent("InputProfiles OutputProfiles DisplayProfiles DeviceLinkProfiles", Open::SelectIndex)
            .Profiles(),
        Field(CMIds::Profile2Combo, MsgColorMatchProofProfile)
            .Recent("OutputProfiles DisplayProfiles AbstractProfiles", Open::SelectIndex)
            .Profiles(),
    };
    return file_field::MakeTable(kRows);
}

// The id is the object's message address and may be replaced later by SetEngineObject. Each timer
// gets an id of its own, by which the window can tell their events apart. The parent may still be
// null here: SetParentWindow then supplies the timers' owner.
VDwxColorMatchObj::VDwxColorMatchObj(wxWindow* parent, int64_t id)
    : VDCommObject(id, true), ParentWindow(parent), LayerFileName(Text("Untitled.tif")),
      RefreshTimer(parent, wxNewId()), ZoomTimer(parent, wxNewId())
{
}

void VDwxColorMatchObj::SetParentWindow(wxWindow* window)
{
    ParentWindow = window;
    for (wxTimer* timer : {&RefreshTimer, &ZoomTimer})
    {
        // A timer without an owner has no window to deliver its event to. One that has an owner
        // already keeps it, even when another window is set, and the id chosen in the constructor
        // stays the same either way.
        if (window && !timer->GetOwner())
            timer->SetOwner(window, timer->GetId());
    }
}

VDwxColorMatchObj::~VDwxColorMatchObj()
{
    // Both timers stop first: a tick during the teardown would send messages or lay out the page
    // through an object that is leaving the message system.
    RefreshTimer.Stop();
    ZoomTimer.Stop();
    VDCommUnregister(this);
}

VDCastBase* VDwxColorMatchObj::Cast(const char* className)
{
    // The literal must agree with the one in ClassName; a name that doesn't match goes up to the
    // base class.
    return IsClassName(className, "VDwxColorMatchObj") ? this : VDCommObject::Cast(className);
}

const char* VDwxColorMatchObj::ClassName() const
{
    return "VDwxColorMatchObj";
}

VDString VDwxColorMatchObj::GetInfoText(int controlId) const
{
    // Looked up with find, because the subscript operator would insert an empty entry and isn't
    // allowed on a const map. An id that has no text yet gives an empty string, which clears its
    // line at the next wrapping.
    auto found = Texts.find(controlId);
    return found == Texts.end() ? VDString() : found->second;
}

void VDwxColorMatchObj::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    // The id is read at each call, so after SetEngineObject the messages carry the new id without
    // any change here.
    SendToApp(VDCommMessage(code, GetId(), value, text, value2));
}

// The sign of wrapWidth picks the form: negative cuts the text to one line and puts the whole of
// it into the tool tip, positive wraps it, and 0 sets it plainly. The number itself isn't used as
// a width. An iconId of 0 leaves the icons alone, as the calls for PreviewText do.
void VDwxColorMatchObj::SetInfoLine(int textId, int iconId, const VDString& text, int level, int wrapWidth)
{
    if (!ParentWindow)
        return;
    if (iconId != 0)
    {
        // Empty text takes the icon away whatever the level: InitPage passes 1000 with an empty
        // text and gets no icon.
        const int picture = text.IsEmpty() ? -1 : IconForLevel(level);
        if (wxStaticBitmap* icon = FindPageControl<wxStaticBitmap>(ParentWindow, iconId))
            icon->SetBitmap(picture >= 0 ? VDwxClassesBitmapsFunc(picture) : wxBitmap());
    }
    wxStaticText* line = FindPageControl<wxStaticText>(ParentWindow, textId);
    if (!line)
        return;
    const wxString full = wxString::FromUTF8(text.c_str());
    if (wrapWidth < 0)
    {
        // The text is cut to the line's width, so the line must have its width first: a row
        // whose icon came or went, or that was never laid out, still has its old one.
        if (!text.IsEmpty())
            if (wxSizer* row = line->GetContainingSizer())
                row->Layout();
        // Option 4 drops the end of the text; ShowSourceLine uses 1 where the folders of a path
        // should go first.
        ControlAccessor(ParentWindow, textId).SetString(text, 4);
        line->SetToolTip(full);
    }
    else
    {
        // A wrapped line follows its width from now on, growing by the lines it needs.
        if (wrapWidth > 0)
            SetWrappedLabel(line, full);
        else
            line->SetLabel(full);
        // The whole text is in the line now, so a tool tip left from an earlier shortened text has
        // to go.
        line->SetToolTip(wxString());
    }
}

void VDwxColorMatchObj::LayoutAround(int controlId)
{
    if (!ParentWindow)
        return;
    // Lays out the control's own sizer and then the preview group, not the whole page. Where a
    // wrapped line may outgrow its group, the caller also sets TextsDirty, and OnRefreshTimer lays
    // out the page.
    if (wxWindow* control = ParentWindow->FindWindow(controlId))
        if (wxSizer* sizer = control->GetContainingSizer())
            sizer->Layout();
    if (CMPreviewSizer)
        CMPreviewSizer->Layout();
}

void VDwxColorMatchObj::InitPage()
{
    if (!ParentWindow)
        return;
    // This choice starts hidden and disabled, yet HandleMessage keeps its selection in step with
    // the two simulation check boxes.
    ControlAccessor(ParentWindow, CMIds::SimulationChoice).Enable(false);
    ControlAccessor(ParentWindow, CMIds::SimulationChoice).Show(false);
    // The texts come before UpdateModeControls, which picks the save text by UseLayer: in the
    // other order that text would be reset to the one for saving a file.
    SetupPageTexts();
    UpdateModeControls();
    TextsDirty = true;
    // Wrapping needs the widths that the layout gives the rows, so it is left to the timer 150 ms
    // later. The timer repeats until stopped, which OnRefreshTimer does on its first tick.
    RefreshTimer.Start(150);
    SetInfoLine(CMIds::InfoText, CMIds::InfoIcon, VDString(), 1000, -1);
    SetInfoLine(CMIds::PreviewInfoText, CMIds::PreviewInfoIcon, VDString(), 1000, -1);
    PrepareZoomField();
    if (wxSplitterWindow* splitter = FindPageControl<wxSplitterWindow>(ParentWindow, CMIds::Splitter))
    {
        splitter->SetBackgroundColour(LookupColour("MainBackColor", "242 242 242"));
        splitter->SetSashInvisible(false);
        // The panes' least widths are for text at the desktop's usual size: larger text needs
        // them larger, or the settings' rows are cut at the sash.
        const auto scaled = [](int width) { return int(width * VDwxTextScale() + 0.5); };
        // Adding 0.5 before the cast rounds to the nearest pixel: at a text scale of 1.25, 300
        // becomes 375, and 550 gives 687.5 and so 688.
        splitter->SetMinimumPaneSize(scaled(300));
        // The splitter needs the room its panes need: the size its layout gives is only where
        // it starts, and as its minimum it would let a low window squeeze the panes' rows.
        splitter->SetMinSize(wxDefaultSize);
        splitter->InvalidateBestSize();
        if (wxWindow* left = splitter->GetWindow1())
        {
            left->SetMinSize(wxSize(scaled(550), -1));
            left->SetSize(wxSize(scaled(550), left->GetSize().y));
        }
        if (wxWindow* right = splitter->GetWindow2())
        {
            // UpdateModeControls reads this minimum back to decide whether the sash has to move,
            // so it also sets how far a squeezed pane is widened again.
            right->SetMinSize(wxSize(scaled(300), -1));
            right->SetSize(wxSize(scaled(300), right->GetSize().y));
        }
    }
}

void VDwxColorMatchObj::PrepareZoomField()
{
    // The handlers bound below add up, so this must run once for a field: after a second call each
    // change would be handled twice.
    wxSpinCtrl* zoom = FindPageControl<wxSpinCtrl>(ParentWindow, CMIds::ZoomSpin);
    if (!zoom)
        return;
    zoom->SetIncrement(kZoomStep);
    // The page's field serves itself: the main window routes no spin or Enter events of this
    // page. Enter takes the typed number at once instead of pressing a default button.
    zoom->SetWindowStyleFlag(zoom->GetWindowStyleFlag() | wxTE_PROCESS_ENTER);
    // Each change restarts the 500 ms, so a run of clicks ends in a single message: from 100, five
    // arrow steps of 5 send 125 once. The depth check leaves out changes that came from the
    // library itself, which would otherwise be sent back to it. Skip passes the event on to other
    // handlers.
    zoom->Bind(wxEVT_SPINCTRL,
               [this](wxSpinEvent& event)
               {
                   event.Skip();
                   if (VDCommBroadcastDepth() == 0)
                       ZoomTimer.Start(500);
               });
    zoom->Bind(wxEVT_TEXT_ENTER,
               [this, zoom](wxCommandEvent&)
               {
                   if (VDCommBroadcastDepth() > 0)
                       return;
                   // The typed text becomes the field's value, kept within its range.
                   zoom->SetValue(zoom->GetValue());
                   // SetValue raises no spin event, so the timer has to be started here as well.
                   ZoomTimer.Start(500);
               });
}

void VDwxColorMatchObj::SetupPageTexts()
{
    wxWindow* p = ParentWindow;
    for (int id : {CMIds::ImageInfoText, CMIds::ProfileInfoText, CMIds::SaveInfoText, CMIds::SaveModeLabel})
        ControlAccessor(p, id).SetForegroundAndFont(kCaptionColour, -1, -1, wxFONTWEIGHT_BOLD);
    // These texts are stored but not shown yet; OnRefreshTimer puts them into their lines, wrapped
    // to the width each row has by then.
    Texts[CMIds::ImageInfoText] = Text("dCMSrcFileInfo");
    Texts[CMIds::ProfileInfoText] = Text("dCMProfileInfo");
    Texts[CMIds::SaveInfoText] = Text("dCMSaveInfo");
    // The cast passes over a sizer that is null or has no frame, where there would be no label to
    // clear.
    for (wxSizer* sizer : {CMImageSizer, CMProfileSizer, CMSaveSizer})
        if (wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(sizer))
            box->GetStaticBox()->SetLabel(wxString());
    ControlAccessor(p, CMIds::SaveModeLabel).SetTranslatedLabel("Save Mode:", "dCMSaveModeLabel");
    for (int id : {CMIds::EmbeddedProfileLabel, CMIds::EmbeddedProfileText})
        ControlAccessor(p, id).SetForegroundAndFont(kCaptionColour, 8, -1, -1);
    ControlAccessor(p, CMIds::EmbeddedProfileLabel).SetString(Text("dCMEmbeddedProfileCaption"));
    // Stored as well as shown, since OnRefreshTimer rewrites the line from Texts and would
    // otherwise blank it.
    Texts[CMIds::EmbeddedProfileText] = "-";
    ControlAccessor(p, CMIds::EmbeddedProfileText).SetString("-");
    ControlAccessor(p, CMIds::LoadButton).SetString(Text("dCMSrcFileBtn"));
    ControlAccessor(p, CMIds::Profile1Label).SetString(Text("dCMProfile1"));
    ControlAccessor(p, CMIds::Profile2Label).SetString(Text("dCMProfile2"));
    const char* const intents[] = {"Perceptual", "Relative Colorimetric", "Saturation",
                                   "Absolute Colorimetric", "Blackpoint Compensation"};
    // The order is bound to the messages: entries 0 to 3 are sent as they are for the intent code,
    // and entry 4 is kBlackpointItem, which OnCommand and HandleMessage translate. A reordered
    // array would name one intent and send another.
    for (int i = 0; i < 5; ++i)
        ControlAccessor(p, CMIds::IntentChoice).SetItemText(i, Text(intents[i]));
    const char* const simulations[] = {"Relative Colorimetric", "Absolute Colorimetric",
                                       "Relative Colorimetric+BPC"};
    // These entries follow the indexes HandleMessage sets: 0 for simulation mode 1, 1 for mode 3
    // and 2 for mode 10.
    for (int i = 0; i < 3; ++i)
        ControlAccessor(p, CMIds::SimulationChoice).SetItemText(i, Text(simulations[i]));
    // The lists are as wide as the layout makes them at least, and as wide as their longest
    // intent needs: the string files' names are longer than the layout's.
    for (int id : {CMIds::IntentChoice, CMIds::SimulationChoice})
        if (wxChoice* choice = FindPageControl<wxChoice>(p, id))
        {
            // The best size is cached and could still be that of the layout's own entries. A
            // choice is widened but not narrowed: with a minimum of 150, a need of 180 gives 180
            // and a need of 120 changes nothing.
            choice->InvalidateBestSize();
            const int needed = choice->GetBestSize().x;
            if (needed > choice->GetMinSize().x)
                choice->SetMinSize(wxSize(needed, choice->GetMinSize().y));
        }
    ControlAccessor(p, CMIds::PaperWhiteCheck).SetString(Text("Paper white simulation"));
    ControlAccessor(p, CMIds::BlackInkCheck).SetString(Text("Black Ink Simulation"));
    ControlAccessor(p, CMIds::EmbedTargetCheck).SetString(Text("dCMEmbedProfile"));
    ControlAccessor(p, CMIds::ConvertToLabCheck).SetString(Text("dCMConvertToLabCheck", "Convert to Lab"));
    ControlAccessor(p, CMIds::SaveFileRadio).SetString(Text("dCMSaveImageMode", "Save Image"));
    ControlAccessor(p, CMIds::SaveFileRadio).SetTranslatedToolTip("", "dCMSaveImageModeTip");
    ControlAccessor(p, CMIds::UseLayerRadio).SetString(Text("dCMUseLayerMode", "Use Layer"));
    ControlAccessor(p, CMIds::UseLayerRadio).SetTranslatedToolTip("", "dCMUseLayerModeTip");
    ControlAccessor(p, CMIds::SelectLayerButton)
        .SetString(Text("dCMSelectLayerFileBtn", "Select Layer File"));
}

void VDwxColorMatchObj::SetEngineObject(int64_t id)
{
    // The id is set before the window check, so the object takes it even while there is no page.
    SetId(id);
    if (!ParentWindow)
        return;
    // A file dropped on the button, the name or the image uses the same message code as one chosen
    // with the button.
    for (int target : {CMIds::LoadButton, CMIds::ImageNameText, CMIds::ImagePane})
        if (wxWindow* window = ParentWindow->FindWindow(target))
            VDwxApp::AttachFileDropTarget(window, MsgColorMatchSourceImage, id, 0, 0);
    ImagePane = FindPageControl<VDwxImagePane>(ParentWindow, CMIds::ImagePane);
    if (!ImagePane)
        return;
    // Qualified, because the pane is also a window, and a window's own SetId sets its control id.
    // The pane gets the same message id as this object.
    ImagePane->VDCommObject::SetId(id);
    ImagePane->SetSourceLabel(Text("CMBitmapLabel2", "Source"));
    ImagePane->SetTargetLabel(Text("CMBitmapLabel1", "Target"));
    ImagePane->SetViewFlags(ImagePane->GetViewFlags() | VDwxImagePane::ViewCompare);
    ImagePane->SetMouseModes(VDwxImagePane::MouseWheelZoom | VDwxImagePane::MouseHand);
    ImagePane->SetMouseToolActive(true);
}

int VDwxColorMatchObj::GetSimulationMode() const
{
    // Paper white is tested first because mode 3 includes the black ink: with both boxes checked
    // the answer is 3, with the ink box alone 1, with neither 10. HandleMessage turns the same
    // three numbers back into check boxes.
    if (ControlAccessor(ParentWindow, CMIds::PaperWhiteCheck).GetBool())
        return 3;
    if (ControlAccessor(ParentWindow, CMIds::BlackInkCheck).GetBool())
        return 1;
    return 10;
}

void VDwxColorMatchObj::UpdateModeControls()
{
    wxWindow* p = ParentWindow;
    if (!p)
        return;
    // The boxes show the stored fields, not the last click. OnCommand sends the new flags before
    // it calls this; if the fields haven't been updated by MsgColorMatchModeFlags by then, the
    // click is undone on the page.
    ControlAccessor(p, CMIds::EmbedTargetCheck).SetBool(EmbedProfile);
    ControlAccessor(p, CMIds::ConvertToLabCheck).SetBool(ConvertToLab);
    ControlAccessor(p, UseLayer ? CMIds::UseLayerRadio : CMIds::SaveFileRadio).SetBool(true);

    const VDString info = UseLayer ? Text("dCMUseLayerInfo") : Text("dCMSaveInfo");
    // Stored here and shown by the next OnRefreshTimer with dirty texts, which is why a change of
    // mode also sets TextsDirty.
    if (!(Texts[CMIds::SaveInfoText] == info.c_str()))
        Texts[CMIds::SaveInfoText] = info;

    const VDString label = UseLayer ? Text("dCMAddLayer") : Text("dCMStart", "Start");
    ControlAccessor start(p, CMIds::StartButton);
    if (!(start.GetLabel() == label.c_str()))
        start.SetString(label);

    ShowSourceLine();

    const VDString layer = UseLayer ? LayerFileName : VDString("-");
    // The label may be shortened, so the tool tip, which holds the full name, tells whether
    // anything changed. In save mode the line is a dash and the tool tip empty. The empty-label
    // test covers the first call, when an empty tool tip would already look up to date.
    if (wxStaticText* text = FindPageControl<wxStaticText>(p, CMIds::LayerFileText))
        if (text->GetToolTipText() != wxString::FromUTF8(UseLayer ? LayerFileName.c_str() : "") ||
            text->GetLabel().IsEmpty())
        {
            ControlAccessor(p, CMIds::LayerFileText).SetString(layer, 1);
            text->SetToolTip(wxString::FromUTF8(UseLayer ? LayerFileName.c_str() : ""));
        }

    if (wxSplitterWindow* splitter = FindPageControl<wxSplitterWindow>(p, CMIds::Splitter))
        if (wxWindow* right = splitter->GetWindow2())
        {
            // If the right pane has become narrower than its minimum, the sash moves left: in a
            // splitter 1000 wide with a minimum of 300 it goes to 700. An unset minimum of -1 is
            // left out.
            const int minimum = right->GetMinSize().x;
            if (minimum > 0 && right->GetClientSize().x < minimum)
                splitter->SetSashPosition(splitter->GetClientSize().x - minimum, true);
        }

    // Comes after the sash, because the text is cut to the width the pane has then.
    SetInfoLine(CMIds::PreviewText, 0, GetInfoText(CMIds::PreviewText), 0, -1);
    LayoutAround(CMIds::PreviewText);
}

void VDwxColorMatchObj::HandleMessage(const VDCommMessage& message)
{
    wxWindow* p = ParentWindow;
    const VDString text = message.GetText();
    const int value = message.GetValueInt();
    switch (message.GetCode())
    {
    case MsgCommandState:
    {
        // For this message value names the command and text its state, with 0 meaning disabled.
        const bool enabled = text.ToInt() != 0;
        switch (value)
        {
        case MsgColorMatchTargetProfile:
            ControlAccessor(p, CMIds::Profile1Combo).Enable(enabled);
            break;
        case MsgColorMatchProofProfile:
            ControlAccessor(p, CMIds::Profile2Combo).Enable(enabled);
            break;
        case MsgColorMatchIntent:
            ControlAccessor(p, CMIds::IntentChoice).Enable(enabled);
            break;
        case MsgColorMatchSimulation:
            ControlAccessor(p, CMIds::PaperWhiteCheck).Enable(enabled);
            // Mode 3 includes the black ink, so the ink box stays locked while paper white is
            // checked, even when the command is enabled.
            ControlAccessor(p, CMIds::BlackInkCheck)
                .Enable(enabled && !ControlAccessor(p, CMIds::PaperWhiteCheck).GetBool());
            break;
        case MsgColorMatchEmbedProfile:
            ControlAccessor(p, CMIds::EmbedTargetCheck).Enable(enabled);
            // A disabled box shows unchecked, but EmbedProfile keeps its value, so the check
            // returns when the command is enabled again.
            ControlAccessor(p, CMIds::EmbedTargetCheck).SetBool(enabled && EmbedProfile);
            break;
        case MsgColorMatchStart:
            // The run is read from two commands: it is on when Start is disabled or Stop enabled.
            // Whichever message comes last decides, and OnCommand uses Running to choose between
            // stopping and starting.
            Running = !enabled;
            ControlAccessor(p, CMIds::StartButton).Enable(enabled);
            UpdateModeControls();
            break;
        case MsgColorMatchStop:
            Running = enabled;
            UpdateModeControls();
            break;
        case MsgColorMatchModeFlags:
        {
            // Here text is a set of permissions, not a single state. Text 5, bits 1 and 4, enables
            // embedding and Lab conversion and disables the layer and save radios. Bit 2 allows
            // the layer mode, but the select button also needs that mode to be on.
            const int bits = text.ToInt();
            ControlAccessor(p, CMIds::EmbedTargetCheck).Enable(bits & 1);
            ControlAccessor(p, CMIds::UseLayerRadio).Enable(bits & 2);
            ControlAccessor(p, CMIds::SelectLayerButton).Enable((bits & 2) && UseLayer);
            ControlAccessor(p, CMIds::ConvertToLabCheck).Enable(bits & 4);
            ControlAccessor(p, CMIds::SaveFileRadio).Enable(bits & 8);
            break;
        }
        }
        break;
    }
    case MsgUIInfo:
        // Kept in Texts too, so that OnRefreshTimer can fit the line again after a resize.
        Texts[CMIds::InfoText] = text;
        SetInfoLine(CMIds::InfoText, CMIds::InfoIcon, text, 1000, -1);
        // The library clears its notice when what it said holds no longer.
        if (text.IsEmpty() && value == -1 && Notice)
            Notice(VDString(), 0);
        break;
    case MsgUIAlert:
    case MsgUIError:
        // A refused image is told at the source line; other alerts and errors with value -1 go to
        // the page's information line.
        if (value == -1 && message.GetValue2() == MsgColorMatchSourceImage)
            ShowRefusal(text, message.GetCode());
        else if (value == -1)
        {
            if (Notice)
                Notice(text, message.GetCode());
            Texts[CMIds::InfoText] = text;
            const int width =
                p && p->FindWindow(CMIds::InfoText) ? p->FindWindow(CMIds::InfoText)->GetSize().x : 0;
            // Level 1001 gives alerts and errors the same icon here, while Notice gets the
            // message's own code. A width above 0 asks for wrapping.
            SetInfoLine(CMIds::InfoText, CMIds::InfoIcon, text, 1001, width);
            LayoutAround(CMIds::InfoText);
            // A wrapped notice may need more lines than its group has room for: the page is laid
            // out again once, when the refresh timer fires, so that no line of it is cut off.
            TextsDirty = true;
            RefreshTimer.Start(150);
        }
        else if (message.GetTargetId() != 0 && message.GetTargetId() == GetId())
            ShowRequestMessageBox(p, text, message.GetCode(), wxDefaultPosition, false, false);
        break;
    case MsgWindowCommand:
        if (value == -2)
        {
            SetInfoLine(CMIds::PreviewInfoText, CMIds::PreviewInfoIcon, text, text.IsEmpty() ? 0 : 1000, 0);
            // Hidden when empty, so that the sizer gives the line and its icon no room;
            // LayoutAround then closes or opens the gap.
            ControlAccessor(p, CMIds::PreviewInfoText).Show(!text.IsEmpty());
            ControlAccessor(p, CMIds::PreviewInfoIcon).Show(!text.IsEmpty());
            LayoutAround(CMIds::PreviewInfoText);
        }
        else if (value == -1)
        {
            Texts[CMIds::PreviewText] = text;
            SetInfoLine(CMIds::PreviewText, 0, text, 0, -1);
            LayoutAround(CMIds::PreviewText);
        }
        else if (VDwxApp* app = VDwxApp::Get())
            app->HandleMessage(message);
        break;
    case MsgImagePaneZoomPercent:
        if (value == 0)
        {
            // Setting the field doesn't echo the zoom, since its handler ignores changes made
            // while a message is handled. The percentage travels in the second value, as in
            // OnZoomTimer.
            ControlAccessor(p, CMIds::ZoomSpin).SetInt(message.GetValue2());
            // A divider kept from another zoom may cover the whole image and sit on its edge:
            // a new zoom places it in the middle of the view again.
            if (message.GetValue2() != ShownZoom)
            {
                ShownZoom = message.GetValue2();
                if (ImagePane)
                    ImagePane->ResetMarks();
            }
        }
        break;
    case MsgColorMatchSourceImage:
        if (value == 1)
        {
            // Value 1 sets the icon with its tool tip and resets the pane's marks, value 2 renews
            // just the tool tip, and other values carry the file name.
            ControlAccessor(p, CMIds::ImageSpaceIcon).SetString(text);
            if (p)
                if (wxWindow* icon = p->FindWindow(CMIds::ImageSpaceIcon))
                    icon->SetToolTip(wxString::FromUTF8(text.c_str()));
            if (ImagePane)
                ImagePane->ResetMarks();
        }
        else if (value == 2)
        {
            if (p)
                if (wxWindow* icon = p->FindWindow(CMIds::ImageSpaceIcon))
                    icon->SetToolTip(wxString::FromUTF8(text.c_str()));
        }
        else
        {
            // An empty name leaves an earlier refusal standing, and ShowSourceLine prefers that to
            // the name.
            SourceFileName = text;
            // A new image has been taken: the refusal of an earlier one is over.
            if (!text.IsEmpty())
                SourceRefusal = VDString();
        }
        UpdateModeControls();
        break;
    case MsgColorMatchLayerFile:
        LayerFileName = text;
        UpdateModeControls();
        break;
    case MsgColorMatchProfileName:
        // A profile that does not fit the samples is told in a sentence longer than the row, its
        // point at the end: the line wraps to the row's width instead of cutting it off.
        Texts[CMIds::EmbeddedProfileText] = text.IsEmpty() ? VDString("-") : text;
        SetWrappedLabel(FindPageControl<wxStaticText>(p, CMIds::EmbeddedProfileText),
                        wxString::FromUTF8(Texts[CMIds::EmbeddedProfileText].c_str()));
        LayoutAround(CMIds::EmbeddedProfileText);
        TextsDirty = true;
        RefreshTimer.Start(150);
        break;
    case MsgColorMatchTargetProfile:
        ControlAccessor(p, CMIds::Profile1Combo).SetItemText(value, text);
        break;
    case MsgColorMatchProofProfile:
        ControlAccessor(p, CMIds::Profile2Combo).SetItemText(value, text);
        break;
    case MsgColorMatchIntent:
        // Reverses the translation in OnCommand. Other codes serve as indexes directly, so code 1
        // selects Relative Colorimetric.
        ControlAccessor(p, CMIds::IntentChoice)
            .SetInt(value == VDIntentCode(VDIntent::BlackpointCompensation) ? kBlackpointItem : value);
        break;
    case MsgColorMatchSimulation:
    {
        // The reverse of GetSimulationMode. Mode 3 checks the ink box and locks it; going on to
        // mode 10 unlocks and clears it, to mode 1 unlocks it and leaves it checked. Other values
        // change nothing.
        ControlAccessor paper(p, CMIds::PaperWhiteCheck), ink(p, CMIds::BlackInkCheck),
            mirror(p, CMIds::SimulationChoice);
        if (value == 1)
        {
            paper.SetBool(false);
            ink.Enable(true);
            ink.SetBool(true);
            mirror.SetInt(0);
        }
        else if (value == 3)
        {
            paper.SetBool(true);
            ink.Enable(false);
            ink.SetBool(true);
            mirror.SetInt(1);
        }
        else if (value == 10)
        {
            paper.SetBool(false);
            ink.Enable(true);
            ink.SetBool(false);
            mirror.SetInt(2);
        }
        break;
    }
    case MsgColorMatchProgress:
        ControlAccessor(p, CMIds::ProgressGauge).SetInt(value);
        break;
    case MsgColorMatchModeFlags:
    {
        // Value 5 means embedding and Lab conversion on, layer mode off. If all three agree with
        // the fields, the case ends early and spares a new layout.
        const bool embed = value & 1, layer = value & 2, lab = value & 4;
        if (embed == EmbedProfile && layer == UseLayer && lab == ConvertToLab)
            break;
        EmbedProfile = embed;
        UseLayer = layer;
        ConvertToLab = lab;
        UpdateModeControls();
        TextsDirty = true;
        RefreshTimer.Start(150);
        break;
    }
    default:
        VDCommObject::HandleMessage(message);
    }
}

wxString VDwxColorMatchObj::ChooseFile()
{
    return ChooseLoadFile(ParentWindow, VDwxLoadKinds::Images);
}

void VDwxColorMatchObj::OnCommand(wxCommandEvent& event)
{
    // Control changes made while a library message is being handled are not sent back.
    if (VDCommBroadcastDepth() > 0)
        return;
    wxWindow* p = ParentWindow;
    switch (event.GetId())
    {
    case CMIds::LoadButton:
    {
        const VDString path = WxStringToPath(ChooseFile());
        if (!path.IsEmpty())
            Send(MsgColorMatchSourceImage, 0, path);
        break;
    }
    case CMIds::Profile1Combo:
        // A combo box also raises text events under the same id; here just a selection from the
        // list is sent on.
        if (event.GetEventType() == wxEVT_COMBOBOX)
            Send(MsgColorMatchTargetProfile, ControlAccessor(p, CMIds::Profile1Combo).GetInt());
        break;
    case CMIds::Profile2Combo:
        if (event.GetEventType() == wxEVT_COMBOBOX)
        {
            // Entry 0 of the proof list goes out as -1, later ones by their index, so entry 2 is
            // sent as 2. The target list sends 0 unchanged.
            const int index = ControlAccessor(p, CMIds::Profile2Combo).GetInt();
            Send(MsgColorMatchProofProfile, index != 0 ? index : -1);
        }
        break;
    case CMIds::IntentChoice:
    {
        const int index = ControlAccessor(p, CMIds::IntentChoice).GetInt();
        Send(MsgColorMatchIntent,
             index == kBlackpointItem ? VDIntentCode(VDIntent::BlackpointCompensation) : index);
        break;
    }
    case CMIds::ConvertToLabCheck:
    case CMIds::EmbedTargetCheck:
    case CMIds::SaveFileRadio:
    case CMIds::UseLayerRadio:
    {
        // The three settings go out together, whichever control was clicked: embedding and layer
        // mode without Lab give 1 + 2 = 3. The save radio needs no bit of its own, since a clear
        // layer bit stands for it.
        const int bits = (ControlAccessor(p, CMIds::EmbedTargetCheck).GetBool() ? 1 : 0) |
                         (ControlAccessor(p, CMIds::UseLayerRadio).GetBool() ? 2 : 0) |
                         (ControlAccessor(p, CMIds::ConvertToLabCheck).GetBool() ? 4 : 0);
        Send(MsgColorMatchModeFlags, bits);
        UpdateModeControls();
        break;
    }
    case CMIds::PaperWhiteCheck:
    case CMIds::BlackInkCheck:
        Send(MsgColorMatchSimulation, GetSimulationMode());
        break;
    case CMIds::SelectLayerButton:
        if (UseLayer)
            Send(MsgColorMatchLayerFile);
        break;
    case CMIds::StartButton:
    {
        // Lives to the end of the case, so the busy cursor covers the whole Send. A run in
        // progress is stopped; otherwise layer mode has a start message of its own, and save mode
        // sends MsgColorMatchLayerFile, the code the select button uses in layer mode.
        BusyScope busy;
        if (Running)
            Send(MsgColorMatchStop, 0, ControlAccessor(p, CMIds::StartButton).GetLabel());
        else if (UseLayer)
            Send(MsgColorMatchStartWithLayer);
        else
            Send(MsgColorMatchLayerFile);
        break;
    }
    case CMIds::ZoomSpin:
        ZoomTimer.Start(500);
        break;
    }
}

void VDwxColorMatchObj::ScheduleRefresh(wxEvent& event)
{
    // Each further event starts the delay afresh, so a run of them leads to one refresh after the
    // last. Skip lets the window's own handling of the event go on.
    TextsDirty = true;
    RefreshTimer.Start(RefreshDelay);
    event.Skip();
}

void VDwxColorMatchObj::OnRefreshTimer(wxTimerEvent&)
{
    // The timer is started as a repeating one; without this stop the page would be refreshed again
    // and again.
    RefreshTimer.Stop();
    if (TextsDirty && ParentWindow)
    {
        wxWindow* p = ParentWindow;
        // ShowSourceLine compares with the tool tip and returns early on a match, so it has to be
        // cleared to force a new shortening.
        if (wxStaticText* name = FindPageControl<wxStaticText>(p, CMIds::ImageNameText))
            name->UnsetToolTip(); // shortened again for the new width
        ShowSourceLine();
        // Each line is wrapped to the room its row gives it (the page's own line shares its row
        // with its icon) and keeps to that room when the page is resized.
        for (int id : {CMIds::ImageInfoText, CMIds::EmbeddedProfileText, CMIds::ProfileInfoText,
                       CMIds::SaveInfoText, CMIds::InfoText, CMIds::PreviewText})
            SetWrappedLabel(FindPageControl<wxStaticText>(p, id),
                            wxString::FromUTF8(GetInfoText(id).c_str()));
        if (wxSplitterWindow* splitter = FindPageControl<wxSplitterWindow>(p, CMIds::Splitter))
            if (splitter->GetWindow1())
                splitter->GetWindow1()->Layout();
        // The whole page is laid out last, when the wrapped lines have the height they need.
        p->Layout();
    }
    TextsDirty = false;
    if (ImagePane)
        ImagePane->UpdateScaledSize(false);
    // Runs even when no text was dirty, and after the layout, because it corrects the sash and
    // cuts texts to the widths the panes have now.
    UpdateModeControls();
    // A refusal takes precedence over the keyboard focus, as scrolling to the focus could move the
    // refusal out of view again. The flag holds for one refresh.
    if (RefusalToScroll && ParentWindow)
        ScrollIntoView(ParentWindow->FindWindow(CMIds::ImageNameText));
    else if (ParentWindow)
        // The layout may have moved the control the keyboard is on out of sight.
        VDwxKeyboardReach::KeepFocusInView(ParentWindow);
    RefusalToScroll = false;
}

void VDwxColorMatchObj::ShowSourceLine()
{
    wxStaticText* line = FindPageControl<wxStaticText>(ParentWindow, CMIds::ImageNameText);
    if (!line)
        return;
    // A refusal hides the file name as long as it is set; the name stays in SourceFileName and
    // shows again once the refusal is cleared.
    const bool refused = !SourceRefusal.IsEmpty();
    const VDString& text = refused ? SourceRefusal : SourceFileName;
    const wxString full = wxString::FromUTF8(text.c_str());
    // The tool tip holds the full text and so tells whether the line is up to date. The second
    // test is for an empty text: tool tip and text are then both empty, yet an old label may
    // remain and has to be cleared.
    if (line->GetToolTipText() == full && !(full.empty() && !line->GetLabel().empty()))
        return;
    // A name loses its folders first, a sentence its end.
    ControlAccessor(ParentWindow, CMIds::ImageNameText).SetString(text, refused ? 4 : 1);
    line->SetToolTip(full);
}

void VDwxColorMatchObj::ShowRefusal(const VDString& text, int level)
{
    // An empty text withdraws the refusal: the line shows the file name again, the icon is emptied
    // and Notice is told, but no scrolling follows.
    SourceRefusal = text;
    ShowSourceLine();
    if (ParentWindow)
        if (wxStaticBitmap* icon = FindPageControl<wxStaticBitmap>(ParentWindow, CMIds::ImageSpaceIcon))
        {
            icon->SetBitmap(text.IsEmpty() ? wxBitmap() : VDwxClassesBitmapsFunc(IconForLevel(1001)));
            icon->SetToolTip(wxString::FromUTF8(text.c_str()));
        }
    LayoutAround(CMIds::ImageNameText);
    if (Notice)
        Notice(text, level);
    if (text.IsEmpty() || !ParentWindow)
        return;
    ScrollIntoView(ParentWindow->FindWindow(CMIds::ImageNameText));
    // Once more after the page's next layout, which may move the line.
    RefusalToScroll = true;
    TextsDirty = true;
    RefreshTimer.Start(150);
}

void VDwxColorMatchObj::OnZoomTimer(wxTimerEvent&)
{
    // Stopped because it repeats. The percentage is read from the field now, not when the change
    // was made, so the last value counts.
    ZoomTimer.Stop();
    Send(MsgImagePaneZoomPercent, 0, VDString(), ControlAccessor(ParentWindow, CMIds::ZoomSpin).GetInt());
}
