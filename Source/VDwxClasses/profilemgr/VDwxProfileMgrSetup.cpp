// The profile manager page's set-up: once, right after the main window has built the page.
#include "VDColourSignatures.h"
#include "controls/VDwxVirtualListCtrl.h"
#include "profilemgr/VDwxProfileMgrObj.h"

#include <algorithm>
#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "profilemgr/VDwxProfileMgrObjInternal.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxPrefs.h"
#include "view3d/VDwx3DColorPane.h"

using namespace ProfileMgrIds;
using namespace profile_mgr;

namespace
{
// The image's samples are compared with the reference profile when it is checked.
void OpenSampleData(const file_field::Row& row, file_field::Opening& opening)
{
    const VDString path = opening.Path();
    if (!path.IsEmpty())
        opening.Send(row.code, row.value, path,
                     ControlAccessor(&opening.Page(), ReferenceCheck).GetBool() ? -2 : 0);
}

// A drop that shows the dropped profile: the user is asked about the changes of the profile shown
// first, as a click on another row asks; after Cancel (or a save that failed) nothing is sent.
class LeavingDropTarget : public VDwxFileDropTarget
{
public:
    LeavingDropTarget(VDwxProfileMgrObj& manager, int32_t code, int64_t targetId, int64_t value)
        : VDwxFileDropTarget(code, targetId, value, 0), Manager(manager)
    {
    }
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override
    {
        // The profile shown dropped again leaves nothing.
        const wxString shown = ToWxString(Manager.GetProfilePath());
        const bool leaves =
            std::any_of(fileNames.begin(), fileNames.end(),
                        [&](const wxString& name) { return shown.IsEmpty() || name != shown; });
        bool mayLeave = true;
        try
        {
            mayLeave = !leaves || Manager.MayLeaveProfile();
        }
        catch (...)
        {
            // Nothing passes into the toolkit; the drop is not taken.
            mayLeave = false;
        }
        return mayLeave && VDwxFileDropTarget::OnDropFiles(x, y, fileNames);
    }

private:
    VDwxProfileMgrObj& Manager;
};
} // namespace

file_field::Table VDwxProfileMgrObj::FileFields()
{
    using file_field::Field;
    static const file_field::Row kRows[] = {
        Field(ReferenceCheck, MsgProfileMgrReferenceProfile, -1)
            .Recent("InputProfiles OutputProfiles DisplayProfiles")
            .Profiles(),
        Field(ReferenceText, MsgProfileMgrReferenceProfile, -1)
            .Recent("InputProfiles OutputProfiles DisplayProfiles")
            .Profiles(),
        Field(SampleLoadButton, MsgGamutSampleData, 1)
            .Recent("PixmapFiles MeasurementData Profiles")
            .OpenedBy(OpenSampleData),
        Field(LoadTableButton, MsgProfileMgrLoadColorantTable, -1)
            .WithValue2(VDColourSignature::ColorantTableTag)
            .Recent("InputProfiles OutputProfiles DeviceLinkProfiles")
            .Profiles(),
        Field(LoadOutputTableButton, MsgProfileMgrLoadColorantTable, -1)
            .WithValue2(VDColourSignature::ColorantTableOutTag)
            .Recent("InputProfiles OutputProfiles DeviceLinkProfiles")
            .Profiles(),
        Field(SourceButton, MsgProfileMgrWorkflowSource, -1)
            .Recent("InputProfiles OutputProfiles DisplayProfiles")
            .Profiles(),
        Field(DestinationButton, MsgProfileMgrWorkflowDestination, -1)
            .Recent("OutputProfiles DisplayProfiles")
            .Profiles(),
        Field(ImportButton, MsgProfileMgrWorkflowImport, -1)
            .Recent("InputProfiles OutputProfiles CMYK")
            .Profiles(),
    };
    return file_field::MakeTable(kRows);
}

namespace
{
// A grey darker than the inactive filters' for the path and the information lines.
const wxColour kDarkGrey(50, 50, 50, 255);
const int kNormalWeight = 400;
const int kSmallPoints = 8;
// Options of the gamut view: bits 0, 1, 2, 9 and 15; bit 3 scales the points' colours.
const uint32_t k3DViewOptions = 0x8207;
const uint32_t k3DColourScaling = 0x8;
// Looked for in the working folder, which start-up makes the program folder.
const char* const kABPlanePicture = "ab256x256.jpg";

VDString Lookup(const VDString& key, const VDString& defaultText)
{
    return VDLanguage::Get()->GetText(key, defaultText, true);
}
} // namespace

void VDwxProfileMgrObj::InitPage(wxWindow* page)
{
    m_page = page;
    m_profileList = nullptr;
    m_virtualRows = nullptr;
    m_headerList = nullptr;
    m_pendingMenuEvent.reset();
    m_pendingSelectEvent.reset();
    m_tabBook = nullptr;
    m_gamut2DPane = nullptr;
    m_gamut3DPane = nullptr;
    if (!m_page)
        return;

    m_tabBook = FindPageControl<wxNotebook>(m_page, Tabs);

    try
    {
        if (wxScrolledWindow* colorants = FindPageControl<wxScrolledWindow>(m_page, ColorantWindow))
        {
            ColorantTablesDialogFunc(colorants, true, true);
            colorants->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
            colorants->EnableScrolling(false, true);
        }
        // Only this page's sizers: without the scrolled window the pointers would still lead to
        // another page's tables.
        CreateColorantTable(PageSizer(ColorantTableRowsSizer), false, ColorantRows);
        CreateColorantTable(PageSizer(OutputColorantTableRowsSizer), true, ColorantRows);
        // The scrolled window's content now holds the tables: its virtual size follows them.
        if (wxScrolledWindow* colorants = FindPageControl<wxScrolledWindow>(m_page, ColorantWindow))
            colorants->FitInside();
    }
    catch (const VDError&)
    {
        // The page lacks its Colorants tab; the error has logged itself and the set-up ends.
        return;
    }

    m_profileList = FindPageControl<wxListCtrl>(m_page, ProfileList);
    m_virtualRows = dynamic_cast<VDwxVirtualListCtrl*>(m_profileList);
    if (m_profileList)
    {
        // The same English titles in every language.
        m_profileList->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 200);
        m_profileList->InsertColumn(1, "Type", wxLIST_FORMAT_LEFT, 80);
        m_profileList->InsertColumn(2, "DCS", wxLIST_FORMAT_LEFT, 80);
        m_profileList->InsertColumn(3, "PCS", wxLIST_FORMAT_LEFT, 80);
        // A virtual list shows the rows the object keeps.
        if (auto* rows = dynamic_cast<VDwxVirtualListCtrl*>(m_profileList))
        {
            rows->SetItemCount(0);
            m_profileRows.clear();
            rows->SetTextSource([this](long row, long column) { return ProfileRowText(row, column); });
        }
    }
    m_headerList = FindPageControl<wxListCtrl>(m_page, HeaderList);
    if (m_headerList)
    {
        m_headerList->InsertColumn(0, ToWxString(Lookup("Entry", "Entry")), wxLIST_FORMAT_LEFT, 200);
        m_headerList->InsertColumn(1, ToWxString(Lookup("Value", "Value")), wxLIST_FORMAT_LEFT, 200);
    }

    // The 2D gamut graph takes the page's background colour.
    const wxColour background = LookupColour("MainBackColor", "242 242 242");
    m_gamut2DPane = FindPageControl<VDwxGraphPane>(m_page, Gamut2DPane);
    if (m_gamut2DPane)
        m_gamut2DPane->SetBackground(background.Red(), background.Green(), background.Blue(), 255);

    m_gamut3DPane = FindPageControl<VDwx3DColorPane>(m_page, Gamut3DPane);

    PageControl<wxChoice>(m_page, CurveChoice).SetSelection(0);
    PageControl<wxBitmapButton> compare(m_page, CompareButton);
    compare.Enable(false);
    const VDString compareTip = "Calculates the gamut size and compares it to the reference profile.";
    compare.SetTranslatedToolTip(Lookup(compareTip, compareTip), VDString());

    m_filterActiveColour = wxColour(0, 128, 0, 255);
    m_filterInactiveColour = wxColour(128, 128, 128, 255);
    SetUpLabels();
    UpdateButtons();
    SetPageTexts();

    if (wxSplitterWindow* splitter = FindPageControl<wxSplitterWindow>(m_page, Splitter))
    {
        for (wxWindow* pane : {splitter->GetWindow1(), splitter->GetWindow2()})
        {
            if (pane)
                pane->SetBackgroundColour(splitter->GetBackgroundColour());
        }
    }

    // The a*b* plane behind the 2D gamut graph, when the program has the picture.
    if (m_gamut2DPane && wxFileName::FileExists(kABPlanePicture))
    {
        m_gamut2DPane->SetRange(-120, -120, 120, 120);
        try
        {
            m_gamut2DPane->SetImage(kABPlanePicture);
        }
        catch (const VDError&)
        {
            // Gone since it was looked for: the graph keeps its plain background.
        }
    }

    if (m_gamut3DPane)
        SetUp3DView();
    BindGamutControls();

    PageControl<wxButton>(m_page, OpenButton).Show(false);
    PageControl<wxButton>(m_page, RevealButton).Show(true);
    ControlAccessor(PageSizer(ProfileButtonsSizer)).Show(false);

    SaveOrRestoreLayout(false);
    AttachDropTargets();
    // The library answers with the profile list. The object has no library id yet.
    SendToApp(VDCommMessage(MsgProfileMgrSelection, 0, 0, VDString(), 0));

    m_page->Refresh();
    m_page->Layout();
    m_page->Fit();
}

void VDwxProfileMgrObj::SetUp3DView()
{
    // The profile manager's gamut view offers no display, colour, tracking, lighting, zoom step,
    // slice or screenshot entries of its own.
    VDStringArray hidden;
    for (const char* key : {"3DDisplay", "3DColor", "3DTracking", "3DLighting", "3DZoomIn", "3DZoomOut",
                            "3DIncSliceCount", "3DDecSliceCount", "3DScreenshot"})
        hidden.InsertAt(hidden.GetCount(), key);
    m_gamut3DPane->SetHiddenMenuEntries(hidden);
    const bool colourScaling = VDwxPrefs().GetBool("PrefsProfileManagerOptions/3DColorScaling", false);
    m_gamut3DPane->SetOptions(k3DViewOptions, 1);
    m_gamut3DPane->SetZoomClamp(true);
    m_gamut3DPane->SetPointSize(2.0f);
    m_gamut3DPane->SetPointSizeStep(1.0f);
    m_gamut3DPane->SetMinPointSize(1.0f);
    m_gamut3DPane->SetColorSpace(VDColourSignature::Lab);
    m_gamut3DPane->SetOptions(k3DColourScaling, colourScaling ? 1 : 0);
    m_gamut3DPane->ResetView();
    PageControl<wxSlider>(m_page, ZoomSlider).SetInt(int(std::ceil(m_gamut3DPane->GetZoom())));
}

void VDwxProfileMgrObj::SetUpLabels()
{
    for (int id : {ClassLabel, SpaceLabel, PCSLabel, SearchLabel})
        ControlAccessor(m_page, id).SetForegroundAndFont(m_filterInactiveColour, 0, 0, kNormalWeight);
    ControlAccessor(m_page, SearchValue).SetForegroundAndFont(m_filterInactiveColour, 0, 0, 0);
    for (int id : {PathText, PathLabel})
        ControlAccessor(m_page, id).SetForegroundAndFont(kDarkGrey, 0, 0, 0);
    for (int id : {ColorantInfoText, WorkflowInfoText, GamutInfoText})
        ControlAccessor(m_page, id).SetForegroundAndFont(kDarkGrey, kSmallPoints, 0, 0);
    ControlAccessor(m_page, StatusText).SetForegroundAndFont(m_filterInactiveColour, kSmallPoints, 0, 0);

    // The profile type's invert box has no tip.
    const VDString invertTip = Lookup("Invert the selection", "Invert the selection");
    for (int id : {ClassInvert, SpaceInvert, PCSInvert, SearchInvert})
        PageControl<wxCheckBox>(m_page, id).SetTranslatedToolTip(invertTip, VDString());
}

void VDwxProfileMgrObj::SetPageTexts()
{
    if (!m_page)
        return;
    static const char* const kTabs[][2] = {{"GeneralTab", "General"},   {"CurvesTab", "Curves"},
                                           {"GamutTab", "Gamut"},       {"ColorantsTab", "Colorants"},
                                           {"WorkflowTab", "Workflow"}, {"NotesTab", "Notes"}};
    PageControl<wxNotebook> tabs(m_page, Tabs);
    for (int i = 0; i < 6; ++i)
        tabs.SetItemText(i, kTabs[i][1], kTabs[i][0]);

    // Keyed texts: a key without a text leaves what the layout wrote.
    struct Keyed
    {
        int id;
        const char* key;
    };
    static const Keyed kKeyed[] = {
        {ClassLabel, "dClassCaption"},
        {ClassInvert, "dInverseChkBx"},
        {SpaceInvert, "dInverseChkBx"},
        {PCSInvert, "dInverseChkBx"},
        {TypeInvert, "dInverseChkBx"},
        {SearchInvert, "dInverseChkBx"},
        {SpaceLabel, "dDCSCaption"},
        {PCSLabel, "dPCSCaption"},
        {TypeLabel, "dProfileTypeCaption"},
        {SearchLabel, "dOtherCaption"},
        {SearchValue, "dOtherFilterValue"},
        {DeleteButton, "dDeleteButton"},
        {ReferenceButton, "Set as reference"},
        {PathLabel, "dPathLabel"},
        {ReferenceCheck, "dReferenceCheckBox"},
        {DescriptionLabel, "dDescriptionLabel"},
        {CopyrightLabel, "dCopyrightLabel"},
        {HeaderLabel, "dHeaderLabel"},
        {IntentLabel, "dGamutViewRenderingLabel"},
        {SampleDataCheck, "dSampleDataCheckBox"},
        {SampleLoadButton, "dSampleDataLoadBtn"},
        {ProjectionCheck, "dGamutProjectionChkBx"},
        {CreateTableButton, "dCreateColorantTableButton"},
        {LoadTableButton, "dLoadColorantTableButton"},
        {CreateOutputTableButton, "dCreateOutColorantTableButton"},
        {LoadOutputTableButton, "dLoadOutColorantTableButton"},
        {SourceLabel, "dSrcProfileLabel"},
        {SourceButton, "dSrcProfileButton"},
        {DestinationLabel, "dDstProfileLabel"},
        {DestinationButton, "dDstProfileButton"},
        {ConditionIdLabel, "dPDFXOutputConditionIdentifierLabel"},
        {ConditionLabel, "dPDFXOutputConditionLabel"},
        {InfoLabel, "dPDFXInfoLabel"},
        {RegistryLabel, "dPDFXRegistryNameLabel"},
        {ImportButton, "dPDFXImport"},
    };
    for (const Keyed& k : kKeyed)
        ControlAccessor(m_page, k.id).SetTranslatedString(VDString(), k.key);
    struct KeyedGroup
    {
        wxSizer* sizer;
        const char* key;
    };
    const KeyedGroup groups[] = {
        {ProfileFilterSizer, "dProfileFilterSizer"},
        {ColorantTableBoxSizer, "dColorantTableSizer"},
        {OutputColorantTableBoxSizer, "dOutputColorantTableSizer"},
        {WorkflowProfilesSizer, "dSrcDstProfileSizer"},
        {PDFXInfoSizer, "dPDFXInformationSizer"},
    };
    for (const KeyedGroup& g : groups)
    {
        if (wxSizer* own = PageSizer(g.sizer))
            ControlAccessor(own).SetTranslatedString(VDString(), g.key);
    }

    PageControl<wxWindow>(m_page, ResetFilterButton).SetTranslatedToolTip(VDString(), "Reset Filter");

    // Looked-up texts: the key's text or the default, always.
    struct LookedUp
    {
        int id;
        const char* key;
        const char* defaultText; // null: the key itself
    };
    static const LookedUp kLookedUp[] = {
        {OpenButton, "Open...", nullptr},
        {RevealButton, "Show File...", nullptr},
        {SaveButton, "Save...", nullptr},
        {GamutInfoText, "d3DGamutInfoText", nullptr},
        {WorkflowInfoText, "dWorkflowInfoText", nullptr},
        {NotesLabel, "dNotesLabel", "Notes:"},
        {NotesText, "dNotesText", ""},
    };
    // The notes stay with the program while it runs and go with it: the user reads so where the
    // notes are typed.
    ControlAccessor(m_page, NotesInfoText)
        .SetTranslatedString(Lookup("dNotesInfoText", "Enter custom notes.") + " " +
                                 Lookup("dNotesNotKept", "They are not kept when the program ends."),
                             VDString());
    for (const LookedUp& l : kLookedUp)
    {
        const VDString text = Lookup(l.key, l.defaultText ? l.defaultText : l.key);
        ControlAccessor(m_page, l.id).SetTranslatedString(text, VDString());
    }
    if (wxSizer* zoom = PageSizer(Gamut3DSliderSizer))
        ControlAccessor(zoom).SetTranslatedString(Lookup("3DZoomLabel", "Zoom"), VDString());
    PageControl<wxWindow>(m_page, ZoomSlider)
        .SetTranslatedToolTip(Lookup("3DZoomToolTip", "Zoom In/Zoom Out"), VDString());
    ControlAccessor(m_page, ColorantInfoText).SetTranslatedString(ColorantInfoLine(), VDString());
    if (wxSizer* notes = PageSizer(CustomNotesSizer))
        ControlAccessor(notes).SetTranslatedString(Lookup("dNotesSizer", "Notes"), VDString());

    // The intents of the gamut views; untranslated entries keep the layout's wording, and the
    // fifth entry only separates the fourth from the sixth.
    PageControl<wxChoice> intents(m_page, IntentChoice);
    intents.SetItemText(0, VDString(), "Perceptual");
    intents.SetItemText(1, VDString(), "Relative Colorimetric");
    intents.SetItemText(2, VDString(), "Saturation");
    intents.SetItemText(3, VDString(), "Absolute Colorimetric");
    intents.SetItemText(4, "-----------------", VDString());
    intents.SetItemText(5, VDString(), "Blackpoint Compensation");
    intents.SetSelection(0);

    PageControl<wxStaticText>(m_page, NotesLabel).Show(false);
    if (wxTextCtrl* notes = FindPageControl<wxTextCtrl>(m_page, NotesText))
        SetWindowFontVariant(notes, 0);
}

void VDwxProfileMgrObj::AttachDropTargets()
{
    // The library has not announced its object yet: the drops go to everybody, as the library expects.
    const int64_t target = GetId();
    if (m_page)
        m_page->SetDropTarget(new LeavingDropTarget(*this, MsgOpenFile, target, 0));
    struct Drop
    {
        int id;
        int32_t code;
        int64_t value;
        int64_t value2;
    };
    static const Drop kDrops[] = {
        {ProfileList, MsgProfileMgrSelection, -2, 0},
        {SampleDataCheck, MsgGamutSampleData, 1, -2},
        {SampleDataText, MsgGamutSampleData, 1, -2},
        {SampleLoadButton, MsgGamutSampleData, 1, -2},
        {ReferenceCheck, MsgProfileMgrReferenceProfile, -1, 0},
        {ReferenceText, MsgProfileMgrReferenceProfile, -1, 0},
        {LoadTableButton, MsgProfileMgrLoadColorantTable, -1, kColorantTag},
        {LoadOutputTableButton, MsgProfileMgrLoadColorantTable, -1, kOutputColorantTag},
    };
    for (const Drop& d : kDrops)
    {
        wxWindow* window = FindPageControl<wxWindow>(m_page, d.id);
        if (window && d.id == ProfileList)
            window->SetDropTarget(new LeavingDropTarget(*this, d.code, target, d.value));
        else if (window)
            VDwxApp::AttachFileDropTarget(window, d.code, target, d.value, d.value2);
    }
}
