// Layout of the batch page, and the layout file's pictures. The pixel data is generated at build
// time from the drawings in resources/images/batch and compiled in here.
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"

#include <wx/image.h>

#include "VDwxICCCreatorBitmapsData.h"
#include "layout/WindowFactory.h"

using namespace tavik_layout;

// Supplies the batch page's pictures and describes the page itself as a constant row table. Button
// rows store this function's address and a picture number rather than a bitmap, because a bitmap
// cannot be made in a constant expression. Button and Line build the repeated toolbar rows, and
// the table groups them into sizers above the job list.
wxBitmap VDwxICCCreatorBitmapsFunc(unsigned index)
{
    const unsigned count = unsigned(sizeof kClassPictures / sizeof kClassPictures[0]);
    // The index is unsigned, so this one test also catches a negative number converted by a
    // caller: -1 becomes a huge value and gives an empty bitmap.
    if (index >= count)
        return wxBitmap();
    const VDwxClassPictureData& data = kClassPictures[index];
    if (data.form == 0)
    {
        // The image works on the compiled-in bytes without copying or owning them.
        wxImage image(data.width, data.height, data.rgb, data.alpha, true);
        // The bitmap gets its own pixels, so the image may go out of scope here.
        return wxBitmap(image);
    }
    if (data.form == 1)
    {
        // This form has no alpha data. The final true matters here as well: without it wxImage
        // would take ownership and try to free compiled-in memory.
        wxImage image(data.width, data.height, data.rgb, true);
        return wxBitmap(image);
    }
    // An unknown form gives an empty bitmap rather than an error.
    return wxBitmap();
}

namespace
{
// The right side is left out so that neighbours have one border between them, not two.
constexpr int kEdges = wxLEFT | wxTOP | wxBOTTOM;

// The buttons keep the toolkit's default size; the layout's tool tips are replaced by the page.
constexpr LayoutRow Button(int id, const char* tip, unsigned picture, int flags = kEdges)
{
    // The flags choose only the border sides; centring is added in every case.
    return Ctl("wxBitmapButton", id)
        .Bitmap(int(picture), VDwxICCCreatorBitmapsFunc)
        .ToolTip(tip)
        .Name("button")
        .Add(0, wxALIGN_CENTER | flags);
}

constexpr LayoutRow Line(int id)
{
    return Ctl("wxStaticLine", id).Size(-1, 20).Style(wxLI_VERTICAL).Name("staticLine").Add(0, wxALIGN_CENTER | kEdges);
}

// The spacer in sizer 2 has proportion 1, so it keeps the job buttons on the left and pushes
// groups 4 to 7 to the right. Groups 4 to 6 each end with their own separator line. Both report
// groups use pictures 0 to 2, so changing one of these alters both.
constexpr LayoutRow kBatch[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER | wxRIGHT),
    Ctl("wxListCtrl", BatchIds::JobList)
        .Size(400, 200)
        .Style(wxLC_REPORT | wxBORDER_SUNKEN)
        .Name("listCtrl")
        .Add(1, wxEXPAND | wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(2, wxHORIZONTAL),
    Sub(3).Add(0, wxALIGN_CENTER, 0),
    Spacer(100, 10).Add(1, wxALIGN_CENTER, 0),
    Sub(4).Add(0, wxALIGN_CENTER, 0),
    Sub(5).Add(0, wxALIGN_CENTER, 0),
    Sub(6).Add(0, wxALIGN_CENTER, 0),
    Sub(7).Add(0, wxALIGN_CENTER, 0),

    Box(3, wxHORIZONTAL),
    Button(BatchIds::StartButton, "Start job", 6),
    Button(BatchIds::StopButton, "Stop job", 7),
    Line(BatchIds::JobLine),
    Button(BatchIds::DeleteButton, "Delete job", 8, wxALL),

    Box(4, wxHORIZONTAL),
    Button(BatchIds::ProfileReportPDF, "Create Report", 0),
    Button(BatchIds::ProfileReportXML, "Create Report", 1),
    Button(BatchIds::OpenReport, "Open Report", 2),
    Line(BatchIds::ReportLine),

    Box(5, wxHORIZONTAL),
    Button(BatchIds::ReprofileReportPDF, "Create Report", 0, wxLEFT),
    Button(BatchIds::ReprofileReportXML, "Create Report", 1),
    Button(BatchIds::OpenRPReport, "Open Report", 2),
    Line(BatchIds::ReprofileLine),

    Box(6, wxHORIZONTAL),
    Button(BatchIds::PreviewProfile, "Create Preview Profile", 3),
    Line(BatchIds::PreviewLine),

    Box(7, wxHORIZONTAL),
    Button(BatchIds::OpenProfileIntern, "Show Profile In ProfileManager", 5),
    Button(BatchIds::OpenProfileExtern, "Show Profile In File Manager", 4),
};
} // namespace

LAYOUT_FUNCTION(kICCCreatorLayouts, VDwxORVBatchDialogFunc, kBatch)
