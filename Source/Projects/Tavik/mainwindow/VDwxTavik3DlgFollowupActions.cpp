// The texts of the "Further processing" groups of the save pages: report options carry the
// report format of the preferences, and the printer's variant option names the variants a
// 4-channel printer can have.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/tooltip.h>
#include <wx/weakref.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "shell/VDwxPrefs.h"
#include "texts/PageTexts.h"

namespace
{
struct FollowupText
{
    int page;
    int control;
    const char* key;
    // Where the string database has no text: the layout's own label (a key is no label).
    const char* fallback;
    bool suffix; // the report format follows the label
    const char* toolTipKey;
};

// The printer's variant option is written apart: its texts depend on the channels.
const FollowupText kTexts[] = {
    {MainPages::DLSave, DLSaveIds::ProfileReportCheck, "ProfileReportOption", "Create Profile Report", true,
     "ProfileReportOptionToolTip"},
    {MainPages::DLSave, DLSaveIds::ReprofilerReportCheck, "ProfileReportRPOption", "Create Reprofiler Report",
     true, "ProfileReportRPOptionToolTip"},
    {MainPages::DLSave, DLSaveIds::PreviewProfileCheck, "SavePreviewProfile", "Save Preview-Profile", false,
     "SavePreviewProfileDLToolTip"},
    {MainPages::ELSave, ELSaveIds::ProfileReportCheck, "ProfileReportOption", "Create Profile Report", true,
     "ProfileReportOptionToolTip"},
    {MainPages::ELSave, ELSaveIds::ReprofilerReportCheck, "ProfileReportRPOption", "Create Reprofiler Report",
     true, "ProfileReportRPOptionToolTip"},
    {MainPages::ELSave, ELSaveIds::PreviewProfileCheck, "SavePreviewProfile", "Save Preview-Profile", false,
     "SavePreviewProfileDLToolTip"},
    {MainPages::ICCSave, ICCSaveIds::ProfileReportCheck, "ProfileReportOption", "Create Profile Report", true,
     "ProfileReportOptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::ReprofilerReportCheck, "ProfileReportRPOption",
     "Create Reprofiler Report", true, "ProfileReportRPOptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::PreviewProfileCheck, "SavePreviewProfile", "Save Preview-Profile", false,
     "SavePreviewProfilePPToolTip"},
    {MainPages::ICCSave, ICCSaveIds::CMYKProfileCheck, "ICCCMYKOnlyOption", "Calculate CMYK-Profile", false,
     "ICCCMYKOnlyOptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::ReprofilerDLCheck, "CalculateDeviceLinkOption", "Create Reprofiler DL",
     false, "CalculateDeviceLinkOptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::CorrectionComparisonCheck, "CorrectionDLComparisonReportOption",
     "Create Correction DL Comparison", true, "CorrectionDLComparisonReportOptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::Variant3CLRCheck, "ICCMulticolorVariant3CLROption", "3CLR", false,
     "ICCMulticolorVariant3CLROptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::Variant4CLRCheck, "ICCMulticolorVariant4CLROption", "4CLR", false,
     "ICCMulticolorVariant4CLROptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::VariantCMYKXCheck, "ICCMulticolorVariantCMYKXOption", "CMYKX", false,
     "ICCMulticolorVariantCMYKXOptionToolTip"},
    {MainPages::ICCSave, ICCSaveIds::VariantReportsCheck, "ICCMulticolorVariantReportOption",
     "Create Profile Variant Reports", true, "ICCMulticolorVariantReportOptionToolTip"},
    {MainPages::SISave, SISaveIds::ProfileReportCheck, "ProfileReportOption", "Create Profile Report", false,
     nullptr},
    {MainPages::LINSave, LINSaveIds::SaveACVCheck, "FollowupSaveAsPhotoshopACVOption",
     "Save curves as Photoshop ACV format", false, nullptr},
    {MainPages::LINSave, LINSaveIds::SaveISO18620Check, "FollowupSaveAsISO18620Option",
     "Save curves as ISO18620 XML format", false, nullptr},
    {MainPages::LINSave, LINSaveIds::ReportCheck, "ProfileReportOption", "Create Profile Report", true,
     "ProfileReportOptionToolTip"},
    {MainPages::DLIterationSave, OptDLSaveIds::ProfileReportCheck, "ProfileReportOption",
     "Create Profile Report", true, "ProfileReportOptionToolTip"},
    {MainPages::DLIterationSave, OptDLSaveIds::PreviewProfileCheck, "SavePreviewProfile",
     "Save Preview-Profile", false, "SavePreviewProfileDLToolTip"},
    {MainPages::DLIterationSave, OptDLSaveIds::EmbedProfilesCheck, "Embed profiles", "Embed profiles", false,
     nullptr},
};

VDString Text(const char* key, const char* fallback)
{
    return VDLanguage::Get()->GetText(key, fallback, true);
}

// The static box of the sizer tree that holds the window.
wxStaticBox* BoxHolding(wxSizer* sizer, wxWindow* window, wxStaticBox* box)
{
    if (!sizer)
        return nullptr;
    if (auto* boxSizer = dynamic_cast<wxStaticBoxSizer*>(sizer))
        box = boxSizer->GetStaticBox();
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if (item->GetWindow() == window)
            return box;
        if (wxStaticBox* found = BoxHolding(item->GetSizer(), window, box))
            return found;
    }
    return nullptr;
}

wxStaticBox* GroupBox(wxWindow* option)
{
    for (wxWindow* parent = option ? option->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (wxStaticBox* box = BoxHolding(parent->GetSizer(), option, nullptr))
            return box;
    return nullptr;
}

// What a pass gave the options of a page, with what it read: while the string texts, the report
// format and the channel count stay the same and every option still shows what it was given, the
// next visit of the page has nothing to do.
struct AppliedOption
{
    int control;
    const wxWindow* window;
    wxString label;
    wxString tip;
};

struct AppliedTexts
{
    bool valid = false;
    unsigned textsGeneration = 0;
    bool xml = false;
    bool single = false;
    wxWeakRef<wxStaticBox> box;
    wxString title;
    std::vector<AppliedOption> options;
};

bool StillApplied(wxWindow* root, const AppliedTexts& applied)
{
    if (applied.box && applied.box->GetLabel() != applied.title)
        return false;
    for (const AppliedOption& option : applied.options)
    {
        wxWindow* window = FindControlWindow(root, option.control);
        if (window != option.window)
            return false;
        if (!window)
            continue;
        // The tip is compared where the toolkit keeps it: this runs on every visit of the page.
        const wxToolTip* tip = window->GetToolTip();
        if (window->GetLabel() != option.label || (tip ? tip->GetTip() != option.tip : !option.tip.empty()))
            return false;
    }
    return true;
}

// The same texts come on every visit of the page: a check box given its label again is measured
// anew, and the page with it.
void SetOption(wxWindow* root, int control, const VDString& label, const char* toolTipKey,
               AppliedTexts& applied)
{
    ControlAccessor option(root, control);
    if (!option.Window)
    {
        // A page not built yet: its options are given their texts once they are there.
        applied.options.push_back({control, nullptr, wxString(), wxString()});
        return;
    }
    if (option.GetString() != LabelText(label))
        option.SetString(label);
    const VDString tip = toolTipKey ? VDLanguage::Get()->GetText(toolTipKey, VDString(), true) : VDString();
    const wxString tipText = tip.IsEmpty() ? wxString() : ToWxString(tip);
    if (option.Window->GetToolTipText() != tipText)
        option.Window->SetToolTip(tipText);
    applied.options.push_back(
        {control, option.Window, option.Window->GetLabel(), option.Window->GetToolTipText()});
}
} // namespace

void VDwxTavik3Dlg::UpdateFollowupActions(int page)
{
    if (std::find(std::begin(page_texts::kFollowupPages), std::end(page_texts::kFollowupPages), page) ==
        std::end(page_texts::kFollowupPages))
        throw VDError(1);
    const bool xml = VDwxPrefs().GetBool("PrefsReportOptions/DefaultReportFormat", false);
    auto* channels =
        page == MainPages::ICCSave
            ? dynamic_cast<VDwxColorSelectControl*>(FindControlWindow(this, ICCBlackGenIds::ChannelSelect))
            : nullptr;
    const bool single = channels && channels->GetChannelCount() == 4;
    static std::map<int, AppliedTexts> given;
    AppliedTexts& applied = given[page];
    if (applied.valid && applied.textsGeneration == VDLanguage::GetTextsGeneration() && applied.xml == xml &&
        applied.single == single && StillApplied(this, applied))
        return;
    applied = AppliedTexts();
    applied.xml = xml;
    applied.single = single;
    const VDString suffix = " (" + (xml ? Text("XML", "XML") : Text("PDF", "PDF")) + ")";

    bool boxDone = false;
    for (const FollowupText& row : kTexts)
    {
        if (row.page != page)
            continue;
        if (!boxDone)
        {
            boxDone = true;
            const wxString title = ToWxString(Text("FollowupActionSizerText", "Further processing"));
            wxStaticBox* box = GroupBox(FindControlWindow(this, row.control));
            if (box && box->GetLabel() != title)
                box->SetLabel(title);
            applied.box = box;
            applied.title = box ? box->GetLabel() : wxString();
        }
        const VDString label = Text(row.key, row.fallback);
        SetOption(this, row.control, row.suffix ? label + suffix : label, row.toolTipKey, applied);
    }
    if (page == MainPages::ICCSave)
        SetOption(this, ICCSaveIds::MulticolorVariantsCheck,
                  single ? Text("ICCMulticolorVariantsSingleOption", "Create 3CLR profile variants")
                         : Text("ICCMulticolorVariantsOption", "Create Multicolor profile variants"),
                  single ? "ICCMulticolorVariantsSingleOptionToolTip" : "ICCMulticolorVariantsOptionToolTip",
                  applied);
    // Read after the texts: a key looked up for the first time may count as a change of them.
    applied.textsGeneration = VDLanguage::GetTextsGeneration();
    applied.valid = true;
}
