// The filters of the profile list: the rows as the library fills and sets them, what the user's
// changes send, the search value sent a second after typing stops, its placeholder and the reset.
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ProfileMgrTestSupport.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;
using tavik_test::FakeAppLib;
using tavik_test::FakeSent;

namespace
{
const wxColour kGreen(0, 128, 0);
const wxColour kGrey(128, 128, 128);

struct Row
{
    int32_t code;
    int label, choice, invert;
};
const Row kRows[] = {
    {MsgProfileMgrFilterRow1, ClassLabel, ClassChoice, ClassInvert},
    {MsgProfileMgrFilterRow2, SpaceLabel, SpaceChoice, SpaceInvert},
    {MsgProfileMgrFilterRow3, PCSLabel, PCSChoice, PCSInvert},
    {MsgProfileMgrFilterRow4, TypeLabel, TypeChoice, TypeInvert},
    {MsgProfileMgrFilterRow5, SearchLabel, SearchChoice, SearchInvert},
};

class ProfileFilterTest : public ProfileMgrPageTest
{
protected:
    void BeforeBuild() override
    {
        VDLanguage::Get()->AddStringText("Printer =\n{\n\teng = Output device\n}\n", true);
    }

    // The library fills a row entry by entry and then selects one.
    void FillRow(int32_t code, std::initializer_list<const char*> entries, int64_t selected = 0,
                 int64_t inverted = 0)
    {
        int64_t i = 0;
        for (const char* entry : entries)
            Send(code, i++, entry);
        Send(code, selected, "", inverted);
    }

    // The search row as the library sends it: "All", the six search fields, "Other".
    void FillSearch(int64_t selected)
    {
        FillRow(MsgProfileMgrFilterRow5,
                {"All", "File name", "Description", "Manufacturer", "Model", "Copyright", "Creator", "Other"},
                selected);
    }

    static std::string Placeholder()
    {
        return VDLanguage::Get()->GetText("dOtherFilterValue", "dOtherFilterValue", true).c_str();
    }
    wxColour LabelColour(int id) { return h.Find<wxWindow>(id)->GetForegroundColour(); }
    std::string Value() { return h.Shows(SearchValue); }
    std::vector<FakeSent> Searches() { return h.Received(MsgProfileMgrFilterRow5); }
};
} // namespace

TEST_F(ProfileFilterTest, TheLibraryFillsEachRowAndItsStateShowsInUse)
{
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.code);
        wxChoice* choice = h.Find<wxChoice>(row.choice);
        Send(row.code, -1, ""); // the library empties the choice
        ASSERT_EQ(choice->GetCount(), 0u);
        // An entry's text: looked up in the string database, the selection does not move.
        Send(row.code, 3, "Printer");
        ASSERT_EQ(choice->GetCount(), 4u) << "blank entries up to the number";
        EXPECT_EQ(choice->GetString(3), "Output device");
        EXPECT_EQ(choice->GetSelection(), 0) << "a choice that was empty shows its first entry";
        Send(row.code, 2, "Unknown key");
        EXPECT_EQ(choice->GetString(2), "Unknown key");
        EXPECT_EQ(choice->GetSelection(), 0);

        // The selection with an empty text: the invert box and the label follow.
        wxCheckBox* invert = h.Find<wxCheckBox>(row.invert);
        Send(row.code, 3, "", 1);
        EXPECT_EQ(choice->GetSelection(), 3);
        EXPECT_TRUE(invert->IsEnabled());
        EXPECT_TRUE(invert->GetValue());
        const bool search = row.code == MsgProfileMgrFilterRow5;
        // The search row is in use only with a value in the field, which shows its placeholder now.
        EXPECT_EQ(LabelColour(row.label), search ? kGrey : kGreen);
        Send(row.code, 0, "", 0);
        EXPECT_EQ(choice->GetSelection(), 0);
        EXPECT_FALSE(invert->IsEnabled());
        EXPECT_FALSE(invert->GetValue());
        EXPECT_EQ(LabelColour(row.label), kGrey);
    }
    // Nothing the library set travels back.
    for (const Row& row : kRows)
        EXPECT_TRUE(h.Received(row.code).empty()) << row.code;

    // With a value in the search field the search row is in use.
    FillSearch(2);
    h.Find<wxTextCtrl>(SearchValue)->ChangeValue("abc");
    Send(MsgProfileMgrFilterRow5, 2, "");
    EXPECT_EQ(LabelColour(SearchLabel), kGreen);
}

TEST_F(ProfileFilterTest, TheUsersChoicesAndInvertBoxesAreSentAtOnce)
{
    FillRow(MsgProfileMgrFilterRow1, {"All", "Monitor", "Printer"}, 2);
    FillSearch(0);
    h.ClearReceived();
    ASSERT_TRUE(h.Click(ClassInvert));
    FakeSent sent = h.Last(MsgProfileMgrFilterRow1);
    EXPECT_EQ(sent.Value, 2);
    EXPECT_EQ(sent.Value2, 1);
    EXPECT_EQ(sent.Text, "");
    EXPECT_EQ(sent.TargetId, kObjectId);
    ASSERT_TRUE(h.Choose(ClassChoice, 1));
    sent = h.Last(MsgProfileMgrFilterRow1);
    EXPECT_EQ(sent.Value, 1);
    EXPECT_EQ(sent.Value2, 1);

    // A new search entry while the field shows its placeholder: an empty text, at once; the field
    // opens for the search fields 1 to 6 only.
    ASSERT_TRUE(h.Choose(SearchChoice, 4));
    ASSERT_EQ(Searches().size(), 1u);
    EXPECT_EQ(Searches()[0].Value, 4);
    EXPECT_EQ(Searches()[0].Text, "");
    EXPECT_TRUE(h.Find<wxTextCtrl>(SearchValue)->IsEnabled());
    struct Case
    {
        int64_t entry;
        bool open;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{6, true}, Case{7, false}})
    {
        Send(MsgProfileMgrFilterRow5, c.entry, "");
        EXPECT_EQ(h.Find<wxTextCtrl>(SearchValue)->IsEnabled(), c.open) << c.entry;
    }
}

TEST_F(ProfileFilterTest, TheSearchValueIsSentOnceASecondAfterTypingStops)
{
    FillSearch(1);
    Send(MsgProfileMgrFilterRow5, 1, "", 1); // inverted
    h.ClearReceived();
    ASSERT_TRUE(h.Type(SearchValue, "abc"));
    EXPECT_TRUE(Searches().empty()) << "nothing while typing";
    EXPECT_TRUE(host.TimerRunning());
    EXPECT_EQ(host.TimerMilliseconds(), 1000);
    host.Tick();
    ASSERT_EQ(Searches().size(), 1u);
    EXPECT_EQ(Searches()[0].Text, "abc");
    EXPECT_EQ(Searches()[0].Value, 1);
    EXPECT_EQ(Searches()[0].Value2, 1);
    EXPECT_EQ(Searches()[0].TargetId, kObjectId);
    host.Tick();
    object.UpdateLayout();
    EXPECT_EQ(Searches().size(), 1u) << "a value is sent once";

    // Deleting the whole value sends an empty text.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(h.Press(SearchValue, WXK_BACK));
    EXPECT_EQ(Value(), "");
    EXPECT_EQ(Searches().size(), 1u);
    host.Tick();
    ASSERT_EQ(Searches().size(), 2u);
    EXPECT_EQ(Searches()[1].Text, "");

    // A layout pass that comes first sends the value at once, and the tick then has nothing to send.
    ASSERT_TRUE(h.Type(SearchValue, "xy"));
    Send(MsgProfileMgrSelection, -1, "none.icc"); // the library's selection runs a layout pass
    ASSERT_EQ(Searches().size(), 3u);
    EXPECT_EQ(Searches()[2].Text, "xy");
    host.Tick();
    EXPECT_EQ(Searches().size(), 3u);
}

TEST_F(ProfileFilterTest, TheResetSendsOnlyTheResetAndShowsThePlaceholder)
{
    FillSearch(1);
    ASSERT_TRUE(h.Type(SearchValue, "x"));
    h.ClearReceived();
    ASSERT_TRUE(h.Click(ResetFilterButton));
    ASSERT_EQ(h.Received(MsgProfileMgrResetFilter).size(), 1u);
    EXPECT_EQ(h.Last(MsgProfileMgrResetFilter).Value, 0);
    EXPECT_EQ(Value(), Placeholder());
    EXPECT_EQ(LabelColour(SearchLabel), kGrey);
    EXPECT_EQ(h.Find<wxWindow>(SearchValue)->GetForegroundColour(), kGrey);
    EXPECT_EQ(wxWindow::FindFocus(), h.Find<wxWindow>(ResetFilterButton));
    host.Tick();
    EXPECT_TRUE(Searches().empty()) << "a value typed before the reset is not sent afterwards";

    // The library's own reset does the same and tells the library.
    ASSERT_TRUE(h.Type(SearchValue, "y"));
    h.ClearReceived();
    Send(MsgProfileMgrResetFilter, 0);
    EXPECT_EQ(h.Received(MsgProfileMgrResetFilter).size(), 1u);
    EXPECT_EQ(Value(), Placeholder());
    host.Tick();
    EXPECT_TRUE(Searches().empty());
}

TEST_F(ProfileFilterTest, ThePlaceholderMakesWayWhileTheFieldHasTheFocus)
{
    FillSearch(1);
    wxTextCtrl* field = h.Find<wxTextCtrl>(SearchValue);
    ASSERT_EQ(Value(), Placeholder());
    ASSERT_TRUE(h.Focus(SearchValue));
    EXPECT_EQ(Value(), "");
    EXPECT_EQ(field->GetForegroundColour(), field->GetDefaultAttributes().colFg);
    ASSERT_TRUE(h.Focus(ResetFilterButton));
    EXPECT_EQ(Value(), Placeholder());
    EXPECT_EQ(field->GetForegroundColour(), kGrey);

    ASSERT_TRUE(h.Type(SearchValue, "keep"));
    ASSERT_TRUE(h.Focus(ClassChoice));
    EXPECT_EQ(Value(), "keep");
    // None of it was typing: only the four letters are sent.
    host.Tick();
    ASSERT_EQ(Searches().size(), 1u);
    EXPECT_EQ(Searches()[0].Text, "keep");
}

// The page as a user sees it with filters in use, a profile selected and its header shown.
TEST_F(ProfileFilterTest, ScreenshotOfTheListWithFiltersInUseAndTheGeneralTabFilled)
{
    FillRow(MsgProfileMgrFilterRow1, {"All", "Input", "Display", "Output"}, 2);
    FillRow(MsgProfileMgrFilterRow2, {"All", "RGB", "CMYK", "GRAY"}, 1, 1);
    FillRow(MsgProfileMgrFilterRow3, {"All", "XYZ", "Lab"});
    FillRow(MsgProfileMgrFilterRow4, {"All", "Version 2", "Version 4"});
    FillSearch(2);
    ASSERT_TRUE(h.Type(SearchValue, "display"));
    host.Tick();
    Send(MsgProfileMgrFilterRow5, 2, "");
    Send(MsgProfileMgrRows, 0);
    for (const char* row : {"Display P3.icc\tmntr\tRGB\tXYZ", "Studio display.icc\tmntr\tRGB\tXYZ",
                            "Laptop display (calibrated 2026-05).icc\tmntr\tRGB\tLab"})
        Send(MsgProfileMgrRows, 0, row);
    Send(MsgProfileMgrCounts, 1, "", 48);
    Send(MsgProfileMgrCounts, 2, "", 3);
    ASSERT_TRUE(h.Choose(ProfileList, 1));
    object.OnIdle();
    const char* fields[][2] = {{"1", "3144"},
                               {"2", "lcms"},
                               {"3", "4.3"},
                               {"4", "mntr"},
                               {"5", "RGB"},
                               {"6", "XYZ"},
                               {"7", "2026-05-14 09:12:44"},
                               {"9", "APPL"},
                               {"10", "0x00000000"},
                               {"11", "VDCO"},
                               {"12", ""},
                               {"13", "0x0000000000000000"},
                               {"14", "Perceptual"},
                               {"15", "0.9642 1.0000 0.8249"},
                               {"16", "lcms"},
                               {"17", "8f1c0d7e52a64b9e9c3f61b0a4d2e715"}};
    for (const auto& field : fields)
        Send(MsgProfileMgrHeaderField, std::stoi(field[0]), field[1]);
    Send(MsgProfileMgrHeaderField, 18, "Studio display, D65, 120 cd/m2");
    Send(MsgProfileMgrHeaderField, 19, "No copyright, use freely");
    Send(MsgProfileMgrHeaderField, 20, "/home/user/.local/share/icc/Studio display.icc");
    h.Find<wxWindow>(Splitter)->GetParent()->Layout();
    object.OnSize(*std::make_unique<wxSizeEvent>());
    host.Tick();
    tavik_test::RunPendingEvents();
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 48 found, 3 listed, 1 selected");
    EXPECT_EQ(LabelColour(ClassLabel), kGreen);
    EXPECT_EQ(LabelColour(SpaceLabel), kGreen);
    EXPECT_EQ(LabelColour(PCSLabel), kGrey);
    EXPECT_EQ(LabelColour(SearchLabel), kGreen);
    EXPECT_TRUE(h.Screenshot("ProfileMgrFiltered"));
}
