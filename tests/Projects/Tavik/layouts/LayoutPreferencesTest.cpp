// The preferences dialog's body: two columns of option groups above OK, Cancel and Help.
#include <vector>

#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxBitmapButton.h"
#include "layouts/TavikBitmaps.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_PrefsIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::ItemOf;
using layout_test::LayoutPageTest;
using layout_test::RectOnPage;
using tavik_layout::TakePublishedSizer;

namespace
{
// The preferences dialog builds its body with both flags false and installs the sizer itself.
class PreferencesLayoutTest : public LayoutPageTest
{
protected:
    // The dialogs are created without a parent, so no parent window deletes them. Destroy() on a
    // top-level window may put off the real deletion until the event loop is idle, which is why no
    // test may use a dialog after this.
    void TearDown() override
    {
        for (wxDialog* dialog : m_dialogs)
            dialog->Destroy();
        LayoutPageTest::TearDown();
    }

    wxDialog* NewDialog()
    {
        // The explicit size gives BuildInto a known state to compare with after the build.
        wxDialog* dialog = new wxDialog(nullptr, wxID_ANY, "Preferences", wxPoint(30, 30), wxSize(300, 200));
        // A dialog that is not entered here would not be destroyed by TearDown, so tests should
        // create theirs through this function.
        m_dialogs.push_back(dialog);
        return dialog;
    }

    // Builds the body, checks that it left the dialog alone, and installs it as the dialog does.
    wxSizer* BuildInto(wxDialog* dialog)
    {
        const wxSize before = dialog->GetSize();
        wxSizer* top = nullptr;
        {
            // The inner braces end the life of the folder object as soon as the body is built, so
            // the checks below run without it.
            layout_test::InProgramFolder folder;
            top = TavikPrefsDialogFunc(dialog, false, false);
        }
        // With both flags false the layout function may create controls and return a sizer, but
        // must neither install the sizer nor resize the dialog. These are EXPECT checks, so a
        // failure still lets the build finish and the test go on.
        EXPECT_EQ(dialog->GetSizer(), nullptr);
        EXPECT_EQ(dialog->GetSize(), before);
        // wxDefaultSize means that no minimum size has been set. It has to be checked before
        // SetSizeHints below, which sets one.
        EXPECT_EQ(dialog->GetMinSize(), wxDefaultSize);
        // From here on the dialog owns the sizer and deletes it. SetSizeHints then grows or
        // shrinks the dialog to fit the contents and makes that its minimum size.
        dialog->SetSizer(top);
        top->SetSizeHints(dialog);
        return top;
    }

    static wxString BoxLabel(wxSizer* sizer)
    {
        // The cast gives null both for a null sizer and for a sizer without a frame. The
        // placeholder text then makes the caller's comparison fail with a readable message instead
        // of crashing.
        wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(sizer);
        return box ? box->GetStaticBox()->GetLabel() : wxString("(not a framed group)");
    }

private:
    std::vector<wxDialog*> m_dialogs;
};

// Ties one published sizer variable to the facts that identify its group, so that a test can tell
// whether the variable points at the right one.
struct Published
{
    // The address of the variable, not its value: the table is set up before a dialog exists, and
    // each build assigns the variables anew. Reading through this pointer gives the sizer of the
    // latest build.
    wxSizer** pointer;
    const char* frame; // the group's title; null for the groups without a frame
    int holds;         // a control the group holds
};

// Seven of the groups are framed and four are plain sizers. The sizer test saves its results in
// this order and pairs them with the rows by index.
const Published kPublished[] = {
    {&PrefsViewOptionsBox, "View options", PrefsIds::StartPageChoice},
    {&PrefsProfileOptionsBox, "Profile options", PrefsIds::OverwritePreviewsCheck},
    {&PrefsCustomFolderGroup, nullptr, PrefsIds::SubfoldersCheck},
    {&PrefsShareBox, "Share with Nalim", PrefsIds::ShareFolderButton},
    {&PrefsSharePathGroup, nullptr, PrefsIds::ShareFolderField},
    {&PrefsPMOptionsBox, "Profile Manager options", PrefsIds::GamutScalingChoice},
    {&PrefsReportOptionsBox, "Profile report options", PrefsIds::OpenReportsCheck},
    {&PrefsReportFormatRow, nullptr, PrefsIds::ReportXMLRadio},
    {&PrefsReportDeltaRow, nullptr, PrefsIds::DeltaEChoice},
    {&PrefsCustomReportBox, "Custom Report Settings", PrefsIds::LogoPreview},
    {&PrefsProtectedModeBox, "Protected Mode", PrefsIds::ProtectedModeText},
};
} // namespace

TEST_F(PreferencesLayoutTest, EveryControlStartsInItsInitialState)
{
    wxDialog* dialog = NewDialog();
    BuildInto(dialog);
    // Each row names a control's id and its class, so exchanging a control for another class needs
    // a change here even if the id stays.
    ExpectWindows({{PrefsIds::TopPanel, "wxPanel"},
                   {PrefsIds::StartPageLabel, "wxStaticText"},
                   {PrefsIds::StartPageChoice, "wxChoice"},
                   {PrefsIds::NoPopupsCheck, "wxCheckBox"},
                   {PrefsIds::CustomFolderCheck, "wxCheckBox"},
                   {PrefsIds::CustomFolderField, "wxTextCtrl"},
                   {PrefsIds::CustomFolderButton, "wxButton"},
                   {PrefsIds::CustomFolderWarningIcon, "wxStaticBitmap"},
                   {PrefsIds::CustomFolderWarningText, "wxStaticText"},
                   {PrefsIds::SubfoldersCheck, "wxCheckBox"},
                   {TavikSharedIds::Separator, "wxStaticLine"},
                   {PrefsIds::OverwritePreviewsCheck, "wxCheckBox"},
                   {PrefsIds::ShareCheck, "wxCheckBox"},
                   {PrefsIds::ShareFolderField, "wxTextCtrl"},
                   {PrefsIds::ShareFolderButton, "wxButton"},
                   {PrefsIds::GamutScalingLabel, "wxStaticText"},
                   {PrefsIds::GamutScalingChoice, "wxChoice"},
                   {PrefsIds::ReportFolderLabel, "wxStaticText"},
                   {PrefsIds::ReportFolderField, "wxTextCtrl"},
                   {PrefsIds::ReportFolderButton, "wxButton"},
                   {PrefsIds::ReportFormatLabel, "wxStaticText"},
                   {PrefsIds::ReportPDFRadio, "wxRadioButton"},
                   {PrefsIds::ReportXMLRadio, "wxRadioButton"},
                   {PrefsIds::DeltaELabel, "wxStaticText"},
                   {PrefsIds::DeltaEChoice, "wxChoice"},
                   {PrefsIds::OverwriteReportsCheck, "wxCheckBox"},
                   {PrefsIds::OpenReportsCheck, "wxCheckBox"},
                   {PrefsIds::SubTitleLabel, "wxStaticText"},
                   {PrefsIds::SubTitleField, "wxTextCtrl"},
                   {PrefsIds::LogoLabel, "wxStaticText"},
                   {PrefsIds::LogoField, "wxTextCtrl"},
                   {PrefsIds::LogoSelectButton, "wxButton"},
                   {PrefsIds::LogoResetButton, "wxButton"},
                   {PrefsIds::LogoPreview, "wxStaticBitmap"},
                   {PrefsIds::ProtectedModeCheck, "wxCheckBox"},
                   {PrefsIds::PasswordResetButton, "wxButton"},
                   {PrefsIds::PasswordSetButton, "wxButton"},
                   {PrefsIds::ProtectedModeText, "wxStaticText"},
                   {PrefsIds::OkButton, "wxButton"},
                   {PrefsIds::CancelButton, "wxButton"},
                   {PrefsIds::HelpButton, "VDwxBitmapButton"}},
                  dialog);
    // The literal numbers pin these ids. The other checks use the names and would not notice a
    // renumbering.
    EXPECT_EQ(PrefsIds::OkButton, 5100);
    EXPECT_EQ(PrefsIds::CancelButton, 5101);
    EXPECT_EQ(PrefsIds::HelpButton, 5009);

    // Choices: their items, none selected.
    struct ChoiceFacts
    {
        int id;
        std::vector<std::string> items;
    };
    for (const ChoiceFacts& c : {ChoiceFacts{PrefsIds::StartPageChoice, {"Homepage"}},
                                 ChoiceFacts{PrefsIds::GamutScalingChoice, {"New (default)", "Old"}},
                                 ChoiceFacts{PrefsIds::DeltaEChoice, {"DeltaE-2000", "DeltaE-76"}}})
    {
        wxChoice* choice = Find<wxChoice>(c.id, dialog);
        EXPECT_EQ(Items(choice), c.items) << c.id;
        // Until something selects an entry, GetSelection() returns wxNOT_FOUND, which must not be
        // used as an index into the items.
        EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND) << c.id;
    }
    for (int id : {PrefsIds::NoPopupsCheck, PrefsIds::CustomFolderCheck, PrefsIds::SubfoldersCheck,
                   PrefsIds::OverwritePreviewsCheck, PrefsIds::ShareCheck, PrefsIds::OverwriteReportsCheck,
                   PrefsIds::OpenReportsCheck, PrefsIds::ProtectedModeCheck})
        EXPECT_FALSE(Find<wxCheckBox>(id, dialog)->GetValue()) << id;
    for (int id : {PrefsIds::CustomFolderField, PrefsIds::ShareFolderField, PrefsIds::ReportFolderField,
                   PrefsIds::SubTitleField, PrefsIds::LogoField})
        EXPECT_EQ(Find<wxTextCtrl>(id, dialog)->GetValue(), "") << id;
    // The logo path is read-only for the user but can still be set by code. The subtitle field is
    // the contrast: it takes typing.
    EXPECT_FALSE(Find<wxTextCtrl>(PrefsIds::LogoField, dialog)->IsEditable());
    EXPECT_TRUE(Find<wxTextCtrl>(PrefsIds::SubTitleField, dialog)->IsEditable());

    // The report format: PDF starts a group of two, so it is the one switched on.
    wxRadioButton* pdf = Find<wxRadioButton>(PrefsIds::ReportPDFRadio, dialog);
    wxRadioButton* xml = Find<wxRadioButton>(PrefsIds::ReportXMLRadio, dialog);
    EXPECT_TRUE(pdf->HasFlag(wxRB_GROUP));
    EXPECT_TRUE(pdf->GetValue());
    // Switching XML on has to switch PDF off, which happens only if both belong to one group. Had
    // XML started a group of its own, PDF would stay on and the next check would fail. The last
    // step restores the starting state.
    xml->SetValue(true);
    EXPECT_FALSE(pdf->GetValue());
    pdf->SetValue(true);

    // Pictures: the warning icon and the logo preview, which starts at 64 × 64.
    wxStaticBitmap* logo = Find<wxStaticBitmap>(PrefsIds::LogoPreview, dialog);
    // The size of the control and the size of its picture are checked separately, since the
    // control may have a size of its own. The picture checks compare dimensions, not pixels.
    EXPECT_EQ(logo->GetSize(), wxSize(64, 64));
    EXPECT_EQ(logo->GetBitmap().GetSize(), TavikBitmapsFunc(0).GetSize());
    EXPECT_EQ(Find<wxStaticBitmap>(PrefsIds::CustomFolderWarningIcon, dialog)->GetBitmap().GetSize(),
              TavikBitmapsFunc(4).GetSize());
    EXPECT_EQ(Find<wxStaticText>(PrefsIds::ProtectedModeText, dialog)->GetLabel(),
              "Enable this option to protect configurations and\nother settings from being modified.");
    EXPECT_EQ(Find<wxPanel>(PrefsIds::TopPanel, dialog)->GetSize(), wxSize(10, 10));

    // OK is the default button; OK and Cancel carry the toolkit's stock texts.
    wxButton* ok = Find<wxButton>(PrefsIds::OkButton, dialog);
    wxButton* cancel = Find<wxButton>(PrefsIds::CancelButton, dialog);
    EXPECT_EQ(dialog->GetDefaultItem(), ok);
    // The stock wording depends on platform and language, so the test asks for some text and not
    // for a certain one.
    EXPECT_FALSE(ok->GetLabel().empty());
    EXPECT_FALSE(cancel->GetLabel().empty());
    VDwxBitmapButton* help = Find<VDwxBitmapButton>(PrefsIds::HelpButton, dialog);
    EXPECT_EQ(help->GetBitmapSize(), wxSize(24, 24));
    // IsOk() is false for a bitmap without image data, so this catches a picture that failed to
    // load, which the size check alone might miss.
    EXPECT_TRUE(help->GetBitmap().IsOk());
}

// The eleven published sizers reach their groups; a second dialog's build takes them over.
TEST_F(PreferencesLayoutTest, PublishedSizersReachTheGroupsOfTheNewestDialog)
{
    wxDialog* first = NewDialog();
    BuildInto(first);
    std::vector<wxSizer*> firstSizers;
    for (const Published& p : kPublished)
    {
        SCOPED_TRACE(p.holds);
        // This must be an ASSERT: the lines below work on the sizer, and a null one should end the
        // test here.
        ASSERT_NE(*p.pointer, nullptr);
        // TakePublishedSizer hands the sizer back when it belongs to the given window. The last
        // check of this test shows the other case, where it returns null.
        EXPECT_EQ(TakePublishedSizer(first, *p.pointer), *p.pointer);
        if (p.frame)
        {
            // BoxLabel returns a wxString, so the comparison is by text and not by address.
            EXPECT_EQ(BoxLabel(*p.pointer), p.frame);
        }
        else
        {
            EXPECT_EQ(dynamic_cast<wxStaticBoxSizer*>(*p.pointer), nullptr);
        }
        EXPECT_NE(ItemOf(*p.pointer, first->FindWindow(p.holds)), nullptr);
        // Kept by value, because the second build overwrites the published variables.
        firstSizers.push_back(*p.pointer);
    }
    EXPECT_NE(ItemOf(PrefsReportFormatRow, first->FindWindow(PrefsIds::ReportPDFRadio)), nullptr);
    // The counter-check: the DeltaE choice stands in a row of its own, so looking for it in the
    // format row must find nothing.
    EXPECT_EQ(ItemOf(PrefsReportFormatRow, first->FindWindow(PrefsIds::DeltaEChoice)), nullptr);

    wxDialog* second = NewDialog();
    // The first dialog stays alive until TearDown, so its sizers still occupy their addresses. A
    // new sizer therefore cannot share an address with an old one, and the EXPECT_NE below is
    // meaningful.
    BuildInto(second);
    for (size_t i = 0; i < std::size(kPublished); ++i)
    {
        SCOPED_TRACE(kPublished[i].holds);
        EXPECT_NE(*kPublished[i].pointer, firstSizers[i]);
        EXPECT_EQ(TakePublishedSizer(second, *kPublished[i].pointer), *kPublished[i].pointer);
        // Code that still holds the older dialog gets null here, and so cannot change a group of
        // the newer dialog by mistake.
        EXPECT_EQ(TakePublishedSizer(first, *kPublished[i].pointer), nullptr);
    }
}

// Two columns side by side above the buttons; the indented groups stand 20 pixels in under
// their check boxes; OK, Cancel and Help at the bottom right.
TEST_F(PreferencesLayoutTest, ColumnsStandSideBySideAboveTheButtons)
{
    wxDialog* dialog = NewDialog();
    BuildInto(dialog);
    // Showing the dialog and handling the pending events lets sizes and positions settle before
    // they are measured.
    dialog->Show();
    tavik_test::RunPendingEvents();

    auto rect = [dialog](int id) { return RectOnPage(dialog->FindWindow(id), dialog); };
    // The static_cast is valid for framed groups alone. Passing one of the four plain groups, such
    // as PrefsReportFormatRow, would be undefined behaviour.
    auto frame = [dialog](wxSizer* sizer)
    { return RectOnPage(static_cast<wxStaticBoxSizer*>(sizer)->GetStaticBox(), dialog); };
    // Left column top to bottom, right column top to bottom, right column right of the left one.
    const wxSizer* left[] = {PrefsViewOptionsBox, PrefsProfileOptionsBox, PrefsShareBox, PrefsPMOptionsBox};
    const wxSizer* right[] = {PrefsReportOptionsBox, PrefsCustomReportBox, PrefsProtectedModeBox};
    // GetBottom() is the last pixel row inside the frame, so frames may touch but not overlap. A
    // frame at y 10 with height 50 ends at 59: the next one passes at 60 and fails at 59.
    for (size_t i = 1; i < std::size(left); ++i)
        EXPECT_GT(frame(const_cast<wxSizer*>(left[i])).y, frame(const_cast<wxSizer*>(left[i - 1])).GetBottom());
    for (size_t i = 1; i < std::size(right); ++i)
        EXPECT_GT(frame(const_cast<wxSizer*>(right[i])).y, frame(const_cast<wxSizer*>(right[i - 1])).GetBottom());
    EXPECT_GT(frame(PrefsReportOptionsBox).x, frame(PrefsViewOptionsBox).GetRight());
    EXPECT_EQ(frame(PrefsReportOptionsBox).y, frame(PrefsViewOptionsBox).y);

    EXPECT_EQ(rect(PrefsIds::CustomFolderField).x, rect(PrefsIds::CustomFolderCheck).x + 20);
    // A lower bound, unlike the exact 20 pixels asked of the custom folder field above.
    EXPECT_GE(rect(PrefsIds::ShareFolderField).x, rect(PrefsIds::ShareCheck).x + 20);

    const wxSize client = dialog->GetClientSize();
    const wxRect ok = rect(PrefsIds::OkButton), cancel = rect(PrefsIds::CancelButton), help = rect(PrefsIds::HelpButton);
    for (const wxRect& button : {ok, cancel, help})
        EXPECT_GT(button.y, frame(PrefsProtectedModeBox).GetBottom());
    // Platforms differ in the order of OK and Cancel, so either order passes as long as Help
    // stands to the right of both.
    EXPECT_GT(help.x, std::max(ok.GetRight(), cancel.GetRight()));
    // Help has to end close to the right edge: in a client area 600 pixels wide, its last column
    // must be at 581 or beyond.
    EXPECT_GT(help.GetRight(), client.x - 20);
    // The logo path takes the width of its cell beside the preview, as the subtitle does.
    EXPECT_GE(rect(PrefsIds::LogoField).width, rect(PrefsIds::SubTitleField).width - 64 - 2 * 5 - 10);
    // Every button, label and check box shows its whole text (the "..." buttons too).
    layout_test::ExpectTextsFit(dialog);
    // The checks above do not end the test when they fail, so a picture is still taken of a layout
    // that came out wrong.
    const wxString path = tavik_test::ScreenshotFolder() + "/LayoutPreferences.png";
    EXPECT_TRUE(tavik_test::SaveScreenshot(dialog, path)) << path;
}
