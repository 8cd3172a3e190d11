// The class library's dialog layouts: password definition, diagnostics and
// custom exceptions. Built into a dialog as their dialogs do (this, true, true).
#include "LayoutTestSupport.h"
#include "VDwxBitmapButton.h"
#include "VDwxCustomExceptions_wdr.h"
#include "VDwxFilteredComboBox.h"
#include "VDwxSmallDialogs_wdr.h"
#include "VDwxTavik3ToolsTopPane.h"

#include <wx/filefn.h>
#include <wx/statline.h>

using layout_test::IdClass;
using layout_test::LayoutPageTest;

namespace
{
// Swaps the inherited page for a dialog as the parent of the layout under test. The inherited
// frame still serves as the dialog's parent, and the inherited recorder notes what the layout asks
// the window factory for, so the base class's checks work here too.
class SmallDialogLayoutTest : public LayoutPageTest
{
protected:
    // The dialog goes first because it is a child of the frame, which the base TearDown destroys;
    // after that call the pointer could no longer be used.
    void TearDown() override
    {
        // Still null when a test ends before BuildDialog.
        if (dialog)
            dialog->Destroy();
        LayoutPageTest::TearDown();
    }

    // A dialog built by the layout as the dialog classes do; prepare runs first.
    wxSizer* BuildDialog(LayoutFunction layout, const std::function<void(wxDialog*)>& prepare = nullptr)
    {
        dialog = new wxDialog(frame, wxID_ANY, "layout", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        // Has to come before the layout: a window that the layout takes over by id, such as the
        // banner of the custom exceptions dialog, must already be a child of the dialog.
        if (prepare)
            prepare(dialog);
        wxSizer* top = layout(dialog, true, true);
        // Fitted, shown and its events run before returning, so that the tests measure settled
        // sizes.
        dialog->Fit();
        dialog->Show();
        tavik_test::RunPendingEvents();
        return top;
    }

    // Passes the dialog as the expected parent; without it ExpectWindows would compare each parent
    // with the page.
    void ExpectDialogWindows(const std::vector<IdClass>& expected) { ExpectWindows(expected, dialog); }

    // Set by BuildDialog and owned by the toolkit, so it is ended with Destroy, not delete.
    wxDialog* dialog = nullptr;
};

// The program folder, where the help picture lies, as the working folder.
class InProgramFolder
{
public:
    // The old folder is saved in the initializer, before the body changes it. TAVIK_PROGRAM_DIR
    // has to be set in the environment.
    InProgramFolder() : previous(wxGetCwd()) { wxSetWorkingDirectory(wxString::FromUTF8(getenv("TAVIK_PROGRAM_DIR"))); }
    ~InProgramFolder() { wxSetWorkingDirectory(previous); }

private:
    wxString previous;
};
} // namespace

TEST_F(SmallDialogLayoutTest, ThePasswordDialogHasTwoMaskedEntriesAndStockButtons)
{
    wxSizer* top = BuildDialog(DefinePasswordDialogFunc);
    EXPECT_EQ(dialog->GetSizer(), top);
    // The sizer's minimum covers the client area only, so the window's borders and title are
    // added: a sizer minimum of 300x150 with 10x30 of decoration makes 310x180.
    EXPECT_EQ(dialog->GetMinSize(), top->GetMinSize() + (dialog->GetSize() - dialog->GetClientSize()));
    // Checks from the list to the record: each id listed must have been created exactly once, but
    // a window missing from the list would go unnoticed.
    ExpectDialogWindows({{ID_PASSWORD_MESSAGE, "wxStaticText"},
                         {ID_PASSWORD_ENTER_LABEL, "wxStaticText"},
                         {ID_PASSWORD_ENTER, "wxTextCtrl"},
                         {ID_PASSWORD_CONFIRM_LABEL, "wxStaticText"},
                         {ID_PASSWORD_CONFIRM, "wxTextCtrl"},
                         {wxID_OK, "wxButton"},
                         {wxID_CANCEL, "wxButton"}});
    EXPECT_EQ(dialog->FindWindow(ID_PASSWORD_ENTER_LABEL)->GetLabel(), "Enter password:");
    EXPECT_EQ(dialog->FindWindow(ID_PASSWORD_CONFIRM_LABEL)->GetLabel(), "Confirm password:");
    EXPECT_EQ(dialog->FindWindow(ID_PASSWORD_MESSAGE)->GetLabel(), "");
    for (int id : {ID_PASSWORD_ENTER, ID_PASSWORD_CONFIRM})
    {
        wxWindow* entry = dialog->FindWindow(id);
        EXPECT_TRUE(entry->HasFlag(wxTE_PASSWORD));
        EXPECT_GE(entry->GetSize().x, 160);
    }
    // The toolkit's stock labels, OK as the default button.
    EXPECT_FALSE(dialog->FindWindow(wxID_OK)->GetLabel().empty());
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(wxID_OK));
    // The labels stand right-aligned before their entries.
    const wxRect label = dialog->FindWindow(ID_PASSWORD_CONFIRM_LABEL)->GetRect();
    const wxRect entry = dialog->FindWindow(ID_PASSWORD_CONFIRM)->GetRect();
    EXPECT_LT(label.GetRight(), entry.GetLeft());
    // GetRight is the last pixel inside the label, hence the extra 1. With two gaps of 5, a label
    // ending at pixel 109 puts the entry at 120.
    EXPECT_EQ(label.GetRight() + 5 + 5 + 1, entry.GetLeft());
}

TEST_F(SmallDialogLayoutTest, TheDiagnosticsDialogGrowsOnlyItsTextWindowDownwards)
{
    BuildDialog(DiagnosticDialogFunc);
    ExpectDialogWindows({{ID_DIAGNOSTIC_CATEGORY, "VDwxFilteredComboBox"},
                         {ID_DIAGNOSTIC_PARAMETER, "wxTextCtrl"},
                         {ID_DIAGNOSTIC_UPDATE, "wxButton"},
                         {ID_DIAGNOSTIC_AUTO, "wxCheckBox"},
                         {ID_DIAGNOSTIC_LINE, "wxStaticLine"},
                         {ID_DIAGNOSTIC_RESET, "wxButton"},
                         {ID_DIAGNOSTIC_FILTER_LABEL, "wxStaticText"},
                         {ID_DIAGNOSTIC_FILTER, "wxTextCtrl"},
                         {ID_DIAGNOSTIC_TEXT, "wxTextCtrl"}});
    auto* categories = dynamic_cast<VDwxFilteredComboBox*>(dialog->FindWindow(ID_DIAGNOSTIC_CATEGORY));
    // Stops the test here, as the lines below dereference the pointer.
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->GetFullCount(), 1);
    EXPECT_EQ(categories->GetItemString(0), VDString("ComboItem"));
    EXPECT_TRUE(dialog->FindWindow(ID_DIAGNOSTIC_TEXT)->HasFlag(wxTE_MULTILINE));
    EXPECT_TRUE(static_cast<wxStaticLine*>(dialog->FindWindow(ID_DIAGNOSTIC_LINE))->IsVertical());
    EXPECT_EQ(dialog->FindWindow(ID_DIAGNOSTIC_UPDATE)->GetLabel(), "Update");
    EXPECT_EQ(dialog->FindWindow(ID_DIAGNOSTIC_RESET)->GetLabel(), "Reset");
    EXPECT_EQ(dialog->FindWindow(ID_DIAGNOSTIC_FILTER_LABEL)->GetLabel(), "Filter:");

    const wxSize before = dialog->FindWindow(ID_DIAGNOSTIC_TEXT)->GetSize();
    const int filterHeight = dialog->FindWindow(ID_DIAGNOSTIC_FILTER)->GetSize().y;
    dialog->SetSize(dialog->GetSize() + wxSize(200, 150));
    // Ends at the first change of size. Its result is not checked; if nothing changes, the
    // comparisons below fail.
    tavik_test::WaitUntil([&] { return dialog->FindWindow(ID_DIAGNOSTIC_TEXT)->GetSize() != before; });
    dialog->Layout();
    const wxSize after = dialog->FindWindow(ID_DIAGNOSTIC_TEXT)->GetSize();
    // The text window takes the whole growth both ways: 400x200 would become 600x350.
    EXPECT_EQ(after.x, before.x + 200);
    EXPECT_EQ(after.y, before.y + 150);
    EXPECT_EQ(dialog->FindWindow(ID_DIAGNOSTIC_FILTER)->GetSize().y, filterHeight);
}

TEST_F(SmallDialogLayoutTest, TheCustomExceptionsLayoutTakesTheBannerAndGrowsTheList)
{
    // Must stand before BuildDialog, since the help picture is loaded by bare name from the
    // working folder. The destructor restores the folder even when an ASSERT leaves the test
    // early.
    InProgramFolder folder;
    // Made directly rather than through the window factory, so the recorder does not see it and
    // the list below leaves it out.
    BuildDialog(TavikCEDialogFunc, [](wxDialog* d) { new VDwxTavik3ToolsTopPane(d, ID_CE_TOP_PANE); });
    ExpectDialogWindows({{ID_CE_LIST, "wxListCtrl"},
                         {ID_CE_NEW, "wxButton"},
                         {ID_CE_DELETE, "wxButton"},
                         {ID_CE_NAME_LABEL, "wxStaticText"},
                         {ID_CE_NAME, "wxTextCtrl"},
                         {ID_CE_VALUE_LABEL, "wxStaticText"},
                         {ID_CE_VALUE, "wxTextCtrl"},
                         {ID_CE_ENABLED, "wxCheckBox"},
                         {ID_CE_LINE, "wxStaticLine"},
                         {wxID_HELP, "VDwxBitmapButton"},
                         {wxID_OK, "wxButton"},
                         {wxID_CANCEL, "wxButton"}});
    wxWindow* banner = dialog->FindWindow(ID_CE_TOP_PANE);
    // GetItem does not search nested sizers by default, so the banner must be a direct item of the
    // dialog's top sizer.
    ASSERT_NE(dialog->GetSizer()->GetItem(banner), nullptr);
    auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(ID_CE_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    auto* help = dynamic_cast<VDwxBitmapButton*>(dialog->FindWindow(wxID_HELP));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetBitmap().GetSize(), wxSize(24, 24)); // the help picture, loaded by name
    EXPECT_FALSE(static_cast<wxCheckBox*>(dialog->FindWindow(ID_CE_ENABLED))->GetValue());

    // At least the list's 500 pixels and its borders.
    EXPECT_GE(dialog->GetMinClientSize().x, 510);
    EXPECT_EQ(banner->GetSize().x, dialog->GetClientSize().x);

    // Only the list grows downwards; the second column of the fields takes the width.
    const wxSize list0 = list->GetSize();
    const int name0 = dialog->FindWindow(ID_CE_NAME)->GetSize().x;
    const int nameHeight = dialog->FindWindow(ID_CE_NAME)->GetSize().y;
    dialog->SetSize(dialog->GetSize() + wxSize(100, 120));
    tavik_test::WaitUntil([&] { return list->GetSize() != list0; });
    dialog->Layout();
    EXPECT_EQ(list->GetSize(), list0 + wxSize(100, 120));
    // The field gains all 100 pixels, which leaves nothing for the label column.
    EXPECT_EQ(dialog->FindWindow(ID_CE_NAME)->GetSize().x, name0 + 100);
    EXPECT_EQ(dialog->FindWindow(ID_CE_NAME)->GetSize().y, nameHeight);
}

TEST_F(SmallDialogLayoutTest, AMissingBannerIsReportedAndTheRestIsBuilt)
{
    // Static because the handler is a plain function pointer, so its lambda cannot capture a
    // local. Being static it outlives the test, hence the clear for a repeated run.
    static std::vector<std::string> reports;
    reports.clear();
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString& file, int, const wxString& func, const wxString& cond, const wxString&)
        { reports.push_back((file + "|" + func + "|" + cond).utf8_string()); });
    // No prepare function this time, so the dialog has no banner for the layout to find.
    BuildDialog(TavikCEDialogFunc);
    // Put back straight after the build, so that later assertions reach the usual handler again.
    wxSetAssertHandler(previous);
    // Compares the whole list: a second report during the build would fail the test as much as a
    // missing one.
    EXPECT_EQ(reports, std::vector<std::string>{"VDwxTavik_wdr|TavikCEDialogFunc|item1"});
    // The list and the OK button show that the layout carried on after the report.
    EXPECT_NE(dialog->FindWindow(ID_CE_LIST), nullptr);
    EXPECT_NE(dialog->FindWindow(wxID_OK), nullptr);
}
