// The printer-profiling pages 7 to 11 in the main window, driven as the user and the library
// would: the measurement data page, the settings pages, the reprofiling match and the save
// page with its further-processing options and flag word.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/slider.h>

#include "controls/ControlAccessor.h"
#include <wx/filedlg.h>
#include <filesystem>

#include "EnvironmentScope.h"
#include "PatchListText.h"
#include "PrinterPagesTestSupport.h"
#include "TempFolder.h"
#include "VDLanguage.h"
#include "WorkflowPageTestSupport.h"
#include "controls/VDwxColorSelectControl.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/PrinterPageValues.h"
#include "shell/VDwxPrefs.h"
#include "shell/VDwxUIRequest.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;
namespace S = ICCSaveIds;
namespace B = ICCBlackGenIds;

namespace
{
const W::Workflow P = W::PrinterProfile;

// Filled in by the factory of PickingMaker as a side effect of the window asking for its printer
// logic. Use it only in a test whose window was built with that factory, and after the printer
// page has been shown.
PickingPrinterLogic* picking = nullptr;

// Builds the factory handed to the WorkflowWindow constructor. It answers null for any workflow
// but the printer's, so the picking logic stands in for that one alone.
page_test::LogicMaker PickingMaker()
{
    return [](W& window, W::Workflow workflow) -> VDwxWorkflowPageLogic*
    {
        if (workflow != W::PrinterProfile)
            return nullptr;
        picking = new PickingPrinterLogic(window, workflow);
        return picking;
    };
}

// The cast is to a reference, so a window with another kind of logic throws std::bad_cast here
// instead of handing a null pointer to the test.
PrinterPageLogic& Logic(WorkflowWindow& w)
{
    return dynamic_cast<PrinterPageLogic&>(w.window->PageLogic(P));
}

// Sends index -1 ahead of the items, as the list tests do before they count entries. The last
// argument of -1 means no percentage, so the names stay bare even in reprofiling mode, and index i
// always reads "Profile i".
void FillProfiles(WorkflowWindow& w, int count)
{
    w.Send(P, MsgProfileListItem, -1);
    for (int i = 0; i < count; ++i)
        w.Send(P, MsgProfileListItem, i, VDString::Format("Profile %d", i), -1);
}

// SetSelection raises the page change events as a user's click on the tab would, which
// ChangeSelection would not. The book must already exist in the window, as the cast is not
// checked.
void SelectTab(WorkflowWindow& w, int book, int tab)
{
    dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(book))->SetSelection(size_t(tab));
}
} // namespace

// ---- Values the library's texts stand for ----

TEST(PrinterPageValues, BlackGenerationTextsGiveTheChoiceAndTheRoundedAmount)
{
    // A plain number gives the amount (2 - |x|) * 100, whatever its sign: 1.25 gives 75 and -1.75
    // gives 25. Numbers outside 1 to 2 give 0 on both sides, so 0.5 does not become 100. The words
    // are matched without regard to case, and an empty text counts as Auto.
    const struct
    {
        const char* text;
        int item, amount;
    } cases[] = {
        {"gcr2", 2, 50},  {"1.25", 2, 75},  {"-1.75", 2, 25}, {"2.5", 2, 0},   {"GCRMaxSmooth", 2, 100},
        {"GCR", 2, 0},    {"1.15", 2, 85},  {"0.5", 2, 0},    {"ucrsmooth", 1, 0}, {"MinK", 3, 0},
        {"MAXK", 4, 0},   {"", 0, 0},       {"Auto", 0, 0},
    };
    for (const auto& c : cases)
    {
        const printer_values::BlackGeneration black = printer_values::ParseBlackGeneration(c.text);
        EXPECT_EQ(black.item, c.item) << c.text;
        // Only item 2 carries an amount; the zeros in the other rows just fill the table and are
        // not compared.
        if (c.item == 2)
        {
            EXPECT_EQ(black.amount, c.amount) << c.text;
        }
    }
    // What the page answers: always the smooth UCR and a negative strength for GCR.
    EXPECT_EQ(printer_values::BlackGenerationText(2, 30), "-1.700000");
    // The answer is -(2 - amount / 100) with six decimals: 30 gives -1.7 and 0 gives -2. Reading
    // such a text back yields the same amount, because the parser ignores the sign.
    EXPECT_EQ(printer_values::BlackGenerationText(2, 0), "-2.000000");
    EXPECT_EQ(printer_values::BlackGenerationText(1, 0), "UCRSmooth");
    // An item outside the choice falls back to Auto rather than failing.
    EXPECT_EQ(printer_values::BlackGenerationText(7, 0), "Auto");
}

// A named light is replaced by its three XYZ numbers, while a Kelvin text keeps just the number
// and an XYZ text loses its suffix and outer spaces. A CCT text is cut after the closing bracket.
// The observer is read separately, so the last row has ten degrees although its text matches no
// item and is kept whole under -1. An unknown text without that word falls back to item 0 and its
// default numbers.
TEST(PrinterPageValues, ViewingConditionTextsGiveItemFieldAndObserver)
{
    const struct
    {
        const char* text;
        int item;
        const char* field;
        bool ten;
    } cases[] = {
        {"D65 2 Degrees", 1, "95.04 100.0 108.89", false},
        {"5000 Kelvin 10 Degrees", 5, "5000", true},
        {"CCT 5003 K (0.5 dE) and more", 7, "CCT 5003 K (0.5 dE)", false},
        {" 96.4 100 82.5 XYZ", 6, "96.4 100 82.5", false},
        {"Uniform", 3, "100.0 100.0 100.0", false},
        {"something else", 0, "96.42 100.0 82.49", false},
        {"Emission 10 degrees", -1, "Emission 10 degrees", true},
    };
    for (const auto& c : cases)
    {
        const printer_values::ViewingCondition v = printer_values::ParseViewingCondition(c.text);
        EXPECT_EQ(v.item, c.item) << c.text;
        EXPECT_EQ(v.text, c.field) << c.text;
        EXPECT_EQ(v.tenDegrees, c.ten) << c.text;
    }
}

// Hidden options add no bits; offered ones mark themselves; a 4-channel printer's variants are
// the one 3CLR variant.
TEST(PrinterPageValues, FlagWordCountsOfferedAndCheckedOptions)
{
    using printer_values::Option;
    // The empty braces leave each option neither offered nor checked, which is why the word starts
    // at 0.
    printer_values::FollowupOptions o{};
    EXPECT_EQ(printer_values::FollowupFlagWord(o), 0);
    o.preview = Option{true, true};
    o.report = Option{true, false};
    o.reprofilerReport = Option{false, true}; // hidden and checked: nothing
    o.cmykOnly = Option{true, true};
    // An option can add one bit for being offered and another for being checked: the preview gives
    // 0x1 and 0x4, the report, offered but unchecked, gives just 0x2, and the CMYK option gives
    // 0x10.
    EXPECT_EQ(printer_values::FollowupFlagWord(o), 0x1 | 0x4 | 0x2 | 0x10);

    printer_values::FollowupOptions v{};
    v.variants = Option{true, true};
    v.variant4 = Option{true, true};
    v.variantReports = Option{true, true};
    EXPECT_EQ(printer_values::FollowupFlagWord(v), 0x4000 | 0x20000);
    v.fourChannels = true;
    // Four channels swap the variant bit 0x4000 for 0x2000; the bit of the variant reports stays
    // as it was.
    EXPECT_EQ(printer_values::FollowupFlagWord(v), 0x2000 | 0x20000);
    // The variants check governs its whole group: with it off, the 4CLR variant and the reports
    // add nothing although both are still checked.
    v.variants.checked = false;
    EXPECT_EQ(printer_values::FollowupFlagWord(v), 0);
}

// ---- Data page, lists and match ----

TEST(PrinterPages, ProfileListShowsPercentagesOnlyWhenReprofiling)
{
    WorkflowWindow w;
    w.Show(7, W::kReprofilingMode);
    w.Send(P, MsgProfileListItem, -1);
    w.Send(P, MsgProfileListItem, 0, "Press A", 5);
    w.Send(P, MsgProfileListItem, 1, "Press B", -1);
    w.Send(P, MsgProfileListItem, 2, "Press C", 100);
    ControlAccessor combo(w.window, ICCDataIds::ProfileCombo);
    ASSERT_EQ(combo.GetCount(), 3);
    // The percentage is padded to three places so that the names line up: 5 is preceded by two
    // blanks and 100 by none. A percentage of -1 leaves out the prefix altogether.
    EXPECT_EQ(std::string(combo.GetItemString(0).c_str()), "  5% | Press A");
    EXPECT_EQ(std::string(combo.GetItemString(1).c_str()), "Press B");
    EXPECT_EQ(std::string(combo.GetItemString(2).c_str()), "100% | Press C");

    w.Show(7, 0);
    // The message is the same as before, 5 included; the mode the page was entered with decides
    // whether the percentage is shown.
    w.Send(P, MsgProfileListItem, 0, "Press A", 5);
    EXPECT_EQ(std::string(combo.GetItemString(0).c_str()), "Press A");
}

// The library's best match is selected and confirmed; a match result only reports; a match
// outside the list is neither selected nor confirmed.
TEST(PrinterPages, ProfileMatchSelectsAndConfirmsOnlyForAListedProfile)
{
    WorkflowWindow w;
    w.Show(7, W::kReprofilingMode);
    FillProfiles(w, 5);
    ControlAccessor combo(w.window, ICCDataIds::ProfileCombo);

    w.h.ClearReceived();
    // Here 3 is the profile and 87 the percentage. This message may change the percentage text but
    // must leave the selection alone and send nothing.
    w.Send(P, MsgProfileMatchResult, 3, "close", 87);
    EXPECT_EQ(w.h.Shows(ICCReprofilerIds::MatchValue), "87%");
    EXPECT_NE(combo.GetInt(), 3);
    EXPECT_TRUE(w.h.Received(MsgPrinterPageValue).empty());

    w.Send(P, MsgProfileMatch, 3, "best", 91);
    EXPECT_EQ(combo.GetInt(), 3);
    EXPECT_EQ(w.h.Shows(ICCReprofilerIds::MatchValue), "91%");
    // Exactly one confirmation goes back: the index in Value, 1 in Value2 and no text. A second
    // one would mean that selecting the entry had been taken for a user's choice as well.
    ASSERT_EQ(w.h.Received(MsgPrinterPageValue).size(), 1u);
    const tavik_test::FakeSent answer = w.h.Last(MsgPrinterPageValue);
    EXPECT_EQ(answer.Value, 3);
    EXPECT_EQ(answer.Value2, 1);
    EXPECT_EQ(answer.TargetId, w.Object(P));
    EXPECT_EQ(answer.Text, "");

    w.h.ClearReceived();
    // The list holds indexes 0 to 4, so 5 is the first one past its end. The last value would turn
    // into the valid index 2 if it were cut to 32 bits, so the range has to be checked before the
    // value is narrowed.
    for (int64_t outside : {int64_t(5), int64_t(-1), (int64_t(1) << 32) + 2})
        w.Send(P, MsgProfileMatch, outside, "?", 50);
    EXPECT_EQ(combo.GetInt(), 3);
    EXPECT_TRUE(w.h.Received(MsgPrinterPageValue).empty());

    // 2005 from the library selects and remembers the name for the next page entry.
    w.Send(P, MsgPrinterPageValue, 1);
    EXPECT_EQ(combo.GetInt(), 1);
    w.h.ClearReceived();
    // Entering page 10 looks up the remembered name and confirms it with both index and text,
    // unlike the answer to a match, whose text is empty.
    w.Show(10, W::kReprofilingMode);
    EXPECT_EQ(w.h.Last(MsgPrinterPageValue).Value, 1);
    EXPECT_EQ(w.h.Last(MsgPrinterPageValue).Text, "Profile 1");
    EXPECT_TRUE(w.h.Received(MsgProfileMatch).empty()); // the name was found: no match asked
}

// The signature announced for the printer decides where the edit button leads: RGB goes to page 9,
// the other two signatures to page 8. RGB comes twice, so the choice is seen to change in both
// directions and not merely to stay at its first value.
TEST(PrinterPages, ColourSpaceChoosesTheSettingsPageOfTheEditButtons)
{
    WorkflowWindow w;
    w.Show(7);
    const struct
    {
        int64_t signature;
        int page;
    } cases[] = {{0x52474220, 9}, {0x434D594B, 8}, {0x52474220, 9}, {0x47524159, 8}};
    for (const auto& c : cases)
    {
        // The click of the previous round has left page 7, so the page is shown again before its
        // button is used.
        w.Show(7);
        w.Send(P, MsgWindowCommand, c.signature, "TavikPrinterColorSpace");
        // The button is enabled by hand, so that the click does not depend on what the library has
        // made available so far.
        w.window->EnablePageControl(ICCDataIds::EditButton, true);
        w.h.Click(ICCDataIds::EditButton);
        EXPECT_EQ(w.window->GetCurrentPage(), c.page) << std::hex << c.signature;
    }
}

// The mode choice is thawed only by the one who froze it.
TEST(PrinterPages, AFreezeOfAnotherOwnerIsNotThawed)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(8);
    auto* choice = dynamic_cast<wxChoice*>(w.window->FindWindow(ICCCMYKIds::ModeChoice));
    ASSERT_TRUE(choice);
    // This stands for a freeze by some other code. As the choice is frozen already, the library's
    // Freeze must take no freeze of its own, and its Thaw must then leave this one in place.
    choice->Freeze();
    w.Send(P, MsgWindowCommand, 0, "Freeze");
    EXPECT_FALSE(Logic(w).HasFrozenModeChoice());
    w.Send(P, MsgWindowCommand, 0, "Thaw");
    EXPECT_TRUE(choice->IsFrozen());
    // The outside freeze is undone by the one who made it. Were it still held, the Freeze below
    // would again find the choice frozen and take no ownership.
    choice->Thaw();

    w.Send(P, MsgWindowCommand, 0, "Freeze");
    EXPECT_TRUE(choice->IsFrozen());
    // wxWidgets counts freezes and asserts on a Thaw without one, so the logic has to remember
    // whether it holds a freeze and give it back once.
    w.Send(P, MsgWindowCommand, 0, "Thaw");
    EXPECT_FALSE(choice->IsFrozen());
    w.Send(P, MsgWindowCommand, 0, "Thaw"); // a second thaw has nothing to undo
    EXPECT_FALSE(choice->IsFrozen());
}

// The first number of the message names the field that the text goes to. The counter is built from
// two messages, 0 for the current patch and 1 for the total, so the total is dropped while there
// is no current patch to put it behind.
TEST(PrinterPages, StatusTextsFillTheCounterAndTheValues)
{
    WorkflowWindow w;
    w.Show(7);
    w.Send(P, MsgStatusText, 0, "");
    w.Send(P, MsgStatusText, 1, "24"); // nothing to append to
    EXPECT_EQ(w.h.Shows(ICCDataIds::PatchCounter), "");
    w.Send(P, MsgStatusText, 0, "3");
    w.Send(P, MsgStatusText, 1, "24");
    EXPECT_EQ(w.h.Shows(ICCDataIds::PatchCounter), "3 / 24");
    w.Send(P, MsgStatusText, 2, "CMYK");
    EXPECT_EQ(w.h.Shows(ICCDataIds::Result1Label), "CMYK:");
    // The colour space text also sets the signature, its four letters read as bytes: C, M, Y and K
    // are 43, 4D, 59 and 4B.
    EXPECT_EQ(Logic(w).GetColourSpace(), 0x434D594Bu);
    w.Send(P, MsgStatusText, 5, "50.0 1.0 -2.0");
    EXPECT_EQ(w.h.Shows(ICCDataIds::Result2Value), "50.0 1.0 -2.0");
}

// The picking logic returns a prepared path instead of opening a file dialog. The full path goes
// to the library, and the page then shows the name that the library sends back.
TEST(PrinterPages, LoadSendsThePickedFileAndTheNameShowsWithTheRemoveButton)
{
    WorkflowWindow w(PickingMaker());
    w.Show(7);
    ASSERT_TRUE(picking);
    picking->picked = VDString();
    w.h.Click(ICCDataIds::LoadButton);
    EXPECT_TRUE(w.h.Received(MsgProfileMeasurementFile).empty()); // cancelled

    picking->picked = "/data/press chart.txt";
    w.h.Click(ICCDataIds::LoadButton);
    EXPECT_EQ(w.h.Last(MsgProfileMeasurementFile).Text, "/data/press chart.txt");
    EXPECT_EQ(w.h.Last(MsgProfileMeasurementFile).Value, 0);

    w.Send(P, MsgProfileMeasurementFile, 0, "press chart.txt");
    EXPECT_EQ(w.h.Shows(ICCDataIds::DataNameText), "press chart.txt");
    EXPECT_TRUE(ControlAccessor(w.window, ICCDataIds::RemoveButton).IsEnabled());

    w.h.ClearReceived();
    w.h.Click(ICCDataIds::RemoveButton);
    const auto& sent = w.h.library.Sent();
    // All messages are counted here, not just those of one code. The measurements are cleared
    // first and the empty file name follows.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Code, MsgProfileClearMeasurements);
    EXPECT_EQ(sent[1].Code, MsgProfileMeasurementFile);
    EXPECT_EQ(sent[1].Text, "");
}

// ---- Settings pages ----

TEST(PrinterPages, BlackGenerationFollowsTheLibraryAndAnswersInItsOwnForms)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(8);
    SelectTab(w, ICCCMYKIds::Notebook, 1);
    const struct
    {
        const char* text;
        int item, amount;
    } cases[] = {{"gcr2", 2, 50}, {"1.25", 2, 75}, {"-1.75", 2, 25}, {"2.5", 2, 0}};
    for (const auto& c : cases)
    {
        w.Send(P, MsgProfileBlackGeneration, 0, c.text, 1);
        EXPECT_EQ(ControlAccessor(w.window, B::ModeChoice).GetInt(), c.item) << c.text;
        EXPECT_EQ(w.h.Shows(B::GCRField), std::to_string(c.amount)) << c.text;
        EXPECT_TRUE(ControlAccessor(w.window, B::GCRSlider).IsEnabled());
    }
    // Nothing was cleared since the window was built, so this covers all the announcements above.
    EXPECT_TRUE(w.h.Received(MsgProfileBlackGeneration).empty()); // announcements do not echo

    w.Send(P, MsgProfileBlackGeneration, 0, "MaxK", 1);
    EXPECT_FALSE(ControlAccessor(w.window, B::GCRSlider).IsEnabled());
    // wxSlider::SetValue raises no event, so the new position goes unnoticed until the mode is
    // chosen. The choice then reads the slider: 30 gives -(2 - 0.30) = -1.7.
    dynamic_cast<wxSlider*>(w.window->FindWindow(B::GCRSlider))->SetValue(30);
    w.h.Choose(B::ModeChoice, 2);
    EXPECT_EQ(w.h.Last(MsgProfileBlackGeneration).Text, "-1.700000");
    w.h.Adjust(B::GCRSlider, 60);
    EXPECT_EQ(w.h.Last(MsgProfileBlackGeneration).Text, "-1.400000");
    EXPECT_EQ(w.h.Shows(B::GCRField), "60");
}

// Compression and the pure colour options each live on page 8 and page 9, so an announcement has
// to reach both pages, while a user's change is sent from the page on which it is made.
TEST(PrinterPages, SettingsValuesReachBothPagesAndEachPageSendsItsOwn)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(8);
    namespace G = ICCCMYKGeneralIds;
    namespace R = ICCRGBIds;
    // Compression: unknown codes show the default; each item sends its code.
    w.Send(P, MsgProfileGamutCompression, 28);
    EXPECT_EQ(ControlAccessor(w.window, G::CompressionChoice).GetInt(), 3);
    EXPECT_EQ(ControlAccessor(w.window, R::CompressionChoice).GetInt(), 3);
    w.Send(P, MsgProfileGamutCompression, 27);
    EXPECT_EQ(ControlAccessor(w.window, G::CompressionChoice).GetInt(), 0);
    w.h.Choose(G::CompressionChoice, 1);
    EXPECT_EQ(w.h.Last(MsgProfileGamutCompression).Value, 10);
    // The default item has a code of its own: it sends 14, not the unknown 27 that brought it up.
    w.h.Choose(G::CompressionChoice, 0);
    EXPECT_EQ(w.h.Last(MsgProfileGamutCompression).Value, 14);

    // Pure black and gray travel as bits of one message.
    w.Send(P, MsgProfileOptions, 5, "", 4);
    // The 4 has its lowest bit clear, so pure black is off, and its third bit set, so pure gray is
    // on.
    EXPECT_FALSE(ControlAccessor(w.window, B::PureBlackCheck).GetBool());
    EXPECT_TRUE(ControlAccessor(w.window, R::PureGrayCheck).GetBool());
    SelectTab(w, ICCCMYKIds::Notebook, 1);
    w.h.Click(B::PureBlackCheck);
    // The two fives differ in meaning: Value names the option, while Value2 holds the bits. The
    // click adds 1 to the 4 already there, so the gray setting of the other page is not lost.
    EXPECT_EQ(w.h.Last(MsgProfileOptions).Value, 5);
    EXPECT_EQ(w.h.Last(MsgProfileOptions).Value2, 5);

    // Measurement correction and G7: page 8's G7 box counts on page 9 too.
    SelectTab(w, ICCCMYKIds::Notebook, 0);
    w.Send(P, MsgProfileMeasurementCorrection, 0x63);
    EXPECT_TRUE(ControlAccessor(w.window, G::G7Check).GetBool());
    // Taking the check away removes the low bits of 0x63 and keeps 0x60, so G7 survives the
    // change.
    w.h.Click(G::MeasurementCorrectionCheck);
    EXPECT_EQ(w.h.Last(MsgProfileMeasurementCorrection).Value, 0x60);

    // Multicolour mode: 4 and 5 name no item, 7 is item 5; item 5 sends 7.
    w.Send(P, MsgProfileMultiColorMode, -1);
    // The codes sent are 0, 1, 2, 3, 6 and 7, under the names Mode 0 to Mode 5. Item and code
    // therefore part after the fourth entry, and code 7 carries "Mode 5".
    for (int i = 0; i < 6; ++i)
        w.Send(P, MsgProfileMultiColorMode, i < 4 ? i : i + 2, VDString::Format("Mode %d", i));
    // Code 4 must add no entry, which the count of six below confirms.
    w.Send(P, MsgProfileMultiColorMode, 4, "Never");
    ControlAccessor modes(w.window, B::MultiColorChoice);
    ASSERT_EQ(modes.GetCount(), 6);
    EXPECT_EQ(std::string(modes.GetItemString(5).c_str()), "Mode 5");
    SelectTab(w, ICCCMYKIds::Notebook, 1);
    w.h.Choose(B::MultiColorChoice, 5);
    EXPECT_EQ(w.h.Last(MsgProfileMultiColorMode).Value, 7);
}

TEST(PrinterPages, ADisabledSliderSendsNothing)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(8);
    SelectTab(w, ICCCMYKIds::Notebook, 1);
    w.Send(P, MsgCommandState, MsgProfileBlackStart, "0");
    EXPECT_FALSE(ControlAccessor(w.window, B::BlackStartSlider).IsEnabled());
    w.h.ClearReceived();
    // A user cannot move a disabled slider, so the event is made by hand and given to its handler.
    // Disabling a window does not stop events processed this way; the page itself has to refuse
    // them.
    wxCommandEvent event(wxEVT_SLIDER, B::BlackStartSlider);
    w.window->FindWindow(B::BlackStartSlider)->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(w.h.Received(MsgProfileBlackStart).empty());

    w.Send(P, MsgCommandState, MsgProfileBlackStart, "1");
    w.h.Adjust(B::BlackStartSlider, 35);
    EXPECT_EQ(w.h.Last(MsgProfileBlackStart).Value, 35);
    EXPECT_EQ(w.h.Shows(B::BlackStartField), "35");
}

// ---- Navigation and save ----

TEST(PrinterPages, NextWalksThePagesAndTheTabs)
{
    WorkflowWindow w;
    w.Show(7);
    // Next is enabled by hand after each visit to a page, so that the walk does not depend on the
    // state of the measurements or settings.
    w.window->EnablePageControl(MainIds::NextButton, true);
    w.h.Click(MainIds::NextButton);
    EXPECT_EQ(w.window->GetCurrentPage(), 11);
    // The mode changes the way: page 7 leads straight to the save page normally, but to the match
    // on page 10 when reprofiling.
    w.Show(7, W::kReprofilingMode);
    w.window->EnablePageControl(MainIds::NextButton, true);
    w.h.Click(MainIds::NextButton);
    EXPECT_EQ(w.window->GetCurrentPage(), 10);

    w.Show(8);
    // With a tab still to come, Next moves the book and leaves the page number at 8, so the test
    // has to look at both.
    SelectTab(w, ICCCMYKIds::Notebook, 0);
    w.window->EnablePageControl(MainIds::NextButton, true);
    w.h.Click(MainIds::NextButton);
    EXPECT_EQ(w.window->GetCurrentPage(), 8);
    EXPECT_EQ(ControlAccessor(w.window, ICCCMYKIds::Notebook).GetInt(), 1);
    w.h.Click(MainIds::NextButton); // the last tab: on to the save page
    EXPECT_EQ(w.window->GetCurrentPage(), 11);
}

// Several codes can share one item, so the way back is not a plain inverse: code 0 shows item 2,
// yet choosing item 0 sends 0.
TEST(PrinterPages, SizeAndFormatFollowTheLibrarysCodes)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(11);
    const struct
    {
        int64_t code;
        int item;
    } sizes[] = {{0, 2}, {2, 2}, {-1, 1}, {-2, 3}, {-3, 4}};
    for (const auto& s : sizes)
    {
        w.Send(P, MsgProfileSize, s.code);
        EXPECT_EQ(ControlAccessor(w.window, S::SizeChoice).GetInt(), s.item) << s.code;
    }
    w.Send(P, MsgProfileSize, 7); // no size: nothing changes
    // Item 4 is what the last row of the table, code -3, left behind.
    EXPECT_EQ(ControlAccessor(w.window, S::SizeChoice).GetInt(), 4);
    w.h.Choose(S::SizeChoice, 0);
    EXPECT_EQ(w.h.Last(MsgProfileSize).Value, 0);
    w.h.Choose(S::SizeChoice, 3);
    EXPECT_EQ(w.h.Last(MsgProfileSize).Value, -2);
    w.Send(P, MsgProfileFormat, 4);
    EXPECT_EQ(ControlAccessor(w.window, S::FormatChoice).GetInt(), 1);
}

// Save sends the CMYK option and then the calculation with the name and the flag word.
TEST(PrinterPages, SaveSendsTheFlagWordOfTheOfferedOptions)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(11);
    w.Send(P, MsgProfileResultName, 0, "Press Proof");
    for (int sub : {4, 6, 8, 9, 10, 11, 12})
        w.Send(P, MsgCommandState, MsgProfileOptions, "1", sub);
    w.Send(P, MsgProfileOptions, 8, "", 1);                            // the preview may be saved
    w.Send(P, MsgCommandState, MsgProfileOptions, "0", 6);             // reprofiler options hidden
    ControlAccessor(w.window, S::ReprofilerReportCheck).SetBool(true); // hidden: no bit
    ControlAccessor(w.window, S::ProfileReportCheck).SetBool(true);
    // The preview and the CMYK profile rule each other out. The second click below takes the
    // preview back, which leaves it offered but unchecked for the flag word.
    w.h.Click(S::PreviewProfileCheck);
    EXPECT_FALSE(ControlAccessor(w.window, S::CMYKProfileCheck).IsEnabled());
    w.h.Click(S::PreviewProfileCheck);

    // What the page sent: the window may save its place meanwhile, through the preferences.
    const auto pageSent = [&w]
    {
        // The list is gathered anew at each call and keeps the order of sending, so a call after
        // ClearReceived yields just the later messages and can be checked by index.
        std::vector<tavik_test::FakeSent> page;
        for (const tavik_test::FakeSent& sent : w.h.library.Sent())
            if (sent.Code != MsgPrefsSave && sent.Code != MsgPrefsGetSet)
                page.push_back(sent);
        return page;
    };
    w.h.ClearReceived();
    w.window->EnablePageControl(MainIds::NextButton, true);
    w.h.Click(MainIds::NextButton);
    const std::vector<tavik_test::FakeSent> sent = pageSent();
    ASSERT_EQ(sent.size(), 2u);
    // Option 4 goes out even when the CMYK profile is not wanted, with an empty text, and it has
    // to arrive before the calculation that depends on it.
    EXPECT_EQ(sent[0].Code, MsgProfileOptions);
    EXPECT_EQ(sent[0].Value, 4);
    EXPECT_EQ(sent[0].Text, "");
    EXPECT_EQ(sent[1].Code, MsgCalculateSave);
    EXPECT_EQ(sent[1].Text, "Press Proof");
    EXPECT_EQ(sent[1].Value, 0);
    // Preview offered (0x1), report offered and checked (0x2 | 0x8); the variants are offered
    // but not checked.
    EXPECT_EQ(sent[1].Value2, 0x1 | 0x2 | 0x8);

    // The CMYK profile: its text goes first, and it rules out the preview and the variants.
    w.h.Click(S::CMYKProfileCheck);
    EXPECT_EQ(w.h.Last(MsgProfileOptions).Text, "CMYK");
    EXPECT_FALSE(ControlAccessor(w.window, S::PreviewProfileCheck).IsEnabled());
    EXPECT_FALSE(ControlAccessor(w.window, S::MulticolorVariantsCheck).IsEnabled());
    EXPECT_FALSE(ControlAccessor(w.window, S::Variant3CLRCheck).IsEffectivelyEnabled());
    w.h.ClearReceived();
    w.h.Click(MainIds::NextButton);
    const std::vector<tavik_test::FakeSent> page = pageSent();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page[0].Text, "CMYK");
    // The preview's 0x1 is gone because a disabled option no longer counts as offered, and 0x10
    // for the CMYK profile has come in. The report keeps its two bits.
    EXPECT_EQ(w.h.Last(MsgCalculateSave).Value2, 0x2 | 0x8 | 0x10);
    w.h.Click(S::CMYKProfileCheck);
    EXPECT_TRUE(ControlAccessor(w.window, S::PreviewProfileCheck).IsEnabled());
    EXPECT_TRUE(ControlAccessor(w.window, S::MulticolorVariantsCheck).IsEnabled());
}

// The variants check holds only while some variant is chosen, and the number of printer channels
// decides which flag and label the variants get.
TEST(PrinterPages, VariantOptionsFollowTheLibraryAndTheChannelCount)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(11);
    for (int sub : {9, 10, 11, 12})
        w.Send(P, MsgCommandState, MsgProfileOptions, "1", sub);
    // Checked by the library, but no variant: the availability unchecks it.
    w.Send(P, MsgProfileOptions, 9, "", 1);
    EXPECT_TRUE(ControlAccessor(w.window, S::MulticolorVariantsCheck).GetBool());
    // Sending the availability once more makes the page look at its variants again; with none
    // checked, the main check is taken away and the CMYK profile is free.
    w.Send(P, MsgCommandState, MsgProfileOptions, "1", 9);
    EXPECT_FALSE(ControlAccessor(w.window, S::MulticolorVariantsCheck).GetBool());
    EXPECT_TRUE(ControlAccessor(w.window, S::CMYKProfileCheck).IsEnabled());

    w.h.Click(S::MulticolorVariantsCheck);
    EXPECT_EQ(w.h.Last(MsgProfileOptions).Value, 9);
    EXPECT_EQ(w.h.Last(MsgProfileOptions).Value2, 1);
    w.h.Click(S::Variant4CLRCheck);
    EXPECT_EQ(w.h.Last(MsgProfileOptions).Value, 11);
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(w.window->FindWindow(B::ChannelSelect));
    ASSERT_TRUE(channels);
    // No channels are announced in this test, so the expected flag and label are derived from what
    // the control holds.
    const bool four = channels->GetChannelCount() == 4;
    // The mask cuts out the three variant bits, so the offered and report bits cannot disturb the
    // comparison.
    EXPECT_EQ(Logic(w).FollowupFlags() & 0xE000, four ? 0x2000 : 0x4000);
    w.window->UpdateFollowupActions(11);
    EXPECT_EQ(w.h.Shows(S::MulticolorVariantsCheck),
              four ? "Create 3CLR profile variants" : "Create Multicolor profile variants");
}

TEST(PrinterPages, ReportLabelsCarryTheReportFormatOfThePreferences)
{
    WorkflowWindow w;
    w.Show(7);
    w.Show(11);
    for (bool xml : {true, false})
    {
        // The preference is written before the update, because the labels are made from it there.
        // True stands for XML and false for PDF.
        VDwxPrefs().SetBool("PrefsReportOptions/DefaultReportFormat", xml);
        for (int page : {3, 11, 14})
            w.window->UpdateFollowupActions(page);
        const std::string suffix = xml ? " (XML)" : " (PDF)";
        EXPECT_EQ(w.h.Shows(S::ProfileReportCheck), "Create Profile Report" + suffix);
        EXPECT_EQ(w.h.Shows(S::VariantReportsCheck), "Create Profile Variant Reports" + suffix);
        // The preview is a profile and not a report, so its label carries no format.
        EXPECT_EQ(w.h.Shows(S::PreviewProfileCheck), "Save Preview-Profile");
    }
    // Page 7 has no further-processing options, and asking for them is an error, not a silent
    // no-op.
    EXPECT_THROW(w.window->UpdateFollowupActions(7), VDError);
}

// An option whose label or tip was changed by another hand gets its own back with the next visit.
TEST(PrinterPages, AnOptionChangedElsewhereGetsItsTextsBackOnTheNextVisit)
{
    // The tip text is registered before the window is built, so that the option has a tip to lose;
    // the assertion on the empty tip below guards this.
    VDLanguage::Get()->AddStringText("ProfileReportOptionToolTip =\n{\n\teng = Writes a report\n}\n", true);
    WorkflowWindow w;
    w.Show(7);
    w.Show(11);
    wxWindow* option = w.window->FindWindow(S::ProfileReportCheck);
    ASSERT_TRUE(option);
    const wxString label = option->GetLabel();
    const wxString tip = option->GetToolTipText();
    ASSERT_FALSE(tip.empty());
    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"tip taken away", [&] { option->UnsetToolTip(); }},
        {"another tip", [&] { option->SetToolTip("Another tip"); }},
        {"another label", [&] { option->SetLabel("Another label"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // Label and tip are both compared after each change, whichever was altered. The update
        // also restores the state from which the next case starts.
        w.window->UpdateFollowupActions(11);
        EXPECT_EQ(option->GetLabel(), label);
        EXPECT_EQ(option->GetToolTipText(), tip);
    }
}

// ---- Page 7: rows of the mode, patch clicks, the measurement file dialog ----

TEST(PrinterDataPage, TheSettingsAndThePrinterProfileRowsExcludeEachOther)
{
    WorkflowWindow w;
    // The third round returns to the first mode in the same window, which shows that rows once
    // hidden come back.
    for (int mode : {0, int(W::kReprofilingMode), 0})
    {
        SCOPED_TRACE(mode);
        w.Show(7, mode);
        const bool reprofiling = mode != 0;
        for (int id : {ICCDataIds::SettingsLabel, ICCDataIds::SettingsChoice, ICCDataIds::EditButton})
            EXPECT_EQ(w.h.Control(id).IsShown(), !reprofiling) << id;
        for (int id : {ICCDataIds::ProfileLabel, ICCDataIds::ProfileCombo})
            EXPECT_EQ(w.h.Control(id).IsShown(), reprofiling) << id;
    }
}

TEST(PrinterDataPage, AClickedPatchIsReportedToThePrinterObject)
{
    WorkflowWindow w;
    w.Show(7);
    const VDString patches(tavik_test::PatchListText(tavik_test::RampColours(12)).c_str());
    w.Send(P, MsgProfileReferencePatches, 1, patches);
    w.Send(P, MsgProfileMeasuredPatches, 6, patches);
    w.h.ClearReceived();
    ASSERT_TRUE(w.h.Click(ICCDataIds::PatchesPane));
    const std::vector<tavik_test::FakeSent> clicks = w.h.Received(MsgPatchData);
    // A click may lead to more than one message, so the last one is examined. The test does not
    // choose the spot that is hit, so it asks just for a Value that is not negative.
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back().TargetId, WorkflowWindow::Object(P));
    EXPECT_EQ(clicks.back().Value2, 1);
    EXPECT_GE(clicks.back().Value, 0);
}

// A click on Load opens the measurement dialog, titled and filtered by its kind, in the documents
// folder the first time and in the folder of the file chosen after that.
TEST(PrinterDataPage, TheLoadDialogOpensInTheDocumentsFolderThenInTheLastFolder)
{
    TempFolder home{"printer-home"};
    ASSERT_TRUE(std::filesystem::create_directories(home.File("Documents")));
    TempFolder data{"printer-data"};
    // The folders are set before the window exists and, being declared first, are restored after
    // it is gone.
    const tavik_test::EnvironmentScope homeSetting("HOME", home.path);
    const tavik_test::EnvironmentScope documentsSetting("XDG_DOCUMENTS_DIR", home.File("Documents"));
    WorkflowWindow w;
    w.h.library.ServePreferences();
    w.Show(7);
    std::vector<std::pair<wxString, wxString>> shown; // title, folder
    // The hook answers in place of the user: it notes how the dialog was opened, supplies a path
    // and returns the button. It holds references to local variables, so it has to be removed
    // before they go out of scope.
    VDwxSetModalDialogHook(
        [&](wxDialog& dialog, wxArrayString& paths, int&)
        {
            auto* files = dynamic_cast<wxFileDialog*>(&dialog);
            // Any other dialog is cancelled and not recorded, so the count of two below speaks of
            // file dialogs alone.
            if (!files)
                return int(wxID_CANCEL);
            shown.emplace_back(files->GetMessage(), files->GetDirectory());
            EXPECT_TRUE(files->GetWildcard().Contains("|All files|*"));
            paths.Add(wxString::FromUTF8(data.File("chart.txt").c_str()));
            return int(wxID_OK);
        });
    w.h.Click(ICCDataIds::LoadButton);
    // The first click has chosen chart.txt in the data folder, so this second dialog should open
    // there and no longer in Documents.
    w.h.Click(ICCDataIds::LoadButton);
    VDwxSetModalDialogHook(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Open printer measurements");
    EXPECT_EQ(shown[0].second, wxString::FromUTF8(home.File("Documents").c_str()));
    EXPECT_EQ(shown[1].second, wxString::FromUTF8(data.path.c_str()));
    EXPECT_EQ(w.h.Last(MsgProfileMeasurementFile).Text, data.File("chart.txt").c_str());
}
