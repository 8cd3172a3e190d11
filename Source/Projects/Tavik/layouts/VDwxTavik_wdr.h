// The layout functions of the main window's pages and panes, their published sizers,
// and the colours that the main window gives the layouts.
//
// Every layout function takes (parent, call_fit, set_sizer) and returns its top sizer:
// parent receives every window the layout creates (the boxes of static-box sizers and the
// controls of their groups alike); set_sizer installs the top sizer on parent and, with
// call_fit, sets parent's size hints from it. The controls carry fixed ids by which the page
// logic finds them; the published sizers let it reach groups of controls. Each published
// pointer is null until its layout runs and then points to the newest window's sizer.
//
// The layouts themselves are data (LayoutBuilder.h) in VDwxTavik_wdr_*.cpp.
#pragma once

#include <wx/colour.h>

#include "layout/LayoutBuilder.h"
#include "layouts/TavikBitmaps.h"

// The application's layout file: its presence reports name it, its rows give pictures of
// the application's bitmap function by index.
constexpr tavik_layout::LayoutFile kTavikLayouts{"VDwxTavik_wdr", TavikBitmapsFunc};

class wxSizer;
class wxWindow;

// Colours of the one-pixel rules of the device-link and printer-profiling pages. The main
// window sets them from the string database before its layout builds the pages; a rule
// copies the colour when it is built.
extern wxColour DLLineColour;
extern wxColour PrinterLineColour;

// Home page.
wxSizer* TavikHomeDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

// Colour match page.
wxSizer* TavikColorMatchDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikColorMatchLeftPaneFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikColorMatchRightPaneFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* CMImageSizer;
extern wxSizer* CMImageLoadSizer;
extern wxSizer* CMProfileSizer;
extern wxSizer* CMSaveSizer;
extern wxSizer* CMPreviewSizer;
extern wxSizer* CMImageRowSizer;

// Printer profiling: data page, reprofiling page, CMYK and RGB settings pages, save page.
wxSizer* TavikICCDataDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ICCDataPageSizer;
extern wxSizer* ICCDataHeadSizer;
extern wxSizer* ICCDataSettingsSizer;
extern wxSizer* ICCDataProfileSizer;
extern wxSizer* ICCDataInfoSizer;

wxSizer* TavikICCReprofilerDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ICCReprofilerInkSizer;
extern wxSizer* ICCReprofilerInkRowSizer;

// CMYK settings page with its tabs "General" and "Black Generation" and that tab's views.
wxSizer* TavikICCSettingsDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikICCSettings2aDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ICCCMYKCompressionSizer;
extern wxSizer* ICCCMYKMeasurementSizer;
extern wxSizer* ICCCMYKBrightenerSizer;
extern wxSizer* ICCCMYKCorrectionSizer;
extern wxSizer* ICCCMYKHighlightsSizer;

wxSizer* TavikICCSettings2bDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikICCBlackGeneration2DGraphPane(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikICCBlackGeneration3DGraphPane(wxWindow* parent, bool call_fit, bool set_sizer);
// The names the printer settings pages know the two book pages by.
inline wxSizer* TavikICCBlackGenCurvesDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return TavikICCBlackGeneration2DGraphPane(parent, call_fit, set_sizer);
}
inline wxSizer* TavikICCBlackGenGamut3DDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return TavikICCBlackGeneration3DGraphPane(parent, call_fit, set_sizer);
}
extern wxSizer* ICCBlackGenerationSizer;
extern wxSizer* ICCBlackGenChannelsSizer;
extern wxSizer* ICCBlackPointSizer;
extern wxSizer* ICCBlackGenViewSizer;
extern wxSizer* ICCBlackGenCurveSizer;
extern wxSizer* ICCBlackGenGamutSizer;

wxSizer* TavikICCRGBSettingsDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ICCRGBCompressionSizer;
extern wxSizer* ICCRGBMeasurementSizer;

wxSizer* TavikICCSaveDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ICCSavePageSizer;
extern wxSizer* ICCSaveProcessingRowSizer;
extern wxSizer* ICCSaveProcessingSizer;

// Device link: profiles pane, mode page with its rendering, exceptions and black generation
// tabs, save page.
wxSizer* TavikDLProfilesDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

wxSizer* TavikDLCustomModeDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

wxSizer* TavikDLCustomMode2aDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* DLRenderingSizer;
extern wxSizer* DLCorrectionsSizer;

wxSizer* TavikDLCustomMode2bDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* DLHighlightsSizer;

wxSizer* TavikDLCustomMode2cDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* DLBlackGenerationSizer;
extern wxSizer* DLBlackPointSizer;
extern wxSizer* DLBlackGenCurveSizer;

wxSizer* TavikDLSaveDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* DLSavePageSizer;
extern wxSizer* DLSaveNameSizer;
extern wxSizer* DLFurtherProcessingRowSizer;
extern wxSizer* DLFurtherProcessingSizer;

// Edited link: mode page with its panels and source panes, settings page, save page.
wxSizer* TavikELModeDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikELModeSelectDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikELModePreviewDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ELModePageSizer;
extern wxSizer* ELModeWorkflowSizer;
extern wxSizer* ELModeSplitterSizer;
extern wxSizer* ELEditorSizer;
extern wxSizer* ELEditSizer;
extern wxSizer* ELEditInfoSizer;
extern wxSizer* ELPreviewSizer;

wxSizer* TavikELCreateNewDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikELExistingDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikELFromImageDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ELCreateNewSizer;
extern wxSizer* ELExistingSizer;
extern wxSizer* ELFromImageSizer;
extern wxSizer* ELFromImageInfoSizer;
extern wxSizer* ELFromImageOpenSizer;

wxSizer* TavikELSettingsDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ELSettingsLeftSizer;
extern wxSizer* ELPatchInfoSizer;
extern wxSizer* ELInformationSizer;
extern wxSizer* ELExceptionsSizer;
extern wxSizer* ELPatchesSizer;

wxSizer* TavikELSaveDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ELSavePageSizer;
extern wxSizer* ELFurtherProcessingRowSizer;
extern wxSizer* ELFurtherProcessingSizer;

// Main window body: banners (fetched), home button, the page book with pages 0-18, status
// area, Back, Next and Help.
wxSizer* TavikMainDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

// Device-link linearisation: data and preset page, settings page, save page. The settings
// page's rule takes ORVLineColour, which the main window sets like the other rule colours.
extern wxColour ORVLineColour;
wxSizer* TavikLINSelectDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* LINSelectResultSizer;
wxSizer* TavikLINSettingsDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* LINSettingsOptionsSizer;
extern wxSizer* LINSettingsCurvesSizer;
wxSizer* TavikLINSaveDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* LINSaveFollowupSizer;

// Ink saving: profile and mode page, mode settings page, save page. The mode page's rule
// takes SILineColour.
extern wxColour SILineColour;
wxSizer* TavikSIProfilesDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikSIModeDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* SITACGroupSizer;
extern wxSizer* SIInkSaveGroupSizer;
extern wxSizer* SIExceptionsGroupSizer;
extern wxSizer* SIGraphRowSizer;
wxSizer* TavikSISaveDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* SISaveRootSizer;
extern wxSizer* SISaveFollowupRowSizer;
extern wxSizer* SISaveFollowupGroupSizer;

// The workflow launcher of the home button's slide panel, and the splash dialog's body.
wxSizer* TavikSliderDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* TavikSplashDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

// Preferences dialog.
wxSizer* TavikPrefsDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* PrefsViewOptionsBox;
extern wxSizer* PrefsProfileOptionsBox;
extern wxSizer* PrefsCustomFolderGroup;
extern wxSizer* PrefsShareBox;
extern wxSizer* PrefsSharePathGroup;
extern wxSizer* PrefsPMOptionsBox;
extern wxSizer* PrefsReportOptionsBox;
extern wxSizer* PrefsReportFormatRow;
extern wxSizer* PrefsReportDeltaRow;
extern wxSizer* PrefsCustomReportBox;
extern wxSizer* PrefsProtectedModeBox;
