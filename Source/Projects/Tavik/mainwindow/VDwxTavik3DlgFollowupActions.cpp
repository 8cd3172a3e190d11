// The texts of the "Further processing" groups of the save pages: report options carry the
// report format of the preferences, and the printer's variant option names the variants a
// 4-channel printer can have.
#include "mainwindow/VDwxTavik3Dlg.h"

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
#include "shell/VDwxPrefs.h"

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

// The printer's variant option (10683) is written apart: its texts depend on the channels.
const FollowupText kTexts[] = {
    {3, 10408, "ProfileReportOption", "Create Profile Report", true, "ProfileReportOptionToolTip"},
    {3, 10409, "ProfileReportRPOption", "Create Reprofiler Report", true, "ProfileReportRPOptionToolTip"},
    {3, 10410, "SavePreviewProfile", "Save Preview-Profile", false, "SavePreviewProfileDLToolTip"},
    {6, 10540, "ProfileReportOption", "Create Profile Report", true, "ProfileReportOptionToolTip"},
    {6, 10541, "ProfileReportRPOption", "Create Reprofiler Report", true, "ProfileReportRPOptionToolTip"},
    {6, 10542, "SavePreviewProfile", "Save Preview-Profile", false, "SavePreviewProfileDLToolTip"},
    {11, 10679, "ProfileReportOption", "Create Profile Report", true, "ProfileReportOptionToolTip"},
    {11, 10680, "ProfileReportRPOption", "Create Reprofiler Report", true, "ProfileReportRPOptionToolTip"},
    {11, 10689, "SavePreviewProfile", "Save Preview-Profile", false, "SavePreviewProfilePPToolTip"},
    {11, 10688, "ICCCMYKOnlyOption", "Calculate CMYK-Profile", false, "ICCCMYKOnlyOptionToolTip"},
    {11, 10681, "CalculateDeviceLinkOption", "Create Reprofiler DL", false, "CalculateDeviceLinkOptionToolTip"},
    {11, 10682, "CorrectionDLComparisonReportOption", "Create Correction DL Comparison", true,
     "CorrectionDLComparisonReportOptionToolTip"},
    {11, 10684, "ICCMulticolorVariant3CLROption", "3CLR", false, "ICCMulticolorVariant3CLROptionToolTip"},
    {11, 10685, "ICCMulticolorVariant4CLROption", "4CLR", false, "ICCMulticolorVariant4CLROptionToolTip"},
    {11, 10686, "ICCMulticolorVariantCMYKXOption", "CMYKX", false, "ICCMulticolorVariantCMYKXOptionToolTip"},
    {11, 10687, "ICCMulticolorVariantReportOption", "Create Profile Variant Reports", true,
     "ICCMulticolorVariantReportOptionToolTip"},
    {14, 10747, "ProfileReportOption", "Create Profile Report", false, nullptr},
    {18, 10451, "FollowupSaveAsPhotoshopACVOption", "Save curves as Photoshop ACV format", false, nullptr},
    {18, 10452, "FollowupSaveAsISO18620Option", "Save curves as ISO18620 XML format", false, nullptr},
    {18, 10453, "ProfileReportOption", "Create Profile Report", true, "ProfileReportOptionToolTip"},
    {23, 11338, "ProfileReportOption", "Create Profile Report", true, "ProfileReportOptionToolTip"},
    {23, 11339, "SavePreviewProfile", "Save Preview-Profile", false, "SavePreviewProfileDLToolTip"},
    {23, 11340, "Embed profiles", "Embed profiles", false, nullptr},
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
    if (page != 3 && page != 6 && page != 11 && page != 14 && page != 18 && page != 23)
        throw VDError(1);
    const bool xml = VDwxPrefs().GetBool("PrefsReportOptions/DefaultReportFormat", false);
    auto* channels =
        page == 11 ? dynamic_cast<VDwxColorSelectControl*>(FindControlWindow(this, 10644)) : nullptr;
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
    if (page == 11)
        SetOption(this, 10683,
                  single ? Text("ICCMulticolorVariantsSingleOption", "Create 3CLR profile variants")
                         : Text("ICCMulticolorVariantsOption", "Create Multicolor profile variants"),
                  single ? "ICCMulticolorVariantsSingleOptionToolTip" : "ICCMulticolorVariantsOptionToolTip",
                  applied);
    // Read after the texts: a key looked up for the first time may count as a change of them.
    applied.textsGeneration = VDLanguage::GetTextsGeneration();
    applied.valid = true;
}
