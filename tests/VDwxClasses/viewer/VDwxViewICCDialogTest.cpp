// The ICC profile viewer window: the library's tag rows, pages and menu, and what the user's
// choices send back, with the fake library.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "FakeAppLib.h"
#include "GraphPanePixels.h"
#include "MessageStorm.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "graph/VDwxGraphPane.h"
#include "layout/VDwxBook.h"
#include "layouts/VDwxViewICC_wdr.h"
#include "shell/VDwxOpenDocument.h"
#include "viewer/VDwxViewICCDialog.h"
#include "viewer/VDwxViewICCPanels.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::RunPendingEvents;

namespace
{
// Page ids above 2^32, as the library hands them out.
const int64_t kViewer = FakeObjectId(1);
// No page has these ids at the start: a new-page message to the viewer carries one as its value,
// and later messages use it as their target.
const int64_t kHeaderPage = FakeObjectId(2);
const int64_t kTextPage = FakeObjectId(3);
const int64_t kHexPage = FakeObjectId(4);
const int64_t kCurvePage = FakeObjectId(5);

// Drives the viewer from both ends. Library() sends a message to the viewer or a page by its id,
// as the library would, and the user's side is played by selecting rows or sending events to the
// window. What comes back is read from the fake's list of sent messages, so tests call ClearSent()
// before the step they examine; otherwise messages from earlier steps could be counted too.
class ViewICCDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        viewer = VDwxViewICCDialog::Open(kViewer);
        viewer->SetSize(700, 560);
        RunPendingEvents();
    }

    void TearDown() override
    {
        // The prompt is static and outlives a test, and the function a test sets captures local
        // variables by reference, so it has to go before the next test runs.
        VDwxViewICCDialog::SetSignaturePrompt(nullptr);
        // The library may have closed the viewer itself.
        if (viewer)
            viewer->Destroy();
        // Destroy() on a top-level window only marks it for deletion; the pending events carry it
        // out while the fake is still there.
        RunPendingEvents();
    }

    void Library(int32_t code, int64_t target, int64_t value = 0, const char* text = "")
    {
        library.SendToUI(VDCommMessage(code, target, value, text, 0));
    }

    // A tag row with empty text empties the list, and the ones after it each add a row from their
    // tab-separated fields. Row 0 is the header row, so the first tag is row 1.
    void AddTags(const std::vector<const char*>& rows)
    {
        Library(MsgICCViewTagRow, kViewer);
        for (const char* row : rows)
            Library(MsgICCViewTagRow, kViewer, 0, row);
    }

    std::string Cell(long row, int column) const
    {
        return viewer->GetTagList()->GetItemText(row, column).ToStdString();
    }

    // Changes one row and leaves the others alone, so earlier selections stay until they are taken
    // back. The last argument is the mask of states to change; with 0 as the state the row is
    // deselected.
    void Select(long row, bool selected = true)
    {
        viewer->GetTagList()->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        RunPendingEvents();
    }

    std::vector<tavik_test::FakeSent> Sent(int32_t code) const { return library.SentWithCode(code); }

    FakeAppLib library;
    wxWeakRef<VDwxViewICCDialog> viewer;
};

TEST_F(ViewICCDialogTest, TagRowsComeAfterAHeaderRowAndKeepFiveFields)
{
    // The second row has seven fields: the fifth is empty and fills column 5, and "extra" and
    // "more" get no column. Column 0 holds the running number, so the fourth field, "360", is in
    // column 4.
    AddTags({"desc\tdesc\t120\t240\tsRGB", "rXYZ\tXYZ \t20\t360\t\textra\tmore"});
    wxListCtrl* list = viewer->GetTagList();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Cell(0, 0), "");
    EXPECT_EQ(Cell(0, 1), "header");
    EXPECT_EQ(Cell(1, 0), " 1");
    EXPECT_EQ(Cell(1, 5), "sRGB");
    EXPECT_EQ(Cell(2, 0), " 2");
    EXPECT_EQ(Cell(2, 4), "360");
    EXPECT_EQ(Cell(2, 5), "") << "fields after the fifth are dropped";
    EXPECT_EQ(list->GetItemData(2), 2);

    // Emptied, the list starts again with the header row.
    AddTags({"wtpt\tXYZ \t20\t380\t"});
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(Cell(1, 0), " 1");
    library.ClearSent();
    Select(1);
    ASSERT_EQ(Sent(MsgICCViewTagSelected).size(), 1u);
    EXPECT_EQ(Sent(MsgICCViewTagSelected)[0].Value, 0);
    EXPECT_EQ(Sent(MsgICCViewTagSelected)[0].TargetId, kViewer);
}

// A viewer opened without a size of its own shows the header row and eight tags above its page,
// and the user may still make it smaller than that.
TEST_F(ViewICCDialogTest, ANewViewerOpensWithRoomForEightTagRows)
{
    // SetUp() gave its viewer a fixed size, so the opening size has to be measured on a second one
    // with its own id.
    wxWeakRef<VDwxViewICCDialog> fresh(VDwxViewICCDialog::Open(FakeObjectId(9)));
    tavik_test::WaitUntil([&fresh] { return fresh->IsShownOnScreen(); });
    library.SendToUI(VDCommMessage(MsgICCViewTagRow, FakeObjectId(9), 0, "", 0));
    for (int i = 0; i < 8; ++i)
        library.SendToUI(VDCommMessage(MsgICCViewTagRow, FakeObjectId(9), 0, "desc\tdesc\t120\t240\tsRGB", 0));
    RunPendingEvents();
    wxListCtrl* list = fresh->GetTagList();
    ASSERT_EQ(list->GetItemCount(), 9);
    wxRect last;
    ASSERT_TRUE(list->GetItemRect(8, last));
    EXPECT_LE(last.GetBottom(), list->GetClientSize().y) << "list " << list->GetClientSize().y << " high";
    EXPECT_GE(last.y, 0);
    // The page below keeps room too, and the window stays on a 1280 x 720 screen.
    EXPECT_GE(fresh->GetBook()->GetSize().y, 100)
        << "window " << fresh->GetSize().y << ", list " << list->GetSize().y << ", page pane "
        << fresh->GetBook()->GetParent()->GetSize().y;
    EXPECT_LE(fresh->GetSize().y, 650);
    EXPECT_LT(fresh->GetMinSize().y, fresh->GetSize().y);
    fresh->Destroy();
    RunPendingEvents();
}

TEST_F(ViewICCDialogTest, SelectingTheHeaderRowAsksForTheHeaderAndAnswersNoRowQuestion)
{
    AddTags({"desc\tdesc\t120\t240\t", "cprt\ttext\t40\t360\t", "wtpt\tXYZ \t20\t400\t"});
    library.ClearSent();
    Select(0);
    ASSERT_EQ(Sent(MsgICCViewHeaderPage).size(), 1u);
    EXPECT_EQ(Sent(MsgICCViewHeaderPage)[0].Value, 0);
    EXPECT_TRUE(Sent(MsgICCViewTagSelected).empty());

    // Rows 2 and 3 selected: each answers with its tag index; with the header row too, nothing.
    Select(0, false);
    Select(2);
    Select(3);
    library.ClearSent();
    // 777 is the id the answers go to. Each selected row gives a message of its own with row - 1
    // as the value: rows 2 and 3 answer 1 and 2.
    Library(MsgICCViewSelectedRows, kViewer, 777);
    std::vector<tavik_test::FakeSent> replies = Sent(MsgUIReply);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].TargetId, 777);
    EXPECT_EQ(replies[0].Value, 1);
    EXPECT_EQ(replies[1].Value, 2);
    Select(0);
    library.ClearSent();
    Library(MsgICCViewSelectedRows, kViewer, 777);
    EXPECT_TRUE(Sent(MsgUIReply).empty());
}

TEST_F(ViewICCDialogTest, TheSignaturePromptSendsOnlyAnEnteredSignatureAndAlwaysAnIdleAfterIt)
{
    AddTags({"desc\tdesc\t120\t240\t", "cprt\ttext\t40\t360\t"});
    Library(MsgViewerMenu, kViewer, MsgICCViewTagSignature, "Tag/Change Signature...");
    Library(MsgViewerMenu, kViewer, MsgICCViewHeaderPage, "View/Header");
    wxMenuBar* bar = viewer->GetMenuBar();
    ASSERT_NE(bar->FindItem(MsgICCViewTagSignature), nullptr);
    EXPECT_EQ(bar->FindItem(MsgICCViewHeaderPage), nullptr) << "the header command is not a menu item";

    struct Case
    {
        const char* answer;
        long row;
        int signatures; // 4995 messages expected
    };
    // A signature for row 2 is sent with tag index 1, an empty answer sends none, and on the
    // header row the prompt does not come up at all.
    const Case cases[] = {{"cprX", 2, 1}, {"", 2, 0}, {"abcd", 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        for (long row = 0; row < 3; ++row)
            Select(row, row == c.row);
        int asked = 0;
        VDwxViewICCDialog::SetSignaturePrompt(
            [&](wxWindow*)
            {
                ++asked;
                return wxString(c.answer);
            });
        library.ClearSent();
        // The menu item's id is the library's message code, so the command goes out under the same
        // number.
        wxCommandEvent command(wxEVT_MENU, MsgICCViewTagSignature);
        viewer->ProcessWindowEvent(command);
        ASSERT_EQ(int(Sent(MsgICCViewTagSignature).size()), c.signatures);
        if (c.signatures)
        {
            EXPECT_EQ(Sent(MsgICCViewTagSignature)[0].Value, 1);
            EXPECT_EQ(Sent(MsgICCViewTagSignature)[0].Text, c.answer);
        }
        EXPECT_EQ(asked, c.row > 0 ? 1 : 0) << "the header row asks nothing";
        ASSERT_FALSE(library.Sent().empty());
        EXPECT_EQ(library.Sent().back().Code, MsgIdle);
    }
}

TEST_F(ViewICCDialogTest, PagesTakeTheirOwnTextsAndCommitSendsThemBackUnderTheirIds)
{
    // A new page goes to the end of the book and is selected, so after three the selection is 2,
    // and the indexes 0 to 2 follow the order of these messages.
    Library(MsgICCViewHeaderPage, kViewer, kHeaderPage);
    Library(MsgICCViewNewTextPage, kViewer, kTextPage);
    Library(MsgICCViewNewHexPage, kViewer, kHexPage);
    const std::vector<wxVDViewICCPanel*>& pages = viewer->GetPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(viewer->GetBook()->GetPageCount(), 3u) << "the layout's placeholder page is gone";
    EXPECT_EQ(viewer->GetBook()->GetSelection(), 2);

    Library(MsgICCViewHeaderText, kHeaderPage, 0, "Size: 3144 bytes");
    Library(MsgICCViewDumpText, kTextPage, 0, "sRGB built-in");
    Library(MsgICCViewHexText, kHexPage, 0, "00000000  64 65 73 63");
    // A page takes only its own code: the header text does not reach the text page.
    Library(MsgICCViewHeaderText, kTextPage, 0, "wrong");
    // The cast is unchecked: it holds because header, text and hex pages are text panels. A curve
    // page is a graph panel and must not be read this way.
    auto text = [&](size_t i)
    { return static_cast<wxVDViewICCTextPanel*>(pages[i])->GetTextControl()->GetValue().ToStdString(); };
    EXPECT_EQ(text(0), "Size: 3144 bytes");
    EXPECT_EQ(text(1), "sRGB built-in");
    EXPECT_EQ(text(2), "00000000  64 65 73 63");
    EXPECT_EQ(static_cast<wxVDViewICCTextPanel*>(pages[0])->GetTextControl()->GetFont().GetFamily(),
              wxFONTFAMILY_TELETYPE);

    Library(MsgICCViewShowPage, kViewer, kHeaderPage);
    EXPECT_EQ(viewer->GetBook()->GetSelection(), 0);
    Library(MsgICCViewShowPage, kViewer, FakeObjectId(99));
    EXPECT_EQ(viewer->GetBook()->GetSelection(), 0) << "an unknown page changes nothing";

    // The Commit button asks the library, which asks the page; the page answers under its id.
    library.ClearSent();
    wxCommandEvent press(wxEVT_BUTTON, ViewICCIds::CommitButton);
    press.SetEventObject(viewer->FindWindow(ViewICCIds::CommitButton));
    viewer->FindWindow(ViewICCIds::CommitButton)->ProcessWindowEvent(press);
    ASSERT_EQ(Sent(MsgICCViewCommit).size(), 1u);
    EXPECT_EQ(Sent(MsgICCViewCommit)[0].TargetId, kViewer);
    // The press alone reaches the library under the viewer's id. The page sends its text when the
    // library passes the commit on to it, under the same code that brought the text in.
    Library(MsgICCViewCommit, kTextPage);
    ASSERT_EQ(Sent(MsgICCViewDumpText).size(), 1u);
    EXPECT_EQ(Sent(MsgICCViewDumpText)[0].TargetId, kTextPage);
    EXPECT_EQ(Sent(MsgICCViewDumpText)[0].Text, "sRGB built-in");

    // The view choice is the library's: filled and selected without an echo; the user's choice goes back.
    Library(MsgICCViewChoiceItem, kViewer);
    Library(MsgICCViewChoiceItem, kViewer, 0, "Text");
    Library(MsgICCViewChoiceItem, kViewer, 0, "Hex dump");
    Library(MsgICCViewChoiceSelect, kViewer, 1);
    wxChoice* choice = dynamic_cast<wxChoice*>(viewer->FindWindow(ViewICCIds::ViewChoice));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_TRUE(Sent(MsgICCViewChoiceSelect).empty());

    Library(MsgICCViewInfoText, kViewer, 0, "3 tags");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(viewer->FindWindow(ViewICCIds::InfoLine))->GetValue(), "3 tags");
    viewer->Raise();
    RunPendingEvents();
    tavik_test::SaveScreenshot(viewer, tavik_test::ScreenshotFolder() + "/ViewICCHeader.png");
}

// A curve text and the drawing commands it must turn into. The text is a count followed by values;
// the script has a move to the first point and a line to each further one.
struct CurveCase
{
    const char* name;
    const char* text;
    const char* script; // what follows the colour command
};

// The points are spread evenly over 0 to 1, so of three values the second is at 1 / (3 - 1) = 0.5.
// Values may be parted by spaces, tabs or line breaks and may use a decimal comma: "0,25" gives
// 0.25. A count larger than the values present is cut to them, so the last one is still at 1. A
// single value stays at 0, and a count of 0 draws nothing.
TEST_F(ViewICCDialogTest, CurvesAreDrawnEvenlyOverTheUnitRangeAndEndAtTheLastValuePresent)
{
    Library(MsgICCViewNewCurvePage, kViewer, kCurvePage);
    auto* page = dynamic_cast<wxVDViewICCGraphPanel*>(viewer->GetPages().at(0));
    ASSERT_NE(page, nullptr);
    VDwxGraphPane* pane = page->GetGraphPane();
    EXPECT_EQ(pane->GetEndpointId(), kCurvePage);
    const CurveCase cases[] = {
        {"one value is a move only", "1 0.5", "m 0.000000 0.500000"},
        {"three values", "3 0\t0,25\n1", "m 0.000000 0.000000 l 0.500000 0.250000 l 1.000000 1.000000"},
        {"a count beyond the values ends at the last one", "2000000000 0 1",
         "m 0.000000 0.000000 l 1.000000 1.000000"},
        {"no count", "", ""},
        {"a count of 0", "0 1 2", ""},
    };
    for (const CurveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without the clear the previous case's curve would stay in the script, and find() would
        // hit its colour command first.
        Library(MsgICCViewCurveClear, kCurvePage);
        Library(MsgICCViewCurveColor, kCurvePage, 0, "200 0 0");
        Library(MsgICCViewCurve, kCurvePage, 0, c.text);
        const std::string script = pane->GetScript().c_str();
        const size_t colour = script.find("c 200 0 0");
        ASSERT_NE(colour, std::string::npos) << script;
        std::string drawn = script.substr(colour + 9);
        while (!drawn.empty() && drawn[0] == ' ')
            drawn.erase(0, 1);
        EXPECT_EQ(drawn, c.script);
    }

    // A huge count with many values stops at the cap.
    std::string many = "2000000000";
    // 70000 has to stay above kMaxCurvePoints, or the values would run out before the cap is
    // reached.
    for (int i = 0; i < 70000; ++i)
        many += " 0.5";
    Library(MsgICCViewCurveClear, kCurvePage);
    Library(MsgICCViewCurve, kCurvePage, 0, many.c_str());
    const std::string script = pane->GetScript().c_str();
    size_t lines = 0;
    for (size_t at = script.find(" l "); at != std::string::npos; at = script.find(" l ", at + 1))
        ++lines;
    // The first point is a move, so a curve of n points has n - 1 lines.
    EXPECT_EQ(lines, size_t(wxVDViewICCGraphPanel::kMaxCurvePoints - 1));
}

TEST_F(ViewICCDialogTest, ThreeToneCurvesAreDrawnInTheirColours)
{
    Library(MsgICCViewNewCurvePage2, kViewer, kCurvePage);
    auto* page = dynamic_cast<wxVDViewICCGraphPanel*>(viewer->GetPages().at(0));
    ASSERT_NE(page, nullptr);
    Library(MsgICCViewCurveClear, kCurvePage);
    const char* colours[] = {"220 0 0", "0 170 0", "0 0 220"};
    const char* curves[] = {"5 0 0.1 0.3 0.6 1", "5 0 0.2 0.45 0.7 1", "5 0 0.3 0.55 0.8 1"};
    // There is no clear between the curves: each colour command applies to the curve after it, and
    // the three add up in one graph.
    for (int i = 0; i < 3; ++i)
    {
        Library(MsgICCViewCurveColor, kCurvePage, 0, colours[i]);
        Library(MsgICCViewCurve, kCurvePage, 0, curves[i]);
    }
    viewer->Raise();
    RunPendingEvents();
    VDwxGraphPane* pane = page->GetGraphPane();
    // The pane gets its width from the layout, and before that the image would have too few pixels
    // to count.
    tavik_test::WaitUntil([&] { return pane->GetClientSize().x > 50; });
    const wxImage image = PaintedGraph(pane);
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // A pixel counts when its own channel is high and the other two are below 80, so
            // white, grey and black count for none. The green limit is lower because that curve is
            // drawn with 170, the others with 220.
            red += r > 150 && g < 80 && b < 80;
            green += g > 120 && r < 80 && b < 80;
            blue += b > 150 && r < 80 && g < 80;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_GT(blue, 20);
    tavik_test::SaveScreenshot(viewer, tavik_test::ScreenshotFolder() + "/ViewICCCurves.png");
}

TEST_F(ViewICCDialogTest, AMenuPathWithoutAMenuNameAddsNothingAndStopsNothing)
{
    wxMenuBar* bar = viewer->GetMenuBar();
    const size_t menus = bar->GetMenuCount();
    // Called on the viewer itself and not through the fake, so that an exception would surface
    // right here.
    EXPECT_NO_THROW(viewer->HandleMessage(VDCommMessage(MsgViewerMenu, kViewer, 5008, "/Save As...", 0)));
    EXPECT_EQ(bar->FindItem(5008), nullptr);
    EXPECT_EQ(bar->GetMenuCount(), menus);
    Library(MsgViewerMenu, kViewer, 5008, "File/Save As...");
    EXPECT_NE(bar->FindItem(5008), nullptr);
}

TEST_F(ViewICCDialogTest, MenuCommandsAndADroppedFileGoToTheLibraryUnderTheViewersId)
{
    Library(MsgViewerMenu, kViewer, MsgICCViewHelp, "Help/Viewer Help");
    Library(MsgViewerMenu, kViewer, 5008, "File/Save As...");
    library.ClearSent();
    // No help texts are loaded here: the viewer says that there is none, on itself.
    std::vector<std::pair<wxWindow*, std::string>> told;
    // The message goes to a list instead of the screen. The former function is put back before the
    // asserts, since a failed ASSERT_EQ leaves the test at once and the lambda refers to a local
    // list.
    const VDwxOpenFailureShow previous = VDwxSetOpenFailureShow(
        [&told](wxWindow* parent, const VDString& text) { told.emplace_back(parent, text.c_str()); });
    wxCommandEvent help(wxEVT_MENU, MsgICCViewHelp);
    viewer->ProcessWindowEvent(help);
    VDwxSetOpenFailureShow(previous);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, viewer);
    EXPECT_NE(told[0].second.find("no help"), std::string::npos) << told[0].second;
    ASSERT_GE(library.Sent().size(), 2u);
    EXPECT_EQ(library.Sent()[0].Code, MsgWindowText);
    EXPECT_EQ(library.Sent()[0].Text, "ICC-Profile Window");
    EXPECT_EQ(library.Sent()[1].Code, MsgICCViewHelp);
    EXPECT_EQ(library.Sent()[1].TargetId, kViewer);
    library.ClearSent();
    wxCommandEvent save(wxEVT_MENU, 5008);
    viewer->ProcessWindowEvent(save);
    ASSERT_EQ(Sent(5008).size(), 1u);
    EXPECT_EQ(Sent(5008)[0].TargetId, kViewer);
}
} // namespace

// Random messages from the library (100,000 in the full run, TAVIK_STORM_MESSAGES) to the viewer
// and its pages: nothing may crash, assert or hang, and the memory left behind is bounded.
TEST_F(ViewICCDialogTest, AStormOfRandomMessages)
{
    // Sends directly and not through Library(), which passes 0 as the last argument, while the
    // storm fills value2 as well. The viewer may be gone afterwards, which TearDown() allows for.
    tavik_test::RunObjectStorm(4006, MsgICCViewOpen, 22, kViewer, [this](const tavik_test::StormMessage& m)
                               {
                                   library.SendToUI(
                                       VDCommMessage(m.code, m.target, m.value, VDString(m.text.c_str()), m.value2));
                               });
}
