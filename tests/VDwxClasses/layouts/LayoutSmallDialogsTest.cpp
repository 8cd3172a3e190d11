// The class library's dialog layouts: password definition, diagnostics and
// custom exceptions. Built into a dialog as their dialogs do (this, true, true).
#include "LayoutTestSupport.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxTavik3ToolsTopPane.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_CEIds.h"
#include "layouts/VDwxClasses_wdr_SmallIds.h"

#include <wx/filefn.h>
#include <wx/statline.h>

using layout_test::IdClass;
using layout_test::LayoutPageTest;

namespace
{
// Runs each layout function on a real dialog, shows it, and checks which windows it made, their
// labels and how they share extra space. BuildDialog creates the dialog, lets the test add windows
// to it, calls the layout and lets the geometry settle. The tests then look the controls up by id,
// and the resizing ones note sizes, enlarge the dialog and compare. The dialog is kept in the
// fixture so that TearDown can remove it after any outcome.
class SmallDialogLayoutTest : public LayoutPageTest
{
protected:
    void TearDown() override
    {
        // The pointer is null when a test ended before building a dialog. The dialog is a child of
        // the frame, so it goes before the base fixture takes its own things down.
        if (dialog)
            dialog->Destroy();
        LayoutPageTest::TearDown();
    }

    // A dialog built by the layout as the dialog classes do; prepare runs first.
    wxSizer* BuildDialog(LayoutFunction layout, const std::function<void(wxDialog*)>& prepare = nullptr)
    {
        dialog = new wxDialog(frame, wxID_ANY, "layout", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        // This has to run before the layout, because a layout may look for a window that already
        // exists: the custom exceptions layout takes its banner from the dialog and reports when
        // there is none.
        if (prepare)
            prepare(dialog);
        wxSizer* top = layout(dialog, true, true);
        dialog->Fit();
        dialog->Show();
        // The tests read positions and sizes as soon as this returns, so the events caused by
        // showing the dialog are handled first.
        tavik_test::RunPendingEvents();
        return top;
    }

    void ExpectDialogWindows(const std::vector<IdClass>& expected) { ExpectWindows(expected, dialog); }

    // Null until BuildDialog runs. The frame is its parent, and TearDown asks for its destruction.
    wxDialog* dialog = nullptr;
};
} // namespace

using layout_test::InProgramFolder;

TEST_F(SmallDialogLayoutTest, ThePasswordDialogHasTwoMaskedEntriesAndStockButtons)
{
    wxSizer* top = BuildDialog(DefinePasswordDialogFunc);
    EXPECT_EQ(dialog->GetSizer(), top);
    // The sizer's minimum covers the contents only. Window size minus client size is what the
    // title bar and borders take, and it has to be added for the dialog's own minimum.
    EXPECT_EQ(dialog->GetMinSize(), top->GetMinSize() + (dialog->GetSize() - dialog->GetClientSize()));
    ExpectDialogWindows({{PasswordIds::Message, "wxStaticText"},
                         {PasswordIds::EnterLabel, "wxStaticText"},
                         {PasswordIds::Enter, "wxTextCtrl"},
                         {PasswordIds::ConfirmLabel, "wxStaticText"},
                         {PasswordIds::Confirm, "wxTextCtrl"},
                         {wxID_OK, "wxButton"},
                         {wxID_CANCEL, "wxButton"}});
    EXPECT_EQ(dialog->FindWindow(PasswordIds::EnterLabel)->GetLabel(), "Enter password:");
    EXPECT_EQ(dialog->FindWindow(PasswordIds::ConfirmLabel)->GetLabel(), "Confirm password:");
    EXPECT_EQ(dialog->FindWindow(PasswordIds::Message)->GetLabel(), "");
    for (int id : {PasswordIds::Enter, PasswordIds::Confirm})
    {
        wxWindow* entry = dialog->FindWindow(id);
        EXPECT_TRUE(entry->HasFlag(wxTE_PASSWORD));
        EXPECT_GE(entry->GetSize().x, 160);
    }
    // The toolkit's stock labels, OK as the default button.
    EXPECT_FALSE(dialog->FindWindow(wxID_OK)->GetLabel().empty());
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(wxID_OK));
    // The labels stand right-aligned before their entries.
    const wxRect label = dialog->FindWindow(PasswordIds::ConfirmLabel)->GetRect();
    const wxRect entry = dialog->FindWindow(PasswordIds::Confirm)->GetRect();
    EXPECT_LT(label.GetRight(), entry.GetLeft());
    // GetRight is the last pixel inside the label, so the gap of ten needs one more: a label whose
    // last pixel is 99 has its entry starting at 110.
    EXPECT_EQ(label.GetRight() + 5 + 5 + 1, entry.GetLeft());
}

TEST_F(SmallDialogLayoutTest, TheDiagnosticsDialogGrowsOnlyItsTextWindowDownwards)
{
    BuildDialog(DiagnosticDialogFunc);
    ExpectDialogWindows({{DiagnosticIds::Category, "VDwxFilteredComboBox"},
                         {DiagnosticIds::Parameter, "wxTextCtrl"},
                         {DiagnosticIds::Update, "wxButton"},
                         {DiagnosticIds::Auto, "wxCheckBox"},
                         {DiagnosticIds::Line, "wxStaticLine"},
                         {DiagnosticIds::Reset, "wxButton"},
                         {DiagnosticIds::FilterLabel, "wxStaticText"},
                         {DiagnosticIds::Filter, "wxTextCtrl"},
                         {DiagnosticIds::Text, "wxTextCtrl"}});
    auto* categories = dynamic_cast<VDwxFilteredComboBox*>(dialog->FindWindow(DiagnosticIds::Category));
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->GetFullCount(), 1);
    EXPECT_EQ(categories->GetItemString(0), VDString("ComboItem"));
    EXPECT_TRUE(dialog->FindWindow(DiagnosticIds::Text)->HasFlag(wxTE_MULTILINE));
    // The unchecked cast relies on the class name that ExpectDialogWindows compared for this id.
    EXPECT_TRUE(static_cast<wxStaticLine*>(dialog->FindWindow(DiagnosticIds::Line))->IsVertical());
    EXPECT_EQ(dialog->FindWindow(DiagnosticIds::Update)->GetLabel(), "Update");
    EXPECT_EQ(dialog->FindWindow(DiagnosticIds::Reset)->GetLabel(), "Reset");
    EXPECT_EQ(dialog->FindWindow(DiagnosticIds::FilterLabel)->GetLabel(), "Filter:");

    // Both sizes are taken before the dialog grows. The filter's height serves as the
    // counter-check that a single-line field does not stretch along with the text window.
    const wxSize before = dialog->FindWindow(DiagnosticIds::Text)->GetSize();
    const int filterHeight = dialog->FindWindow(DiagnosticIds::Filter)->GetSize().y;
    dialog->SetSize(dialog->GetSize() + wxSize(200, 150));
    // On some platforms a new window size reaches the children only with later events, so this
    // waits for the text window to change before the sizes are compared.
    tavik_test::WaitUntil([&] { return dialog->FindWindow(DiagnosticIds::Text)->GetSize() != before; });
    dialog->Layout();
    const wxSize after = dialog->FindWindow(DiagnosticIds::Text)->GetSize();
    // The text window must receive the whole 200 by 150 pixels added to the dialog. A smaller gain
    // would mean that another row or column takes a share.
    EXPECT_EQ(after.x, before.x + 200);
    EXPECT_EQ(after.y, before.y + 150);
    EXPECT_EQ(dialog->FindWindow(DiagnosticIds::Filter)->GetSize().y, filterHeight);
}

TEST_F(SmallDialogLayoutTest, TheCustomExceptionsLayoutTakesTheBannerAndGrowsTheList)
{
    InProgramFolder folder;
    // The layout does not create the banner; it places the window it finds under this id. The
    // dialog is the pane's parent and deletes it, so the bare new needs no matching delete.
    BuildDialog(TavikCEDialogFunc, [](wxDialog* d) { new VDwxTavik3ToolsTopPane(d, CEIds::TopPane); });
    ExpectDialogWindows({{CEIds::List, "wxListCtrl"},
                         {CEIds::New, "wxButton"},
                         {CEIds::Delete, "wxButton"},
                         {CEIds::NameLabel, "wxStaticText"},
                         {CEIds::Name, "wxTextCtrl"},
                         {CEIds::ValueLabel, "wxStaticText"},
                         {CEIds::Value, "wxTextCtrl"},
                         {CEIds::Enabled, "wxCheckBox"},
                         {CEIds::Line, "wxStaticLine"},
                         {wxID_HELP, "VDwxBitmapButton"},
                         {wxID_OK, "wxButton"},
                         {wxID_CANCEL, "wxButton"}});
    wxWindow* banner = dialog->FindWindow(CEIds::TopPane);
    // Without its recursive flag GetItem finds only windows directly in this sizer, so a banner
    // that was merely left as a child of the dialog would fail here.
    ASSERT_NE(dialog->GetSizer()->GetItem(banner), nullptr);
    auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(CEIds::List));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    auto* help = dynamic_cast<VDwxBitmapButton*>(dialog->FindWindow(wxID_HELP));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetBitmap().GetSize(), wxSize(24, 24)); // the help picture, loaded by name
    EXPECT_FALSE(static_cast<wxCheckBox*>(dialog->FindWindow(CEIds::Enabled))->GetValue());

    // At least the list's 500 pixels and its borders.
    EXPECT_GE(dialog->GetMinClientSize().x, 510);
    // The banner has to span the dialog from edge to edge, without a border at its sides.
    EXPECT_EQ(banner->GetSize().x, dialog->GetClientSize().x);

    // Only the list grows downwards; the second column of the fields takes the width.
    const wxSize list0 = list->GetSize();
    const int name0 = dialog->FindWindow(CEIds::Name)->GetSize().x;
    const int nameHeight = dialog->FindWindow(CEIds::Name)->GetSize().y;
    dialog->SetSize(dialog->GetSize() + wxSize(100, 120));
    tavik_test::WaitUntil([&] { return list->GetSize() != list0; });
    dialog->Layout();
    // The list grows by the full amount in both directions, while the name field below gains the
    // same 100 pixels in width and keeps its height.
    EXPECT_EQ(list->GetSize(), list0 + wxSize(100, 120));
    EXPECT_EQ(dialog->FindWindow(CEIds::Name)->GetSize().x, name0 + 100);
    EXPECT_EQ(dialog->FindWindow(CEIds::Name)->GetSize().y, nameHeight);
}

TEST_F(SmallDialogLayoutTest, AMissingBannerIsReportedAndTheRestIsBuilt)
{
    // The assert handler is a plain function pointer, so its lambda can capture nothing and needs
    // a static to write to. A static outlives the test, hence the clearing before each run.
    static std::vector<std::string> reports;
    reports.clear();
    // File, function and condition are joined into one string to compare. The line number is left
    // out, so moving code within the layout does not change the expected text.
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString& file, int, const wxString& func, const wxString& cond, const wxString&)
        { reports.push_back((file + "|" + func + "|" + cond).utf8_string()); });
    BuildDialog(TavikCEDialogFunc);
    // The earlier handler returns before anything is checked, so a later assertion is not
    // swallowed by the list.
    wxSetAssertHandler(previous);
    // Comparing the whole list also proves that the missing banner is reported once and causes no
    // further assertion while the rest is built.
    EXPECT_EQ(reports, std::vector<std::string>{"VDwxTavik_wdr|TavikCEDialogFunc|item1"});
    EXPECT_NE(dialog->FindWindow(CEIds::List), nullptr);
    EXPECT_NE(dialog->FindWindow(wxID_OK), nullptr);
}
