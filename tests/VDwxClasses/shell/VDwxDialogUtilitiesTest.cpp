// Separator entries, help topics, menus by path and the placeholder entry of
// choice lists.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/menu.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxDialogUtilities.h"
#include "shell/VDwxOpenDocument.h"

namespace
{
// Checks the small helpers that dialogs share: which list entries count as separators, how a help
// topic becomes a target to open, how menus grow from a path, and how a choice list shows a
// missing value. The help tests replace the opener and the failure notice with recorders, so
// nothing is opened or shown on screen. The choice tests work on real controls in a test window,
// reached through ChoiceControlAccessor. Str turns the library's string into a std::string so that
// results can be compared and printed.
std::string Str(const VDString& text)
{
    return text.c_str();
}
} // namespace

TEST(SeparatorItems, PatternsAndFileNames)
{
    struct Case
    {
        const char* text;
        bool separator;
    };
    // Dashes alone count from four on, so "---" is an ordinary entry. The bracket form needs two
    // dashes on both sides but may carry text after them, and the single-dash form needs a space
    // inside each dash. A name ending in .icc or .icm is no separator even where its beginning
    // fits: "- a -.icm" starts like "- a -" but is a file.
    const Case cases[] = {
        {"--[Printer]--", true},
        {"--[Printer]-- more", true},
        {"- RGB -", true},
        {"- Output profiles -", true},
        {"----", true},
        {"------------", true},
        {"--[Printer]-", false},
        {"---", false},
        {"", false},
        {"-RGB-", false},
        {"Profile", false},
        {"--[x]--.icc", false},
        {"----.icc", false},
        {"- a -.icm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSeparatorItem(c.text), c.separator) << "'" << c.text << "'";
}

class HelpTopicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = SetHelpTopicOpener([this](const VDString& target) { opened.push_back(Str(target)); });
        VDwxSetOpenFailureShow([this](wxWindow*, const VDString& text) { told.push_back(Str(text)); });
    }
    void TearDown() override
    {
        // Both recorders capture the fixture, so they have to be taken out before it is destroyed;
        // a later call would write into vectors that no longer exist.
        SetHelpTopicOpener(previous);
        VDwxSetOpenFailureShow(nullptr);
    }

    VDwxHelpOpener previous;
    std::vector<std::string> opened;
    std::vector<std::string> told; // what the user is told when no help opens
};

TEST_F(HelpTopicTest, AddressesFilesAndAffixes)
{
    VDLanguage::Get()->AddStringText("WebHelp =\n{\n\teng = https://help.example.org/a b;c\n}\n"
                                     "FileHelp =\n{\n\teng = prefs.html\n}\n"
                                     "HelpPrefix =\n{\n\teng = https://help.example.org/\n}\n"
                                     "HelpPostfix =\n{\n\teng = ?lang=en\n}\n",
                                     true);
    // The text is already a web address, so neither prefix nor postfix is added, although both are
    // defined.
    EXPECT_EQ(Str(OpenHelpTopic("WebHelp", "", false)), "https://help.example.org/a b;c");
    // A plain file name gets both affixes: the prefix ending in "org/", then "prefs.html", then
    // "?lang=en".
    EXPECT_EQ(Str(OpenHelpTopic("FileHelp", "", false)), "https://help.example.org/prefs.html?lang=en");
    // The first key has no text, so the second one is used and the user is told nothing.
    EXPECT_EQ(Str(OpenHelpTopic("MissingHelp", "FileHelp", false)),
              "https://help.example.org/prefs.html?lang=en");
    EXPECT_TRUE(told.empty());
    // A topic without help says so instead of doing nothing; no topic at all asks for nothing.
    EXPECT_EQ(Str(OpenHelpTopic("MissingHelp", "", false)), "");
    EXPECT_EQ(told, std::vector<std::string>{"There is no help for this topic (\"MissingHelp\") yet."});
    // An empty topic returns before the notice, so the number of notices stays at 1.
    EXPECT_EQ(Str(OpenHelpTopic("", "", false)), "");
    EXPECT_EQ(told.size(), 1u);
    // The whole text is handed over as one target, whatever it contains.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example.org/a b;c",
                                                "https://help.example.org/prefs.html?lang=en",
                                                "https://help.example.org/prefs.html?lang=en"}));
}

TEST_F(HelpTopicTest, EmptyMarkerMeansNoPrefix)
{
    // The marker stands for a text that is deliberately empty, so the file name comes back without
    // any affix.
    VDLanguage::Get()->AddStringText("FileHelp =\n{\n\teng = manual.pdf\n}\n"
                                     "HelpPrefix =\n{\n\teng = %EMPTY%\n}\n"
                                     "HelpPostfix =\n{\n\teng = %EMPTY%\n}\n",
                                     true);
    EXPECT_EQ(Str(OpenHelpTopic("FileHelp", "", false)), "manual.pdf");
}

TEST(MenusByPath, MenusAreCreatedOnceAndReused)
{
    wxMenuBar bar;
    AppendMenuItemByPath(&bar, 7001, "View/Curves/Show Grid", -1, "grid");
    AppendMenuItemByPath(&bar, 7002, "View/Curves/Show Axes", 3, "");
    // An item without a menu in its path ends up in the "Tools" menu, which is created for it.
    AppendMenuItemByPath(&bar, 7003, "Loose", -1, "");
    // A dash as the last part of the path adds a separator instead of an item.
    AppendMenuItemByPath(&bar, 7004, "View/-", -1, "");
    ASSERT_EQ(bar.GetMenuCount(), 2u);
    EXPECT_EQ(bar.GetMenuLabelText(0), "View");
    EXPECT_EQ(bar.GetMenuLabelText(1), "Tools");
    wxMenu* view = bar.GetMenu(0);
    // Three calls named View, but it holds two entries: the Curves submenu, created by the first
    // call and reused by the second, and the separator.
    ASSERT_EQ(view->GetMenuItemCount(), 2u);
    wxMenu* curves = view->FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(curves, nullptr);
    ASSERT_EQ(curves->GetMenuItemCount(), 2u);
    EXPECT_EQ(curves->FindItemByPosition(0)->GetId(), 7001);
    EXPECT_EQ(curves->FindItemByPosition(0)->GetHelp(), "grid");
    EXPECT_EQ(curves->FindItemByPosition(1)->GetId(), 7002);
    EXPECT_TRUE(curves->FindItemByPosition(1)->GetBitmap().IsOk());
    EXPECT_TRUE(view->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(bar.GetMenu(1)->FindItemByPosition(0)->GetItemLabel(), "Loose");

    // A plain item on the way has no submenu: nothing is added.
    AppendMenuItemByPath(&bar, 7005, "View/Curves/Show Grid/Deeper", -1, "");
    EXPECT_EQ(curves->GetMenuItemCount(), 2u);
    // An item path beginning with "/" has an empty menu path.
    EXPECT_THROW(AppendMenuItemByPath(&bar, 7006, "/Label", -1, ""), VDError);
}

class ChoicePlaceholderTest : public WxWindowTest
{
};

TEST_F(ChoicePlaceholderTest, MissingValuesShowAsAnInvalidFirstEntry)
{
    const wxString items[] = {"Alpha", "Beta", "Gamma"};
    // Both kinds of control go through the same steps, since the accessor has to hide the
    // difference between the toolkit's own list and the owner-drawn one.
    for (bool ownerDrawn : {false, true})
    {
        const int id = ownerDrawn ? 951 : 950;
        if (ownerDrawn)
            Add(new VDwxChoiceCtrl(panel, id, wxDefaultPosition, wxDefaultSize, 3, items));
        else
            Add(new wxChoice(panel, id, wxDefaultPosition, wxDefaultSize, 3, items));
        ChoiceControlAccessor access(panel, id);
        ASSERT_NE(access.mItems, nullptr);

        // "Delta" is not in the list, so the call reports false and puts a marked entry in front,
        // which makes 3 + 1 = 4 entries. GetInt gives the raw position 0, while GetSelection does
        // not count the placeholder and gives -1.
        EXPECT_FALSE(access.SetStringSelection("Delta", true));
        EXPECT_EQ(access.GetCount(), 4);
        EXPECT_EQ(Str(access.GetItemString(0)), "Delta [invalid selection]");
        EXPECT_EQ(access.GetInt(), 0);
        EXPECT_EQ(access.GetSelection(), -1);

        // A value that exists removes the placeholder again, so the count is back to 3 and "Gamma"
        // is at its own index 2.
        EXPECT_TRUE(access.SetStringSelection("Gamma", true));
        EXPECT_EQ(access.GetCount(), 3);
        EXPECT_EQ(access.mSelection, 2);
        EXPECT_TRUE(access.mSelectionValid);

        access.ShowPlaceholder("");
        EXPECT_EQ(Str(access.GetItemString(0)), "Please select");
        // SetInt takes the raw position: 3 minus the one placeholder in front is item 2.
        access.SetInt(3);
        EXPECT_EQ(access.GetSelection(), 2);
    }
}

TEST_F(ChoicePlaceholderTest, ADisabledListShowsABlankPlaceholder)
{
    const wxString items[] = {"Alpha"};
    wxChoice* choice = Add(new wxChoice(panel, 952, wxDefaultPosition, wxDefaultSize, 1, items));
    // Disabled before the placeholder is requested, because the state of the control decides which
    // text the entry gets. The wording is still kept in mPlaceholderText.
    choice->Enable(false);
    ChoiceControlAccessor access(panel, 952);
    access.ShowPlaceholder("");
    EXPECT_EQ(Str(access.GetItemString(0)), " ");
    EXPECT_TRUE(access.HasPlaceholderFirst());
    EXPECT_EQ(Str(access.mPlaceholderText), "Please select");

    // A control without items has no placeholder.
    Add(new wxButton(panel, 953, "b"));
    // The accessor accepts a control that is no list; the placeholder calls then do nothing, and
    // the button keeps its label.
    ChoiceControlAccessor button(panel, 953);
    EXPECT_EQ(button.mItems, nullptr);
    EXPECT_FALSE(button.IsPlaceholderItem(""));
    button.ShowPlaceholder("x");
    EXPECT_EQ(Str(button.GetLabel()), "b");
}
