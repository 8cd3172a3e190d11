// The Colorants tab: the library fills the two tables row by row, the user edits names and values,
// makes a table or loads one from a listed profile or a file through the pop-up menu.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include "ProfileMgrTestSupport.h"
#include "graph/VDwxColorPane.h"
#include "layout/LayoutBuilder.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;

namespace
{
// Drives the Colorants tab from both sides: messages as the library sends them, and typing, clicks
// and menu choices as the user makes them. Two tables of the same build share one set of id
// offsets, so a control is found as table base plus offset plus row. In messages the tag kClrt or
// kClot names the table. The tests read the controls after a message and the messages recorded by
// the fake library after a user action. Menus and file dialogs are answered by a script, so
// nothing waits for input.
class ColorantsTest : public ProfileMgrPageTest
{
protected:
    void SetUp() override
    {
        ProfileMgrPageTest::SetUp();
        // Tabs count from zero, so this opens the fourth one.
        h.Find<wxNotebook>(Tabs)->SetSelection(3);
        tavik_test::RunPendingEvents();
        // Building the page and changing the tab may send messages. They are dropped so that a
        // test can demand that nothing was sent.
        h.ClearReceived();
    }

    // A missing swatch gives an uninitialised colour, so the comparison fails instead of the test
    // crashing.
    wxColour Swatch(int base, int row) const
    {
        VDwxColorPane* swatch = FindPageControl<VDwxColorPane>(page, base + ColorantSwatch + row);
        return swatch ? swatch->GetMainColour() : wxColour();
    }

    // The id has to exist on the page, since the result of FindWindow is used unchecked.
    bool Shown(int id) const { return page->FindWindow(id)->IsShown(); }

    // Every text and choice of both tables, to see that a message changed nothing.
    std::vector<std::string> Snapshot() const
    {
        std::vector<std::string> state;
        for (int base : {ColorantBase, OutputColorantBase})
        {
            state.push_back(std::to_string(h.Find<wxChoice>(base + ColorantIntentChoice)->GetSelection()));
            for (int row = 0; row < ColorantRows; ++row)
            {
                state.push_back(h.Shows(base + ColorantName + row));
                state.push_back(h.Shows(base + ColorantValues + row));
                const wxColour c = Swatch(base, row);
                // The value includes alpha, so the blank swatch, white with alpha 0, differs from
                // an opaque white one.
                state.push_back(std::to_string(c.GetRGBA()));
            }
        }
        return state;
    }
};
} // namespace

TEST_F(ColorantsTest, TheRowCountShowsRowsAndHeadingsAndAlwaysHidesTheIntentChoice)
{
    struct Case
    {
        int64_t count;
        int shown;
    };
    for (int64_t tag : {kClrt, kClot})
    {
        const int base = tag == kClot ? OutputColorantBase : ColorantBase;
        // Counts are limited to the fifteen rows of the grid: 20 shows 15 and -3 shows none. The
        // last count would turn into 2 if cut to 32 bits; as a large number it must show all 15.
        for (const Case& c : {Case{4, 4}, Case{0, 0}, Case{15, 15}, Case{20, 15}, Case{-3, 0},
                              Case{(int64_t(1) << 32) + 2, 15}})
        {
            Send(MsgProfileMgrColorantRows, c.count, VDString(), tag);
            for (int row = 0; row < ColorantRows; ++row)
            {
                // Number, name, values and swatch of a row appear and vanish together. With a
                // count of 4, rows 0 to 3 are shown.
                for (int offset : {ColorantRowNumber, ColorantName, ColorantValues, ColorantSwatch})
                    EXPECT_EQ(Shown(base + offset + row), row < c.shown) << c.count << " row " << row;
            }
            EXPECT_EQ(Shown(base + ColorantNameHeading), c.shown > 0) << c.count;
            EXPECT_EQ(Shown(base + ColorantValuesHeading), c.shown > 0) << c.count;
            EXPECT_FALSE(Shown(base + ColorantIntentChoice)) << c.count;
        }
    }
    // The other table is not touched.
    Send(MsgProfileMgrColorantRows, 2, VDString(), kClrt);
    Send(MsgProfileMgrColorantRows, 0, VDString(), kClot);
    EXPECT_TRUE(Shown(ColorantBase + ColorantName + 1));
    EXPECT_FALSE(Shown(ColorantBase + ColorantName + 2));
    EXPECT_FALSE(Shown(OutputColorantBase + ColorantName + 0));
}

TEST_F(ColorantsTest, RowsTakeNamesValuesAndColoursAndRowsOutsideTheGridChangeNothing)
{
    Send(MsgProfileMgrColorantName, 0, "Cyan", kClrt);
    Send(MsgProfileMgrColorantPCS, 0, "55.00 -37.00 -50.00", kClrt);
    Send(MsgProfileMgrColorantName, 14, "Last", kClot);
    EXPECT_EQ(h.Shows(ColorantBase + ColorantName), "Cyan");
    EXPECT_EQ(h.Shows(ColorantBase + ColorantValues), "55.00 -37.00 -50.00");
    EXPECT_EQ(h.Shows(OutputColorantBase + ColorantName + 14), "Last");
    // Setting a text field can raise the same event as typing. If the page passed that on, each
    // value from the library would be echoed back to it.
    EXPECT_TRUE(h.library.Sent().empty()) << "what the library sets is not sent back";

    struct Colour
    {
        const char* text;
        wxColour expected;
    };
    // The colour of a swatch that has not been set. The second table's row 3 must keep it while
    // the first table's row 3 changes.
    const wxColour grey(128, 128, 128);
    // The order matters: the last text has only two numbers and is refused, so the swatch must
    // still show the colour of the entry before it. An empty text blanks the swatch to transparent
    // white.
    const Colour colours[] = {
        {"255 0 0", wxColour(255, 0, 0)},
        {"", wxColour(255, 255, 255, 0)},
        {"0 128 255", wxColour(0, 128, 255)},
        {"12 34", wxColour(0, 128, 255)}, // not a colour: unchanged
    };
    for (const Colour& c : colours)
    {
        Send(MsgProfileMgrColorantColor, 3, c.text, kClrt);
        EXPECT_EQ(Swatch(ColorantBase, 3), c.expected) << c.text;
        EXPECT_EQ(Swatch(OutputColorantBase, 3), grey) << c.text;
    }

    // Row 100 would be the first values field, -197 the intent choice; 2^32 + 1 row 1 when cut to 32 bits.
    const std::vector<std::string> before = Snapshot();
    for (int64_t row : {int64_t(15), int64_t(100), int64_t(-1), int64_t(-197), (int64_t(1) << 32) + 1})
    {
        for (int32_t code : {MsgProfileMgrColorantName, MsgProfileMgrColorantPCS, MsgProfileMgrColorantColor})
        {
            // This text would do as a name, as values and as a colour, so only the row number can
            // be the reason for refusing it.
            Send(code, row, "1 2 3", kClrt);
            Send(code, row, "1 2 3", kClot);
        }
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ColorantsTest, TheIntentEntrySelectsBothChoicesAndSourcesAreKeptPerTableAndCapped)
{
    // This message names no table and sets the choice in both.
    Send(MsgProfileMgrColorantChoiceEntry, 1);
    EXPECT_EQ(h.Find<wxChoice>(ColorantBase + ColorantIntentChoice)->GetStringSelection(),
              "Absolute Colorimetric");
    EXPECT_EQ(h.Find<wxChoice>(OutputColorantBase + ColorantIntentChoice)->GetSelection(), 1);
    Send(MsgProfileMgrColorantChoiceEntry, 7);
    EXPECT_EQ(h.Find<wxChoice>(ColorantBase + ColorantIntentChoice)->GetSelection(), 1) << "no entry 7";

    // The number -1 empties the list. Other numbers append, whatever they are: b.icc is sent with
    // 5 and lands at index 1.
    Send(MsgProfileMgrColorantChoices, -1);
    Send(MsgProfileMgrColorantChoices, 0, "a.icc");
    Send(MsgProfileMgrColorantChoices, 5, "b.icc");
    Send(MsgProfileMgrOutputColorantChoices, 0, "link.icc");
    EXPECT_EQ(object.GetColorantTableChoices().GetCount(), 2);
    EXPECT_EQ(object.GetColorantTableChoices().GetAt(1), "b.icc");
    EXPECT_EQ(object.GetOutputColorantTableChoices().GetCount(), 1);
    Send(MsgProfileMgrColorantChoices, -1);
    EXPECT_EQ(object.GetColorantTableChoices().GetCount(), 0);
    // More sources are sent than the list takes; it stops at 999, which leaves one menu id for the
    // entry that opens a file.
    for (int i = 0; i < 1005; ++i)
        Send(MsgProfileMgrColorantChoices, 0, VDString::Format("p%d.icc", i));
    EXPECT_EQ(object.GetColorantTableChoices().GetCount(), 999);
}

TEST_F(ColorantsTest, CommandStatesEnableTheButtonsOfTheirTable)
{
    struct Case
    {
        int64_t command;
        int64_t tag;
        int button;
    };
    // The button depends on the command together with the tag. The last case has tag 0, which
    // counts as the first table.
    for (const Case& c : {Case{MsgProfileMgrCreateColorantTable, kClrt, CreateTableButton},
                          Case{MsgProfileMgrCreateColorantTable, kClot, CreateOutputTableButton},
                          Case{MsgProfileMgrLoadColorantTable, kClrt, LoadTableButton},
                          Case{MsgProfileMgrLoadColorantTable, kClot, LoadOutputTableButton},
                          Case{MsgProfileMgrCreateColorantTable, 0, CreateTableButton}})
    {
        Send(MsgCommandState, c.command, "0", c.tag);
        EXPECT_FALSE(page->FindWindow(c.button)->IsEnabled()) << c.button;
        Send(MsgCommandState, c.command, "1", c.tag);
        EXPECT_TRUE(page->FindWindow(c.button)->IsEnabled()) << c.button;
        Send(MsgCommandState, c.command, "yes", c.tag);
        EXPECT_FALSE(page->FindWindow(c.button)->IsEnabled()) << c.button << ": only \"1\" enables";
        // Leaves the button enabled, so the next case on the same button starts from a known
        // state.
        Send(MsgCommandState, c.command, "1", c.tag);
    }
}

TEST_F(ColorantsTest, TypedNamesAndCompleteValuesGoToTheLibraryAndIncompleteValuesBlankTheSwatch)
{
    // The swatch gets a colour first, otherwise the blanking caused by the incomplete values could
    // not be seen.
    Send(MsgProfileMgrColorantColor, 2, "10 20 30", kClrt);
    h.Type(ColorantBase + ColorantValues + 2, "50 10");
    EXPECT_TRUE(h.Received(MsgProfileMgrColorantPCS).empty());
    EXPECT_EQ(Swatch(ColorantBase, 2), wxColour(255, 255, 255, 0));

    // With false the new text is typed after what is there instead of replacing it.
    h.Type(ColorantBase + ColorantValues + 2, " -", false);
    EXPECT_EQ(h.Shows(ColorantBase + ColorantValues + 2), "50 10 -");
    h.Type(ColorantBase + ColorantValues + 2, "5", false);
    EXPECT_EQ(h.Shows(ColorantBase + ColorantValues + 2), "50 10 -5");
    // A third part is enough for the values to be sent, even a lone minus sign. So "50 10 -" goes
    // out, and the 5 typed after it sends the text again; "50 10" and the blank after it sent
    // nothing.
    const std::vector<tavik_test::FakeSent> values = h.Received(MsgProfileMgrColorantPCS);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].Text, "50 10 -");
    EXPECT_EQ(values[1].Text, "50 10 -5");
    for (const tavik_test::FakeSent& v : values)
    {
        EXPECT_EQ(v.TargetId, kObjectId);
        EXPECT_EQ(v.Value, 2);
        EXPECT_EQ(v.Value2, kClrt);
    }

    h.Type(OutputColorantBase + ColorantName + 1, "Rb");
    const std::vector<tavik_test::FakeSent> names = h.Received(MsgProfileMgrColorantName);
    // Each key sends the name as it stands, "R" and then "Rb", so the second message holds the
    // full text.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].Text, "Rb");
    EXPECT_EQ(names[1].Value, 1);
    EXPECT_EQ(names[1].Value2, kClot);
    h.ClearReceived();
    h.Type(OutputColorantBase + ColorantName + 1, "");
    EXPECT_TRUE(h.Received(MsgProfileMgrColorantName).empty()) << "an empty name is not sent";
}

TEST_F(ColorantsTest, CreateAndTheIntentChoiceSendTheirTable)
{
    h.Choose(ColorantBase + ColorantIntentChoice, 1);
    const tavik_test::FakeSent intent = h.Last(MsgProfileMgrColorantChoiceEntry);
    // The choice goes out with 0 in place of a table tag, just as the incoming message sets both
    // tables at once.
    EXPECT_EQ(intent.Value, 1);
    EXPECT_EQ(intent.Value2, 0);
    EXPECT_EQ(intent.TargetId, kObjectId);

    h.Click(CreateOutputTableButton);
    const tavik_test::FakeSent create = h.Last(MsgProfileMgrCreateColorantTable);
    // Number and text are the same fixed pair for the command; the tag alone tells which table is
    // to be made.
    EXPECT_EQ(create.Value, 0);
    EXPECT_EQ(create.Text, "CreateTable");
    EXPECT_EQ(create.Value2, kClot);
    EXPECT_EQ(create.TargetId, kObjectId);
}

TEST_F(ColorantsTest, TheLoadMenuOffersAnotherFileThenTheSourcesAndSendsTheChoice)
{
    Send(MsgProfileMgrColorantChoices, -1);
    Send(MsgProfileMgrColorantChoices, 0, "Press & Print.icc");
    Send(MsgProfileMgrColorantChoices, 0, "Tab\tName.icc");
    // Answers the pop-up menu and the file dialog in the user's place. ChooseId is the entry
    // picked and FilePath the file given, while Menus and Questions record what was offered and
    // asked.
    ScriptedPrompts prompts;

    prompts.ChooseId = PopupFirst + 1;
    h.Click(LoadTableButton);
    ASSERT_EQ(prompts.Menus.size(), 1u);
    // Sources take ids from PopupFirst in list order, and the entry for another file takes the
    // next one, here PopupFirst + 2, although it stands on top. In a menu label an ampersand marks
    // a shortcut letter and a tab starts the accelerator, so the first must still read as itself
    // and the second becomes a blank.
    EXPECT_EQ(prompts.Menus[0], (std::vector<MenuEntry>{{PopupFirst + 2, "Other file..."},
                                                        {wxID_SEPARATOR, ""},
                                                        {PopupFirst + 0, "Press & Print.icc"},
                                                        {PopupFirst + 1, "Tab Name.icc"}}));
    // A listed source is sent as its index with no text: PopupFirst + 1 gives 1.
    tavik_test::FakeSent load = h.Last(MsgProfileMgrLoadColorantTable);
    EXPECT_EQ(load.Value, 1);
    EXPECT_EQ(load.Text, "");
    EXPECT_EQ(load.Value2, kClrt);
    EXPECT_EQ(load.TargetId, kObjectId);
    EXPECT_TRUE(prompts.Questions.empty());

    // Another file for the output table: the open dialog, then the path.
    h.ClearReceived();
    prompts.ChooseId = PopupFirst; // no sources for the output table: the first entry
    prompts.FilePath = "/profiles/link.icc";
    h.Click(LoadOutputTableButton);
    EXPECT_EQ(prompts.Menus.back(),
              (std::vector<MenuEntry>{{PopupFirst, "Other file..."}, {wxID_SEPARATOR, ""}}));
    ASSERT_EQ(prompts.Questions.size(), 1u);
    EXPECT_EQ(prompts.Questions[0].title, "Select file");
    EXPECT_EQ(prompts.Questions[0].parent, page);
    EXPECT_EQ(prompts.Questions[0].name, "filedlg");
    EXPECT_EQ(prompts.Questions[0].wildcard,
              "ICC Profiles and TIFF Files|*.icc;*.tif;*.tiff|ICC Profiles (*.icc)|*.icc|"
              "TIFF Files (*.tif)|*.tif;*.tiff");
    load = h.Last(MsgProfileMgrLoadColorantTable);
    // A file from the dialog has no index, so -1 is sent and the text carries the path.
    EXPECT_EQ(load.Value, -1);
    EXPECT_EQ(load.Text, "/profiles/link.icc");
    EXPECT_EQ(load.Value2, kClot);

    // Dismissed menu, cancelled dialog: nothing.
    h.ClearReceived();
    // No entry has the id 0; it stands for a menu closed without a choice.
    prompts.ChooseId = 0;
    h.Click(LoadTableButton);
    // The first table still has two sources, so this id is its entry for another file. The empty
    // path then plays the cancelled file dialog.
    prompts.ChooseId = PopupFirst + 2;
    prompts.FilePath.clear();
    h.Click(LoadTableButton);
    EXPECT_TRUE(h.Received(MsgProfileMgrLoadColorantTable).empty());
    // The last choice is kept as an offset from PopupFirst, even though the file dialog after it
    // was cancelled and nothing was sent.
    EXPECT_EQ(object.GetPopupChoice(), 2);
}

TEST_F(ColorantsTest, AThousandSourcesAreCutToTheMenusLastId)
{
    // The messages go straight to the object. Of s000 to s999 the list keeps the first 999, so
    // s998 is the last source in the menu.
    for (int i = 0; i < 1000; ++i)
        object.HandleMessage(
            VDCommMessage(MsgProfileMgrOutputColorantChoices, kObjectId, 0, VDString::Format("s%03d", i), 0));
    ScriptedPrompts prompts;
    h.Click(LoadOutputTableButton);
    ASSERT_EQ(prompts.Menus.size(), 1u);
    const std::vector<MenuEntry>& menu = prompts.Menus[0];
    // 999 sources, the entry for another file and the separator make 1001.
    ASSERT_EQ(menu.size(), 1001u);
    // With 999 sources the entry for another file gets PopupFirst + 999, which is PopupLast. One
    // source more would push it out of the range of ids that belongs to the menu.
    EXPECT_EQ(menu.front(), (MenuEntry{PopupLast, "Other file..."}));
    EXPECT_EQ(menu.back(), (MenuEntry{PopupLast - 1, "s998"}));
    for (const MenuEntry& entry : menu)
        EXPECT_TRUE(entry.id == wxID_SEPARATOR || (entry.id >= PopupFirst && entry.id <= PopupLast)) << entry;

    // A menu built from more sources than that stops at the same place.
    VDStringArray many;
    for (int i = 0; i < 1500; ++i)
        many.InsertAt(many.GetCount(), VDString::Format("m%d", i));
    // The array is passed directly and so escapes the limit of the stored list, which shows that
    // the builder has a limit of its own. The caller owns the returned menu.
    std::unique_ptr<wxMenu> built(VDwxProfileMgrObj::BuildSourceMenu(many, "Other file..."));
    EXPECT_EQ(built->GetMenuItemCount(), 1001u);
    EXPECT_EQ(built->FindItemByPosition(0)->GetId(), PopupLast);
}

TEST_F(ColorantsTest, TheTabScrollsVerticallyOnlyWhateverTheWidthOfTheTables)
{
    // Both tables show all their rows, which makes the contents taller than the tab.
    Send(MsgProfileMgrColorantRows, 15, VDString(), kClrt);
    Send(MsgProfileMgrColorantRows, 15, VDString(), kClot);
    wxScrolledWindow* window = h.Find<wxScrolledWindow>(ColorantWindow);
    // The toolkit reads back at least the client width: the tables are never wider than the tab.
    const wxSize virtualSize = window->GetVirtualSize();
    EXPECT_EQ(virtualSize.x, window->GetClientSize().x);
    // The scrolling height is exactly that of the sizer, so the last row can be reached and no
    // empty space follows it.
    EXPECT_EQ(virtualSize.y, ColorantTabSizer->GetSize().y);
    EXPECT_FALSE(window->IsScrollbarShown(wxHORIZONTAL));
    EXPECT_GT(virtualSize.y, window->GetClientSize().y) << "thirty rows need scrolling";
    EXPECT_EQ(h.Shows(ColorantInfoText), "dColorantTableInfoText dColorantTableInfoText2");
}

namespace
{
// A page whose ids belong to windows of other classes than the profile manager's.
constexpr tavik_layout::LayoutFile kStrangeLayouts{"ProfileMgrStrange", nullptr};
// Each id belongs to a control the profile manager would change, but the window under it has
// another class. Only the load button is what its id promises, and it shows that messages do reach
// this page.
constexpr tavik_layout::LayoutRow kStrangePage[] = {
    tavik_layout::Box(1, wxVERTICAL),
    tavik_layout::Ctl("wxStaticText", ColorantBase + ColorantName, "label").Add(0, wxALL),
    tavik_layout::Ctl("wxTextCtrl", ColorantBase + ColorantSwatch, "field").Add(0, wxALL),
    tavik_layout::Ctl("wxPanel", ColorantBase + ColorantIntentChoice).Size(20, 20).Add(0, wxALL),
    tavik_layout::Ctl("wxStaticText", CreateTableButton, "not a button").Add(0, wxALL),
    tavik_layout::Ctl("wxButton", LoadTableButton, "Load").Add(0, wxALL),
};
LAYOUT_FUNCTION(kStrangeLayouts, StrangeProfileMgrDialogFunc, kStrangePage)
} // namespace

TEST(ProfileMgrStrangePage, ControlsOfOtherClassesUnderTheIdsAreLeftAlone)
{
    tavik_test::PageHarness h;
    h.library.ServePreferences();
    VDwxProfileMgrObj object;
    object.SetId(kObjectId);
    wxWindow* page = h.BuildPage(StrangeProfileMgrDialogFunc);
    object.InitPage(page); // ends early: the page has no Colorants tab
    ASSERT_EQ(object.GetPage(), page);
    // The message below asks to enable this control. It is disabled by hand first, so that a
    // change would be visible.
    page->FindWindow(CreateTableButton)->Disable();
    // Each message aims at one of the misplaced windows: a label for the name field, a text field
    // for the swatch, a panel for the choice. Returning from them without a crash is part of the
    // test.
    h.Send(MsgProfileMgrColorantName, kObjectId, 0, "Cyan", kClrt);
    h.Send(MsgProfileMgrColorantColor, kObjectId, 0, "255 0 0", kClrt);
    h.Send(MsgProfileMgrColorantColor, kObjectId, 0, "", kClrt);
    h.Send(MsgProfileMgrColorantChoiceEntry, kObjectId, 1, "", 0);
    h.Send(MsgCommandState, kObjectId, MsgProfileMgrCreateColorantTable, "1", kClrt);
    EXPECT_EQ(h.Shows(ColorantBase + ColorantName), "label");
    EXPECT_EQ(h.Shows(ColorantBase + ColorantSwatch), "field");
    EXPECT_FALSE(page->FindWindow(CreateTableButton)->IsEnabled());
    // The command id travels in 64 bits: 5320 with a high bit set is not 5320.
    h.Send(MsgCommandState, kObjectId, (int64_t(1) << 32) + MsgProfileMgrLoadColorantTable, "0", kClrt);
    EXPECT_TRUE(page->FindWindow(LoadTableButton)->IsEnabled());
    // The same message with the exact command id does disable the button, so the one before was
    // refused for its high bit alone.
    h.Send(MsgCommandState, kObjectId, MsgProfileMgrLoadColorantTable, "0", kClrt);
    EXPECT_FALSE(page->FindWindow(LoadTableButton)->IsEnabled());
}
