// The workflow pages' texts from the string database, applied to the pages as the main window's
// layout builds them: every page's texts with and without the string files against a reviewed
// dump, the fallbacks of missing keys in the order the tables apply them, "$EMPTY", item and tab
// handling, and the presentation settings that go with the texts.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "PageHarness.h"
#include "VDLanguage.h"
#include "WorkflowPagesStandIn.h"
#include "WxTestApp.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomButton.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "texts/PageTexts.h"

using namespace page_texts;
using tavik_test::PageHarness;

namespace
{
const PageTextTable* const kTables[] = {&kSharedSaveTexts, &kDeviceLinkTexts, &kEditedLinkTexts,
                                        &kPrinterTexts, &kInkSavingAndLinearisationTexts};

wxWindow* NewMainWindow(wxWindow*)
{
    return tavik_test::NewWorkflowPagesWindow();
}

std::string Std(const wxString& text)
{
    return std::string(text.utf8_str());
}

std::string ItemsOf(wxWindow* window)
{
    std::vector<wxString> items;
    int selection = wxNOT_FOUND;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
    {
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            items.push_back(book->GetPageText(i));
    }
    else if (auto* box = dynamic_cast<wxRadioBox*>(window))
    {
        for (unsigned i = 0; i < box->GetCount(); ++i)
            items.push_back(box->GetString(i));
        selection = box->GetSelection();
    }
    else if (auto* list = dynamic_cast<wxItemContainer*>(window))
    {
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(list->GetString(i));
        selection = list->GetSelection();
    }
    if (items.empty())
        return "";
    std::string text = " items[" + std::to_string(selection) + "]";
    for (const wxString& item : items)
        text += " <" + Std(item) + ">";
    return text;
}

std::string ShownText(wxWindow* window)
{
    if (auto* field = dynamic_cast<wxTextCtrl*>(window))
        return Std(field->GetValue());
    if (auto* combo = dynamic_cast<VDwxComboBox*>(window))
        return Std(combo->GetValue());
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(window))
        return Std(link->GetLabel());
    return Std(window->GetLabel());
}

std::string Presentation(wxWindow* window)
{
    std::string text;
    const wxColour colour = window->GetForegroundColour();
    if (colour == kNoteColour)
        text += " note-colour";
    const int points = window->GetFont().GetPointSize();
    if (points != wxNORMAL_FONT->GetPointSize())
        text += " " + std::to_string(points) + "pt";
    if (!window->IsEnabled())
        text += " disabled";
    if (!window->IsShown())
        text += " hidden";
    if (auto* button = dynamic_cast<VDwxCustomButton*>(window))
        text += " style=" + std::to_string(button->GetButtonStyle());
    return text;
}

// One line per target of the tables, in their order, each target once: what a user sees of it.
std::string Dump(wxWindow* root)
{
    std::ostringstream out;
    std::vector<const void*> seen;
    for (const PageTextTable* table : kTables)
    {
        out << "# " << table->name << "\n";
        for (size_t i = 0; i < table->count; ++i)
        {
            const PageText& row = table->rows[i];
            const void* target = row.group ? static_cast<const void*>(row.group) : reinterpret_cast<const void*>(intptr_t(row.id));
            if (std::find(seen.begin(), seen.end(), target) != seen.end())
                continue;
            seen.push_back(target);
            if (row.group)
            {
                wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(*row.group);
                out << "group " << row.key << ": " << (box ? "[" + Std(box->GetStaticBox()->GetLabel()) + "]" : "(none)")
                    << "\n";
                continue;
            }
            wxWindow* window = root->FindWindow(row.id);
            out << row.id << ": ";
            if (!window)
            {
                out << "(none)\n";
                continue;
            }
            out << "[" << ShownText(window) << "]";
            if (window->GetToolTip())
                out << " tip[" << Std(window->GetToolTipText()) << "]";
            out << ItemsOf(window) << Presentation(window) << "\n";
        }
    }
    return out.str();
}

std::string SourceFolder()
{
    const char* folder = std::getenv("TAVIK_SOURCE_DIR");
    return folder ? folder : "";
}

// The dump against its reviewed copy in tests/Projects/Tavik/texts/PageTexts; with
// TAVIK_UPDATE_DUMPS set the copy is written anew (then reviewed by hand before it is kept).
void ExpectDump(const std::string& dump, const std::string& name)
{
    const std::string path = SourceFolder() + "/tests/Projects/Tavik/texts/PageTexts/" + name;
    if (std::getenv("TAVIK_UPDATE_DUMPS"))
    {
        std::ofstream(path, std::ios::binary) << dump;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << path;
    const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream got(dump), want(expected);
    std::string gotLine, wantLine;
    int line = 0;
    while (std::getline(want, wantLine))
    {
        ++line;
        std::getline(got, gotLine);
        EXPECT_EQ(gotLine, wantLine) << name << " line " << line;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << name << ": more lines than reviewed";
}

void LoadShippedStringFiles()
{
    VDLanguage* language = VDLanguage::Get();
    for (const char* name : {"VDStrings-UTF8.txt", "ProfileMgr-UTF8.txt", "ApplicationStrings-UTF8.txt"})
        language->LoadStringFile((std::string(std::getenv("TAVIK_PROGRAM_DIR")) + "/" + name).c_str(), true);
    language->SetLanguage(0);
}

class PageTextsTest : public ::testing::Test
{
protected:
    // Every test starts without string files and without notes of missing keys.
    void SetUp() override { VDLanguage::DeleteInstance(); }
    void TearDown() override { VDLanguage::DeleteInstance(); }

    wxWindow* BuildMainWindow()
    {
        main = h.Build(NewMainWindow);
        return main;
    }

    static void SelectPage(wxWindow* root, int page)
    {
        dynamic_cast<wxBookCtrlBase*>(root->FindWindow(MainIds::PageBook))->ChangeSelection(page);
        root->Layout();
        tavik_test::RunPendingEvents();
    }

    std::string Label(int id) const { return ShownText(main->FindWindow(id)); }
    std::string Tip(int id) const { return Std(main->FindWindow(id)->GetToolTipText()); }

    PageHarness h;
    wxWindow* main = nullptr;
};
} // namespace

// With and without the string files: the texts of every page, and pictures of the pages with
// the most texts.
TEST_F(PageTextsTest, EveryPageMatchesTheReviewedDump)
{
    const struct
    {
        bool strings;
        const char* name;
    } kCases[] = {{false, "WithoutStringFiles"}, {true, "WithStringFiles"}};
    for (const auto& c : kCases)
    {
        VDLanguage::DeleteInstance();
        if (c.strings)
            LoadShippedStringFiles();
        PageHarness harness;
        wxWindow* root = harness.Build(NewMainWindow);
        InitPageTexts(root, {});
        ExpectDump(Dump(root), std::string(c.name) + ".txt");
        for (int page : {MainPages::DLMode, MainPages::ICCCMYKMode})
        {
            SelectPage(root, page);
            harness.Screenshot(wxString::Format("Texts%d%s", page, c.name));
        }
        // The black generation tab, with its notes.
        SelectPage(root, MainPages::DLMode);
        harness.Find<wxBookCtrlBase>(DLModeIds::Notebook)->ChangeSelection(2);
        root->Layout();
        harness.Screenshot(wxString::Format("Texts%dBlackGeneration%s", MainPages::DLMode, c.name));
    }
}

// Every key of the tables has an English text in the shipped string files, so that no page
// shows a key or a layout stand-in once they are loaded.
TEST_F(PageTextsTest, TheShippedStringFilesHaveEveryKey)
{
    LoadShippedStringFiles();
    VDLanguage* language = VDLanguage::Get();
    for (const PageTextTable* table : kTables)
    {
        for (size_t i = 0; i < table->count; ++i)
        {
            const PageText& row = table->rows[i];
            std::vector<const char*> keys;
            if (row.key)
                keys.push_back(row.key);
            for (int n = 0; n < row.itemCount; ++n)
            {
                if (!row.items[n].fixed)
                    keys.push_back(row.items[n].key);
            }
            for (const char* key : keys)
                EXPECT_FALSE(language->GetText(key, "", false).IsEmpty()) << table->name << ": " << key;
        }
    }
}

// Without string files a key is noted with the first non-empty text it is asked with, and
// later controls under that key show that text rather than their own default or layout text.
TEST_F(PageTextsTest, MissingKeysShowWhatTheFirstLookupNoted)
{
    BuildMainWindow();
    const std::string modeCaption = Label(ICCCMYKIds::ModeLabel);
    const std::string loadLabel = Label(ICCDataIds::LoadButton);
    const std::string measureLabel = Label(ICCDataIds::MeasureButton);
    const std::string blackGenerationCaption = Label(DLBlackGenIds::ModeLabel);
    const std::string cmyCheck = Label(DLExceptionsIds::CMY100Check);
    ASSERT_NE(modeCaption, "");
    ASSERT_NE(loadLabel, "Load");
    InitPageTexts(main, {});

    wxBookCtrlBase* modeTabs = h.Find<wxBookCtrlBase>(DLModeIds::Notebook);
    ASSERT_EQ(modeTabs->GetPageCount(), 3u);
    EXPECT_EQ(Std(modeTabs->GetPageText(0)), "dDLRenderingBox");
    EXPECT_EQ(Std(modeTabs->GetPageText(1)), "dExceptionsBox");
    EXPECT_EQ(Std(modeTabs->GetPageText(2)), "Black-Generation");
    wxBookCtrlBase* cmykTabs = h.Find<wxBookCtrlBase>(ICCCMYKIds::Notebook);
    EXPECT_EQ(Std(cmykTabs->GetPageText(0)), "General");
    EXPECT_EQ(Std(cmykTabs->GetPageText(1)), "Black-Generation");

    const struct
    {
        int id;
        std::string label;
    } kLabels[] = {
        {ICCRGBIds::ModeLabel, modeCaption},
        {ICCReprofilerIds::SettingLabel, modeCaption}, // not its own default "Setting:"
        {ICCDataIds::ProfileLabel, "Printer Profile:"},
        {ICCReprofilerIds::MatchLabel, "Match:"},
        {LINSelectIds::LoadButton, loadLabel},         // not "Load"
        {LINSelectIds::MeasureButton, measureLabel},   // not "Measure"
        {SIModeIds::BlackPointLabel, blackGenerationCaption},
        {ELSettingsIds::PurifyCMY100Check, cmyCheck},
        {ELModeIds::SelectAppButton, "ELSelectEditAppBtn"},
        {ELModeIds::OpenEditedButton, "Open edited image"},
        {DLRenderingIds::GrayBalanceLabel, "GrayBalanceCaption"},
        {SISaveIds::NamingLink, "Naming Templates..."},
        {LINSettingsIds::ProtectLightsLabel, "Protect Lights:"},
    };
    for (const auto& expected : kLabels)
        EXPECT_EQ(Label(expected.id), expected.label) << expected.id;

    const struct
    {
        int id;
        bool installed;
        std::string tip;
    } kTips[] = {
        {DLExceptionsIds::RangeLabel, true, " "}, // the second, resolved lookup finds the note
        {DLExceptionsIds::PrimaryCCheck, true, " "},
        {ELSettingsIds::PurifyBlack100Check, true, " "},
        {ELSettingsIds::PurifyTriplexCheck, true, " "},
        {DLBlackGenIds::PreserveBlackCheck, true, "Preserve0BlackToolTip"},
        {DLBlackGenIds::CompensateTACCheck, true, "CompensateTACToolTip"},
        {DLExceptionsIds::BlackOverprintCheck, false, ""},
        {ELModeIds::OpenEditedButton, false, ""},
        {LINSelectIds::LoadButton, false, ""},
        {ELSettingsIds::FitWidthCheck, true, "Resize the chart to fit the width"},
    };
    for (const auto& expected : kTips)
    {
        wxWindow* window = main->FindWindow(expected.id);
        EXPECT_EQ(window->GetToolTip() != nullptr, expected.installed) << expected.id;
        EXPECT_EQ(Tip(expected.id), expected.tip) << expected.id;
    }
}

// A choice the layout left empty fills in index order and selects item 0; the save pages'
// size choices all list the same five entries.
TEST_F(PageTextsTest, EmptyChoicesFillInOrderWithTheFirstItemSelected)
{
    BuildMainWindow();
    InitPageTexts(main, {});
    wxChoice* intents = h.Find<wxChoice>(DLRenderingIds::Intent1Choice);
    const char* const kIntents[] = {"Perceptual", "Relative Colorimetric", "Saturation",
                                    "Absolute Colorimetric", "-----------------", "Default Compression",
                                    "Blackpoint Compensation", "Absolute Compression", "Minimal Compression",
                                    "Minimal Relative Compression", "Minimum White Compression"};
    ASSERT_EQ(intents->GetCount(), 11u);
    for (unsigned i = 0; i < 11; ++i)
        EXPECT_EQ(Std(intents->GetString(i)), kIntents[i]) << i;
    EXPECT_EQ(intents->GetSelection(), 0);
    VDwxChoiceCtrl* blackPoint = h.Find<VDwxChoiceCtrl>(DLBlackGenIds::BlackPointChoice);
    EXPECT_EQ(blackPoint->GetCount(), 5u);
    EXPECT_EQ(blackPoint->GetSelection(), 0);
    for (int id : {DLSaveIds::SizeChoice, ELSaveIds::SizeChoice, ICCSaveIds::SizeChoice, SISaveIds::SizeChoice})
        EXPECT_EQ(ItemsOf(main->FindWindow(id)), " items[0] <Auto> <Small> <Medium> <Large> <Very Large>") << id;
    EXPECT_EQ(ItemsOf(main->FindWindow(LINSaveIds::SizeChoice)).substr(0, 26), " items[0] <Small> <Large>");
}

// A key whose text begins with "$EMPTY": a keyed label keeps what the layout gave it, a resolved
// label or tool tip becomes empty.
TEST_F(PageTextsTest, EmptyMarkedTextsKeepKeyedLabelsAndEmptyResolvedOnes)
{
    VDLanguage::Get()->AddStringText("DLSaveProfileNameCaption =\n{\n\teng = $EMPTY\n}\n"
                                     "FitWidthCheck =\n{\n\teng = $EMPTY\n}\n"
                                     "FitWidthCheckTip =\n{\n\teng = $EMPTY\n}\n"
                                     "FSBDialogLink =\n{\n\teng = $EMPTY\n}\n",
                                     true);
    BuildMainWindow();
    const std::string layoutCaption = Label(DLSaveIds::NameLabel);
    ASSERT_NE(layoutCaption, "");
    InitPageTexts(main, {});
    EXPECT_EQ(Label(DLSaveIds::NameLabel), layoutCaption);
    for (int id : {ICCDataIds::FitWidthCheck, ELSettingsIds::FitWidthCheck, LINSelectIds::FitWidthCheck})
    {
        EXPECT_EQ(Label(id), "") << id;
        EXPECT_EQ(main->FindWindow(id)->GetToolTip(), nullptr) << id;
    }
    EXPECT_EQ(Label(DLSaveIds::NamingLink), "");
}

// The profile name "Untitled.icc": the first save page's field keeps its layout value when no
// string file has the key, and that value, noted for the key, starts the other two.
TEST_F(PageTextsTest, TheFirstNameFieldNotesItsValueForTheOtherSavePages)
{
    const struct
    {
        const char* strings;
        const char* deviceLinkValue;
        std::vector<std::string> expected; // device link, edited link, printer
    } kCases[] = {
        {"", "Proof.icc", {"Proof.icc", "Proof.icc", "Proof.icc"}},
        {"", "", {"", "Own.icc", "Own.icc"}},
        {"\"Untitled.icc\" =\n{\n\teng = Unnamed.icc\n}\n", "Proof.icc", {"Unnamed.icc", "Unnamed.icc", "Unnamed.icc"}},
    };
    for (const auto& c : kCases)
    {
        VDLanguage::DeleteInstance();
        VDLanguage::Get()->AddStringText(c.strings, true);
        PageHarness harness;
        wxWindow* root = harness.Build(NewMainWindow);
        harness.Find<wxTextCtrl>(DLSaveIds::NameField)->ChangeValue(c.deviceLinkValue);
        harness.Find<wxTextCtrl>(ELSaveIds::NameField)->ChangeValue("Own.icc");
        harness.Find<wxTextCtrl>(ICCSaveIds::NameField)->ChangeValue("Own.icc");
        ApplyPageTexts(root, kSharedSaveTexts);
        EXPECT_EQ(harness.Shows(DLSaveIds::NameField), c.expected[0]) << c.deviceLinkValue << c.strings;
        EXPECT_EQ(harness.Shows(ELSaveIds::NameField), c.expected[1]) << c.deviceLinkValue << c.strings;
        EXPECT_EQ(harness.Shows(ICCSaveIds::NameField), c.expected[2]) << c.deviceLinkValue << c.strings;
    }
}

// The follow-up options of the save pages are set right after the shared texts, in their order.
TEST_F(PageTextsTest, FollowUpActionsRunAfterTheSharedTextsInPageOrder)
{
    BuildMainWindow();
    std::vector<int> pages;
    std::string linkWhenCalled;
    InitPageTexts(main, [&](int page) {
        pages.push_back(page);
        if (linkWhenCalled.empty())
            linkWhenCalled = Label(DLSaveIds::NamingLink) + "|" + Label(DLSaveIds::SizeLabel);
    });
    EXPECT_EQ(pages, (std::vector<int>{11, 3, 18, 6, 14, 23}));
    // The shared link text is there, the device-link table has not run yet.
    EXPECT_EQ(linkWhenCalled.substr(0, 19), "Naming Templates...");
}

// The presentation settings that go with the texts.
TEST_F(PageTextsTest, NotesSmallFontsHoverFillAndStatesAreSet)
{
    BuildMainWindow();
    InitPageTexts(main, {});
    for (int id : {DLBlackGenIds::DefinitionLabel, DLBlackGenIds::CombinableValue, DLBlackGenIds::BlackPointNote,
                   ICCDataIds::DataNameText, ICCBlackGenIds::BlackPointNote, ICCBlackGenIds::DefinitionValue,
                   ICCRGBIds::BlackPointText, ICCReprofilerIds::BlackPointText, SIModeIds::MaxInkNote,
                   LINSelectIds::DataNameText})
    {
        wxWindow* window = main->FindWindow(id);
        EXPECT_EQ(window->GetForegroundColour(), kNoteColour) << id;
        EXPECT_EQ(window->GetFont().GetPointSize(), 8) << id;
    }
    for (int id = ICCReprofilerIds::MaxInkLabel; id <= ICCReprofilerIds::MaxBlackValue; ++id)
    {
        const wxFont font = main->FindWindow(id)->GetFont();
        EXPECT_EQ(font.GetPointSize(), 8) << id;
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL) << id;
    }
    for (int id : {DLBlackGenIds::ChannelSettingsButton, ICCBlackGenIds::ChannelSettingsButton})
        EXPECT_NE(h.Find<VDwxCustomButton>(id)->GetButtonStyle() & 0x40, 0) << id;
    EXPECT_FALSE(main->FindWindow(ICCDataIds::RemoveButton)->IsEnabled());
    EXPECT_FALSE(main->FindWindow(SIModeIds::AvoidDotOnDotCheck)->IsShown());
}

// Item rows on controls of every kind, and groups whose sizer is not the page's, on a small
// page of their own.
class PageTextItemsTest : public PageTextsTest
{
protected:
    static constexpr int kChoice = 100, kTabs = 101, kRadioBox = 102, kLabel = 103, kCheck = 104, kBlank = 105;

    void BuildFixture()
    {
        main = h.Build([this](wxWindow* host) {
            wxPanel* page = new wxPanel(host);
            wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
            top->Add(new wxChoice(page, kChoice));
            wxNotebook* tabs = new wxNotebook(page, kTabs);
            for (const char* name : {"one", "two", "three"})
                tabs->AddPage(new wxPanel(tabs, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name), name);
            top->Add(tabs);
            const wxString buttons[] = {"a", "b"};
            top->Add(new wxRadioBox(page, kRadioBox, "box", wxDefaultPosition, wxDefaultSize, 2, buttons));
            label = new wxStaticText(page, kLabel, "layout label");
            top->Add(label);
            top->Add(new wxCheckBox(page, kCheck, "check"));
            top->Add(new wxCheckBox(page, kBlank, "blank tip"));
            group = new wxStaticBoxSizer(wxVERTICAL, page, "layout caption");
            top->Add(group);
            page->SetSizer(top);
            return page;
        });
    }

    wxStaticBoxSizer* group = nullptr;
    wxStaticText* label = nullptr;
};

TEST_F(PageTextItemsTest, ItemsLandWhereTheirIndexSaysOnEveryKindOfControl)
{
    VDLanguage::Get()->AddStringText("T0 =\n{\n\teng = First\n}\nT1 =\n{\n\teng = Second\n}\n"
                                     "T2 =\n{\n\teng = Third\n}\n",
                                     true);
    BuildFixture();
    wxWindow* pages[3];
    wxNotebook* tabs = h.Find<wxNotebook>(kTabs);
    for (size_t i = 0; i < 3; ++i)
        pages[i] = tabs->GetPage(i);
    static constexpr PageText kRows[] = {
        Item(kChoice, 2, "T2"),     Item(kTabs, 0, "T0"),  Item(kTabs, 2, "T2"), Item(kTabs, 1, "T1"),
        Item(kRadioBox, 1, "T1"),   Item(kLabel, 3, "T0"), Item(kCheck, 0, "Missing"),
        ToolTip(kBlank, "Missing blank").Default(" "),     ToolTip(kCheck, "T1"),
    };
    ApplyPageTexts(main, Table("items", kRows));

    // A choice shorter than the index is padded with blanks; it was empty, so item 0 is selected.
    EXPECT_EQ(ItemsOf(h.Find<wxChoice>(kChoice)), " items[0] < > < > <Third>");
    // Tabs titled 0, 2, 1 keep their pages in place.
    EXPECT_EQ(ItemsOf(tabs), " items[-1] <First> <Second> <Third>");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tabs->GetPage(i), pages[i]) << i;
    EXPECT_EQ(ItemsOf(h.Find<wxRadioBox>(kRadioBox)), " items[0] <a> <Second>");
    EXPECT_EQ(h.Shows(kLabel), "First");
    // A control with a label keeps it for a missing key.
    EXPECT_EQ(h.Shows(kCheck), "check");

    // A tool tip of blanks keeps its text but installs none with the toolkit (an empty bubble);
    // a real one is installed.
    wxWindow* blank = h.Find<wxCheckBox>(kBlank);
    EXPECT_EQ(Std(blank->GetToolTipText()), " ");
    EXPECT_FALSE(gtk_widget_get_has_tooltip(GTK_WIDGET(blank->GetHandle())));
    wxWindow* check = h.Find<wxCheckBox>(kCheck);
    EXPECT_EQ(Std(check->GetToolTipText()), "Second");
    EXPECT_TRUE(gtk_widget_get_has_tooltip(GTK_WIDGET(check->GetHandle())));
}

// A published sizer that is not below the root (left from another window) gets no caption and
// is never followed; a control that does not exist is skipped.
TEST_F(PageTextItemsTest, ForeignGroupsAndMissingControlsAreSkipped)
{
    BuildFixture();
    PageHarness other;
    wxStaticBoxSizer* foreign = nullptr;
    other.Build([&](wxWindow* host) {
        wxPanel* page = new wxPanel(host);
        foreign = new wxStaticBoxSizer(wxVERTICAL, page, "other window");
        page->SetSizer(foreign);
        return page;
    });
    static wxSizer* published = nullptr;
    static constexpr PageText kRows[] = {Caption(&published, "Key").Resolved().KeyDefault(),
                                         page_texts::Label(4242, "Key").Resolved().KeyDefault()};
    published = foreign;
    ApplyPageTexts(main, Table("groups", kRows));
    EXPECT_EQ(Std(foreign->GetStaticBox()->GetLabel()), "other window");
    published = group;
    ApplyPageTexts(main, Table("groups", kRows));
    EXPECT_EQ(Std(group->GetStaticBox()->GetLabel()), "Key");
    published = nullptr;
}

// An id that two windows carry names the one the root's FindWindow finds (depth first, in
// creation order), as for every other lookup of the main window.
TEST_F(PageTextItemsTest, ARepeatedIdNamesTheWindowFindWindowFinds)
{
    BuildFixture();
    wxNotebook* tabs = h.Find<wxNotebook>(kTabs);
    wxStaticText* inTab = new wxStaticText(tabs->GetPage(1), kLabel, "in a tab");
    wxWindow* expected = main->FindWindow(kLabel);
    ASSERT_EQ(expected, inTab);
    static constexpr PageText kRows[] = {page_texts::Label(kLabel, "Key").Resolved().KeyDefault()};
    ApplyPageTexts(main, Table("repeated", kRows));
    EXPECT_EQ(Std(inTab->GetLabel()), "Key");
    EXPECT_EQ(Std(label->GetLabel()), "layout label");
}
