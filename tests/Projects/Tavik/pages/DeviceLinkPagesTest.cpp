// The device-link pages in the main window with the fake library: navigation, saving, the
// profile lists, the rendering intents, the exceptions mask, black generation, and that what the
// library announces never goes back to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>

#include <gtk/gtk.h>

#include "PatchListText.h"
#include "ScrollBar.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxComboBox.h"
#include "graph/VDwxColorPatchesExPane.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/DeviceLinkPageLogic.h"
#include "shell/VDwxUIRequest.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

namespace
{
const int64_t kCmyk = 0x434D594B;
const int64_t kRgb = 0x52474220;

wxBookCtrlBase* Tabs(WorkflowWindow& w)
{
    return dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(DLModeIds::Notebook));
}

void SelectTab(WorkflowWindow& w, int tab)
{
    Tabs(w)->SetSelection(size_t(tab));
    tavik_test::RunPendingEvents();
}

// The library offers every black generation method and every exception.
void OfferEverything(WorkflowWindow& w)
{
    w.Send(W::DeviceLink, MsgCommandState, MsgDeviceLinkBlackGeneration, "1", 2);
    w.Send(W::DeviceLink, MsgCommandState, MsgDeviceLinkExceptionMask, "1341474775");
}
} // namespace

TEST(DeviceLinkPages, NextGoesToTheSavePageOrTheNextTab)
{
    WorkflowWindow w;
    w.Show(1);
    w.h.Control(MainIds::NextButton).Enable(true);
    ASSERT_TRUE(w.h.Click(MainIds::NextButton));
    EXPECT_EQ(w.window->GetCurrentPage(), 3);

    w.Show(1);

    w.Show(2);
    const struct
    {
        int tab, page, tabAfter;
    } cases[] = {{0, 2, 1}, {1, 2, 2}, {2, 3, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tab);
        w.Show(1);
        w.Show(2);
        SelectTab(w, c.tab);
        w.h.Control(MainIds::NextButton).Enable(true);
        ASSERT_TRUE(w.h.Click(MainIds::NextButton));
        EXPECT_EQ(w.window->GetCurrentPage(), c.page);
        EXPECT_EQ(Tabs(w)->GetSelection(), c.tabAfter);
    }
}

// The flags of the save request say which further-processing boxes are offered and checked.
TEST(DeviceLinkPages, SaveSendsTheNameAndTheFurtherProcessingFlags)
{
    const struct
    {
        bool preview, report, reprofiler;
        int flags;
    } cases[] = {{true, true, true, 63}, {true, true, false, 15}, {false, false, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        WorkflowWindow w;
        w.Show(1);
        w.Show(3);
        w.Send(W::DeviceLink, MsgCommandState, MsgProfileOptions, c.preview ? "1" : "0", 8);
        w.Send(W::DeviceLink, MsgCommandState, MsgProfileOptions, c.reprofiler ? "1" : "0", 6);
        w.h.Control(DLSaveIds::ProfileReportCheck).Show(c.report);
        for (int id : {DLSaveIds::PreviewProfileCheck, DLSaveIds::ProfileReportCheck,
                       DLSaveIds::ReprofilerReportCheck})
            if (w.h.Control(id).IsShown())
            {
                ASSERT_TRUE(w.h.Click(id));
            }
        ASSERT_TRUE(w.h.Type(DLSaveIds::NameField, "Proof Link"));
        w.h.Control(MainIds::NextButton).Enable(true);
        ASSERT_TRUE(w.h.Click(MainIds::NextButton));
        const auto saves = w.h.Received(MsgCalculateSave);
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].Value2, c.flags);
        EXPECT_EQ(saves[0].Text, "Proof Link");
        EXPECT_EQ(saves[0].TargetId, w.Object(W::DeviceLink));
        EXPECT_TRUE(w.h.Received(MsgProfileOptions).empty()) << "the report boxes are read, not sent";
    }
}

TEST(DeviceLinkPages, ProfileListsFollowTheItemProtocol)
{
    WorkflowWindow w;
    w.Show(1);
    const int source = DLProfilesIds::SourceCombo;
    w.Send(W::DeviceLink, MsgSourceProfile, -5, "--[RGB]\nStand-in RGB\nStand-in CMYK");
    ControlAccessor list = w.h.Control(source);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItemString(2), "Stand-in CMYK");

    w.Send(W::DeviceLink, MsgSourceProfile, -3, "Stand-in RGB");
    EXPECT_EQ(w.h.Shows(source), "Stand-in RGB");
    w.Send(W::DeviceLink, MsgSourceProfile, 2, "", kCmyk);
    EXPECT_EQ(w.h.Shows(source), "Stand-in CMYK");
    EXPECT_EQ(w.h.Shows(DLProfilesIds::SourceSpaceText), "CMYK");
    // An index beyond 32 bits is no index.
    w.Send(W::DeviceLink, MsgSourceProfile, int64_t(1) << 40, "");
    EXPECT_EQ(w.h.Shows(source), "Stand-in CMYK");
    EXPECT_EQ(list.GetCount(), 3);

    ASSERT_TRUE(w.h.Choose(source, 1));
    EXPECT_EQ(w.h.Last(MsgSourceProfile).Value, 1);
    EXPECT_EQ(w.h.Received(MsgSourceProfile).size(), 1u);
}

TEST(DeviceLinkPages, RenderingIntentsTravelAsTheLibrarysCodes)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    SelectTab(w, 0);
    ASSERT_TRUE(w.h.Choose(DLRenderingIds::Intent1Choice, 10));
    EXPECT_EQ(w.h.Last(MsgDeviceLinkIntent).Value, 27);

    w.Send(W::DeviceLink, MsgDeviceLinkIntent, 27);
    w.Send(W::DeviceLink, MsgDeviceLinkIntent, 0);
    EXPECT_EQ(w.h.Control(DLRenderingIds::Intent1Choice).GetInt(), 0);
    w.Send(W::DeviceLink, MsgDeviceLinkIntent, 27);
    EXPECT_EQ(w.h.Control(DLRenderingIds::Intent1Choice).GetInt(), 10);
    w.Send(W::DeviceLink, MsgDeviceLinkIntent, 5);
    EXPECT_EQ(w.h.Control(DLRenderingIds::Intent1Choice).GetInt(), 10);

    // The second intent travels with the merge amount.
    w.Send(W::DeviceLink, MsgDeviceLinkMergeIntent, 16, "35");
    EXPECT_EQ(w.h.Control(DLRenderingIds::Intent2Choice).GetInt(), 7);
    EXPECT_EQ(w.h.Control(DLRenderingIds::MergeSlider).GetInt(), 35);
    EXPECT_EQ(w.h.Shows(DLRenderingIds::MergeField), "35");
}

TEST(DeviceLinkPages, ExceptionBoxesMakeOneMask)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    OfferEverything(w);
    SelectTab(w, 1);
    namespace E = DLExceptionsIds;
    ASSERT_TRUE(w.h.Click(E::CustomRadio));
    EXPECT_EQ(w.h.Last(MsgDeviceLinkExceptionMask).Value, 0) << "no exception yet";
    w.h.ClearReceived();
    for (int box : {E::PrimaryCCheck, E::PrimaryMCheck, E::PrimaryYCheck})
        ASSERT_TRUE(w.h.Click(box));
    const auto masks = w.h.Received(MsgDeviceLinkExceptionMask);
    ASSERT_EQ(masks.size(), 3u);
    EXPECT_EQ(masks[0].Value, (1 << 20) | (1 << 19));
    EXPECT_EQ(masks[2].Value, (1 << 5) | (1 << 19));

    // A group box sets its members; the mask received shows them again.
    ASSERT_TRUE(w.h.Click(E::PureSecondariesCheck));
    EXPECT_EQ(w.h.Last(MsgDeviceLinkExceptionMask).Value, (1 << 5) | (1 << 12) | (1 << 19));
    w.Send(W::DeviceLink, MsgDeviceLinkExceptionMask, (1 << 21) | (1 << 24) | (1 << 28) | (1 << 19));
    EXPECT_FALSE(w.h.Control(E::PrimaryCCheck).GetBool());
    EXPECT_TRUE(w.h.Control(E::PrimaryMCheck).GetBool());
    EXPECT_TRUE(w.h.Control(E::PurePrimariesCheck).GetBool());
    EXPECT_TRUE(w.h.Control(E::SecondaryCYCheck).GetBool());
    EXPECT_TRUE(w.h.Control(E::AutomaticRadio).GetBool());
    EXPECT_FALSE(w.h.Control(E::CustomRadio).GetBool());
    EXPECT_EQ(w.h.Received(MsgDeviceLinkExceptionMask).size(), 4u) << "the library's mask is not sent back";
    ASSERT_TRUE(w.h.Click(E::CustomRadio));
    EXPECT_EQ(w.h.Last(MsgDeviceLinkExceptionMask).Value, (1 << 21) | (1 << 24) | (1 << 19))
        << "M and CY kept";
}

// Two boxes: each keeps its own bit, and C, M, Y or MY, CY, CM only fold into their group
// bit when all three are set.
TEST(DeviceLinkPages, TwoExceptionBoxesKeepTheirOwnBits)
{
    namespace E = DLExceptionsIds;
    const int kZeroBlack = DLBlackGenIds::PreserveBlackCheck; // on the Black Generation tab
    const struct
    {
        int first, second;
        int32_t firstBit, secondBit;
    } cases[] = {
        {E::Black100Check, E::BlackOverprintCheck, 1 << 0, 1 << 1},
        {E::GrayCheck, E::WhiteCheck, 1 << 2, 1 << 7},
        {E::PrimaryCCheck, E::PrimaryMCheck, 1 << 20, 1 << 21},
        {E::SecondaryMYCheck, E::SecondaryCMCheck, 1 << 23, 1 << 25},
        {E::MaxCMYCheck, E::PreserveTVICheck, 1 << 26, 1 << 30},
        {E::BorderClippingCheck, kZeroBlack, 1 << 16, 1 << 14},
    };
    for (const auto& c : cases)
    {
        WorkflowWindow w;
        w.Show(1);
        w.Show(2);
        OfferEverything(w);
        SelectTab(w, 1);
        ASSERT_TRUE(w.h.Click(E::CustomRadio));
        ASSERT_TRUE(w.h.Click(c.first)) << c.first;
        if (c.second == kZeroBlack)
            SelectTab(w, 2);
        ASSERT_TRUE(w.h.Click(c.second)) << c.second;
        EXPECT_EQ(w.h.Last(MsgDeviceLinkExceptionMask).Value, c.firstBit | c.secondBit | (1 << 19))
            << c.first << " and " << c.second;
        // Taking the first away again leaves the second's bit alone.
        if (c.second == kZeroBlack)
            SelectTab(w, 1);
        ASSERT_TRUE(w.h.Click(c.first));
        EXPECT_EQ(w.h.Last(MsgDeviceLinkExceptionMask).Value, c.secondBit | (1 << 19)) << c.first;
    }
}

TEST(DeviceLinkPages, BlackGenerationSendsMethodModeAndRange)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    OfferEverything(w);
    SelectTab(w, 2);
    namespace B = DLBlackGenIds;
    ASSERT_EQ(w.h.Control(B::ModeChoice).GetCount(), 12);
    w.Send(W::DeviceLink, MsgDeviceLinkBlackRange, 80);
    dynamic_cast<wxSlider*>(w.window->FindWindow(B::GCRSlider))->SetValue(50);
    w.h.ClearReceived();
    ASSERT_TRUE(w.h.Choose(B::ModeChoice, 4));
    const auto& sent = w.h.library.Sent();
    std::vector<std::pair<int32_t, std::string>> order;
    for (const auto& m : sent)
        if (m.Code == MsgProfileBlackGeneration || m.Code == MsgDeviceLinkBlackGeneration ||
            m.Code == MsgDeviceLinkBlackRange)
            order.push_back({m.Code, m.Code == MsgProfileBlackGeneration ? m.Text : std::to_string(m.Value)});
    const std::vector<std::pair<int32_t, std::string>> expected = {{MsgProfileBlackGeneration, "-1.500000"},
                                                                   {MsgDeviceLinkBlackGeneration, "6"},
                                                                   {MsgDeviceLinkBlackRange, "100"}};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(w.h.Control(B::GCRSlider).IsEnabled());

    // "Save Ink" with Auto checked: no range.
    ASSERT_TRUE(w.h.Click(B::ControlRangeAutoCheck));
    EXPECT_EQ(w.h.Last(MsgDeviceLinkBlackRange).Value, -1);
    w.h.ClearReceived();
    ASSERT_TRUE(w.h.Choose(B::ModeChoice, 11));
    EXPECT_EQ(w.h.Last(MsgDeviceLinkBlackGeneration).Value, 13);
    EXPECT_TRUE(w.h.Received(MsgDeviceLinkBlackRange).empty());

    // The library's method text selects and positions.
    w.Send(W::DeviceLink, MsgDeviceLinkBlackGeneration, 6);
    w.Send(W::DeviceLink, MsgProfileBlackGeneration, 0, "GCR2", 1);
    EXPECT_EQ(w.h.Control(B::ModeChoice).GetInt(), 4);
    EXPECT_EQ(w.h.Control(B::GCRSlider).GetInt(), 50);
    EXPECT_EQ(w.h.Shows(B::GCRField), "50");
    w.Send(W::DeviceLink, MsgProfileBlackGeneration, 0, "ucrsmooth");
    EXPECT_EQ(w.h.Control(B::ModeChoice).GetInt(), 3);
    EXPECT_FALSE(w.h.Control(B::GCRSlider).IsEnabled());
    w.Send(W::DeviceLink, MsgDeviceLinkBlackGeneration, 10);
    EXPECT_EQ(w.h.Control(B::ModeChoice).GetInt(), 9);
    EXPECT_EQ(w.window->PageLogic(W::DeviceLink).GetWorkflow(), W::DeviceLink);
}

// Every position of the GCR slider comes back to itself through the library's "%f" text (read
// with single precision), where cutting the fraction lost one near 88-91.
// Items 0 to 4 are the library's values 0 to 4; from item 5 on the value is two more, and the
// values 5 and 6 name no item. Value2 colours the item: 1 red, 2 light grey, else plain.
TEST(DeviceLinkPages, MulticolourModesSkipTwoValuesAndCarryColours)
{
    namespace B = DLBlackGenIds;
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    w.Send(W::DeviceLink, MsgCommandState, MsgProfileMultiColorMode, "1");
    w.Send(W::DeviceLink, MsgProfileMultiColorMode, -1);
    const struct
    {
        int64_t value, value2;
        int item;
    } modes[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 0, 3}, {4, 1, 4}, {7, 2, 5}, {8, 0, 6}};
    for (const auto& m : modes)
        w.Send(W::DeviceLink, MsgProfileMultiColorMode, m.value, VDString::Format("Mode %d", m.item),
               m.value2);
    for (int64_t ignored : {5, 6})
        w.Send(W::DeviceLink, MsgProfileMultiColorMode, ignored, "Never", 1);
    auto* choice = dynamic_cast<VDwxComboBox*>(w.window->FindWindow(B::MultiColorChoice));
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->GetCount(), 7u);
    const wxColour plain = choice->GetDefaultItemColour();
    for (const auto& m : modes)
    {
        EXPECT_EQ(std::string(choice->GetItemString(m.item).c_str()), "Mode " + std::to_string(m.item));
        const wxColour expected = m.value2 == 1   ? wxColour(255, 0, 0)
                                  : m.value2 == 2 ? wxColour(192, 192, 192)
                                                  : plain;
        EXPECT_EQ(choice->GetItemColour(m.item), expected) << m.item;
    }
    // A mode that becomes possible again loses its red.
    w.Send(W::DeviceLink, MsgProfileMultiColorMode, 1, "Mode 1", 0);
    EXPECT_EQ(choice->GetItemColour(1), plain);
    // An empty text selects the item and leaves its colour.
    w.Send(W::DeviceLink, MsgProfileMultiColorMode, 7, "", 0);
    EXPECT_EQ(choice->GetSelection(), 5);
    EXPECT_EQ(choice->GetItemColour(5), wxColour(192, 192, 192));

    SelectTab(w, 2);
    w.h.ClearReceived();
    for (const auto& m : modes)
        if (m.item != 5)
        {
            ASSERT_TRUE(w.h.Choose(B::MultiColorChoice, m.item));
            EXPECT_EQ(w.h.Last(MsgProfileMultiColorMode).Value, m.value) << m.item;
        }
    ASSERT_TRUE(w.h.Choose(B::MultiColorChoice, 5));
    EXPECT_EQ(w.h.Last(MsgProfileMultiColorMode).Value, 7);
}

// The custom exceptions' patch grid belongs to the device-link object: its label, patches and
// marks come with one code, and a click on a patch goes to the object.
TEST(DeviceLinkPages, ExceptionPatchesComeFromAndGoToTheObject)
{
    namespace E = DLExceptionsIds;
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    SelectTab(w, 1);
    auto* pane = dynamic_cast<VDwxColorPatchesExPane*>(w.window->FindWindow(E::PatchesPane));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->GetEndpointId(), -1);

    w.Send(W::DeviceLink, MsgDeviceLinkPatchData, 0, "Protected colours", 2);
    EXPECT_EQ(w.h.Shows(E::PatchesLabel), "Protected colours");
    EXPECT_EQ(pane->GetPatchCount(), 0) << "the label text is no patch data";

    const VDString patches(tavik_test::PatchListText(tavik_test::RampColours(6)).c_str());
    w.Send(W::DeviceLink, MsgDeviceLinkPatchData, 3, patches);
    EXPECT_EQ(pane->GetPatchCount(), 6);
    EXPECT_EQ(pane->GetLayout(), 3);
    EXPECT_EQ(pane->GetEndpointId(), w.Object(W::DeviceLink));
    EXPECT_EQ(w.h.Shows(E::PatchesLabel), "Protected colours");

    w.Send(W::DeviceLink, MsgDeviceLinkPatchData, 0, "255 0 0 1 4", 1);
    EXPECT_EQ(pane->GetMarkCount(), 2);
    wxColour mark;
    EXPECT_TRUE(pane->GetMark(4, &mark));
    EXPECT_EQ(mark, wxColour(255, 0, 0));
    EXPECT_EQ(pane->GetPatchCount(), 6) << "marks leave the patches";

    // A click on the second patch reaches the object. The page lays itself out after a
    // timer, which a busy machine may hold back: the patch is looked for until it is placed.
    wxPoint second(-1, -1);
    const auto findSecond = [&]
    {
        const wxSize area = pane->GetVirtualSize();
        for (int y = 1; y < area.y && second.x < 0; y += 2)
            for (int x = 1; x < area.x && second.x < 0; x += 2)
                if (pane->HitTest(wxPoint(x, y), area) == 1)
                    second = wxPoint(x, y);
        return second.x >= 0;
    };
    ASSERT_TRUE(tavik_test::WaitUntil(findSecond)) << "the second patch was never placed";
    w.h.ClearReceived();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(pane->CalcScrolledPosition(second));
    click.SetEventObject(pane);
    click.m_leftDown = true;
    pane->GetEventHandler()->ProcessEvent(click);
    tavik_test::RunPendingEvents();
    ASSERT_FALSE(w.h.Received(MsgPatchData).empty());
    EXPECT_EQ(w.h.Last(MsgPatchData).TargetId, w.Object(W::DeviceLink));
    EXPECT_EQ(w.h.Last(MsgPatchData).Value, 1);

    // A layout beyond an int does not wrap around into a real one: the pane is emptied.
    w.Send(W::DeviceLink, MsgDeviceLinkPatchData, int64_t(1) << 33 | 3, patches);
    EXPECT_EQ(pane->GetPatchCount(), 0);
}

TEST(DeviceLinkPages, GcrAmountSurvivesItsText)
{
    for (int position = 0; position <= 100; ++position)
        EXPECT_EQ(DeviceLinkPageLogic::GcrPosition(DeviceLinkPageLogic::GcrText(position)), position)
            << position;
    const struct
    {
        const char* text;
        int position;
    } cases[] = {{"GCR", 0}, {"gcrsmooth", 0}, {"GCR2Smooth", 50}, {"GCRMax", 100}, {"-1.25", 75},
                 {"7", 0},   {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLinkPageLogic::GcrPosition(c.text), c.position) << c.text;
}

TEST(DeviceLinkPages, AnnouncedValuesAreNotSentBack)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    OfferEverything(w);
    w.h.ClearReceived();
    w.Send(W::DeviceLink, MsgDeviceLinkExceptionRange, 40);
    w.Send(W::DeviceLink, MsgDeviceLinkExceptionMask, (1 << 5) | (1 << 19));
    w.Send(W::DeviceLink, MsgDeviceLinkBlackGeneration, 6);
    w.Send(W::DeviceLink, MsgProfileBlackGeneration, 0, "GCR2", 1);
    w.Send(W::DeviceLink, MsgDeviceLinkBlackRange, -1);
    w.Send(W::DeviceLink, MsgProfileBlackPoint, 0, "10 20 30 90 Lock");
    w.Send(W::DeviceLink, MsgProfileMaxInk, 0, "280");
    w.Send(W::DeviceLink, MsgProfileMaxBlackInk, 0, "250");
    w.Send(W::DeviceLink, MsgProfileResultName, 0, "Link name");
    w.Send(W::DeviceLink, MsgDeviceLinkIntent, 16);
    w.Send(W::DeviceLink, MsgDeviceLinkG7Correction, 0, "G7");
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(w.h.library.Sent().empty()) << w.h.library.Sent().front().Code;
    EXPECT_EQ(w.h.Shows(DLExceptionsIds::RangeField), "40");
    EXPECT_EQ(w.h.Shows(DLBlackGenIds::MaxBlackField), "90");
    EXPECT_EQ(w.h.Control(DLBlackGenIds::BlackPointChoice).GetInt(), 3);
    EXPECT_EQ(w.h.Shows(DLBlackGenIds::MaxInkField), "280");
    EXPECT_TRUE(w.h.Control(DLRenderingIds::G7Check).GetBool());
}

// A save request addressed to the workflow object shows the file dialog with the main window as
// parent, and the answer goes to the request's reply id.
TEST(DeviceLinkPages, SaveRequestOfTheWorkflowObjectShowsTheFileDialog)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(3);
    int shown = 0;
    wxWindow* parent = nullptr;
    VDwxSetModalDialogHook(
        [&](wxDialog& dialog, wxArrayString& paths, int&)
        {
            ++shown;
            parent = dialog.GetParent();
            paths.Add("/tmp/chosen link.icc");
            return wxID_OK;
        });
    w.Send(W::DeviceLink, MsgUISaveFile, 77,
           "\tNew Device Link.icc\tICC profiles|*.icc;*.icm|All files|*\t/tmp");
    VDwxSetModalDialogHook(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(parent, w.window);
    const auto replies = w.h.Received(MsgUIReply);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].TargetId, 77);
    EXPECT_EQ(replies[0].Value, 1);
    EXPECT_EQ(replies[0].Text, "/tmp/chosen link.icc");
    EXPECT_EQ(w.window->GetCurrentPage(), 3);
}

// At the main window's smallest size the tab is taller than its place: it scrolls, and its
// last row can be brought into view with the tab's scroll bar. The control that has the keyboard
// stays above: a layout placed late (on a busy machine) does not take the view back to it.
TEST(DeviceLinkPages, TheLastRowOfALongTabCanBeScrolledIntoView)
{
    WorkflowWindow w;
    w.window->SetSize(w.window->GetMinSize());
    w.Show(2);
    SelectTab(w, 2);
    auto* page = dynamic_cast<wxScrolledWindow*>(Tabs(w)->GetPage(2));
    ASSERT_NE(page, nullptr);
    wxWindow* last = page->FindWindow(DLBlackGenIds::CustomLabel);
    ASSERT_NE(last, nullptr);
    auto bottomInPage = [&] { return page->ScreenToClient(last->GetScreenRect().GetBottomLeft()).y; };
    ASSERT_GT(bottomInPage(), page->GetClientSize().y) << "the tab fits: nothing to scroll";
    ASSERT_TRUE(tavik_test::DragScrollBarToTheEnd(page));
    tavik_test::RunPendingEvents();
    EXPECT_LE(bottomInPage(), page->GetClientSize().y);
    EXPECT_GE(page->ScreenToClient(last->GetScreenPosition()).y, 0);
}

// GTK's overlay scroll bars stay hidden until the pointer moves over them: the tab scrolled with
// the wheel but looked complete. A classic bar takes its room beside the tab.
TEST(DeviceLinkPages, ALongTabShowsItsScrollBar)
{
    WorkflowWindow w;
    w.window->SetSize(w.window->GetMinSize());
    w.Show(2);
    SelectTab(w, 2);
    auto* page = dynamic_cast<wxScrolledWindow*>(Tabs(w)->GetPage(2));
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->GetVirtualSize().y, page->GetClientSize().y) << "the tab fits: nothing to scroll";
    GtkWidget* widget = page->GetHandle();
    ASSERT_TRUE(widget && GTK_IS_SCROLLED_WINDOW(widget));
    EXPECT_FALSE(gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(widget)));
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(gtk_widget_get_mapped(bar));
    EXPECT_LT(page->GetClientSize().x, page->GetSize().x) << "the bar has a place of its own";
}

// The black generation preview: a method without a sample picture, or whose picture is not
// installed, shows the library's drawing alone; the drawing always reaches the pane.
TEST(DeviceLinkPages, TheBlackGenerationPreviewShowsTheDrawingWithOrWithoutAPicture)
{
    WorkflowWindow w;
    w.Show(1);
    w.Show(2);
    OfferEverything(w);
    SelectTab(w, 2);
    namespace B = DLBlackGenIds;
    auto* pane = dynamic_cast<VDwxGraphPane*>(w.window->FindWindow(B::GraphPane));
    ASSERT_NE(pane, nullptr);
    for (int item : {0, 4, 8})
    {
        SCOPED_TRACE(item);
        ASSERT_TRUE(w.h.Choose(B::ModeChoice, item));
        w.Send(W::DeviceLink, MsgProfileBlackPreview, 0, "clear");
        w.Send(W::DeviceLink, MsgProfileBlackPreview, 0, "c 200 0 0");
        w.Send(W::DeviceLink, MsgProfileBlackPreview, 0, "show");
        EXPECT_EQ(std::string(pane->GetScript().c_str()), " c 200 0 0 show");
        EXPECT_EQ(pane->GetImageSize(), wxSize(0, 0));
    }
}

TEST(DeviceLinkPages, Screenshots)
{
    WorkflowWindow w;
    w.Show(1);
    w.Send(W::DeviceLink, MsgSourceProfile, -5, "--[RGB]\nStand-in RGB\n--[CMYK]\nStand-in CMYK");
    w.Send(W::DeviceLink, MsgSourceProfile, 1, "", kRgb);
    w.Send(W::DeviceLink, MsgDestinationProfile, -5, "--[RGB]\nStand-in RGB\n--[CMYK]\nStand-in CMYK");
    w.Send(W::DeviceLink, MsgDestinationProfile, 3, "", kCmyk);
    w.Send(W::DeviceLink, MsgProfileConfigurations, 0, "", -2);
    w.Send(W::DeviceLink, MsgProfileConfigurations, -1, "--[Factory]", -1);
    w.Send(W::DeviceLink, MsgProfileConfigurations, 1, "Default", -1);
    w.Send(W::DeviceLink, MsgProfileConfigurations, 1, "", 0);
    EXPECT_TRUE(w.h.Screenshot("DLProfiles"));
    w.Show(1);
    w.Show(2);
    OfferEverything(w);
    for (int row = 0; row < 4; ++row)
    {
        const char* rows[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow",
                              "35 31 32\tBlack"};
        w.Send(W::DeviceLink, MsgProfileOptions, 20, rows[row], row);
    }
    w.Send(W::DeviceLink, MsgProfileChannelData, 0xf, "Active", 4);
    w.Send(W::DeviceLink, MsgProfileBlackPoint, 2, "0 0 0 100", 3);
    w.Send(W::DeviceLink, MsgProfileBlackPoint, 0, "0 0 0 95 Auto", 1);
    w.Send(W::DeviceLink, MsgProfileMaxInk, 0, "300");
    w.Send(W::DeviceLink, MsgProfileMaxBlackInk, 0, "300");
    w.Send(W::DeviceLink, MsgDeviceLinkBlackGeneration, 6);
    w.Send(W::DeviceLink, MsgProfileBlackGeneration, 0, "GCR2", 1);
    const char* names[] = {"DLModeRendering", "DLModeExceptions", "DLModeBlackGeneration"};
    for (int tab = 0; tab < 3; ++tab)
    {
        SelectTab(w, tab);
        EXPECT_TRUE(w.h.Screenshot(names[tab]));
    }
    w.Show(1);
    w.Show(3);
    w.Send(W::DeviceLink, MsgProfileResultName, 0, "New Device Link");
    EXPECT_TRUE(w.h.Screenshot("DLSave"));
}
