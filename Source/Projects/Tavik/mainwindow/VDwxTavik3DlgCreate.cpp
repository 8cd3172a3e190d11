// The main window's construction body: banners, layout, launcher, the pages the window adds
// or completes itself, initial states, colours, size and the start page.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "VDDebugLog.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "controls/VDwxKeyboardReach.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxScrolledWindow.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxScaling.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxGraphPane.h"
#include "layout/LayoutBuilder.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_HomeIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxHomePanel.h"
#include "mainwindow/VDwxPageAreaSizer.h"
#include "mainwindow/VDwxPageTheme.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "shell/VDwxPrefs.h"
#include "texts/PageTexts.h"
#include "view3d/VDwx3DColorPane.h"

namespace
{
// The option bit of the 3D view that scales its colours.
constexpr uint32_t k3DColorScalingOption = 8;
// Minimum width of the edit-link page's left pane.
constexpr int kEditLinkPaneMinimum = 550;
// Width of the home page's left area when there is no slide panel to measure.
constexpr int kHomeAreaWithoutPanel = 325;

wxColour MainBackground()
{
    return LookupColour("MainBackColor", "242 242 242");
}

template <class T> T* Find(wxWindow* window, int id)
{
    return dynamic_cast<T*>(window->FindWindow(id));
}

wxPanel* NewPage(wxBookCtrlBase* book)
{
    return new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                       "panel");
}

void AddBorderNone(wxWindow* window)
{
    window->SetWindowStyleFlag(window->GetWindowStyleFlag() | wxBORDER_NONE);
}
} // namespace

void VDwxTavik3Dlg::Create()
{
    VDwxReadLineColours();
    new VDwxBannerTopPane(this, MainIds::TopBanner);
    bottomBanner = new VDwxBannerBottomPane(this, MainIds::BottomBanner);

    wxSizer* top = nullptr;
    {
        // Only the pages shown are built: the start page now, each other one when it is first
        // shown (EnsurePageBuilt).
        tavik_layout::DeferPageLayouts deferred;
        top = TavikMainDialogFunc(this, false, false);
    }
    book = Find<wxBookCtrlBase>(this, MainIds::PageBook);

    ReplaceProfilesPage();
    AppendToolPages();
    if (book)
        AddBorderNone(book);

    if (top)
    {
        MakePageAreaScrollable();
        SetSizer(top, true);
        top->SetSizeHints(this);
    }
    ApplyMainBackground();
    Refresh(true);
    Update();

    ControlAccessor(this, MainIds::SecondStatusIcon).Show(false);
    ControlAccessor(this, MainIds::BackButton).Enable(false);
    ControlAccessor(this, MainIds::NextButton).Enable(false);
    if (auto* icon = Find<VDwxCustomButton>(this, MainIds::StatusIcon))
    {
        icon->SetForegroundColour(wxNullColour);
        // No notice shows yet.
        icon->SetKeyboardStop(false);
        icon->SetFont(DeriveFont(icon->GetFont(), 0, 7, 0, 0, wxFONTWEIGHT_BOLD, -1, wxEmptyString));
    }

    // What the library offers; the answers come as messages of the same codes.
    SendToApp(VDCommMessage(MsgCommandState, 0, MsgDLIterationCreate));
    SendToApp(VDCommMessage(MsgCommandState, 0, MsgGlobalsCreate));
    SendToApp(VDCommMessage(MsgCommandState, 0, MsgDiagnostic));
    SendToApp(VDCommMessage(MsgDisplayText, 0, 0));

    CreateMenuBar();
    BindStatusTextEvents();
    // Pages are built when first shown and scroll inside the page area: Tab reaches them and
    // the control it reaches scrolls into view.
    VDwxKeyboardReach::Install(this);
    MakeUniqueName("TavikDlg");
    FitToMonitor(true);
    RestoreGeometry(VDString());
    ShowStartPage();
    // The launcher starts closed and slides in: it is made once the window is on its way.
    CallAfter(&VDwxTavik3Dlg::EnsureSlidePanel);
}

void VDwxTavik3Dlg::MakePageAreaScrollable()
{
    wxSizer* sizer = book ? book->GetContainingSizer() : nullptr;
    if (!sizer)
        return;
    // A page taller or wider than the window scrolls inside this area, so that the status row
    // with Back, Next and Help below it stays in view on a small screen.
    pageArea = new VDwxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE, "pageArea");
    pageArea->SetBackgroundColour(MainBackground());
    // A page cut off at the bottom or the right must not look complete.
    pageArea->ShowClassicScrollBars();
    book->Reparent(pageArea);
    sizer->Replace(book, pageArea, true);
    pageAreaSizer = new VDwxPageAreaSizer(book);
    pageAreaSizer->Add(book, 1, wxEXPAND);
    pageArea->SetSizer(pageAreaSizer);
    pageArea->SetScrollRate(10, 10);
    if (wxWindow* homeButton = FindWindow(MainIds::HomeButton))
        pageArea->MoveAfterInTabOrder(homeButton);
}

void VDwxTavik3Dlg::FitPageArea()
{
    if (!pageArea || !book)
        return;
    // The scrolled extent follows the page shown, not the largest page built so far.
    if (wxWindow* shown = book->GetCurrentPage())
        shown->InvalidateBestSize();
    if (pageAreaSizer)
        pageAreaSizer->FitArea();
    else
        pageArea->FitInside();
    pageArea->Scroll(0, 0);
}

void VDwxTavik3Dlg::CompletePage(wxWindow* page)
{
    // The page's controls are new: lookups that missed them (or found another page's control
    // of the same id) are out of date.
    ForgetControlWindows();
    BindRightClickEvents();
    // The ink controls of the page; the colour select controls' buttons are commands.
    if (auto* control = Find<VDwxCustomBlackPointControl>(page, ICCBlackGenIds::CustomBlackPoint))
        blackPointControlA = control;
    if (auto* control = Find<VDwxCustomBlackPointControl>(page, DLBlackGenIds::CustomBlackPoint))
        blackPointControlB = control;
    // The colour select controls' buttons are commands of the window.
    const struct
    {
        VDwxColorSelectControl** member;
        int id;
    } selects[] = {{&colourSelectControlB, DLBlackGenIds::ChannelSelect},
                   {&colourSelectControlA, ICCBlackGenIds::ChannelSelect}};
    for (const auto& select : selects)
    {
        if (auto* control = Find<VDwxColorSelectControl>(page, select.id))
        {
            *select.member = control;
            control->Bind(wxEVT_BUTTON, &VDwxTavik3Dlg::OnCommand, this);
        }
    }

    AssembleHomePage(page);
    if (page->FindWindow(CMIds::Splitter))
    {
        colorMatch.SetParentWindow(page);
        colorMatch.InitPage();
        colorMatch.SetStatusNotice(
            [this](const VDString& text, int level)
            {
                // The page's one notice: the last goes before the next comes.
                AddNotification(VDCommMessage(MsgUIInfo, 0, 0, VDString(), kTargetPriority));
                if (!text.IsEmpty())
                    AddNotification(text, level, kTargetPriority);
            });
    }
    if (auto* modeBook = Find<wxBookCtrlBase>(page, ICCBlackGenIds::ViewBook))
    {
        AddBorderNone(modeBook);
        modeBook->SetBackgroundColour(MainBackground());
    }
    if (auto* curveBook = Find<wxBookCtrlBase>(page, LINSettingsIds::CurveBook))
    {
        AddBorderNone(curveBook);
        curveBook->SetBackgroundColour(MainBackground());
        const wxColour colour = MainBackground();
        for (int id : {LINSettingsIds::CalculatedCurvesGraph, LINSettingsIds::DataCurvesGraph})
        {
            if (auto* graph = Find<VDwxGraphPane>(page, id))
            {
                graph->SetBackground(colour.Red(), colour.Green(), colour.Blue(), 255);
                graph->SetBackgroundColour(colour);
            }
        }
    }
    // The comparison panes speak for this window until a library object claims them; the
    // edit-link one shows the highlighted patch's two colours in the swatch beside it.
    for (int id : {ELSettingsIds::PatchesPane, ICCDataIds::PatchesPane})
    {
        if (auto* pane = Find<VDwxCmpColorPatchesPane>(page, id))
        {
            pane->VDCommObject::SetId(VDCommObject::GetId());
            if (id == ELSettingsIds::PatchesPane)
                pane->SetInfoWindowId(ELSettingsIds::Swatch);
        }
    }
    if (auto* graph = Find<VDwxGraphPane>(page, ICCReprofilerIds::GraphPane))
    {
        graph->SetRange(-120, -120, 120, 120);
        if (wxFileExists("ab256x256.jpg"))
            graph->SetImage("ab256x256.jpg");
    }

    FillEditLinkPanes(page);
    SetInitialStates(page);
    ApplyPageBackground(page);
    SetUpGraphPanes(page);
    if (auto* splitter = Find<wxSplitterWindow>(page, ELModeIds::Splitter))
    {
        splitter->SetSashGravity(1.0);
        splitter->SetSashInvisible(false);
        if (wxWindow* first = splitter->GetWindow1())
            first->SetMinSize(
                wxSize(int(kEditLinkPaneMinimum * VDwxTextScale() + 0.5), first->GetMinSize().y));
    }
    if (book && book->GetPageCount() > MainPages::ICCCMYKMode &&
        page == book->GetPage(MainPages::ICCCMYKMode))
        SetUp3DView();
    // The page's labels, items and tool tips from the string database, once it exists; the rows
    // of pages not built yet find no window.
    page_texts::InitPageTexts(page, [this](int followupPage) { UpdateFollowupActions(followupPage); });
    CompleteWorkflowPage(page);
}

void VDwxTavik3Dlg::EnsureSlidePanel()
{
    if (slidePanel || closing)
        return;
    slidePanel = new VDwxTavik3SlidePanel(this, wxID_ANY);
    if (auto* homeButton = Find<VDwxSliderHomeButton>(this, MainIds::HomeButton))
    {
        homeButton->SetSlidePanel(slidePanel);
        slidePanel->SetAnchorWindow(homeButton);
    }
    slidePanel->Initialize();
    // The open panel is as high as the book, but never lower than its launcher: the book has
    // only its default height until the window's sizer is installed, which would cut the
    // launcher to a strip. The room above the status row bounds both: a lower window scrolls
    // the launcher inside the panel.
    const wxSize open = slidePanel->GetMaxSize();
    const int bookHeight = book ? book->GetSize().y : open.y;
    slidePanel->SetWantedHeight(std::max(open.y, bookHeight));
    slidePanel->showPopups = VDwxPrefs().GetBool("PrefsViewOptions/DoShowPopups", true);
    if (book && book->GetPageCount() > 0)
        SizeHomeArea(book->GetPage(0));
    PlaceLauncher(GetCurrentPage());
}

void VDwxTavik3Dlg::ReplaceProfilesPage()
{
    if (!book)
        return;
    wxPanel* panel = NewPage(book);
    tavik_layout::DeferPageLayout(panel, TavikDLProfilesDialogFunc);
    // The layout's page is an empty placeholder; it stays a child of the book, unshown.
    if (book->RemovePage(1))
        book->InsertPage(1, panel, "DLProfiles", false);
}

void VDwxTavik3Dlg::SizeHomeArea(wxWindow* page)
{
    auto* homeBook = Find<wxBookCtrlBase>(page, HomeIds::Book);
    auto* side = Find<wxPanel>(page, HomeIds::SidePanel);
    if (!homeBook || !side)
        return;
    // The open slide panel covers the left of the home page; its content keeps clear of it.
    const int width = slidePanel ? slidePanel->GetMaxSize().x - 45 : kHomeAreaWithoutPanel;
    const int border = wxSystemSettings::GetMetric(wxSYS_BORDER_Y, homeBook) +
                       wxSystemSettings::GetMetric(wxSYS_EDGE_X, homeBook) + homeBook->GetInternalBorder();
    side->SetMinSize(wxSize(width - 2 * border, -1));
    // An empty room under the launcher: the keyboard passes it by.
    side->SetCanFocus(false);
    side->DisableFocusFromKeyboard();
    side->Layout();
    page->Layout();
}

void VDwxTavik3Dlg::AssembleHomePage(wxWindow* page)
{
    auto* homeBook = Find<wxBookCtrlBase>(page, HomeIds::Book);
    if (!homeBook)
        return;
    SizeHomeArea(page);
    auto* panel =
        new VDwxHomePanel(homeBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel", wxBitmap());
    panel->SetBackgroundColour(MainBackground());
    if (wxFileExists("BackgroundImg.png"))
        panel->SetPictureFile("BackgroundImg.png");
    panel->SetCaption(ToWxString(
        VDLanguage::Get()->GetText("HomeCaption", "Choose a workflow from the launcher to begin.", true)));
    homeBook->AddPage(panel, "HomePanel", true);
    AddBorderNone(homeBook);
    homeBook->SetBackgroundColour(MainBackground());
    homeBook->Layout();
    homeBook->Refresh(true);
}

void VDwxTavik3Dlg::AppendToolPages()
{
    if (!book)
        return;
    // Each page is appended only when the book then holds the pages before it; its contents
    // come when it is first shown (BuildToolPage).
    const char* const names[] = {"Batch", "ProfileMgr", "DLUpdater", "DLOptimizer", "DLOptimizerSave"};
    for (int i = 0; i < kToolPageCount; ++i)
    {
        if (book->GetPageCount() == size_t(kFirstToolPage + i))
            book->AddPage(NewPage(book), names[i], false);
    }
}

void VDwxTavik3Dlg::BuildToolPage(int page, wxWindow* panel)
{
    switch (page)
    {
    case MainPages::Batch:
        VDwxORVBatchDialogFunc(panel, false, true);
        batch.TakePageControls(panel);
        batch.SetProfileLeaveCheck([this] { return profileManager.MayLeaveProfile(); });
        batch.InitPage(panel, true);
        break;
    case MainPages::ProfileManager:
    {
        ProfileMgrDialogFunc(panel, false, true);
        const wxColour colour = MainBackground();
        if (auto* tabs = Find<wxNotebook>(panel, ProfileMgrIds::Tabs))
        {
            if (tabs->GetBackgroundColour() != colour)
                tabs->SetBackgroundColour(colour);
            for (size_t i = 0; i < tabs->GetPageCount(); ++i)
                tabs->GetPage(i)->SetBackgroundColour(colour);
        }
        auto* splitter = Find<wxSplitterWindow>(panel, ProfileMgrIds::Splitter);
        if (splitter && splitter->GetBackgroundColour() != colour)
            splitter->SetBackgroundColour(colour);
        profileManager.InitPage(panel);
        ConnectProfileManagerPage(panel);
        break;
    }
    case MainPages::DLUpdater:
        updater.InitPage(panel);
        break;
    case MainPages::DLIteration:
        optimiser.SetParentWindow(this);
        optimiser.InitPage(panel, 2);
        break;
    case MainPages::DLIterationSave:
    {
        VDwxOptDLSaveDialogFunc(panel, true, true);
        const char* const sizes[] = {"Auto", "Small", "Medium", "Large", "Very Large"};
        for (int i = 0; i < 5; ++i)
            ControlAccessor(panel, OptDLSaveIds::SizeChoice).SetItemText(i, VDString(), sizes[i]);
        break;
    }
    default:
        break;
    }
}

void VDwxTavik3Dlg::FillEditLinkPanes(wxWindow* page)
{
    if (!page->FindWindow(ELModeIds::ImagePane) && !page->FindWindow(ELModeIds::CreateNewPanel))
        return;
    editLinkImagePane = Find<wxScrolledWindow>(page, ELModeIds::ImagePane);
    const int ids[] = {ELModeIds::CreateNewPanel, ELModeIds::ExistingPanel, ELModeIds::FromImagePanel};
    const LayoutFunction layouts[] = {TavikELCreateNewDialogFunc, TavikELExistingDialogFunc,
                                      TavikELFromImageDialogFunc};
    for (int i = 0; i < 3; ++i)
    {
        editLinkSourcePanes[i] = page->FindWindow(ids[i]);
        if (!editLinkSourcePanes[i])
            continue;
        layouts[i](editLinkSourcePanes[i], true, true);
        editLinkSourcePanes[i]->Hide();
    }
    // The loaded image's name goes under the image; none is loaded yet, so the layout's stand-in
    // text is not shown.
    if (wxWindow* name = page->FindWindow(ELModeIds::ImageNameText))
        name->SetLabel(wxString());
}

void VDwxTavik3Dlg::SetInitialStates(wxWindow* page)
{
    for (int id :
         {ICCSaveIds::FormatChoice, ICCSaveIds::SizeChoice, DLSaveIds::FormatChoice, DLSaveIds::SizeChoice,
          ELSaveIds::FormatChoice, ELSaveIds::SizeChoice, SISaveIds::FormatChoice, SISaveIds::SizeChoice,
          LINSaveIds::FormatChoice, LINSaveIds::SizeChoice})
        ControlAccessor(page, id).SetInt(0);
    for (int id : {ICCDataIds::EditButton, ICCReprofilerIds::EditButton, DLProfilesIds::EditButton,
                   SIProfilesIds::EditModeButton, LINSelectIds::PresetChoice})
        ControlAccessor(page, id).Enable(false);
}

void VDwxTavik3Dlg::ApplyMainBackground()
{
    const wxColour colour = MainBackground();
    SetBackgroundColour(colour);
    for (int id :
         {LauncherIds::DeviceLinkCaption, LauncherIds::EditingCaption, LauncherIds::NewPrinterProfileCaption,
          LauncherIds::UpdateProfileCaption, LauncherIds::SaveInkCaption})
        ControlAccessor(this, id).MakeStaticTextTransparent();
    if (!book)
        return;
    book->SetBackgroundColour(colour);
    if (book->GetPageCount() > 0)
    {
        wxWindow* home = book->GetPage(0);
        home->SetWindowStyleFlag(home->GetWindowStyleFlag() | wxTRANSPARENT_WINDOW);
    }
}

void VDwxTavik3Dlg::ApplyPageBackground(wxWindow* page)
{
    const wxColour colour = MainBackground();
    for (int id : {ELSettingsIds::PatchesPane, ICCDataIds::PatchesPane, ICCCMYKIds::Notebook,
                   DLModeIds::Notebook, DLExceptionsIds::PatchesPane, LINSelectIds::PatchesPane})
        ControlAccessor(page, id).SetBackgroundColour(colour);
    for (int id : {ICCDataIds::RemoveButton, LINSelectIds::ClearDataButton,
                   ICCBlackGenIds::ChannelSettingsButton, DLBlackGenIds::ChannelSettingsButton})
    {
        auto* button = Find<VDwxCustomButton>(page, id);
        if (button && button->GetParent())
            button->GetParent()->SetBackgroundColour(colour);
    }
}

void VDwxTavik3Dlg::SetUpGraphPanes(wxWindow* page)
{
    // The gamut compression illustrations stand in the graphs' place, without a grid.
    const struct
    {
        const char* file;
        int graphs[2];
    } illustrations[] = {{"GamutCompression.png", {DLRenderingIds::GraphPane, 0}},
                         {"GamutCompressionPrtr.png", {ICCCMYKGeneralIds::GraphPane, ICCRGBIds::GraphPane}}};
    for (const auto& illustration : illustrations)
    {
        if (!wxFileExists(illustration.file))
            continue;
        for (int id : illustration.graphs)
        {
            if (auto* graph = id ? Find<VDwxGraphPane>(page, id) : nullptr)
            {
                graph->ShowGrid(false);
                graph->SetImage(illustration.file);
            }
        }
    }
}

VDwx3DColorPane* VDwxTavik3Dlg::Get3DColorPane(int id)
{
    auto* view = dynamic_cast<VDwx3DColorPane*>(FindWindow(id));
    if (!view)
        throw VDError(20, "3D view missing", __FILE__, __LINE__);
    return view;
}

void VDwxTavik3Dlg::Apply3DColorScaling(VDwx3DColorPane* view)
{
    if (!view)
        return;
    view->MakeCurrent();
    const bool scaling = VDwxPrefs().GetBool("PrefsProfileManagerOptions/3DColorScaling", false);
    view->SetOptions(k3DColorScalingOption, scaling ? 1 : 0);
    view->RebuildScene();
}

void VDwxTavik3Dlg::SetUp3DView()
{
    // A missing view is reported in the log like any other missing control: it never stops the
    // window's construction.
    try
    {
        VDwx3DColorPane* view = Get3DColorPane(ICCBlackGenIds::GamutView);
        VDStringArray hidden;
        for (const char* key :
             {"3DDisplay", "3DColor", "3DIncPointSize", "3DDecPointSize", "3DTracking", "3DLighting",
              "3DZoomIn", "3DZoomOut", "3DIncSliceCount", "3DDecSliceCount", "3DScreenshot"})
            hidden.InsertAt(hidden.GetCount(), key);
        view->SetHiddenMenuEntries(hidden);
        Apply3DColorScaling(view);
        view->ResetView();
    }
    catch (const VDError& error)
    {
        VDDebugPrintf(0, "Main window: 3D view %d not set up (error %d)", ICCBlackGenIds::GamutView,
                      error.code);
    }
}

void VDwxTavik3Dlg::ShowStartPage()
{
    const int value = VDwxPrefs().GetInt("PrefsViewOptions/DoShowStartpage", 0);
    // 10 is printer profiling in reprofiling mode; a page the book does not have is the home page.
    int page = value;
    int mode = 0;
    if (value == 10)
    {
        page = MainPages::ICCData;
        mode = kReprofilingMode;
    }
    else if (value < 0 || value >= kPageCount)
        page = MainPages::Home;
    modeFlags = (modeFlags & ~kReprofilingMode) | mode;
    ShowPage(page, modeFlags);
}
