// The profile manager page after its set-up: texts, lists, colours, the colorant grids, the button
// row, the drop targets and the first request to the library; and what happens before a set-up.
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "LayoutTestSupport.h"
#include "ProfileMgrTestSupport.h"
#include "WxTestApp.h"
#include "controls/VDwxValidators.h"
#include "graph/VDwxColorPane.h"
#include "graph/VDwxGraphPane.h"
#include "shell/VDwxApp.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;

namespace
{
// Gives the tip's text as UTF-8. A null window or one without a tip yields an empty string, so a
// check on a missing control fails with a readable difference instead of a crash.
std::string ToolTipOf(wxWindow* window)
{
    return window && window->GetToolTip() ? window->GetToolTip()->GetTip().utf8_string() : std::string();
}

// Describes each column as title and width in pixels joined by a slash, for example "Name/200", so
// that one vector comparison checks number, order, titles and widths together. The first entry
// alone serves the tests that look at a single title.
std::vector<std::string> Columns(wxListCtrl* list)
{
    // A null list skips the loop and returns no entries, which differs from the expected titles
    // and so fails the caller's comparison.
    std::vector<std::string> titles;
    for (int i = 0; list && i < list->GetColumnCount(); ++i)
    {
        wxListItem column;
        // The mask tells GetColumn which fields to fill in; without the text bit the title would
        // not be asked for.
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(i, column);
        titles.push_back(column.GetText().utf8_string() + "/" + std::to_string(list->GetColumnWidth(i)));
    }
    return titles;
}

// GTK takes a drop only on a widget registered as a drag destination: the window's own or, for
// the list control, that of the window inside it that shows the rows.
bool IsDragDestination(wxWindow* window)
{
    // GTK keeps the registration as object data under this key, so a value that is not null means
    // the widget was set up as a drop destination.
    if (g_object_get_data(G_OBJECT(window->GetConnectWidget()), "gtk-drag-dest"))
        return true;
    // Goes one level down only: direct children are looked at, not their own children.
    for (wxWindow* child : window->GetChildren())
    {
        if (g_object_get_data(G_OBJECT(child->GetConnectWidget()), "gtk-drag-dest"))
            return true;
    }
    return false;
}

// Adds nothing to the page fixture, which has built the page before the test body runs; it only
// gives these tests their own suite name.
class ProfileMgrSetupTest : public ProfileMgrPageTest
{
};
} // namespace

// No string file is loaded here, so this pins the fallbacks. Tabs, buttons and most labels show
// built-in English, while the three information texts show their keys.
TEST_F(ProfileMgrSetupTest, WithoutStringFilesTheTabsButtonsAndInformationShowTheirDefaultsOrKeys)
{
    wxNotebook* tabs = h.Find<wxNotebook>(Tabs);
    const std::vector<std::string> expected = {"General",   "Curves",   "Gamut",
                                               "Colorants", "Workflow", "Notes"};
    // The page index is the order of the tabs, so a tab that moved fails here just as a renamed
    // one does.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(tabs->GetPageText(i).utf8_string(), expected[i]);
    struct Shown
    {
        int id;
        const char* text;
    };
    // The colorant information is put together from two keyed texts with a space between them,
    // hence the two keys in one string. The notes field stays empty rather than showing its key.
    const Shown shown[] = {
        {OpenButton, "Open..."},
        {RevealButton, "Show File..."},
        {SaveButton, "Save..."},
        {ClassLabel, "Device Class:"}, // keyed texts without a text keep the layout's
        {SearchValue, "-"},
        {ReferenceButton, "Set as Reference"},
        {GamutInfoText, "d3DGamutInfoText"},
        {WorkflowInfoText, "dWorkflowInfoText"},
        {ColorantInfoText, "dColorantTableInfoText dColorantTableInfoText2"},
        // The notes go with the program: the user reads so where they are typed.
        {NotesInfoText,
         "Enter custom notes. They are not kept when the program ends."},
        {NotesText, ""},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(h.Shows(s.id), s.text) << s.id;
    // A sizer is not a window and cannot be found by an id, so the test reaches it through the
    // pointer the layout publishes. The cast must succeed before the box's label can be read.
    wxStaticBoxSizer* zoom = dynamic_cast<wxStaticBoxSizer*>(Gamut3DSliderSizer);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetStaticBox()->GetLabel(), "Zoom");
    EXPECT_EQ(dynamic_cast<wxStaticBoxSizer*>(CustomNotesSizer)->GetStaticBox()->GetLabel(), "Notes");
    EXPECT_EQ(ToolTipOf(page->FindWindow(ZoomSlider)), "Zoom In/Zoom Out");

    // Six intents, the fifth a separator, "Perceptual" chosen.
    wxChoice* intents = h.Find<wxChoice>(IntentChoice);
    ASSERT_EQ(intents->GetCount(), 6u);
    EXPECT_EQ(intents->GetString(4), "-----------------");
    EXPECT_EQ(intents->GetString(5), "Blackpoint Compensation");
    EXPECT_EQ(intents->GetStringSelection(), "Perceptual");

    // The three narrow columns of 80 are the widths that the fitting of the first column later
    // subtracts.
    EXPECT_EQ(Columns(h.Find<wxListCtrl>(ProfileList)),
              (std::vector<std::string>{"Name/200", "Type/80", "DCS/80", "PCS/80"}));
    EXPECT_EQ(Columns(h.Find<wxListCtrl>(HeaderList)), (std::vector<std::string>{"Entry/200", "Value/200"}));
    EXPECT_EQ(h.Find<wxChoice>(CurveChoice)->GetSelection(), wxNOT_FOUND)
        << "the curve choice has no entries";

    // The notes: no label, a fixed-pitch font.
    EXPECT_FALSE(page->FindWindow(NotesLabel)->IsShown());
    EXPECT_EQ(page->FindWindow(NotesText)->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
}

namespace
{
class TranslatedSetupTest : public ProfileMgrPageTest
{
protected:
    // The texts must be in place before the page is built, because the labels, tabs and lists are
    // filled from them at that time; added later they would come too late for the checks below.
    void BeforeBuild() override
    {
        VDLanguage::Get()->AddStringText("GeneralTab =\n{\n\teng = Allgemein\n}\n"
                                         "Name =\n{\n\teng = Bezeichnung\n}\n"
                                         "Entry =\n{\n\teng = Eintrag\n}\n"
                                         "dProfileTypeCaption =\n{\n\teng = Profiltyp:\n}\n"
                                         "dProfileFilterSizer =\n{\n\teng = Filter\n}\n"
                                         "Perceptual =\n{\n\teng = Wahrnehmung\n}\n"
                                         "dNotesText =\n{\n\teng = Erste Notiz\n}\n",
                                         true);
    }
};
} // namespace

// Counterpart of the test without string files: the same controls, now with a text for their keys.
TEST_F(TranslatedSetupTest, TextsFollowTheStringFilesExceptTheProfileListsColumnTitles)
{
    EXPECT_EQ(h.Find<wxNotebook>(Tabs)->GetPageText(0), "Allgemein");
    EXPECT_EQ(h.Shows(TypeLabel), "Profiltyp:");
    EXPECT_EQ(dynamic_cast<wxStaticBoxSizer*>(ProfileFilterSizer)->GetStaticBox()->GetLabel(), "Filter");
    // The entry chosen at the start is still the perceptual one, now under its translated name.
    EXPECT_EQ(h.Find<wxChoice>(IntentChoice)->GetStringSelection(), "Wahrnehmung");
    EXPECT_EQ(h.Shows(NotesText), "Erste Notiz");
    // "Name" has the translation "Bezeichnung" in the fixture, yet this title stays "Name"; the
    // header list's "Entry" below does follow its text.
    EXPECT_EQ(Columns(h.Find<wxListCtrl>(ProfileList)).front(), "Name/200");
    EXPECT_EQ(Columns(h.Find<wxListCtrl>(HeaderList)).front(), "Eintrag/200");
}

// Compares colours, font sizes, tool tips and states right after the set-up, before the library
// has sent a list or a profile.
TEST_F(ProfileMgrSetupTest, LabelsTakeTheFilterColoursAndTheListButtonsAreHidden)
{
    EXPECT_EQ(object.GetFilterActiveColour(), wxColour(0, 128, 0));
    EXPECT_EQ(object.GetFilterInactiveColour(), wxColour(128, 128, 128));
    struct Look
    {
        int id;
        wxColour colour;
        int points; // 0: not changed
    };
    // The reference size is measured on a label that is not in the table, because the default font
    // size depends on the desktop. Entries with 0 points must still have this size; the others
    // must have exactly 8.
    const int normalPoints = page->FindWindow(DescriptionLabel)->GetFont().GetPointSize();
    const Look looks[] = {
        {ClassLabel, wxColour(128, 128, 128), 0},    {SpaceLabel, wxColour(128, 128, 128), 0},
        {PCSLabel, wxColour(128, 128, 128), 0},      {SearchLabel, wxColour(128, 128, 128), 0},
        {SearchValue, wxColour(128, 128, 128), 0},   {PathText, wxColour(50, 50, 50), 0},
        {PathLabel, wxColour(50, 50, 50), 0},        {ColorantInfoText, wxColour(50, 50, 50), 8},
        {WorkflowInfoText, wxColour(50, 50, 50), 8}, {GamutInfoText, wxColour(50, 50, 50), 8},
        {StatusText, wxColour(128, 128, 128), 8},
    };
    // Colour and size are read from the live control, and the id is printed on failure because the
    // table rows have no names.
    for (const Look& l : looks)
    {
        wxWindow* window = page->FindWindow(l.id);
        EXPECT_EQ(window->GetForegroundColour(), l.colour) << l.id;
        EXPECT_EQ(window->GetFont().GetPointSize(), l.points ? l.points : normalPoints) << l.id;
    }
    EXPECT_EQ(page->FindWindow(ClassLabel)->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    // The type filter is the exception among the filters: its label does not have the inactive
    // grey, and its invert button below has no tool tip.
    EXPECT_NE(page->FindWindow(TypeLabel)->GetForegroundColour(), wxColour(128, 128, 128));

    for (int id : {ClassInvert, SpaceInvert, PCSInvert, SearchInvert})
        EXPECT_EQ(ToolTipOf(page->FindWindow(id)), "Invert the selection") << id;
    EXPECT_EQ(ToolTipOf(page->FindWindow(TypeInvert)), "");
    wxWindow* compare = page->FindWindow(CompareButton);
    EXPECT_FALSE(compare->IsEnabled());
    EXPECT_EQ(ToolTipOf(compare), "Calculates the gamut size and compares it to the reference profile.");

    // The row under the list is hidden as a whole; "Show File..." is the reveal button's text.
    for (int id : {DeleteButton, ReferenceButton, OpenButton, RevealButton, SaveButton})
        EXPECT_FALSE(page->FindWindow(id)->IsShownOnScreen()) << id;
    EXPECT_FALSE(page->FindWindow(SearchValue)->IsEnabled()) << "no search entry chosen";
    EXPECT_FALSE(page->FindWindow(DeleteButton)->IsEnabled()) << "no row selected";

    // The 2D gamut graph has the page's background colour, the a*b* plane behind it.
    VDwxGraphPane* graph = h.Find<VDwxGraphPane>(Gamut2DPane);
    ASSERT_NE(graph, nullptr);
    // The colour is looked for in the graph's script, where it is written as three decimal
    // numbers; the whole script is printed if it is missing.
    EXPECT_NE(std::string(graph->GetScript().c_str()).find("242 242 242"), std::string::npos)
        << graph->GetScript().c_str();
    // Compares two yes-or-no values: the graph has an image exactly when the picture is found in
    // the current folder. The test therefore holds from either kind of folder.
    EXPECT_EQ(graph->GetImageSize() != wxSize(0, 0), wxFileName::FileExists("ab256x256.jpg"));
}

// Both tables are built alike and differ in their base id and their heading keys. A control's id
// is the base plus the offset of its kind plus the row, so the name in the third row is base +
// ColorantName + 2.
TEST_F(ProfileMgrSetupTest, EachColorantTableHasFifteenRowsOfNumberNameValueAndSwatch)
{
    for (int base : {ColorantBase, OutputColorantBase})
    {
        wxChoice* intent = h.Find<wxChoice>(base + ColorantIntentChoice);
        ASSERT_NE(intent, nullptr);
        EXPECT_EQ(intent->GetCount(), 2u);
        EXPECT_EQ(intent->GetString(0), "Relative Colorimetric");
        EXPECT_EQ(intent->GetString(1), "Absolute Colorimetric");
        EXPECT_EQ(intent->GetSelection(), 0);
        EXPECT_EQ(h.Shows(base + ColorantNameHeading),
                  base == ColorantBase ? "dColorantTableNameLabel" : "dOutColorantTableNameLabel");
        EXPECT_EQ(h.Shows(base + ColorantValuesHeading),
                  base == ColorantBase ? "dColorantTableValuesLabel" : "dOutColorantTableValuesLabel");
        for (int row = 0; row < ColorantRows; ++row)
        {
            // Rows count from 0 in the ids and from 1 on the screen: row 0 shows "1." and row 14
            // shows "15.".
            EXPECT_EQ(h.Shows(base + ColorantRowNumber + row), std::to_string(row + 1) + ".");
            wxTextCtrl* name = h.Find<wxTextCtrl>(base + ColorantName + row);
            wxTextCtrl* values = h.Find<wxTextCtrl>(base + ColorantValues + row);
            ASSERT_TRUE(name && values);
            EXPECT_TRUE(name->IsEmpty());
            EXPECT_GE(values->GetMinSize().x, 80);
            // Each values field needs a validator of its own; the next test checks which texts it
            // takes, using the first row.
            ASSERT_NE(dynamic_cast<VDwxRegExValidator*>(values->GetValidator()), nullptr) << row;
            VDwxColorPane* swatch = h.Find<VDwxColorPane>(base + ColorantSwatch + row);
            ASSERT_NE(swatch, nullptr);
            // Both colours of an empty row's swatch are the neutral grey, the same value as the
            // inactive filter colour.
            EXPECT_EQ(swatch->GetMainColour(), wxColour(128, 128, 128));
            EXPECT_EQ(swatch->GetColour(), wxColour(128, 128, 128));
            EXPECT_EQ(swatch->GetSize(), wxSize(20, 20));
            // Every control of a row lives in the Colorants tab's scrolled window.
            EXPECT_EQ(swatch->GetParent()->GetId(), ColorantWindow);
        }
        // Row indexes end at ColorantRows - 1, so the id one past the last name must belong to no
        // control. This catches a row too many and an overlap with the next block of ids.
        EXPECT_EQ(page->FindWindow(base + ColorantName + ColorantRows), nullptr);
    }
    wxScrolledWindow* window = h.Find<wxScrolledWindow>(ColorantWindow);
    EXPECT_FALSE(window->IsScrollbarShown(wxHORIZONTAL)) << "the tab scrolls vertically only";
}

// The validator judges the text while it is being typed, so unfinished input such as "50." or "50
// -10 -" has to pass; otherwise the user could never get to the full triple.
TEST_F(ProfileMgrSetupTest, AValuesFieldTakesEveryBeginningOfALabTripleAndNothingElse)
{
    VDwxRegExValidator* lab =
        dynamic_cast<VDwxRegExValidator*>(h.Find<wxTextCtrl>(ColorantBase + ColorantValues)->GetValidator());
    ASSERT_NE(lab, nullptr);
    // These cover the empty field, a point or a comma as decimal sign, a space or a tab between
    // the numbers, and a lone minus sign before the second or third number.
    for (const char* text : {"", "5", "50.", "50,2", "50 ", "50 -", "50 -10", "50 -10\t", "50 -10 -",
                             "50 10 -5", "100.00 -128.00 127.00"})
        EXPECT_TRUE(lab->IsValid(text)) << text;
    // These cover a sign before the first number, a blank or a fourth number after the third, too
    // many digits, doubled points or signs, and letters.
    for (const char* text : {"x", "-50", "50 10 5 ", "50 10 5 1", "123456", "50..1", "50 --1", "5a"})
        EXPECT_FALSE(lab->IsValid(text)) << text;
}

// The set-up has already run in the fixture, so everything it sent and attached can be read back
// here.
TEST_F(ProfileMgrSetupTest, TheSetUpAsksForTheListBeforeTheObjectIsKnownAndAttachesTheDropTargets)
{
    const std::vector<tavik_test::FakeSent> requests = h.Received(MsgProfileMgrSelection);
    ASSERT_EQ(requests.size(), 1u);
    // Target 0 is the address used while the object has no id; the create message below goes out
    // the same way.
    EXPECT_EQ(requests[0].TargetId, 0);
    EXPECT_EQ(requests[0].Value, 0);
    EXPECT_EQ(requests[0].Text, "");
    const std::vector<tavik_test::FakeSent> create = h.Received(MsgProfileMgrCreate);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].TargetId, 0);

    // One row for each place that takes files: the control, then the message code and the two
    // values a drop there must carry.
    struct Target
    {
        int id; // 0: the page
        int32_t code;
        int64_t value;
        int64_t value2;
    };
    // Controls that belong together send the same message, so a file may land on the check box,
    // the text or the button. Both table buttons use one code, and the second value tells which
    // table is meant.
    const Target targets[] = {
        {0, MsgOpenFile, 0, 0},
        {ProfileList, MsgProfileMgrSelection, -2, 0},
        {SampleDataCheck, MsgGamutSampleData, 1, -2},
        {SampleDataText, MsgGamutSampleData, 1, -2},
        {SampleLoadButton, MsgGamutSampleData, 1, -2},
        {ReferenceCheck, MsgProfileMgrReferenceProfile, -1, 0},
        {ReferenceText, MsgProfileMgrReferenceProfile, -1, 0},
        {LoadTableButton, MsgProfileMgrLoadColorantTable, -1, kClrt},
        {LoadOutputTableButton, MsgProfileMgrLoadColorantTable, -1, kClot},
    };
    for (const Target& t : targets)
    {
        // The page is used directly for id 0; the other rows are looked up by their id.
        wxWindow* window = t.id ? page->FindWindow(t.id) : page;
        VDwxFileDropTarget* drop = dynamic_cast<VDwxFileDropTarget*>(window->GetDropTarget());
        ASSERT_NE(drop, nullptr) << t.id;
        EXPECT_EQ(drop->Code, t.code) << t.id;
        EXPECT_EQ(drop->TargetId, 0) << t.id << ": the object had no id yet";
        EXPECT_EQ(drop->Value, t.value) << t.id;
        EXPECT_EQ(drop->Value2, t.value2) << t.id;
        // GTK takes drops on labels and check boxes too: the widget is a drag destination.
        EXPECT_TRUE(IsDragDestination(window)) << t.id;
    }
}

// Several files dropped at once must not be merged or cut to the first: each becomes its own
// message, in the order of the drop.
TEST(ProfileMgrDropTest, TwoFilesDroppedOnTheListQueueTwoMessages)
{
    // The messages land in the application's outgoing queue, so this test needs a real application
    // object. Declared first, it is destroyed last, after the object and the harness.
    tavik_test::TestApp<VDwxApp> app;
    VDwxProfileMgrObj object;
    tavik_test::PageHarness h;
    // Preferences have to be served before InitPage, which reads the stored sash position and
    // column widths.
    h.library.ServePreferences();
    wxWindow* page = h.BuildPage(ProfileMgrDialogFunc);
    object.InitPage(page);
    VDwxFileDropTarget* drop =
        dynamic_cast<VDwxFileDropTarget*>(page->FindWindow(ProfileList)->GetDropTarget());
    ASSERT_NE(drop, nullptr);
    wxArrayString files;
    files.Add("/profiles/a.icc");
    files.Add("/profiles/b.icc");
    EXPECT_TRUE(drop->OnDropFiles(10, 10, files));
    const VDArray<VDCommMessage>& queue = app->GetOutgoingQueue();
    ASSERT_EQ(queue.GetCount(), 2);
    // Code, value and target are the same for both files; only the text differs, and it holds the
    // full path.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(queue.GetAt(i).Code, MsgProfileMgrSelection);
        EXPECT_EQ(queue.GetAt(i).Value, -2);
        EXPECT_EQ(queue.GetAt(i).TargetId, 0);
    }
    EXPECT_EQ(queue.GetAt(0).Text, "/profiles/a.icc");
    EXPECT_EQ(queue.GetAt(1).Text, "/profiles/b.icc");
}

// Covers the object before it has a page, and again after it was offered a null one.
TEST(ProfileMgrLifeTest, BeforeItsPageEveryMessageIsDroppedAndANullPageSetsNothingUp)
{
    tavik_test::PageHarness h;
    VDwxProfileMgrObj object;
    // The messages below are addressed to this id, so they are meant for this object and are
    // dropped only because it has no page.
    object.SetId(kObjectId);
    for (int32_t code :
         {MsgRefresh, MsgCloseApp, MsgProfileMgrColorantRows, MsgProfileMgrColorantChoices, MsgCommandState})
        h.Send(code, kObjectId, 1, "1", kClrt);
    EXPECT_TRUE(h.library.Sent().empty());
    EXPECT_TRUE(object.GetColorantTableChoices().GetCount() == 0);
    object.InitPage(nullptr);
    EXPECT_EQ(object.GetPage(), nullptr);
    // The null page left the object as it was, so a refresh still gets no answer.
    h.Send(MsgRefresh, kObjectId);
    EXPECT_TRUE(h.library.Sent().empty());
}

// The rows sizer is a global pointer that holds the sizer of the page built last. A set-up of a
// page without that tab must stop before it adds rows through the pointer, or they would end up in
// the other page.
TEST(ProfileMgrLifeTest, APageWithoutItsColorantsTabEndsTheSetUpWithoutTouchingAnotherPagesTables)
{
    tavik_test::PageHarness h;
    h.library.ServePreferences();
    // A full page first: its rows sizers are the published ones.
    VDwxProfileMgrObj first;
    wxWindow* fullPage = h.BuildPage(ProfileMgrDialogFunc);
    first.InitPage(fullPage);
    // Counted after the first set-up, so the number already includes that page's own rows.
    const size_t rowsBefore = ColorantTableRowsSizer->GetItemCount();
    // Removes the first page's list request, so that the check at the end sees only what the
    // second set-up sends.
    h.ClearReceived();

    // The panel is a child of the full page, which destroys it along with itself; it has a sizer
    // but none of the controls.
    wxWindow* bare = new wxPanel(fullPage);
    bare->SetSizer(new wxBoxSizer(wxVERTICAL));
    VDwxProfileMgrObj second;
    second.InitPage(bare);
    // The page is kept even though its set-up ended early.
    EXPECT_EQ(second.GetPage(), bare);
    EXPECT_EQ(ColorantTableRowsSizer->GetItemCount(), rowsBefore);
    EXPECT_TRUE(h.Received(MsgProfileMgrSelection).empty()) << "the set-up ended before its request";
}

TEST(ProfileMgrGamutPicture, TheTwoDGraphShowsTheABPlaneAtLightness50WithAToTheRightAndBUp)
{
    // The picture is named without a folder, so the current folder must be right before the page
    // is built and the graph loads it. Declared first, this outlasts the page and the harness.
    layout_test::InProgramFolder programFolder;
    ASSERT_TRUE(wxFileName::FileExists("ab256x256.jpg"));
    tavik_test::PageHarness h;
    h.library.ServePreferences();
    VDwxProfileMgrObj object;
    wxWindow* page = h.BuildPage(ProfileMgrDialogFunc);
    object.InitPage(page);
    VDwxGraphPane* graph = h.Find<VDwxGraphPane>(Gamut2DPane);
    ASSERT_NE(graph, nullptr);
    EXPECT_NE(graph->GetImageSize(), wxSize(0, 0));
    EXPECT_NE(std::string(graph->GetScript().c_str()).find("-120"), std::string::npos)
        << graph->GetScript().c_str();

    wxImage plane("ab256x256.jpg", wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(plane.IsOk());
    EXPECT_EQ(plane.GetSize(), wxSize(256, 256));
    // The centre is the neutral grey of L* 50; a* grows to the right (red), b* upwards (yellow).
    auto pixel = [&plane](double a, double b)
    {
        // Maps -120 to 120 onto 256 pixels, with y running downwards. Neutral (0, 0) falls on
        // pixel (128, 128), and a* of 60 on x = 180 / 240 * 256 = 192. An a* of 120 or a b* of
        // -120 would give 256, one past the edge.
        const int x = int((a + 120) / 240 * 256), y = int((120 - b) / 240 * 256);
        return wxColour(plane.GetRed(x, y), plane.GetGreen(x, y), plane.GetBlue(x, y));
    };
    const wxColour grey = pixel(0, 0);
    // L* 50 without colour is about 119 in each sRGB channel; the margin of 4 leaves room for JPEG
    // rounding.
    EXPECT_NEAR(grey.Red(), 119, 4);
    EXPECT_NEAR(grey.Green(), 119, 4);
    EXPECT_NEAR(grey.Blue(), 119, 4);
    // Points halfway from the centre to each edge, at pixels 64 and 192, so a mirrored or swapped
    // axis changes the colours found.
    const wxColour red = pixel(60, 0), green = pixel(-60, 0), yellow = pixel(0, 60), blue = pixel(0, -60);
    EXPECT_GT(red.Red(), red.Green() + 60);
    EXPECT_GT(green.Green(), green.Red() + 60);
    // Yellow needs red and green together, so their sum is compared with twice the blue; 120 is
    // the margin of 60 for each of the two.
    EXPECT_GT(yellow.Red() + yellow.Green(), 2 * yellow.Blue() + 120);
    EXPECT_GT(blue.Blue(), blue.Red() + 60);
}
