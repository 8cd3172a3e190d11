// The device-link optimiser: page set-up, the library's messages, the user's commands and
// the comparison pane, in the tool-object host that routes the page as the main window does.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "MessageStorm.h"
#include "PageHarness.h"
#include "PatchListText.h"
#include "ToolObjectHost.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxBitmapButton.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "shell/VDwxApp.h"
#include "tools/VDwxOptDeviceLinkObj.h"

using tavik_test::FakeObjectId;
using tavik_test::PageHarness;
using tavik_test::PatchListText;
using tavik_test::RampColours;

namespace
{
// The id that the fake library hands out in its reply to the create request. The tests address
// their messages to it and expect it as the target of what the page sends back.
const int64_t kObjectId = FakeObjectId(42);

// Replaces the file dialog with a preset answer, so a click on Load runs through to its messages
// without a modal window waiting for a user.
class ChoosingOptimiser : public VDwxOptDeviceLinkObj
{
public:
    // The path the next "dialog" returns. Empty, which is also the initial value, stands for a
    // cancelled dialog.
    wxString chosen;

protected:
    wxString ChooseFile() override { return chosen; }
};

// Fixture that joins the fake library, the object and its host. Stored preferences have to be set
// before Build(), because the page reads them during set-up; the window pointers and the control
// look-ups are of use only after it.
class OptimiserTest : public ::testing::Test
{
protected:
    // What the main window does for the optimiser (it keeps the Next button to itself).
    tavik_test::ToolRoutes Routes()
    {
        // The lambdas capture the fixture and touch the object only when the host calls them. That
        // matters for the id, which is 0 at first and changes once the library has answered.
        tavik_test::ToolRoutes routes;
        routes.createCode = MsgDLIterationCreate;
        routes.id = [this] { return object.GetId(); };
        routes.setId = [this](int64_t id) { object.SetEngineObject(id); };
        routes.initPage = [this](wxWindow* page) { object.InitPage(page, 2); };
        routes.command = [this](wxCommandEvent& event) { object.OnCommand(event); };
        routes.keptCommands = {MainIds::NextButton};
        return routes;
    }

    // Both pages in a book, as the main window holds them; page 23 is filled by its layout
    // and its commands go to the object as well.
    void Build(bool announce = true)
    {
        // Start-up makes the program folder the working folder, where the pictures are.
        const wxString previous = wxGetCwd();
        // The working folder belongs to the whole process, so it is changed only while the page is
        // built and then put back. TAVIK_PROGRAM_DIR must be set in the environment.
        wxSetWorkingDirectory(wxString::FromUTF8(getenv("TAVIK_PROGRAM_DIR")));
        // Preferences have to be served before h.Build(), since page set-up reads the view options
        // and writes them back.
        h.library.ServePreferences();
        // The reply is registered ahead of the first showing of the page, which is when the create
        // request goes out. It stays in force after ClearReceived(), so a test that calls
        // Build(false) can show the page later and still get its id.
        h.library.ReplyWith(MsgDLIterationCreate, VDCommMessage(MsgDLIterationCreate, 0, kObjectId));
        h.Build(
            [this](wxWindow* frame)
            {
                wxPanel* root = new wxPanel(frame, wxID_ANY);
                wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
                book = new wxSimplebook(root, wxID_ANY);
                // The object is given the panel that holds both pages, and is given it before the
                // optimiser page is built and initialised.
                object.SetParentWindow(root);
                optimiserPage = host.BuildPage(book, nullptr);
                savePage = new wxPanel(book, wxID_ANY);
                VDwxOptDLSaveDialogFunc(savePage, true, true);
                // The size messages are checked by the text they select, so the entries and their
                // order matter here: Auto is index 0, Small 1, Medium 2, Large 3 and Very Large 4.
                if (wxChoice* sizes = dynamic_cast<wxChoice*>(savePage->FindWindow(OptDLSaveIds::SizeChoice)))
                    sizes->Append(std::vector<wxString>{"Auto", "Small", "Medium", "Large", "Very Large"});
                // Checkbox events are command events and climb from the box to its parent, so one
                // binding on the panel catches them. The host routes only the page it built
                // itself; without this line a click on the save page would not reach the object.
                savePage->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { object.OnCommand(event); });
                book->AddPage(optimiserPage, "DLOptimizer", true);
                book->AddPage(savePage, "DLOptimizerSave", false);
                row->Add(book, 1, wxEXPAND);
                root->SetSizer(row);
                return root;
            });
        wxSetWorkingDirectory(previous);
        // The first showing of the page asks the library for the object.
        if (announce)
            host.ShowPage();
        // Drops the messages of the set-up, the create request among them, so that a test counts
        // only what it causes itself. The stored preferences are kept and can still be examined.
        h.ClearReceived();
    }

    // Turns to a page of the book: 0 is the optimiser, 1 the save page. ChangeSelection sends no
    // page-change events, and this does not go through host.ShowPage(), so no create request can
    // come from it.
    void ShowPage(int page)
    {
        book->ChangeSelection(size_t(page));
        tavik_test::RunPendingEvents();
    }

    // The order of these members matters. Routes() captures the fixture for use with the object,
    // so the host is declared after the object: it is constructed later and destroyed earlier, and
    // its routes never outlive what they call.
    PageHarness h;
    ChoosingOptimiser object;
    tavik_test::ToolObjectHost host{Routes()};
    // These three are null until Build() runs. The windows belong to their wx parents, so the
    // fixture must not delete them.
    wxSimplebook* book = nullptr;
    wxWindow* optimiserPage = nullptr;
    wxWindow* savePage = nullptr;

    // What the page sent the library, without the debug log's lines.
    std::vector<tavik_test::FakeSent> Sent() const
    {
        std::vector<tavik_test::FakeSent> sent;
        for (const auto& message : h.library.Sent())
        {
            // Tests compare the exact number and order of messages, which would otherwise shift
            // with every line written to the log.
            if (message.Code != MsgLog)
                sent.push_back(message);
        }
        return sent;
    }

    // Looks the pane up anew at each call. Most tests use the result without a null check, so they
    // need the real pane in place; the test that puts another window there does not call this.
    VDwxCmpColorPatchesPane* Pane() { return h.Find<VDwxCmpColorPatchesPane>(OptDLIds::PatchesPane); }
    bool Checked(int id) { return h.Find<wxCheckBox>(id)->IsChecked(); }
    // Searches from the root, so it finds controls on either page, the hidden one included. The id
    // must exist, as the result is used unchecked.
    bool Enabled(int id) { return h.Root()->FindWindow(id)->IsEnabled(); }
};

TEST_F(OptimiserTest, SetUpWithoutStoredPreferencesShowsFittedPatchesWithTheReference)
{
    Build(false);
    VDwxCmpColorPatchesPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    // Display mode 1 goes with "Fit to width" checked and mode 0 with it unchecked. With nothing
    // stored, both view options start switched on.
    EXPECT_EQ(pane->GetDisplayMode(), 1);
    EXPECT_TRUE(pane->GetShowReference());
    EXPECT_TRUE(Checked(OptDLIds::FitWidthCheck));
    EXPECT_TRUE(Checked(OptDLIds::ShowReferenceCheck));
    // The values are written back as they were read.
    EXPECT_EQ(h.library.Preferences["PrefsViewOptions/DLOptFitWidthCheck"], "true");
    EXPECT_EQ(h.library.Preferences["PrefsViewOptions/DLOptShowReferenceCheck"], "true");
    // Texts of the set-up (no string files: the defaults).
    EXPECT_EQ(h.Shows(OptDLIds::LoadButton), "Load");
    EXPECT_EQ(h.Shows(OptDLIds::MeasureButton), "Measure");
    EXPECT_EQ(h.Shows(OptDLIds::DeviceLinkLabel), "DeviceLink-Profile:");
    EXPECT_EQ(h.Shows(OptDLIds::PatchCounter), "0 / 0");
    EXPECT_EQ(h.Root()->FindWindow(OptDLIds::FitWidthCheck)->GetToolTipText(),
              "Resize the chart to fit the width");
    EXPECT_FALSE(h.Root()->FindWindow(OptDLIds::MessageText)->IsShown());
    EXPECT_EQ(pane->GetBackgroundColour(), wxColour(242, 242, 242));
    EXPECT_TRUE(h.Find<VDwxBitmapButton>(OptDLIds::ClearButton)->GetBitmap().IsOk());
    // Dropped files go out as measurement files with target 0: the page is built before
    // the library announces its object.
    for (int id : {OptDLIds::LoadButton, OptDLIds::PatchesPane})
    {
        // The cast gives null both for a window without a drop target and for one of another kind;
        // the id in the failure text tells which of the two windows it was.
        VDwxFileDropTarget* target =
            dynamic_cast<VDwxFileDropTarget*>(h.Root()->FindWindow(id)->GetDropTarget());
        ASSERT_NE(target, nullptr) << id;
        EXPECT_EQ(target->Code, MsgDLIterationMeasurementFile);
        EXPECT_EQ(target->TargetId, 0);
    }
}

TEST_F(OptimiserTest, StoredViewOptionsAreApplied)
{
    // Both spellings of "off" are covered here, "false" and "0". They are stored before Build()
    // because the page reads them only while it is set up.
    h.library.Preferences["PrefsViewOptions/DLOptFitWidthCheck"] = "false";
    h.library.Preferences["PrefsViewOptions/DLOptShowReferenceCheck"] = "0";
    Build();
    EXPECT_EQ(Pane()->GetDisplayMode(), 0);
    EXPECT_FALSE(Pane()->GetShowReference());
    EXPECT_FALSE(Checked(OptDLIds::ShowReferenceCheck));
}

TEST_F(OptimiserTest, TheAnnouncedIdIsTheObjectsAndThePanes)
{
    Build(false);
    EXPECT_EQ(object.GetId(), 0);
    host.ShowPage();
    ASSERT_EQ(h.Received(MsgDLIterationCreate, 0).size(), 1u) << "the create request, to everybody";
    EXPECT_EQ(object.GetId(), kObjectId);
    EXPECT_EQ(Pane()->GetEndpointId(), kObjectId);
    // By now the object has an id, so showing the page again must not ask for a second object.
    host.ShowPage();
    EXPECT_EQ(h.Received(MsgDLIterationCreate, 0).size(), 1u) << "asked once";
    // The pane now takes the object's messages: a highlight from the library.
    h.Send(MsgDLIterationMeasuredPatches, kObjectId, -3, PatchListText(RampColours(6)).c_str());
    // The pane has no patches until the reference list has arrived as well, so both lists of six
    // go in before the highlight on 3 is sent.
    h.Send(MsgDLIterationReferencePatches, kObjectId, 1, PatchListText(RampColours(6)).c_str());
    h.Send(MsgPatchData, kObjectId, 3);
    EXPECT_EQ(Pane()->GetHighlight(), 3);
}

TEST_F(OptimiserTest, LibraryMessagesSetTheControlsOfBothPages)
{
    Build();
    // One message and the text its control must show afterwards. The control may be on either
    // page, as the look-up covers both.
    struct Case
    {
        int32_t code;
        int64_t value;
        const char* text;
        int64_t value2;
        int control;
        std::string shows;
    };
    // The rows build on each other and must keep their order. For the counter, value 0 replaces
    // the text and value 1 appends " / " and its own: "0 / 0" becomes "0 / 0 / 40". After value 0
    // has emptied it, value 1 adds nothing; after "12" it gives "12 / 40". Value 6 names no field,
    // so the 4.80 set by value 5 stays.
    const Case cases[] = {
        {MsgStatusText, 1, "40", 0, OptDLIds::PatchCounter, "0 / 0 / 40"},
        {MsgStatusText, 0, "", 0, OptDLIds::PatchCounter, ""},
        {MsgStatusText, 1, "40", 0, OptDLIds::PatchCounter, ""},
        {MsgStatusText, 0, "12", 0, OptDLIds::PatchCounter, "12"},
        {MsgStatusText, 1, "40", 0, OptDLIds::PatchCounter, "12 / 40"},
        {MsgStatusText, 2, "", 0, OptDLIds::InfoLabel1, ":"},
        {MsgStatusText, 3, "dE 2000 max", 0, OptDLIds::InfoLabel2, "dE 2000 max:"},
        {MsgStatusText, 4, "1.25", 0, OptDLIds::InfoValue1, "1.25"},
        {MsgStatusText, 5, "4.80", 0, OptDLIds::InfoValue2, "4.80"},
        {MsgStatusText, 6, "x", 0, OptDLIds::InfoValue2, "4.80"},
        {MsgProfileSize, 2, "", 0, OptDLSaveIds::SizeChoice, "Medium"},
        {MsgProfileSize, -7, "", 0, OptDLSaveIds::SizeChoice, "Medium"},
        {MsgProfileSize, -1, "", 0, OptDLSaveIds::SizeChoice, "Small"},
        {MsgProfileSize, -2, "", 0, OptDLSaveIds::SizeChoice, "Large"},
        {MsgProfileSize, -3, "", 0, OptDLSaveIds::SizeChoice, "Very Large"},
        {MsgProfileSize, 1, "", 0, OptDLSaveIds::SizeChoice, "Auto"},
        {MsgProfileSize, (int64_t(1) << 32) + 2, "", 0, OptDLSaveIds::SizeChoice, "Auto"},
        {MsgProfileFormat, 4, "", 0, OptDLSaveIds::FormatChoice, "ICC v4"},
        {MsgProfileFormat, 2, "", 0, OptDLSaveIds::FormatChoice, "ICC v2"},
        {MsgDLIterationResultName, 0, "Proof link", 0, OptDLSaveIds::NameField, "Proof link"},
        {MsgDLIterationDeviceLink, 0, "Press to proof", 0, OptDLIds::DeviceLinkList, "Press to proof"},
    };
    // All rows run against the same page, so each starts from what the last one left. The size (1
    // << 32) + 2 shows why values must not be narrowed: cut to 32 bits it would be 2 and select
    // Medium, whereas Auto has to remain.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.value) + " " + c.text);
        h.Send(c.code, kObjectId, c.value, c.text, c.value2);
        EXPECT_EQ(h.Shows(c.control), c.shows);
    }
}

TEST_F(OptimiserTest, CommandStatesEnableTheirControls)
{
    Build();
    // In a command state the value names the command by its message code and the text says whether
    // it is available. The reference and the measured patches both govern the view checkboxes, so
    // "true" for the second enables what "0" for the first disabled.
    h.Send(MsgCommandState, kObjectId, MsgDLIterationReferencePatches, "0");
    EXPECT_FALSE(Enabled(OptDLIds::FitWidthCheck));
    EXPECT_FALSE(Enabled(OptDLIds::ShowReferenceCheck));
    h.Send(MsgCommandState, kObjectId, MsgDLIterationMeasuredPatches, "true");
    EXPECT_TRUE(Enabled(OptDLIds::FitWidthCheck));
    // Preserve Exceptions follows bit 0 of value2, not the text.
    h.Send(MsgCommandState, kObjectId, MsgDLIterationPreserveExceptions, "1", 2);
    // 2 is binary 10, so bit 0 is clear and the box is disabled although the text says "1". The 3
    // sent next is binary 11 and enables it although the text says "0".
    EXPECT_FALSE(Enabled(OptDLIds::PreserveExceptionsCheck));
    h.Send(MsgCommandState, kObjectId, MsgDLIterationPreserveExceptions, "0", 3);
    EXPECT_TRUE(Enabled(OptDLIds::PreserveExceptionsCheck));
    h.Send(MsgCommandState, kObjectId, MsgDLIterationResultName, "0");
    EXPECT_FALSE(Enabled(OptDLSaveIds::NameField));
    h.Send(MsgDLIterationPreserveExceptions, kObjectId, 3);
    EXPECT_TRUE(Checked(OptDLIds::PreserveExceptionsCheck));
    // The state travels in value2: 3 checks the box here, and the page itself sends 3 when the
    // user checks it and 0 when the user clears it. The value is 3 in both cases.
    h.Send(MsgProfileOptions, kObjectId, 3, "", 3);
    EXPECT_TRUE(Checked(OptDLSaveIds::EmbedProfilesCheck));
    // No echo: none of this went back to the library.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OptimiserTest, LoadedDataLabelAndClearButton)
{
    Build();
    h.Send(MsgColorSpaceList, kObjectId, 0, "/charts/a chart with a long name that does not fit.txt");
    EXPECT_TRUE(Enabled(OptDLIds::ClearButton));
    // Only checked for being non-empty, because how much of a long name is shown depends on the
    // room for it.
    const std::string shown = h.Shows(OptDLIds::LoadedLabel);
    EXPECT_FALSE(shown.empty());
    // An empty name means that nothing is loaded, so the label is emptied and there is nothing
    // left to clear.
    h.Send(MsgColorSpaceList, kObjectId, 0, "");
    EXPECT_EQ(h.Shows(OptDLIds::LoadedLabel), "");
    EXPECT_FALSE(Enabled(OptDLIds::ClearButton));
}

// A value longer than its row has room for (the list of folders searched for device links, on a
// screen of two pixels a point) is shortened inside the window and shows whole in its tool tip;
// a value that fits has no tool tip.
TEST_F(OptimiserTest, AnInformationValueTooLongForItsRowShowsWholeInItsToolTip)
{
    Build();
    // With the twelve folders added the text comes to 540 characters, too long for its row at any
    // usual window width.
    std::string folders = "None found in ~/.local/share/icc, ~/.color/icc";
    for (int i = 0; i < 12; ++i)
        folders += ", /media/disk" + std::to_string(i) + "/shared/colour/profiles/icc";
    h.Send(MsgStatusText, kObjectId, 4, folders.c_str());
    tavik_test::RunPendingEvents();
    wxWindow* value = h.Root()->FindWindow(OptDLIds::InfoValue1);
    ASSERT_NE(value, nullptr);
    wxWindow* window = wxGetTopLevelParent(value);
    // The client area is converted to screen coordinates to match GetScreenRect(), since the value
    // and the window have different origins. Contains() then requires the whole value to lie
    // inside.
    const wxRect client(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    const wxRect shown = value->GetScreenRect();
    EXPECT_TRUE(client.Contains(shown)) << "the value ends at " << shown.GetRight() << ", the window at "
                                        << client.GetRight();
    EXPECT_EQ(value->GetToolTipText(), wxString::FromUTF8(folders));
    h.Send(MsgStatusText, kObjectId, 4, "1.25");
    tavik_test::RunPendingEvents();
    EXPECT_EQ(value->GetToolTipText(), "");
}

TEST_F(OptimiserTest, InformationOnlyForTheObjectsOwnId)
{
    Build();
    h.Send(MsgUIInfo, 0, 0, "for everybody");
    // A message to target 0 goes to everybody and must leave the row's initial text, a single line
    // break, as it was.
    EXPECT_EQ(h.Shows(OptDLIds::MessageText), "\n");
    h.Send(MsgUIInfo, kObjectId, 0, "for the optimiser");
    EXPECT_EQ(h.Shows(OptDLIds::MessageText), "for the optimiser");
    EXPECT_FALSE(h.Root()->FindWindow(OptDLIds::MessageText)->IsShown()) << "the row stays hidden";
}

TEST_F(OptimiserTest, DeviceLinkListIndexesBeyondItsBoundAreIgnored)
{
    Build();
    EXPECT_FALSE(Enabled(OptDLIds::DeviceLinkList) && h.Control(OptDLIds::DeviceLinkList).GetCount() > 0);
    h.Send(MsgDLIterationDeviceLink, kObjectId, 1, "Second");
    // Index 1 sent to an empty list gives two entries, so the missing entry 0 is filled in as
    // well.
    EXPECT_EQ(h.Control(OptDLIds::DeviceLinkList).GetCount(), 2);
    EXPECT_TRUE(Enabled(OptDLIds::DeviceLinkList));
    // Valid indexes end at kMaxListEntries - 1, so the bound itself is the first one refused. 1 <<
    // 40 cut to 32 bits would be 0 and pass for the first entry. -7 must do nothing, unlike -1,
    // which clears the list.
    for (int64_t index : {int64_t(VDwxOptDeviceLinkObj::kMaxListEntries), int64_t(1) << 40, int64_t(-7)})
        h.Send(MsgDLIterationDeviceLink, kObjectId, index, "Far");
    EXPECT_EQ(h.Control(OptDLIds::DeviceLinkList).GetCount(), 2);
}

// More links than the list holds: those beyond it are left out, and the message row, hidden until
// then, says how many after the library's information, until the list is cleared and filled anew.
TEST_F(OptimiserTest, LinksBeyondTheListsBoundAreCountedOnTheMessageRow)
{
    Build();
    wxWindow* row = h.Root()->FindWindow(OptDLIds::MessageText);
    ASSERT_NE(row, nullptr);
    const int bound = VDwxOptDeviceLinkObj::kMaxListEntries;
    // Clears the list with index -1, then sends the links one by one as the library does. The last
    // has a name of its own, so it can be told from the numbered ones.
    const auto fill = [this](int count)
    {
        h.Send(MsgDLIterationDeviceLink, kObjectId, -1);
        for (int i = 0; i < count; ++i)
            h.Send(MsgDLIterationDeviceLink, kObjectId, i,
                   i + 1 < count ? VDString::Format("link %05d", i) : VDString("zz last link"));
        tavik_test::RunPendingEvents();
    };
    h.Send(MsgUIInfo, kObjectId, 0, "Links found");
    fill(bound + 3);
    EXPECT_EQ(h.Control(OptDLIds::DeviceLinkList).GetCount(), bound);
    // The indexes sent run from 0 to 10002. Those from 10000 on do not fit, which makes three left
    // out.
    EXPECT_EQ(object.GetLinksLeftOut(), 3);
    EXPECT_EQ(h.Shows(OptDLIds::MessageText),
              "Links found; 3 device link(s) left out of the list, which holds 10000");
    EXPECT_TRUE(row->IsShownOnScreen());

    // Filled anew with fewer: the list holds only those, nothing is left out, and the row goes.
    fill(2);
    EXPECT_EQ(h.Control(OptDLIds::DeviceLinkList).GetCount(), 2);
    EXPECT_STREQ(h.Control(OptDLIds::DeviceLinkList).GetItemString(1).c_str(), "zz last link");
    EXPECT_EQ(object.GetLinksLeftOut(), 0);
    // The library's own text was kept apart from the added count, so it returns unchanged once
    // everything fits.
    EXPECT_EQ(h.Shows(OptDLIds::MessageText), "Links found");
    EXPECT_FALSE(row->IsShown());
}

TEST_F(OptimiserTest, PatchDataReachesTheComparisonPane)
{
    Build();
    const std::string measured = PatchListText(RampColours(24));
    const std::string reference = PatchListText(RampColours(24));
    h.Send(MsgDLIterationMeasuredPatches, kObjectId, -6, measured.c_str());
    EXPECT_EQ(Pane()->GetPatchCount(), 0) << "no reference yet";
    h.Send(MsgDLIterationReferencePatches, kObjectId, 1, reference.c_str());
    EXPECT_EQ(Pane()->GetPatchCount(), 24);
    // A measured value of -6 asks for six columns, which lays the 24 patches out in four rows.
    EXPECT_EQ(Pane()->GetColumnCount(), 6);
    EXPECT_TRUE(Pane()->GetShowReference());
    // Value 0 hides the reference half even with "Show reference" checked.
    h.Send(MsgDLIterationReferencePatches, kObjectId, 0, reference.c_str());
    EXPECT_FALSE(Pane()->GetShowReference());
    // A layout value beyond any grid empties the pane.
    h.Send(MsgDLIterationMeasuredPatches, kObjectId, int64_t(1) << 31, measured.c_str());
    // 1 << 31 is one more than the largest 32-bit int. Narrowed to int it would turn negative and
    // could be taken for a column count like -6.
    EXPECT_EQ(Pane()->GetPatchCount(), 0);
    // "Fit to width" unchecked: the next update is in display mode 0.
    h.Find<wxCheckBox>(OptDLIds::FitWidthCheck)->SetValue(false);
    // wxCheckBox::SetValue() sends no event, so the change above did not reach the pane by itself.
    // The mode changes because this message makes the page read the box again.
    h.Send(MsgDLIterationMeasuredPatches, kObjectId, -6, measured.c_str());
    EXPECT_EQ(Pane()->GetDisplayMode(), 0);
}

TEST_F(OptimiserTest, UserCommandsBecomeMessagesToTheLibraryObject)
{
    Build();
    h.Send(MsgDLIterationDeviceLink, kObjectId, 0, "First");
    h.Send(MsgDLIterationDeviceLink, kObjectId, 1, "Second");
    h.ClearReceived();

    ASSERT_TRUE(h.Choose(OptDLIds::DeviceLinkList, 1));
    std::vector<int32_t> codes;
    for (const auto& sent : Sent())
    {
        codes.push_back(sent.Code);
        EXPECT_EQ(sent.TargetId, kObjectId);
    }
    // Choosing a link first sends both profiles, the source with an empty text, and only then the
    // index of the link. The order is part of what is checked.
    EXPECT_EQ(codes, (std::vector<int32_t>{MsgDLIterationSourceProfile, MsgDLIterationDestinationProfile,
                                           MsgDLIterationDeviceLink}));
    EXPECT_EQ(h.Last(MsgDLIterationDeviceLink).Value, 1);
    EXPECT_EQ(h.Last(MsgDLIterationSourceProfile).Text, "");

    h.ClearReceived();
    object.chosen = "";
    ASSERT_TRUE(h.Click(OptDLIds::LoadButton));
    EXPECT_TRUE(Sent().empty()) << "a cancelled dialog sends nothing";
    object.chosen = "/tmp/charts/press.txt";
    ASSERT_TRUE(h.Click(OptDLIds::LoadButton));
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].Code, MsgDLIterationReferenceFile);
    EXPECT_EQ(Sent()[1].Code, MsgDLIterationMeasurementFile);
    EXPECT_EQ(Sent()[1].Text, "/tmp/charts/press.txt");

    h.ClearReceived();
    // The Clear button is disabled until data is loaded, so the page is told of a loaded file
    // before the button is clicked.
    h.Send(MsgColorSpaceList, kObjectId, 0, "press.txt");
    ASSERT_TRUE(h.Click(OptDLIds::ClearButton));
    ASSERT_TRUE(h.Click(OptDLIds::MeasureButton));
    ASSERT_TRUE(h.Click(OptDLIds::PreserveExceptionsCheck));
    // The save page has to be in front before its checkbox can be clicked as a user would.
    ShowPage(1);
    ASSERT_TRUE(h.Click(OptDLSaveIds::EmbedProfilesCheck));
    ASSERT_TRUE(h.Click(OptDLSaveIds::EmbedProfilesCheck));
    struct Expected
    {
        int32_t code;
        int64_t value;
        std::string text;
        int64_t value2;
    };
    // In the order of the clicks: Clear sends the first two, both with empty names, Measure the
    // third and Preserve Exceptions the fourth. The two clicks on Embed Profiles, on and then off,
    // send the last two, which differ only in value2.
    const Expected expected[] = {
        {MsgDLIterationReferenceFile, 0, "", 0},
        {MsgDLIterationMeasurementFile, 0, "", 0},
        {MsgPageAction, 0, "", 0},
        {MsgDLIterationPreserveExceptions, 1, "", 0},
        {MsgProfileOptions, 3, "", 3},
        {MsgProfileOptions, 3, "", 0},
    };
    const auto sent = Sent();
    // An assertion rather than an expectation, as the loop indexes both lists by the number of
    // messages sent.
    ASSERT_EQ(sent.size(), std::size(expected));
    for (size_t i = 0; i < sent.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].Code, expected[i].code);
        EXPECT_EQ(sent[i].Value, expected[i].value);
        EXPECT_EQ(sent[i].Text, expected[i].text);
        EXPECT_EQ(sent[i].Value2, expected[i].value2);
        EXPECT_EQ(sent[i].TargetId, kObjectId);
    }
}

TEST_F(OptimiserTest, ViewOptionsChangeThePaneAndArePreserved)
{
    Build();
    // Click() goes through the command handler, unlike SetValue(), so the pane and the stored
    // preference both change at once, with no message from the library.
    ASSERT_TRUE(h.Click(OptDLIds::FitWidthCheck));
    EXPECT_EQ(Pane()->GetDisplayMode(), 0);
    EXPECT_EQ(h.library.Preferences["PrefsViewOptions/DLOptFitWidthCheck"], "false");
    ASSERT_TRUE(h.Click(OptDLIds::ShowReferenceCheck));
    EXPECT_FALSE(Pane()->GetShowReference());
    EXPECT_EQ(h.library.Preferences["PrefsViewOptions/DLOptShowReferenceCheck"], "false");
}

TEST_F(OptimiserTest, AnotherWindowInThePanesPlaceIsLeftAlone)
{
    // A window of another kind with the pane's id (a scrolled window, as a placeholder is).
    tavik_layout::ScopedWindowCreator other(
        "VDwxCmpColorPatchesPane",
        [](wxWindow* parent, const tavik_layout::LayoutRow& row) -> wxWindow*
        { return new wxScrolledWindow(parent, row.id, wxDefaultPosition, wxSize(150, 150)); });
    // The substitute creator must be in place before the page is built, and it lasts until the end
    // of the test.
    Build();
    // Without a pane of the right kind, set-up leaves the view options alone and writes nothing
    // back. The patch messages and the click below must likewise pass without treating the
    // scrolled window as a pane.
    EXPECT_TRUE(h.library.Preferences.find("PrefsViewOptions/DLOptFitWidthCheck") ==
                h.library.Preferences.end());
    h.Send(MsgDLIterationMeasuredPatches, kObjectId, -6, PatchListText(RampColours(6)).c_str());
    h.Send(MsgDLIterationReferencePatches, kObjectId, 1, PatchListText(RampColours(6)).c_str());
    ASSERT_TRUE(h.Click(OptDLIds::ShowReferenceCheck));
    EXPECT_TRUE(h.library.Preferences.find("PrefsViewOptions/DLOptShowReferenceCheck") ==
                h.library.Preferences.end());
}

TEST_F(OptimiserTest, Screenshot)
{
    Build();
    h.TopLevel()->SetSize(1100, 720);
    h.Send(MsgDLIterationDeviceLink, kObjectId, 0, "Press ISO coated to proof paper");
    h.Send(MsgDLIterationDeviceLink, kObjectId, 1, "Press uncoated to proof paper");
    h.Send(MsgColorSpaceList, kObjectId, 0, "/home/user/charts/press-measurement-2026-12-14.txt");
    h.Send(MsgStatusText, kObjectId, 0, "96");
    h.Send(MsgStatusText, kObjectId, 1, "96");
    h.Send(MsgStatusText, kObjectId, 2, "Average dE 2000");
    h.Send(MsgStatusText, kObjectId, 3, "Maximum dE 2000");
    h.Send(MsgStatusText, kObjectId, 4, "1.42");
    h.Send(MsgStatusText, kObjectId, 5, "4.87 (patch D7)");
    // The grid made room for the labels: each value starts right of its label.
    wxWindow* label = h.Root()->FindWindow(OptDLIds::InfoLabel1);
    wxWindow* value = h.Root()->FindWindow(OptDLIds::InfoValue1);
    // Compares with the label's best size, the width its whole text needs, so a label cut short by
    // a narrow column would fail as well.
    EXPECT_GE(value->GetPosition().x, label->GetPosition().x + label->GetBestSize().x);
    std::vector<wxColour> measured, reference;
    for (int i = 0; i < 96; ++i)
    {
        // Twelve columns by eight rows. Red runs from 0 to 242, green from 0 to 238 and blue from
        // 230 down to 32, so the reference needs no clamping.
        const int r = (i % 12) * 22, g = (i / 12) * 34, b = 230 - (i % 12) * 18;
        reference.push_back(wxColour(r, g, b));
        // The offsets make measured and reference differ visibly, and can leave the range. At i =
        // 59 red is 242 + 24 = 266 and is held at 255; at i = 1 green is 0 - 5 and is held at 0.
        measured.push_back(wxColour(std::min(255, r + (i % 5) * 6), std::max(0, g - (i % 3) * 5), b));
    }
    h.Send(MsgDLIterationMeasuredPatches, kObjectId, -12, PatchListText(measured).c_str());
    h.Send(MsgDLIterationReferencePatches, kObjectId, 1, PatchListText(reference).c_str());
    // The new flags are added to the present style, so whatever the page set up before is kept.
    Pane()->SetStyle(Pane()->GetStyle() | VDwxColorPatchesPane::RowLetters |
                     VDwxColorPatchesPane::ColumnNumbers);
    Pane()->UpdateScrolling();
    h.Send(MsgPatchUpdate, kObjectId, 0, "255 0 0 7 30 55");
    h.Send(MsgPatchUpdate, kObjectId, 0, "0 90 255 64 65");
    h.Send(MsgPatchData, kObjectId, 41);
    EXPECT_TRUE(h.Screenshot("DLOptimizer"));
    h.Send(MsgDLIterationResultName, kObjectId, 0, "Press ISO coated to proof paper - optimised");
    h.Send(MsgProfileSize, kObjectId, -7);
    h.Send(MsgProfileFormat, kObjectId, 4);
    h.Send(MsgProfileOptions, kObjectId, 3, "", 3);
    ShowPage(1);
    EXPECT_TRUE(h.Screenshot("DLOptimizerSave"));
}

// Random messages from the library (100,000 in the full run, TAVIK_STORM_MESSAGES): nothing may
// crash, assert or hang, and the memory left behind is bounded.
TEST_F(OptimiserTest, AStormOfRandomMessages)
{
    tavik_test::RunObjectStorm(4004, MsgDLIterationCreate, 13, kObjectId, [this](const tavik_test::StormMessage& m)
                               { h.Send(m.code, m.target, m.value, VDString(m.text.c_str()), m.value2); });
}

} // namespace
