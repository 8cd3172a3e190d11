// The profile manager's Curves and Gamut tabs as the library drives them: the curve choice and
// graph, the 2D slice, its slider and projection box, the intent choice, the 3D points and scene,
// and what the user's changes send back.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/simplebook.h>
#include <wx/slider.h>

#include "GLPaneFixture.h"
#include "GLPointText.h"
#include "ProfileMgrTestSupport.h"
#include "graph/VDwxGraphPane.h"
#include "view3d/GLHelper.h"
#include "view3d/VDwx3DColorPane.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;

namespace
{
// The tests drive the page from both ends: Send plays the library, while Choose, Click and Adjust
// play the user, and what the user's side sends back is read from h.Received or h.Last.
class GamutTabsTest : public ProfileMgrPageTest
{
protected:
    void OpenTab(int index)
    {
        h.Find<wxNotebook>(Tabs)->SetSelection(size_t(index));
        // Selecting a page can leave events queued; they run here so that a test finds the tab
        // settled before it sends anything to its controls.
        tavik_test::RunPendingEvents();
    }
};

TEST_F(GamutTabsTest, TheCurveChoiceAndGraphTakeTheLibrarysEntriesAndScript)
{
    OpenTab(1);
    wxChoice* choice = h.Find<wxChoice>(CurveChoice);
    // With an empty text the number is a command: -1 empties the choice, and 2 further down
    // selects entry 2. With a text it names the entry to fill, so sending 2 twice still leaves
    // three entries.
    Send(MsgProfileMgrCurveChoice, -1);
    EXPECT_EQ(choice->GetCount(), 0u);
    Send(MsgProfileMgrCurveChoice, 0, "All channels");
    EXPECT_EQ(choice->GetSelection(), 0) << "the first entry of an empty choice is selected";
    Send(MsgProfileMgrCurveChoice, 1, "Red");
    Send(MsgProfileMgrCurveChoice, 2, "Green");
    Send(MsgProfileMgrCurveChoice, 2, "");
    EXPECT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(choice->GetSelection(), 2);
    EXPECT_TRUE(h.Received(MsgProfileMgrCurveChoice).empty()) << "the library's changes go nowhere";

    VDwxGraphPane* curves = h.Find<VDwxGraphPane>(CurvePane);
    h.Send(MsgGraphCommand, kObjectId, 0, "clear");
    // The script grows by appending, with a space before each command even when it was empty; that
    // is why the expected text begins with a blank.
    h.Send(MsgGraphCommand, kObjectId, 0, "c 200 0 0 m 0 0 l 1 1");
    EXPECT_EQ(std::string(curves->GetScript().c_str()), " c 200 0 0 m 0 0 l 1 1");
    // A broadcast reaches the pane once, by its own endpoint, not a second time through the object.
    h.Send(MsgGraphCommand, 0, 0, "p 0.5 0.5");
    EXPECT_EQ(std::string(curves->GetScript().c_str()), " c 200 0 0 m 0 0 l 1 1 p 0.5 0.5");

    h.ClearReceived();
    ASSERT_TRUE(h.Choose(CurveChoice, 1));
    EXPECT_EQ(h.Last(MsgProfileMgrCurveChoice).Value, 1);
    EXPECT_EQ(h.Last(MsgProfileMgrCurveChoice).TargetId, kObjectId);
}

TEST_F(GamutTabsTest, TheSliceFollowsTheLibraryAndTheUsersSliderBoxAndIntent)
{
    OpenTab(2);
    // SetValue raises no event of its own, so the click has to follow before the book is expected
    // to show page 1.
    h.Find<wxRadioButton>(Radio2D)->SetValue(true);
    ASSERT_TRUE(h.Click(Radio2D));
    EXPECT_EQ(h.Find<wxSimplebook>(GamutBook)->GetSelection(), 1);

    wxSlider* slider = h.Find<wxSlider>(Gamut2DSlider);
    wxCheckBox* projection = h.Find<wxCheckBox>(ProjectionCheck);
    // A position of -1 stands for the projection: the box is ticked and the slider disabled. A
    // position such as 30 enables the slider and clears the box.
    Send(MsgGamutSlicePosition, -1);
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_TRUE(projection->GetValue());
    Send(MsgGamutSlicePosition, 30);
    EXPECT_TRUE(slider->IsEnabled());
    EXPECT_EQ(slider->GetValue(), 30);
    EXPECT_FALSE(projection->GetValue());

    h.ClearReceived();
    ASSERT_TRUE(h.Click(ProjectionCheck));
    EXPECT_EQ(h.Last(MsgGamutSlicePosition).Value, -1);
    // Clearing the box sends the position the slider kept while the projection was on, here the 30
    // the library set earlier, so ticking the box must not overwrite it.
    ASSERT_TRUE(h.Click(ProjectionCheck));
    EXPECT_EQ(h.Last(MsgGamutSlicePosition).Value, 30);
    ASSERT_TRUE(h.Adjust(Gamut2DSlider, 70));
    EXPECT_EQ(h.Last(MsgGamutSlicePosition).Value, 70);

    // The outline: -1 clears to the a*b* range, -2 adds and draws, anything else is ignored.
    VDwxGraphPane* slice = h.Find<VDwxGraphPane>(Gamut2DPane);
    Send(MsgGamutGraph2D, -1);
    Send(MsgGamutGraph2D, -2, "poly 3 0 0 50 0 0 50");
    // The nines make this outline easy to tell apart: had the value 7 been taken, they would show
    // up in the script compared next.
    Send(MsgGamutGraph2D, 7, "poly 3 9 9 9 9 9 9");
    EXPECT_EQ(std::string(slice->GetScript().c_str()),
              " r -120.000000 -120.000000 120.000000 120.000000 poly 3 0 0 50 0 0 50");

    // The intent: the library's entry (10 is entry 5), the user's choice (entry 5 goes as 10).
    wxChoice* intent = h.Find<wxChoice>(IntentChoice);
    struct IntentCase
    {
        int64_t value2;
        int entry;
    };
    // Entries 3 and 4 keep their own number, so only the last entry is translated; a general
    // offset between entries and intents would fail here.
    for (const IntentCase& c : {IntentCase{10, 5}, IntentCase{3, 3}, IntentCase{4, 4}})
    {
        Send(MsgGamutIntent, -2, VDString(), c.value2);
        EXPECT_EQ(intent->GetSelection(), c.entry) << c.value2;
    }
    // The library's own intents are dropped from the record first, so that the values read below
    // can only come from the user's choices.
    h.ClearReceived();
    ASSERT_TRUE(h.Choose(IntentChoice, 5));
    EXPECT_EQ(h.Last(MsgGamutIntent).Value, -2);
    EXPECT_EQ(h.Last(MsgGamutIntent).Value2, 10);
    ASSERT_TRUE(h.Choose(IntentChoice, 0));
    EXPECT_EQ(h.Last(MsgGamutIntent).Value2, 0);
}

TEST_F(GamutTabsTest, TheSolidTakesPointsSceneAndInformationAndTheSliderZooms)
{
    // Has to be in place before the tab opens, because the renderer is created after that; the
    // scope holds the setting until the test ends.
    tavik_test::EnvironmentScope fixedFunction{VDwx3DColorPane::FixedFunctionSwitch, "1"};
    OpenTab(2);
    VDwx3DColorPane* pane = h.Find<VDwx3DColorPane>(Gamut3DPane);
    // The renderer does not exist until the view has been shown, and the lines below use its
    // pointer unchecked, so the test stops here if it never appears.
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return pane->GetRenderer() != nullptr; }));
    const std::vector<ColorPoint3D> points = {{255, 0, 0, 0.3f, 0.2f, 0}, {0, 0, 255, -0.1f, -0.3f, -0.1f}};
    // The points travel as text in the message, so the count of 2 shows that both were decoded
    // again on arrival.
    Send(Msg3DPointData, 0, tavik_test::HexPoints(points).c_str(), 0x4C616220);
    EXPECT_EQ(pane->GetRenderer()->GetPointCount(), 2);
    Send(MsgGamutScene3D, 0, "glBegin GL_LINES glVertex 0 0 -0.25 glVertex 0 0 0.25 glEnd", 0x4C616220);
    EXPECT_EQ(std::string(pane->GetRenderer()->GetSceneScript().c_str()),
              "glBegin GL_LINES glVertex 0 0 -0.25 glVertex 0 0 0.25 glEnd");
    Send(MsgStatusText, 0, "1538 points of the device surface.");
    EXPECT_EQ(h.Shows(Gamut3DText), "1538 points of the device surface.");

    ASSERT_TRUE(h.Adjust(ZoomSlider, 40));
    // The slider holds whole numbers and the zoom is a float, so anything from 39 to 41 is
    // accepted for 40.
    EXPECT_NEAR(pane->GetZoom(), 40, 1);
}
} // namespace
