/*
 * Checks the conversion, colour, font, message box, display, label, freeze, tree and stay-on-top
 * helpers against real toolkit objects. The cases for text, colours, fonts and button labels call
 * the helpers directly, while the others build controls below the frame and panel of the window
 * fixture. A modal box blocks its caller, so a timer set up beforehand has to look for the box,
 * read it and close it from inside the modal loop. The display case first rebuilds the monitor
 * list in a temporary settings folder, because the list is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/generic/msgdlgg.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "TempFolder.h"
#include "VDDataBase.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDMonitorMgr.h"
#include "VDSettings.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxDisplays.h"
#include "controls/VDwxTreeAndStayOnTop.h"
#include "controls/VDwxUtilities.h"

namespace
{
using UtilitiesTest = WxWindowTest;

std::string Str(const VDString& s)
{
    // Passing the length copies a NUL inside the text as well, so a comparison with the expected
    // text would notice it.
    return std::string(s.c_str(), size_t(s.Length()));
}

// Rebuilds the process-wide display list from the toolkit's displays, with
// the simulation switch flipped in a throw-away settings folder.
void UseToolkitDisplays()
{
    // Being static, one folder serves every call and the object outlives this function, as the
    // environment goes on naming its path.
    static const TempFolder folder("tavik-vdwx");
    // The last argument replaces a value that is already set; with 0 the user's own configuration
    // folder would stay in use.
    setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1);
    VDwxInstallDisplayProvider();
    // Going on and then off gives at least one real change whatever the switch held before, and
    // leaves the simulation off.
    for (bool on : {true, false})
    {
        VDGetSettingBool("MonitorSimulation", false, true);
        {
            // The inner block releases the settings mutex before MonitorMgr::Get() runs, so this
            // function does not hold it while the list is brought up to date.
            std::lock_guard<std::recursive_mutex> lock(*VDGetSettingsMutex());
            VDGetSettingsDataBase()->SetBool("MonitorSimulation", on);
        }
        MonitorMgr::Get();
    }
}

// Answers the next message box that appears: records where it stood and what
// its buttons said, then closes it with the given button.
class MessageBoxAnswer : public wxTimer
{
public:
    // Create it before the call that shows the box, since that call returns only after the box has
    // been closed.
    explicit MessageBoxAnswer(int button) : Button(button)
    {
        tavik_test::ExpectModalDialog();
        // The timer repeats every 20 ms, so a tick that comes before the box is on screen does no
        // harm: the next one looks again.
        Start(20);
    }

    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            // Only the generic dialog is recognised; its buttons are child windows that can be
            // looked up by id.
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            if (!box || !box->IsShown())
                continue;
            Position = box->GetPosition();
            // This order, not the order on screen, decides how Labels reads: Cancel comes before
            // OK, so a box with "Fine|Stop" is recorded as "Stop|Fine|".
            for (int id : {wxID_YES, wxID_NO, wxID_CANCEL, wxID_OK})
            {
                // A button the style did not ask for is not found and leaves no entry.
                if (wxWindow* button = box->FindWindow(id))
                    Labels += button->GetLabel() + "|";
            }
            // Stopping first keeps a further tick from adding the labels a second time or ending
            // the same box twice.
            Stop();
            box->EndModal(Button);
            return;
        }
    }

    int Button;
    wxPoint Position;
    wxString Labels;
};
} // namespace

TEST(VDwxStrings, RoundTripKeepsEveryCharacter)
{
    // The literals are split after a hex escape where the next letter is itself a hex digit:
    // "\x9F" followed directly by "e" would be read as one longer escape.
    const char* texts[] = {"", "plain",
                           "Gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x82\xAC",
                           "\xF0\x9F\x98\x80 emoji", "tab\tline\nend"};
    for (const char* text : texts)
    {
        const wxString wide = ToWxString(text);
        EXPECT_EQ(Str(FromWxString(wide)), text);
    }
    // One character for the emoji means that a wide character holds a whole code point here; with
    // 16-bit units the length would be 2.
    EXPECT_EQ(ToWxString("\xF0\x9F\x98\x80").length(), 1u);
    // The three bytes carry 0x2, 0x02 and 0x2C: 0x2000 + 0x80 + 0x2C = 0x20AC.
    EXPECT_EQ(ToWxString("\xE2\x82\xAC")[0].GetValue(), 0x20ACu);
}

TEST(VDwxStrings, BadBytesBecomeReplacementCharactersNotAnEmptyText)
{
    struct Case
    {
        const char* bytes;
        const wchar_t* expected;
    };
    // Each byte that cannot be decoded gives one U+FFFD of its own, so the three bytes of an
    // encoded surrogate become three characters, and the good text around bad bytes survives.
    const Case cases[] = {
        {"a\xFF"
         "b",
         L"a\xFFFD"
         L"b"},
        {"\xC0\x80", L"\xFFFD\xFFFD"},           // overlong form of NUL
        {"x\xE2\x82", L"x\xFFFD\xFFFD"},         // cut-off sequence
        {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"}, // encoded surrogate
        {"\x80"
         "ok",
         L"\xFFFD"
         L"ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToWxString(c.bytes), wxString(c.expected)) << c.bytes;

    // The other direction: a surrogate without its partner has no UTF-8 form and is written as EF
    // BF BD, which is U+FFFD.
    wxString loneSurrogate = "a";
    loneSurrogate += wxUniChar(0xD800);
    EXPECT_EQ(Str(FromWxString(loneSurrogate)), "a\xEF\xBF\xBD");
}

TEST(VDwxStrings, PathsAreNormalised)
{
    EXPECT_EQ(Str(WxStringToPath("folder\\sub//file.icc")), "folder/sub/file.icc");
}

TEST(VDwxColours, ColourTextsAndDefaults)
{
    VDLanguage::Get()->AddStringText("ColourThree =\n{\n\teng = 10 20 30\n}\n"
                                     "ColourFour =\n{\n\teng = 10 20 30 40\n}\n"
                                     "ColourBad =\n{\n\teng = red\n}\n",
                                     true);
    struct Case
    {
        const char* key;
        const char* fallback;
        wxColour expected;
    };
    // Three numbers mean an opaque colour, a fourth is the alpha value. If neither the text nor
    // the default can be read, the result is white with alpha 0. Numbers above 255 keep their low
    // eight bits: 300 & 0xFF = 44.
    const Case cases[] = {
        {"ColourThree", "1 2 3", wxColour(10, 20, 30, 255)},
        {"ColourFour", "1 2 3", wxColour(10, 20, 30, 40)},
        {"ColourMissing", "0 43 71", wxColour(0, 43, 71, 255)},
        // A default with four numbers wins over a text with three.
        {"ColourThree", "4 5 6 7", wxColour(4, 5, 6, 7)},
        {"ColourBad", "also bad", wxColour(255, 255, 255, 0)},
        {"ColourThree", "", wxColour(10, 20, 30, 255)},
        {"ColourMissing", "300 20 10", wxColour(300 & 0xFF, 20, 10, 255)},
    };
    for (const Case& c : cases)
    {
        const wxColour got = LookupColour(c.key, c.fallback);
        EXPECT_EQ(got, c.expected) << c.key << " / " << c.fallback;
        EXPECT_EQ(got.Alpha(), c.expected.Alpha()) << c.key << " / " << c.fallback;
    }
}

TEST(VDwxFonts, DerivedFontSizesAndDefaults)
{
    const wxFont base(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Italic());
    // The first number is a percentage of the base size: 9 * 150 / 100 = 13.5, which rounds up to
    // 14. The second, used below, is a size in points; 0 leaves either out.
    EXPECT_EQ(DeriveFont(base, 150, 0, 0, 0, 0, -1, "").GetPointSize(), 14);
    EXPECT_EQ(DeriveFont(base, 100, 0, 0, 0, 0, -1, "").GetPointSize(), 9);
    EXPECT_EQ(DeriveFont(base, 0, 12, 0, 0, 0, -1, "").GetPointSize(), 12);
    const wxFont bold = DeriveFont(base, 0, 0, 0, 0, wxFONTWEIGHT_BOLD, -1, "");
    // Only the weight was given, so the italic style of the base has to come through unchanged.
    EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(bold.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(DeriveFont(base, 0, 0, 0, 0, 0, 1, "").GetUnderlined());

    // Without a usable base font the result starts from 10 points, upright, normal weight and no
    // underline.
    const wxFont fromNothing = DeriveFont(wxNullFont, 0, 0, 0, 0, 0, -1, "");
    EXPECT_EQ(fromNothing.GetPointSize(), 10);
    EXPECT_EQ(fromNothing.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(fromNothing.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(fromNothing.GetUnderlined());
}

TEST_F(UtilitiesTest, MessageBoxShowsCustomLabelsAtItsPosition)
{
    {
        // Each box gets its own block, so the timer of one answer is gone before the next box
        // appears.
        MessageBoxAnswer answer(wxID_NO);
        const int result = ShowMessageBox(frame, "Save the changes?", "Tavik", wxYES_NO | wxCANCEL,
                                          wxPoint(-1, 300), "Save|Discard|Back");
        EXPECT_EQ(result, wxID_NO);
        EXPECT_EQ(answer.Labels, "Save|Discard|Back|");
        // Only y is compared, because the -1 for x leaves that coordinate to the default
        // placement.
        EXPECT_EQ(answer.Position.y, 300);
    }
    {
        // A missing part keeps the stock labels.
        MessageBoxAnswer answer(wxID_CANCEL);
        EXPECT_EQ(
            ShowMessageBox(frame, "Again?", "Tavik", wxYES_NO | wxCANCEL, wxPoint(120, 80), "Save||Back"),
            wxID_CANCEL);
        // "Save" was given, yet it must not appear either: one empty part drops the whole set of
        // labels. The stock texts themselves are not compared.
        EXPECT_EQ(answer.Labels.Find("Save"), wxNOT_FOUND);
        EXPECT_EQ(answer.Position, wxPoint(120, 80));
    }
    {
        MessageBoxAnswer answer(wxID_OK);
        EXPECT_EQ(ShowMessageBox(nullptr, "Done", "", wxOK | wxCANCEL, wxPoint(-1, -1), "Fine|Stop"),
                  wxID_OK);
        EXPECT_EQ(answer.Labels, "Stop|Fine|");
    }
}

TEST(QuestionLabelsTest, TheStyleDecidesWhichLabelsAButtonRowTakes)
{
    using Kind = QuestionLabels::Kind;
    struct Case
    {
        const char* labels;
        long style;
        Kind kind;
        const char* first;
        const char* second;
        const char* third;
    };
    // Labels are used only if the style has the buttons for them and every label needed is filled
    // in. "A|B|C" on a Yes/No box drops the third, while a single "Fine" for OK and Cancel is too
    // few and gives Kind::None.
    const Case cases[] = {
        {"Save|Discard|Back", wxYES_NO | wxCANCEL, Kind::YesNoCancel, "Save", "Discard", "Back"},
        // Two labels on a three-button box name Yes and No; Cancel keeps its own text.
        {"Save|Discard", wxYES_NO | wxCANCEL, Kind::YesNo, "Save", "Discard", ""},
        {"Save||Back", wxYES_NO | wxCANCEL, Kind::None, "", "", ""},
        {"A|B|C", wxYES_NO, Kind::YesNo, "A", "B", ""},
        {"Fine|Stop", wxOK | wxCANCEL, Kind::OKCancel, "Fine", "Stop", ""},
        {"Fine", wxOK | wxCANCEL, Kind::None, "", "", ""},
        {"Fine|Stop", wxOK, Kind::None, "", "", ""},
        {"", wxYES_NO, Kind::None, "", "", ""},
        {"|||", wxYES_NO | wxCANCEL, Kind::None, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.labels);
        const QuestionLabels read = ReadQuestionLabels(c.labels, c.style);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.first, VDString(c.first));
        EXPECT_EQ(read.second, VDString(c.second));
        EXPECT_EQ(read.third, VDString(c.third));
    }
}

TEST_F(UtilitiesTest, CentreOnDisplayUsesTheMonitorList)
{
    // This has to come before the list is read, or the rectangles could differ from those the
    // toolkit reports.
    UseToolkitDisplays();
    MonitorMgr* monitors = MonitorMgr::Get();
    ASSERT_GE(monitors->GetCount(), 1);
    const VDRect screen = monitors->GetMonitorRect(0);
    const wxRect geometry = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(screen.GetWidth(), geometry.width);
    EXPECT_TRUE(monitors->GetEntry(0).Primary);

    auto* dialog = new wxDialog(frame, wxID_ANY, "centred", wxPoint(10, 10), wxSize(300, 200));
    CentreOnDisplay(dialog, 0);
    const wxSize size = dialog->GetSize();
    // The middle of the edges less half the window: with edges at 0 and 1920 and a width of 300, x
    // is (0 + 1920 - 300) / 2 = 810.
    EXPECT_EQ(dialog->GetPosition(), wxPoint((screen.GetLeft() + screen.GetRight() - size.x) / 2,
                                             (screen.GetTop() + screen.GetBottom() - size.y) / 2));
    // Moved away from the centre first, so that a call which wrongly centres the window would
    // show. The valid indices run from 0 to the count less one; both neighbours of that range and
    // a null window are ignored.
    dialog->Move(10, 10);
    CentreOnDisplay(dialog, monitors->GetCount());
    CentreOnDisplay(dialog, -1);
    CentreOnDisplay(nullptr, 0);
    EXPECT_EQ(dialog->GetPosition(), wxPoint(10, 10));
    // Destroy() rather than delete: the toolkit puts off deleting a top-level window until its
    // pending events are done.
    dialog->Destroy();
}

TEST_F(UtilitiesTest, KeepOnDisplayTakesTheWholeRectangleOrNothing)
{
    auto* dialog = new wxDialog(frame, wxID_ANY, "kept", wxPoint(10, 10), wxSize(300, 200));
    // The last two numbers are a width and a height, not the right and bottom edges.
    KeepOnDisplay(dialog, 100, 120, 400, 250);
    EXPECT_EQ(dialog->GetRect(), wxRect(100, 120, 400, 250));
    // Off every display, or with no size: the window stays.
    KeepOnDisplay(dialog, 50000, 50000, 400, 250);
    KeepOnDisplay(dialog, 30, 30, 0, 250);
    KeepOnDisplay(nullptr, 30, 30, 10, 10);
    EXPECT_EQ(dialog->GetRect(), wxRect(100, 120, 400, 250));
    dialog->Destroy();
}

TEST_F(UtilitiesTest, WrappedLabelGrowsToTheLinesItNeeds)
{
    // Without wxST_NO_AUTORESIZE the control would fit itself to each new text, and the sizes
    // checked below would be the toolkit's work.
    auto* label =
        Add(new wxStaticText(panel, 900, "", wxDefaultPosition, wxSize(200, -1), wxST_NO_AUTORESIZE));
    label->SetSize(200, 20);
    VDString text;
    // The text grows until it is at least 500 pixels wide in whatever font is in use, so the
    // expected line count does not depend on a fixed string.
    while (label->GetTextExtent(ToWxString(text)).x < 500)
        text += "word ";
    const int lineHeight = label->GetTextExtent(ToWxString(text)).y;
    // 500 / 200.5 = 2.49: two more lines.
    const wxSize needed = MeasureWrappedText(label, text, 200, 20);
    EXPECT_EQ(needed, wxSize(200, 3 * lineHeight));
    // Both words fit the width easily; the line break alone makes the second line. An empty text
    // takes no height at all.
    EXPECT_EQ(MeasureWrappedText(label, "one\ntwo", 200, 20).y, 2 * lineHeight);
    EXPECT_EQ(MeasureWrappedText(label, "", 200, 20).y, 0);

    SetWrappedLabel(panel, 900, text, nullptr);
    // Only the start is compared, since wrapping may put line breaks further on.
    EXPECT_EQ(Str(FromWxString(label->GetLabelText())).find("word"), 0u);
    // The minimum width follows the new size, so a later layout does not squeeze the label below
    // it.
    EXPECT_EQ(label->GetMinSize().x, label->GetSize().x);
    EXPECT_GT(label->GetSize().y, lineHeight);
    SetWrappedLabel(panel, 9999, "nothing there", nullptr);
    SetWrappedLabel(nullptr, 900, "nothing there", nullptr);
    // Only a window below the parent is taken, never the parent itself.
    auto* holder = Add(new wxPanel(panel, 901));
    holder->SetLabel("holder");
    SetWrappedLabel(holder, 901, "nothing there", nullptr);
    EXPECT_EQ(holder->GetLabel(), "holder");
}

TEST_F(UtilitiesTest, NestedFreezeHelpersDoNotStack)
{
    {
        VDwxFreezeHelper outer(panel);
        EXPECT_TRUE(panel->IsFrozen());
        {
            VDwxFreezeHelper inner(panel);
            EXPECT_TRUE(panel->IsFrozen());
        }
        // The inner helper's end already thaws the window.
        EXPECT_FALSE(panel->IsFrozen());
        // Code that goes on after a nested helper has to call this to keep the window frozen; the
        // outer helper's end then thaws it as usual.
        outer.Refreeze();
        EXPECT_TRUE(panel->IsFrozen());
    }
    EXPECT_FALSE(panel->IsFrozen());

    auto* child = Add(new wxButton(panel, 910, "child"));
    {
        // With an id the helper freezes the child found below the panel and leaves the panel
        // alone.
        VDwxFreezeHelper byId(panel, 910);
        EXPECT_TRUE(child->IsFrozen());
        EXPECT_FALSE(panel->IsFrozen());
        VDwxFreezeHelper inactive(panel, false);
        EXPECT_FALSE(panel->IsFrozen());
        // Top-level windows are passed over, so the frame keeps drawing.
        VDwxFreezeHelper topLevel(frame);
        EXPECT_FALSE(frame->IsFrozen());
    }
    EXPECT_FALSE(child->IsFrozen());
}

TEST_F(UtilitiesTest, SmallWindowHelpers)
{
    // Indices 0 to 6 have an icon; 7 is the first without one and gives an invalid bitmap.
    for (unsigned i = 0; i < 7; ++i)
    {
        const wxBitmap icon = MakeBuiltinIcon16(i);
        ASSERT_TRUE(icon.IsOk()) << i;
        EXPECT_EQ(icon.GetSize(), wxSize(16, 16));
    }
    EXPECT_FALSE(MakeBuiltinIcon16(7).IsOk());

    auto* link = Add(new wxHyperlinkCtrl(panel, 920, "link", "https://example.org"));
    // The native link of this toolkit keeps its theme's link colours; the
    // background is ours.
    SetHyperlinkColours(link, *wxRED, wxNullColour, *wxBLUE, wxColour(1, 2, 3));
    EXPECT_EQ(link->GetBackgroundColour(), wxColour(1, 2, 3));
    SetHyperlinkColours(nullptr, *wxRED);

    SetWindowFontVariant(link, 13);
    EXPECT_EQ(link->GetFont().GetPointSize(), 13);
    EXPECT_EQ(link->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
    // Works on the font set just above: 200 percent of 13 points is 26.
    ChangeWindowFont(link, 200, 0, 0, 0, 0, -1, "");
    EXPECT_EQ(link->GetFont().GetPointSize(), 26);

    AddHelpAccelerator(frame);
    ASSERT_NE(frame->GetAcceleratorTable(), nullptr);
    EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());

    EXPECT_FALSE(IsRunPendingIdleBusy());
    RunPendingIdle();
    EXPECT_FALSE(IsRunPendingIdleBusy());
}

TEST_F(UtilitiesTest, TreeItemPaths)
{
    auto* tree = Add(new wxTreeCtrl(panel, 930, wxDefaultPosition, wxSize(200, 150)));
    const wxTreeItemId root = tree->AddRoot("Root");
    const wxTreeItemId a = tree->AppendItem(root, "A");
    const wxTreeItemId b = tree->AppendItem(a, "B/C");
    // The root's own label is not part of a path, so the root gives an empty text and its children
    // start without a slash.
    EXPECT_EQ(Str(GetTreeItemPath(tree, root)), "");
    EXPECT_EQ(Str(GetTreeItemPath(tree, a)), "A");
    // A slash inside a label is not escaped: two levels read like three here, and a path cannot be
    // split back into labels reliably.
    EXPECT_EQ(Str(GetTreeItemPath(tree, b)), "A/B/C");
}

TEST_F(UtilitiesTest, StayOnTopChangesTheOutermostWindow)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "top", wxDefaultPosition, wxSize(200, 100));
    auto* button = new wxButton(dialog, wxID_ANY, "inside");
    // The result is the state before the call, not the new one: switching on returns false here
    // and switching off again returns true, so a caller can restore what it found.
    EXPECT_FALSE(SetStayOnTop(button, false));
    EXPECT_FALSE(dialog->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(SetStayOnTop(button, true));
    EXPECT_TRUE(dialog->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(button->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(SetStayOnTop(button, false));
    EXPECT_FALSE(dialog->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(SetStayOnTop(nullptr, true));
    dialog->Destroy();
}
