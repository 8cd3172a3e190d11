// The gamut comparison dialog.
#include "profilemgr/VDwxProfileCompareDlg.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <wx/filename.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "VDLanguage.h"
#include "VDStringArray.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxWrappedLabel.h"

namespace
{
constexpr int kIcon = 10081;
// The cells that show "-" when the volumes cannot be compared.
constexpr int kDependentCells[] = {10094, 10096, 10097, 10098, 10100, 10101, 10102, 10104, 10105, 10106};
// SetComparison sets these in bold before it measures the cells, because bold text is wider.
constexpr int kBoldCells[] = {10082, 10084, 10086, 10087, 10088, 10089, 10090, 10091, 10095, 10099, 10103};

VDString Text(const VDString& key, const VDString& defaultText)
{
    return VDLanguage::Get()->GetText(key, defaultText);
}

VDString Volume(double value)
{
    return VDString::Format("%.0f", value);
}

// The whole must not be 0. SetComparison calls this only after a verdict was found, which proves
// both volumes to be above 0. 415000 of 830000 gives "50%".
VDString Percent(double part, double whole)
{
    return VDString::Format("%.0f%%", part * 100 / whole);
}
} // namespace

VDwxProfileCompareDlg::VDwxProfileCompareDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWxString(Text("Gamut Comparison", "Gamut Comparison")), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    // The file name goes through the language table like any text. A missing file leaves the
    // bitmap empty, and the check beforehand spares the user the toolkit's load error.
    const wxString iconFile = ToWxString(Text("VDProfileMgrSmall.png", "VDProfileMgrSmall.png"));
    wxBitmap icon;
    if (wxFileName::FileExists(iconFile))
        icon.LoadFile(iconFile, wxBITMAP_TYPE_PNG);
    // Created ahead of the layout function, with the dialog as parent, which also destroys it.
    new wxStaticBitmap(this, kIcon, icon);
    GamutCompareInfoDialogFunc(this, true, true);
}

// The first match wins when a key is repeated. The bound keeps the value's index inside the array:
// with 5 entries i takes 0 and 2, and entry 4, a key without a value, is not looked at.
VDString VDwxProfileCompareDlg::FindValue(const VDStringArray& pairs, const char* key)
{
    for (int i = 0; i + 1 < pairs.GetCount(); i += 2)
    {
        if (pairs.GetAt(i) == key)
            return pairs.GetAt(i + 1);
    }
    return VDString();
}

// Measures each gamut against the union: one that fills the union contains the other. With volumes
// 1000 and 800 and a union of 1000.05 the ratios are 0.99995 and about 0.79996, which gives
// "SampleCoversReference". The intersection only takes part in the check for positive values.
VDString VDwxProfileCompareDlg::Verdict(double v1, double v2, double intersection, double unionVolume)
{
    // Written so that a value that is not a number fails.
    if (!(v1 > 0 && v2 > 0 && intersection > 0 && unionVolume > 0))
        return VDString();
    const double r1 = v1 / unionVolume;
    const double r2 = v2 / unionVolume;
    const double strict = 0.9999;
    const double loose = 0.999;
    if (r1 >= strict && r2 >= strict)
        return "GamutsCoincide";
    // Tested before the single ratios, so 0.99995 with 0.9995 counts as approximately coinciding
    // and not as one covering the other. Past this test at least one ratio is below 0.999, so no
    // more than one of the four tests that follow can hold.
    if (r1 >= loose && r2 >= loose)
        return "GamutsApproximatelyCoincide";
    if (r1 >= strict)
        return "SampleCoversReference";
    if (r2 >= strict)
        return "ReferenceCoversSample";
    if (r1 >= loose)
        return "SampleApproximatelyCoversReference";
    if (r2 >= loose)
        return "ReferenceApproximatelyCoversSample";
    return "GamutsOverlap";
}

// Works in a fixed order: texts and fonts first, then the cells' minimum sizes, then the verdict,
// whose width depends on the finished table.
void VDwxProfileCompareDlg::SetComparison(const VDString& text)
{
    VDStringArray pairs;
    text.Split(pairs, '\t');
    const VDString name1 = FindValue(pairs, "Name1");
    const VDString name2 = FindValue(pairs, "Name2");
    const VDString rendering = FindValue(pairs, "Rendering");
    const double v1 = FindValue(pairs, "Volume1").ToDouble();
    const double v2 = FindValue(pairs, "Volume2").ToDouble();
    const double in = FindValue(pairs, "Intersection").ToDouble();
    const double un = FindValue(pairs, "Union").ToDouble();

    ControlAccessor(this, 10082).SetTranslatedString(VDString(), "Rendering");
    ControlAccessor(this, 10084).SetTranslatedString(VDString(), "Sample");
    ControlAccessor(this, 10086).SetTranslatedString(VDString(), "Reference");
    // The rendering arrives as a key and is looked up, with itself as the default; the profile
    // names below are shown as they came.
    ControlAccessor(this, 10083).SetString(Text(rendering, rendering));
    ControlAccessor(this, 10085).SetString(name1);
    ControlAccessor(this, 10018).SetString(name2);
    const struct
    {
        int id;
        const char* key;
    } headings[] = {{10088, "Lab-Units"}, {10089, "Sample"},       {10090, "Reference"}, {10091, "Sample"},
                    {10095, "Reference"}, {10099, "Intersection"}, {10103, "Union"}};
    for (const auto& heading : headings)
        ControlAccessor(this, heading.id).SetTranslatedString(VDString(), heading.key);
    for (int id : kBoldCells)
        ControlAccessor(this, id).SetForegroundAndFont(wxNullColour, 0, 0, wxFONTWEIGHT_BOLD);

    // This volume and its 100% are not among the dependent cells, so they are written even when
    // there is no verdict.
    ControlAccessor(this, 10092).SetString(Volume(v1));
    ControlAccessor(this, 10093).SetString("100%");
    // The verdict doubles as the test for the numbers: when it is not empty, all four volumes are
    // above 0 and the divisions below are defined.
    const VDString verdict = Verdict(v1, v2, in, un);
    if (!verdict.IsEmpty())
    {
        ControlAccessor(this, 10094).SetString(Percent(v1, v2));
        ControlAccessor(this, 10096).SetString(Volume(v2));
        ControlAccessor(this, 10097).SetString(Percent(v2, v1));
        ControlAccessor(this, 10098).SetString("100%");
        ControlAccessor(this, 10100).SetString(Volume(in));
        ControlAccessor(this, 10101).SetString(Percent(in, v1));
        ControlAccessor(this, 10102).SetString(Percent(in, v2));
        ControlAccessor(this, 10104).SetString(Volume(un));
        ControlAccessor(this, 10105).SetString(Percent(un, v1));
        ControlAccessor(this, 10106).SetString(Percent(un, v2));
    }
    else
    {
        for (int id : kDependentCells)
            ControlAccessor(this, id).SetString("-");
    }
    // The grid's columns are as wide as their texts are now, in bold or with their numbers, not
    // as the layout's first texts were.
    std::function<void(wxWindow*)> sizeCells = [&sizeCells](wxWindow* parent)
    {
        for (wxWindow* child : parent->GetChildren())
        {
            // 10107 is the verdict line. It is left out because it is wrapped to the table's width
            // later and must not widen the table itself.
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->GetId() != 10107)
            {
                // The toolkit measures a new font only once it has drawn the label: the text is
                // measured in it here.
                text->InvalidateBestSize();
                const wxSize best = text->GetBestSize();
                const wxSize extent = text->GetTextExtent(text->GetLabelText());
                // The larger of both measurements counts, with one spare pixel in width: a best
                // width of 40 and a text extent of 46 give 47.
                text->SetMinSize(wxSize(std::max(best.x, extent.x + 1), std::max(best.y, extent.y)));
            }
            // Goes down into nested windows as well. The lambda needs the named std::function to
            // be able to call itself.
            sizeCells(child);
        }
    };
    sizeCells(this);
    // The verdict is as wide as the table above it and takes the lines it needs.
    Fit();
    // Gives the verdict label its real width, which has to be known before the text is wrapped to
    // it.
    Layout();
    SetWrappedLabel(dynamic_cast<wxStaticText*>(FindWindow(10107)),
                    ToWxString(verdict.IsEmpty() ? VDString() : Text(verdict, verdict)));
    // Fitted a second time because the wrapped verdict may have added lines.
    Fit();
}
