// The edit-link pages: the save flags by the shown and checked boxes, the exception bits both
// ways, the patch texts of the comparison, the profile lists, the size codes and the editor.
#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "MainWindowTestSupport.h"
#include "PageChecks.h"
#include "VDLanguage.h"
#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxImagePane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/EditLinkPageLogic.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

namespace
{
// The edit-link logic with the editor's file dialog answered by the test.
class ScriptedEditLink : public EditLinkPageLogic
{
public:
    using EditLinkPageLogic::EditLinkPageLogic;
    VDString editor;
    int asked = 0;

protected:
    VDString ChooseEditor() override
    {
        ++asked;
        return editor;
    }
};

ScriptedEditLink* scripted = nullptr;

WorkflowWindow* NewWindow()
{
    return new WorkflowWindow(
        [](W& window, W::Workflow workflow) -> VDwxWorkflowPageLogic*
        {
            if (workflow != W::EditLink)
                return nullptr;
            scripted = new ScriptedEditLink(window, workflow);
            return scripted;
        });
}

void ShowSaveBoxes(WorkflowWindow& w, bool preview, bool report, bool reprofiler)
{
    w.h.Control(ELSaveIds::PreviewProfileCheck).Show(preview);
    w.h.Control(ELSaveIds::ProfileReportCheck).Show(report);
    w.h.Control(ELSaveIds::ReprofilerReportCheck).Show(reprofiler);
}
} // namespace

// Save on page 6: preview 1 (5 checked), profile report 2 (10), reprofiler report 16 (48);
// a hidden box adds nothing.
TEST(EditLinkPages, SaveFlagsFollowTheShownAndCheckedBoxes)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    w->Show(6);
    const struct
    {
        bool shown[3];
        bool checked[3];
        int64_t flags;
    } cases[] = {
        {{true, false, false}, {false, false, false}, 1},  {{true, false, false}, {true, false, false}, 5},
        {{false, true, false}, {false, false, false}, 2},  {{false, true, false}, {false, true, false}, 10},
        {{false, false, true}, {false, false, false}, 16}, {{false, false, true}, {false, false, true}, 48},
        {{false, false, false}, {true, true, true}, 0},    {{true, true, true}, {true, true, true}, 63},
    };
    const int boxes[] = {ELSaveIds::PreviewProfileCheck, ELSaveIds::ProfileReportCheck,
                         ELSaveIds::ReprofilerReportCheck};
    w->h.Type(ELSaveIds::NameField, "Warmer");
    for (const auto& c : cases)
    {
        ShowSaveBoxes(*w, c.shown[0], c.shown[1], c.shown[2]);
        for (int b = 0; b < 3; ++b)
            w->h.Control(boxes[b]).SetBool(c.checked[b]);
        w->h.ClearReceived();
        w->window->EnablePageControl(MainIds::NextButton, true);
        ASSERT_TRUE(w->h.Click(MainIds::NextButton));
        const auto save = w->h.Last(MsgEditLinkSave);
        EXPECT_EQ(save.Value2, c.flags) << c.flags;
        EXPECT_EQ(save.Value, 0);
        EXPECT_EQ(save.Text, "Warmer");
        EXPECT_EQ(save.TargetId, WorkflowWindow::Object(W::EditLink));
    }
}

// Next walks 4, 5, 6 and only page 6 saves.
TEST(EditLinkPages, NextWalksThePagesThenSaves)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    // Next is the library's to allow (3/4041), page by page.
    w->Send(W::EditLink, MsgCommandState, MsgEditLinkSave, "1");
    ASSERT_TRUE(w->h.Click(MainIds::NextButton));
    EXPECT_EQ(w->window->GetCurrentPage(), 5);
    w->Send(W::EditLink, MsgCommandState, MsgEditLinkSave, "1");
    ASSERT_TRUE(w->h.Click(MainIds::NextButton));
    EXPECT_EQ(w->window->GetCurrentPage(), 6);
    EXPECT_TRUE(w->h.Received(MsgEditLinkSave).empty());
    w->Send(W::EditLink, MsgCommandState, MsgEditLinkSave, "0");
    EXPECT_FALSE(w->h.Control(MainIds::NextButton).IsEnabled());
    w->Send(W::EditLink, MsgCommandState, MsgEditLinkSave, "1");
    ASSERT_TRUE(w->h.Click(MainIds::NextButton));
    EXPECT_EQ(w->h.Received(MsgEditLinkSave).size(), 1u);
}

// 4046: bits without a box (0x400) leave every box off and the plain caption; the
// secondaries' bit checks its box, opens the area and takes the expert caption. Checking a
// box sends the bits of all nine and opens the area.
TEST(EditLinkPages, ExceptionBitsBothWays)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    w->Show(5);
    auto* area = dynamic_cast<wxStaticBoxSizer*>(ELExceptionsSizer);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->GetStaticBox()->IsShown());
    const VDString plain = VDLanguage::Get()->GetText("ELDstSpaceCaption", "ELDstSpaceCaption");
    const VDString expert =
        VDLanguage::Get()->GetText("ELDstSpaceExpertOptionsCaption", "ELDstSpaceExpertOptionsCaption");

    w->Send(W::EditLink, MsgEditLinkExceptionBits, 0x400);
    for (int id = ELSettingsIds::PurifyBlack100Check; id <= ELSettingsIds::PurifyTriplexCheck; ++id)
        EXPECT_FALSE(w->h.Control(id).GetBool()) << id;
    EXPECT_FALSE(area->GetStaticBox()->IsShown());
    EXPECT_EQ(w->h.Shows(ELSettingsIds::AfterEditingLabel), plain.c_str());

    w->Send(W::EditLink, MsgEditLinkExceptionBits, 0x1000);
    EXPECT_TRUE(w->h.Control(ELSettingsIds::PurifySecondariesCheck).GetBool());
    EXPECT_FALSE(w->h.Control(ELSettingsIds::PurifyBlack100Check).GetBool());
    EXPECT_TRUE(area->GetStaticBox()->IsShown());
    EXPECT_EQ(w->h.Shows(ELSettingsIds::AfterEditingLabel), expert.c_str());
    EXPECT_TRUE(w->h.Received(MsgEditLinkExceptionBits).empty()) << "an announcement never goes back";

    // The library allows the boxes by the bits of its text.
    w->Send(W::EditLink, MsgCommandState, MsgEditLinkExceptionBits, "17");
    EXPECT_TRUE(w->h.Control(ELSettingsIds::PurifyBlack100Check).IsEnabled());
    EXPECT_TRUE(w->h.Control(ELSettingsIds::PurifyCMY100Check).IsEnabled());
    EXPECT_FALSE(w->h.Control(ELSettingsIds::PurifyGrayCheck).IsEnabled());
    w->Send(W::EditLink, MsgCommandState, MsgEditLinkExceptionBits, "8191");

    ASSERT_TRUE(w->h.Click(ELSettingsIds::PurifyGrayCheck));
    EXPECT_EQ(w->h.Last(MsgEditLinkExceptionBits).Value, 0x1004);
    ASSERT_TRUE(w->h.Click(ELSettingsIds::PurifySecondariesCheck));
    EXPECT_EQ(w->h.Last(MsgEditLinkExceptionBits).Value, 0x4);
}

// 3012: value 0 fills the single view (with the pane's patch count, none here); value 1 with
// three lines fills what exists, leaves the rest empty and keeps the difference hidden.
TEST(EditLinkPages, PatchTextsTakeTheLinesThatExist)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    w->Show(5);
    w->h.Control(ELSettingsIds::AfterEditingName).SetString("old");
    w->h.Control(ELSettingsIds::BeforeEditingName).SetString("old");
    w->Send(W::EditLink, MsgStatusText, 1, "unused\nunused\n10 20 30");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::AfterEditingName), "10 20 30");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::AfterEditingValue), "unused");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::BeforeEditingName), "");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::BeforeEditingValue), "");
    EXPECT_FALSE(w->h.Control(ELSettingsIds::DeltaELabel).IsShown());

    w->Send(W::EditLink, MsgStatusText, 1, "a\nRGB\n1 2 3\nLab\nb\nCMYK\n4 5 6\n\n2.5");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::AfterEditingName), "1 2 3 | Lab");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::BeforeEditingName), "4 5 6");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::BeforeEditingValue), "CMYK");
    EXPECT_TRUE(w->h.Control(ELSettingsIds::DeltaELabel).IsShown());
    EXPECT_EQ(w->h.Shows(ELSettingsIds::DeltaEValue), "2.5");

    w->Send(W::EditLink, MsgStatusText, 0, "12\nRGB\n1 2 3");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::PatchCounter), "12");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::SourceSpaceValue), "RGB");
    EXPECT_EQ(w->h.Shows(ELSettingsIds::SourceSpaceName), "1 2 3");
}

// 4050 with value 0 and no text names item 0 "Unknown"; an empty text on another item
// selects it; the user's choice goes out as its index.
TEST(EditLinkPages, ProfileListsFollowTheItemProtocol)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    w->Show(5);
    const VDString unknown = VDLanguage::Get()->GetText("Unknown", "Unknown");
    w->Send(W::EditLink, MsgEditLinkSourceProfiles, -1);
    EXPECT_FALSE(w->h.Control(ELSettingsIds::SourceCombo).IsEnabled());
    w->Send(W::EditLink, MsgEditLinkSourceProfiles, 0);
    w->Send(W::EditLink, MsgEditLinkSourceProfiles, 1, "sRGB");
    EXPECT_EQ(w->h.Control(ELSettingsIds::SourceCombo).GetItemString(0), unknown);
    w->Send(W::EditLink, MsgEditLinkSourceProfiles, 1);
    EXPECT_EQ(w->h.Control(ELSettingsIds::SourceCombo).GetInt(), 1);
    EXPECT_TRUE(w->h.Control(ELSettingsIds::SourceCombo).IsEnabled());
    ASSERT_TRUE(w->h.Choose(ELSettingsIds::SourceCombo, 0));
    EXPECT_EQ(w->h.Last(MsgEditLinkSourceProfiles).Value, 0);
}

// Size: Auto and Medium both send 0, which shows as Medium; the other sizes have codes.
TEST(EditLinkPages, SizeCodes)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    w->Show(6);
    const int64_t sent[] = {0, -1, 0, -2, -3};
    for (int item : {1, 0, 3, 2, 4})
    {
        ASSERT_TRUE(w->h.Choose(ELSaveIds::SizeChoice, item));
        EXPECT_EQ(w->h.Last(MsgEditLinkProfileSize).Value, sent[item]) << item;
    }
    const struct
    {
        int64_t code;
        int item;
    } received[] = {{0, 2}, {2, 2}, {-1, 1}, {-2, 3}, {-3, 4}};
    for (const auto& r : received)
    {
        w->Send(W::EditLink, MsgEditLinkProfileSize, r.code);
        EXPECT_EQ(w->h.Control(ELSaveIds::SizeChoice).GetInt(), r.item) << r.code;
    }
}

// The editor is chosen in a dialog (nothing sent when cancelled); the library's path shows
// and enables Edit...; an edited image's name arrives only in the modes that show it.
TEST(EditLinkPages, EditorAndImage)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    ASSERT_NE(scripted, nullptr);
    ASSERT_TRUE(w->h.Click(ELModeIds::SelectAppButton));
    EXPECT_EQ(scripted->asked, 1);
    EXPECT_TRUE(w->h.Received(MsgWindowCommand).empty());
    scripted->editor = "/usr/bin/editor";
    ASSERT_TRUE(w->h.Click(ELModeIds::SelectAppButton));
    EXPECT_EQ(w->h.Last(MsgWindowCommand).Value, 0);
    EXPECT_EQ(w->h.Last(MsgWindowCommand).Text, "/usr/bin/editor");

    w->Send(W::EditLink, MsgWindowCommand, 0, "/usr/bin/editor");
    EXPECT_TRUE(w->h.Control(ELModeIds::EditButton).IsEnabled());
    w->Send(W::EditLink, MsgWindowCommand, 0, "");
    EXPECT_FALSE(w->h.Control(ELModeIds::EditButton).IsEnabled());

    w->Send(W::EditLink, MsgEditLinkSourceMode, 1, "");
    EXPECT_EQ(scripted->GetEditLinkMode(), 1);
    w->h.Control(ELModeIds::ImageNameText).SetString("before");
    w->Send(W::EditLink, MsgEditorFile, 0, "/tmp/edited.tif");
    EXPECT_EQ(w->h.Shows(ELModeIds::ImageNameText), "before");
    w->Send(W::EditLink, MsgEditLinkSourceMode, 2, "");
    EXPECT_EQ(scripted->GetEditLinkMode(), 2);
    w->Send(W::EditLink, MsgEditorFile, 0, "/tmp/edited.tif");
    EXPECT_EQ(w->h.Shows(ELModeIds::OpenEditedText), "edited.tif");
}

// The three pages, looked at: source and editor, the comparison with the exceptions open,
// the save page.
TEST(EditLinkPages, PicturedPagesShowTheirValuesWithEveryControlWhole)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    w->Send(W::EditLink, MsgEditLinkSourceMode, 0, "");
    w->Send(W::EditLink, MsgWindowCommand, 0, "/usr/bin/image-editor");
    w->Send(W::EditLink, MsgWindowCommand, 3, "No editor in the stand-in");
    w->h.Screenshot("EditLinkSource");
    tavik_test::ExpectControlsInPlace(w->window);
    w->Show(5);
    w->Send(W::EditLink, MsgEditLinkSourceProfiles, 0, "sRGB");
    w->Send(W::EditLink, MsgEditLinkTargetProfiles, 0, "Coated CMYK");
    w->Send(W::EditLink, MsgStatusText, 1, "3\nRGB\n255 0 0\n\nx\nCMYK\n0 100 100 0\n\n2.4");
    w->Send(W::EditLink, MsgEditLinkExceptionBits, 0x11);
    w->h.Screenshot("EditLinkCompare");
    tavik_test::ExpectControlsInPlace(w->window);
    w->Show(6);
    w->Send(W::EditLink, MsgEditLinkResultName, 0, "Edited Link");
    w->h.Screenshot("EditLinkSave");
    tavik_test::ExpectControlsInPlace(w->window);
    EXPECT_EQ(w->h.Shows(ELSaveIds::NameField), "Edited Link");
}

// The source modes go out as 4052 with the mode's own choice; a device link chosen from the
// list goes out as window command 6.
TEST(EditLinkPages, SourceModesAndLinks)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    w->Send(W::EditLink, MsgEditLinkDeviceLinks, 0, "First.icc");
    w->Send(W::EditLink, MsgEditLinkDeviceLinks, 1, "Second.icc");
    ASSERT_TRUE(w->h.Click(ELModeIds::ModifyExistingRadio));
    EXPECT_EQ(w->h.Last(MsgEditLinkSourceMode).Value, 1);
    // The library answers with the mode, which shows its panel.
    w->Send(W::EditLink, MsgEditLinkSourceMode, 1, "");
    ASSERT_TRUE(w->h.Choose(ELModeIds::ExistingCombo, 1));
    EXPECT_EQ(w->h.Last(MsgWindowCommand).Value, 6);
    EXPECT_EQ(w->h.Last(MsgWindowCommand).Text, "Second.icc");
    ASSERT_TRUE(w->h.Click(ELModeIds::FromImageRadio));
    EXPECT_EQ(w->h.Last(MsgEditLinkSourceMode).Value, 2);
    EXPECT_EQ(w->h.Last(MsgEditLinkSourceMode).Text, "");
}

// Minimising and restoring the window words the information texts of the source mode that is set
// again and wraps them anew.
TEST(EditLinkPages, MinimiseAndRestoreRewordTheInfoTexts)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    auto text = [](const char* key) { return std::string(VDLanguage::Get()->GetText(key, key).c_str()); };
    auto unwrapped = [&w](int id)
    {
        wxWindow* label = w->window->FindWindow(id);
        wxString shown = label ? label->GetLabel() : wxString();
        shown.Replace("\n", " ");
        return shown.ToStdString();
    };
    const struct
    {
        int mode;
        bool minimised;
        int first, second;
        std::string firstText, secondText;
    } cases[] = {
        {0, true, ELModeIds::OpenImageText, ELModeIds::OpenImageInfoText, text("ELOpenSelectImageInfoText"),
         text("ELOpenSelectImageInfo2Text")},
        {1, false, ELModeIds::OpenImageText, ELModeIds::OpenImageInfoText,
         text("ELOpenSelectImageModifyDLInfoText"), text("ELOpenSelectImageInfo2Text")},
        {2, false, ELModeIds::FromImageText, ELModeIds::FromImageInfoText, text("ELDLFromImageInfoText"),
         text("ELDLFromImageInfo2Text")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        w->Send(W::EditLink, MsgEditLinkSourceMode, c.mode, "");
        for (int id : {c.first, c.second})
            w->window->FindWindow(id)->SetLabel("stale");
        wxIconizeEvent iconize(w->window->wxWindow::GetId(), c.minimised);
        iconize.SetEventObject(w->window);
        w->window->GetEventHandler()->ProcessEvent(iconize);
        EXPECT_EQ(unwrapped(c.first), c.firstText);
        EXPECT_EQ(unwrapped(c.second), c.secondText);
    }
}

// Announced, the edit-link object owns the page's image pane: the pane answers to its id and
// shows the image fitted whole and centred; its other view settings stay.
TEST(EditLinkPages, TheAnnouncedObjectOwnsTheImagePane)
{
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->Show(4);
    auto* pane = dynamic_cast<VDwxImagePane*>(w->window->FindWindow(ELModeIds::ImagePane));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->VDCommObject::GetId(), WorkflowWindow::Object(W::EditLink));
    EXPECT_EQ(pane->GetViewFlags() & (VDwxImagePane::ViewFitBoth | VDwxImagePane::ViewCentre),
              VDwxImagePane::ViewFitBoth | VDwxImagePane::ViewCentre);
    EXPECT_EQ(pane->GetViewFlags() & VDwxImagePane::ViewCompare, 0);
}

// Each way's information lines, chosen with a click on its radio button at a laptop's window
// size, show their whole text inside their group: wrapped to its width, or shortened with the
// whole text as tool tip. The first line of a new link was cut at the group's edge.
TEST(EditLinkPages, EveryWaysInformationLinesAreReadableInsideTheirGroup)
{
    main_window_test::ProgramStrings strings;
    std::unique_ptr<WorkflowWindow> w(NewWindow());
    w->window->SetSize(1280, 720);
    w->Show(4);
    auto text = [](const char* key)
    { return wxString::FromUTF8(VDLanguage::Get()->GetText(key, key).c_str()); };
    const struct
    {
        int radio;
        int mode;
        wxSizer** group;
        int line;
        const char* key;
    } cases[] = {
        {ELModeIds::CreateNewRadio, 0, &ELCreateNewSizer, ELModeIds::CreateNewText, "ELNewDLInfoText"},
        {ELModeIds::CreateNewRadio, 0, &ELEditSizer, ELModeIds::OpenImageText, "ELOpenSelectImageInfoText"},
        {ELModeIds::CreateNewRadio, 0, &ELEditSizer, ELModeIds::OpenImageInfoText,
         "ELOpenSelectImageInfo2Text"},
        {ELModeIds::ModifyExistingRadio, 1, &ELExistingSizer, ELModeIds::ExistingText,
         "ELExistingDLInfoText"},
        {ELModeIds::ModifyExistingRadio, 1, &ELEditSizer, ELModeIds::OpenImageText,
         "ELOpenSelectImageModifyDLInfoText"},
        {ELModeIds::FromImageRadio, 2, &ELFromImageSizer, ELModeIds::FromImageText, "ELDLFromImageInfoText"},
        {ELModeIds::FromImageRadio, 2, &ELFromImageSizer, ELModeIds::FromImageInfoText,
         "ELDLFromImageInfo2Text"},
    };
    // Twice round: a way chosen again after the others shows its lines whole as well.
    for (const int pass : {0, 1})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.key) + " pass " + std::to_string(pass));
            ASSERT_TRUE(w->h.Click(c.radio));
            // The library answers with the mode, which shows its panel.
            w->Send(W::EditLink, MsgEditLinkSourceMode, c.mode, "");
            tavik_test::RunPendingEvents();
            auto* label = dynamic_cast<wxStaticText*>(w->window->FindWindow(c.line));
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(label->IsShownOnScreen());
            auto* box = dynamic_cast<wxStaticBoxSizer*>(*c.group);
            ASSERT_NE(box, nullptr);
            const wxRect group = box->GetStaticBox()->GetScreenRect();
            const wxRect shown = label->GetScreenRect();
            EXPECT_GE(shown.GetLeft(), group.GetLeft());
            EXPECT_LE(shown.GetRight(), group.GetRight()) << "the line runs past its group's edge";
            EXPECT_LE(shown.GetBottom(), group.GetBottom()) << "the line runs below its group";
            // As tall as its lines: a second line below the label's height is not shown.
            label->InvalidateBestSize();
            EXPECT_GE(shown.height, label->GetBestSize().y) << "lines cut below the label";
            wxString joined = label->GetLabelText();
            joined.Replace("\n", " ");
            if (label->GetToolTipText() == text(c.key))
                continue;
            EXPECT_EQ(joined, text(c.key)) << "neither the whole text nor a tool tip with it";
            // Every wrapped line fits the label's width.
            for (const wxString& row : wxSplit(label->GetLabelText(), '\n', 0))
                EXPECT_LE(label->GetTextExtent(row).x, shown.width) << row;
        }
    }
    w->h.Screenshot("EditLinkInfoLinesAt1280");
}
