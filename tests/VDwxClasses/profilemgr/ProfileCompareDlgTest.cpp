// The gamut comparison: the dialog's numbers and verdict for every case the library may send,
// and the profile manager's request, button state and dialog for a reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>

#include "ProfileMgrTestSupport.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "profilemgr/VDwxProfileCompareDlg.h"

using namespace profile_mgr_test;

namespace
{
// Feeds tab-separated replies to the comparison dialog and reads names, numbers and verdict back
// through control ids. One test walks a table of replies, each with a fresh dialog; the other
// drives the profile manager's page from the enabling message over the click and its request to
// the modal dialog for the reply. The ids listed here are the cells that show a dash whenever no
// verdict can be given; the sample's volume and its first percentage are not among them.
constexpr int kDependent[] = {10094, 10096, 10097, 10098, 10100, 10101, 10102, 10104, 10105, 10106};

// An empty verdict stands for a reply that cannot be judged. The cells may be a shorter list or
// none at all: only as many as are given get compared, in the order of kCells.
struct CompareCase
{
    const char* name;
    const char* reply;
    const char* verdict;
    // 10092 to 10106 without the row headings: sample, reference, intersection and union rows.
    std::vector<const char*> cells;
};

std::string Cell(wxWindow* dialog, int id)
{
    return ControlAccessor(dialog, id).GetString().c_str();
}

// Three ids a row: the volume, its share of the sample and its share of the reference. With
// volumes 100 and 50 the sample row reads 100, 100%, 200% and the reference row 50, 50%, 100%.
const std::vector<int> kCells = {10092, 10093, 10094, 10096, 10097, 10098,
                                 10100, 10101, 10102, 10104, 10105, 10106};

TEST(ProfileCompareDlgTest, EveryCaseOfTheReplyGivesItsNumbersAndVerdict)
{
    const char* dash = "-";
    // The figures in some case names are each volume divided by the union: 9995 of 10000 is
    // 0.9995, 5000 of 10000 is 0.5. The order of the tests shows with 1 and 0.9995, where the
    // sample covers the reference exactly and the verdict is still approximate coincidence. Pairs
    // may come in any order, 1234,6 is read with its comma and rounded to 1235, and a volume that
    // is no number counts as 0.
    const CompareCase cases[] = {
        {"equal volumes coincide",
         "Name1\tA\tName2\tB\tVolume1\t80\tVolume2\t80\tIntersection\t80\tUnion\t80",
         "GamutsCoincide",
         {"80", "100%", "100%", "80", "100%", "100%", "80", "100%", "100%", "80", "100%", "100%"}},
        {"the sample covers the reference",
         "Volume1\t100\tVolume2\t50\tIntersection\t50\tUnion\t100",
         "SampleCoversReference",
         {"100", "100%", "200%", "50", "50%", "100%", "50", "50%", "100%", "100", "100%", "200%"}},
        {"0.9995 both",
         "Volume1\t9995\tVolume2\t9995\tIntersection\t9990\tUnion\t10000",
         "GamutsApproximatelyCoincide",
         {}},
        {"0.9995 and 0.5",
         "Volume1\t9995\tVolume2\t5000\tIntersection\t4995\tUnion\t10000",
         "SampleApproximatelyCoversReference",
         {}},
        {"0.5 both", "Volume1\t50\tVolume2\t50\tIntersection\t1\tUnion\t100", "GamutsOverlap", {}},
        {"1 and 0.9995 is tested as both first",
         "Volume1\t10000\tVolume2\t9995\tIntersection\t9995\tUnion\t10000",
         "GamutsApproximatelyCoincide",
         {}},
        {"the reference covers the sample",
         "Volume1\t40\tVolume2\t100\tIntersection\t40\tUnion\t100",
         "ReferenceCoversSample",
         {}},
        {"a zero volume",
         "Volume1\t80\tVolume2\t0\tIntersection\t80\tUnion\t80",
         "",
         {"80", "100%", dash, dash, dash, dash, dash, dash, dash, dash, dash, dash}},
        {"a missing union",
         "Volume1\t80\tVolume2\t80\tIntersection\t80",
         "",
         {"80", "100%", dash, dash, dash, dash, dash, dash, dash, dash, dash, dash}},
        {"nothing at all",
         "Name1\tA",
         "",
         {"0", "100%", dash, dash, dash, dash, dash, dash, dash, dash, dash, dash}},
        {"a decimal comma",
         "Volume1\t1234,6\tVolume2\t1234,6\tIntersection\t1234,6\tUnion\t1234,6",
         "GamutsCoincide",
         {"1235", "100%", "100%", "1235"}},
        {"a profile named like a key",
         "Name1\tVolume1\tName2\tUnion\tVolume1\t100\tVolume2\t50\tIntersection\t50\tUnion\t100",
         "SampleCoversReference",
         {"100", "100%", "200%", "50", "50%", "100%", "50", "50%", "100%", "100"}},
        {"shuffled pairs",
         "Union\t100\tIntersection\t50\tVolume2\t50\tVolume1\t100",
         "SampleCoversReference",
         {"100", "100%", "200%", "50", "50%", "100%", "50", "50%", "100%", "100"}},
        {"a value that is no number",
         "Volume1\tabc\tVolume2\t50\tIntersection\t50\tUnion\t100",
         "",
         {"0", "100%", dash}},
    };
    for (const CompareCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own dialog, so a dash or number left by the previous reply cannot
        // make it pass.
        VDwxProfileCompareDlg dialog(nullptr);
        dialog.SetComparison(c.reply);
        EXPECT_EQ(Cell(&dialog, 10107), c.verdict);
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(Cell(&dialog, kCells[i]), c.cells[i]) << "cell " << kCells[i];
        // This covers the cells a short list leaves out. The case with a volume that is no number
        // names three cells, yet all ten dependent ones must show the dash.
        if (*c.verdict == 0)
        {
            for (int id : kDependent)
                EXPECT_EQ(Cell(&dialog, id), "-") << id;
        }
    }

    // Both profile names are also keys of the reply. They arrive whole only if the text is split
    // into pairs and a value is not taken for a key.
    VDwxProfileCompareDlg named(nullptr);
    named.SetComparison("Name1\tVolume1\tName2\tUnion\tRendering\tRelative Colorimetric");
    EXPECT_EQ(Cell(&named, 10085), "Volume1");
    EXPECT_EQ(Cell(&named, 10018), "Union");
    EXPECT_EQ(Cell(&named, 10083), "Relative Colorimetric");
    EXPECT_EQ(Cell(&named, 10082), "Rendering") << "an untranslated label keeps the layout's text";
    EXPECT_EQ(named.GetTitle(), "Gamut Comparison");
    EXPECT_TRUE(named.FindWindow(10081) != nullptr);
    EXPECT_EQ(named.FindWindow(10088)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

class ProfileCompareTest : public ProfileMgrPageTest
{
};

TEST_F(ProfileCompareTest, TheButtonAsksTheLibraryAndAReplyOpensTheDialogModally)
{
    wxButton* button = h.Find<wxButton>(ProfileMgrIds::CompareButton);
    EXPECT_FALSE(button->IsEnabled());
    // The state message carries the command's code as its number and "1" as its text to enable the
    // button.
    Send(MsgCommandState, MsgGamutComparison, "1");
    EXPECT_TRUE(button->IsEnabled());

    // Earlier messages are dropped so that the request found below can only come from the click.
    h.ClearReceived();
    ASSERT_TRUE(h.Click(ProfileMgrIds::CompareButton));
    const tavik_test::FakeSent request = h.Last(MsgGamutComparison);
    EXPECT_EQ(request.TargetId, kObjectId);
    EXPECT_EQ(request.Value, -1);
    EXPECT_EQ(request.Value2, -1);

    std::string verdict;
    bool shown = false;
    // The handler must be in place before the reply is sent, because Send returns only after the
    // modal dialog has closed. The handler runs inside that call, notes the verdict and ends the
    // dialog with the Return key, so the captured locals are still alive.
    tavik_test::OnNextModalDialog(
        [&](wxDialog& dialog)
        {
            shown = true;
            verdict = ControlAccessor(&dialog, 10107).GetString().c_str();
            tavik_test::SaveScreenshot(&dialog, tavik_test::ScreenshotFolder() + "/GamutComparison.png");
            tavik_test::PressKey(&dialog, WXK_RETURN);
        });
    // The sample's volume equals the union and the reference's equals the intersection, so the
    // sample covers the reference.
    Send(MsgGamutComparison, 0,
         "Name1\tsRGB.icc\tName2\tNarrow primaries.icc\tRendering\tRelative Colorimetric\tVolume1\t830512.0"
         "\tVolume2\t402114.5\tIntersection\t402114.5\tUnion\t830512.0");
    EXPECT_TRUE(shown);
    EXPECT_EQ(verdict, "SampleCoversReference");

    // An empty reply opens nothing, and the button follows the library's state.
    shown = false;
    Send(MsgGamutComparison, 0, "");
    EXPECT_FALSE(shown);
    Send(MsgCommandState, MsgGamutComparison, "0");
    EXPECT_FALSE(button->IsEnabled());
}
} // namespace
