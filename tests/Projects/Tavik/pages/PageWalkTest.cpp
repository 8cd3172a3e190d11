// Every page of the main window as the program shows it with its own string files: each
// workflow page with its tabs and first-step panes, each tool page, the dialogs the pages open.
// The walk visits every window on screen and fails on a label, button, choice item, tool tip,
// tab or column heading that shows a string key or a layout placeholder, on a caption the
// layout gives that is shown empty, on a key the program asked the string files for without
// finding a text, and on a text or button that is shown smaller than its text needs, at the
// window's default size and at its smallest.
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/ctrlsub.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PageHarness.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDMonitorMgr.h"
#include "WxTestApp.h"
#include "controls/VDwxCustomButton.h"
#include "dialogs/VDwxFileSpecBuilderDlg.h"
#include "dialogs/VDwxTavik3CustomExceptionsDlg.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "mainwindow/VDwxGlobalsDlg.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavik3PrefsDlg.h"
#include "profilemgr/VDwxProfileCompareDlg.h"

namespace
{
std::string Std(const wxString& text)
{
    return std::string(text.utf8_str());
}

// A 1280 x 720 display without panels, the smallest the window is made for: the window is
// lower than its layout there, and its pages scroll.
bool SmallDisplay(std::vector<VDDisplayInfo>& displays)
{
    VDDisplayInfo display;
    display.monitorRect = VDRect(0, 0, 1280, 720);
    display.workRect = display.monitorRect;
    display.primary = true;
    display.deviceName = "SMALL1";
    displays.assign(1, display);
    return true;
}

// Puts the display in place while it lives; the one before comes back after it.
class SmallDisplayInUse
{
public:
    SmallDisplayInUse() : Previous(VDSetDisplayProvider(&SmallDisplay)) {}
    ~SmallDisplayInUse() { VDSetDisplayProvider(Previous); }
    SmallDisplayInUse(const SmallDisplayInUse&) = delete;
    SmallDisplayInUse& operator=(const SmallDisplayInUse&) = delete;

private:
    VDDisplayProvider Previous;
};

// A text that reads as a string key rather than as words: one token of letters and digits
// that turns from a small letter to a capital inside it ("dCMProfile1", "CreateTable").
// Names of things that are written that way are words.
bool LooksLikeKey(const std::string& text)
{
    static const std::set<std::string> kWords = {"sRGB", "DeviceLink", "DeviceLinks", "PostScript"};
    if (text.empty() || kWords.count(text))
        return false;
    bool turns = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '_')
            return false;
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(text[i - 1])))
            turns = true;
    }
    return turns;
}

// A stand-in text that a layout gives a control until the program fills it ("Name.dummy").
bool IsPlaceholder(const std::string& text)
{
    std::string lower;
    for (char c : text)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(".dummy") != std::string::npos || lower == "dummy";
}

// The text of the key in the string files, empty when they have none.
std::string StringFileText(const std::string& key)
{
    VDLanguage* language = VDLanguage::Get();
    for (int i = 0; i < language->GetDataBaseCount(); ++i)
    {
        if (i == language->GetMissingStringsIndex())
            continue;
        VDStringDB base = language->GetDataBase(i);
        const VDString text = base.Lookup(VDString(key.c_str()), VDString(), false);
        if (!text.IsEmpty())
            return text.c_str();
    }
    return "";
}

// The keys the program asked for that the string files did not have, each with the default it
// showed instead.
std::map<std::string, std::set<std::string>>& MissedKeys()
{
    static std::map<std::string, std::set<std::string>> missed;
    return missed;
}

void NoteMissedKey(const VDString& key, const VDString& defaultValue)
{
    MissedKeys()[key.c_str()].insert(defaultValue.c_str());
}

// Notes every lookup without a text while it lives.
class MissedKeyWatch
{
public:
    MissedKeyWatch() : Previous(VDLanguage::SetMissedKeyHook(&NoteMissedKey)) { MissedKeys().clear(); }
    ~MissedKeyWatch() { VDLanguage::SetMissedKeyHook(Previous); }
    MissedKeyWatch(const MissedKeyWatch&) = delete;
    MissedKeyWatch& operator=(const MissedKeyWatch&) = delete;

private:
    VDLanguage::MissedKeyHook Previous;
};

// The captions that layouts give their labels and buttons, kept for the windows made while it
// lives.
class LayoutCaptions
{
public:
    LayoutCaptions()
    {
        for (const char* name : {"wxStaticText", "wxButton", "wxToggleButton", "wxCheckBox", "wxRadioButton",
                                 "VDwxCustomButton"})
        {
            tavik_layout::WindowCreator previous = tavik_layout::FindWindowCreator(name);
            if (!previous)
                continue;
            Restore.emplace_back(name, previous);
            tavik_layout::RegisterWindowCreator(
                name,
                [this, previous](wxWindow* parent, const tavik_layout::LayoutRow& row) -> wxWindow*
                {
                    wxWindow* window = previous(parent, row);
                    if (window && row.text && *row.text)
                        Captions[window] = {wxWeakRef<wxWindow>(window), row.text};
                    return window;
                });
        }
    }
    ~LayoutCaptions()
    {
        for (const auto& r : Restore)
            tavik_layout::RegisterWindowCreator(r.first, r.second);
    }
    LayoutCaptions(const LayoutCaptions&) = delete;
    LayoutCaptions& operator=(const LayoutCaptions&) = delete;

    // The layout's caption of the window, empty when none is known.
    std::string Of(wxWindow* window) const
    {
        auto found = Captions.find(window);
        return found != Captions.end() && found->second.first.get() == window ? found->second.second : "";
    }

private:
    std::vector<std::pair<std::string, tavik_layout::WindowCreator>> Restore;
    std::map<wxWindow*, std::pair<wxWeakRef<wxWindow>, std::string>> Captions;
};

// The area of the window that its parents let be seen, on the screen; a scrolled window lets
// all of its content be seen, since the user scrolls to it.
wxRect VisibleRect(wxWindow* window)
{
    wxRect visible = window->GetScreenRect();
    for (wxWindow* parent = window->GetParent(); parent; parent = parent->GetParent())
    {
        if (dynamic_cast<wxScrollHelperBase*>(parent))
            break;
        visible.Intersect(wxRect(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize()));
        if (parent->IsTopLevel())
            break;
    }
    return visible;
}

class PageWalk
{
public:
    explicit PageWalk(const LayoutCaptions& captions) : Captions(captions) {}

    // Checks every window on screen in the root and below.
    void Visit(wxWindow* root, const std::string& where)
    {
        Where = where;
        Check(root);
    }

    // The texts of the menu bar's menus and their help lines.
    void VisitMenus(wxMenuBar* bar)
    {
        Where = "menu bar";
        if (!bar)
            return;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        {
            CheckText(nullptr, "menu", Std(wxMenuItem::GetLabelText(bar->GetMenuLabel(i))));
            VisitMenu(bar->GetMenu(i));
        }
    }

    // One line per fault.
    std::string Report() const
    {
        std::string out;
        for (const std::string& fault : Faults)
            out += fault + "\n";
        return out;
    }
    bool Clean() const { return Faults.empty(); }
    // Only the faults of fit, for the walk at the smallest size.
    bool checkWords = true;

private:
    void VisitMenu(wxMenu* menu)
    {
        for (wxMenuItem* item : menu->GetMenuItems())
        {
            if (item->IsSeparator())
                continue;
            CheckText(nullptr, "menu item", Std(item->GetItemLabelText()));
            if (!item->GetHelp().empty())
                CheckText(nullptr, "menu help", Std(item->GetHelp()));
            if (item->GetSubMenu())
                VisitMenu(item->GetSubMenu());
        }
    }

    void Fault(wxWindow* window, const std::string& what)
    {
        std::ostringstream line;
        line << Where << ": ";
        if (window)
            line << "id " << window->GetId() << " " << Std(window->GetClassInfo()->GetClassName()) << " ";
        line << what;
        Faults.insert(line.str());
    }

    void CheckText(wxWindow* window, const char* what, const std::string& text)
    {
        if (!checkWords)
            return;
        if (LooksLikeKey(text))
            Fault(window, std::string(what) + " shows the key \"" + text + "\"");
        else if (IsPlaceholder(text))
            Fault(window, std::string(what) + " shows the placeholder \"" + text + "\"");
        else if (!text.empty())
        {
            const std::string keyed = StringFileText(text);
            if (!keyed.empty() && keyed != text && keyed != "$EMPTY")
                Fault(window, std::string(what) + " shows the key \"" + text + "\" of \"" + keyed + "\"");
        }
    }

    // A label or button smaller than its text needs, where its parents show it.
    void CheckFit(wxWindow* window, const std::string& label)
    {
        if (label.empty() ||
            window->HasFlag(wxST_ELLIPSIZE_END | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_START))
            return;
        // A label that keeps its size keeps the best size of its first text too: the size its
        // text needs now is asked afresh.
        window->InvalidateBestSize();
        const wxSize best = window->GetBestSize();
        const wxRect visible = VisibleRect(window);
        if (visible.width < best.x - 1 || visible.height < best.y - 1)
        {
            std::ostringstream what;
            what << "\"" << label.substr(0, 60) << "\" is shown " << visible.width << "x" << visible.height
                 << " of " << best.x << "x" << best.y;
            Fault(window, what.str());
        }
    }

    void Check(wxWindow* window)
    {
        if (!window->IsShownOnScreen())
            return;
        const std::string label = Std(wxControl::RemoveMnemonics(window->GetLabel()));
        const bool labelled = dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxAnyButton*>(window) ||
                              dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
                              dynamic_cast<wxStaticBox*>(window) || dynamic_cast<VDwxCustomButton*>(window);
        if (labelled)
        {
            CheckText(window, "label", label);
            const std::string caption = Captions.Of(window);
            auto* button = dynamic_cast<wxAnyButton*>(window);
            if (checkWords && label.empty() && !caption.empty() && caption != "-" &&
                !IsPlaceholder(caption) && !(button && button->GetBitmap().IsOk()))
                Fault(window, "is empty where the layout gives \"" + caption + "\"");
            if (!dynamic_cast<wxStaticBox*>(window))
                CheckFit(window, label);
        }
        if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(window))
            CheckText(window, "link", Std(link->GetLabel()));
        if (auto* field = dynamic_cast<wxTextCtrl*>(window))
            CheckText(window, "field", Std(field->GetValue()));
        if (window->GetToolTip())
            CheckText(window, "tool tip", Std(window->GetToolTipText()));
        if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window))
        {
            for (unsigned i = 0; i < items->GetCount(); ++i)
                CheckText(window, "item", Std(items->GetString(i)));
        }
        if (auto* tabs = dynamic_cast<wxNotebook*>(window))
        {
            for (size_t i = 0; i < tabs->GetPageCount(); ++i)
                CheckText(window, "tab", Std(tabs->GetPageText(i)));
        }
        if (auto* list = dynamic_cast<wxListCtrl*>(window))
        {
            for (int i = 0; list->InReportView() && i < list->GetColumnCount(); ++i)
            {
                wxListItem column;
                column.SetMask(wxLIST_MASK_TEXT);
                list->GetColumn(i, column);
                CheckText(window, "column", Std(column.GetText()));
            }
        }
        std::vector<wxWindow*> texts;
        for (wxWindow* child : window->GetChildren())
        {
            if (child->IsTopLevel())
                continue;
            Check(child);
            if (child->IsShownOnScreen() && IsText(child))
                texts.push_back(child);
        }
        // Texts side by side must not lie over each other: the one below is cut by the other.
        for (size_t i = 0; i < texts.size(); ++i)
        {
            for (size_t j = i + 1; j < texts.size(); ++j)
            {
                if (texts[i]->GetRect().Intersects(texts[j]->GetRect()))
                    Fault(texts[i], "\"" + Std(texts[i]->GetLabel()).substr(0, 40) + "\" lies over id " +
                                        std::to_string(texts[j]->GetId()) + " \"" +
                                        Std(texts[j]->GetLabel()).substr(0, 40) + "\"");
            }
        }
    }

    // A label, button, check box or radio button with a text.
    static bool IsText(wxWindow* window)
    {
        return (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxAnyButton*>(window) ||
                dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window)) &&
               !window->GetLabel().empty();
    }

    const LayoutCaptions& Captions;
    std::string Where;
    std::set<std::string> Faults;
};

// Every notebook tab under the window, each one shown in turn, the way the user clicks
// through them; tabs inside tabs too.
void VisitTabs(wxWindow* window, PageWalk& walk, const std::string& where)
{
    if (!window->IsShownOnScreen())
        return;
    if (auto* tabs = dynamic_cast<wxNotebook*>(window))
    {
        const int shown = tabs->GetSelection();
        for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        {
            tabs->ChangeSelection(i);
            tabs->GetPage(i)->Layout();
            tavik_test::RunPendingEvents();
            const std::string tab = where + " tab " + std::to_string(i);
            walk.Visit(tabs->GetPage(i), tab);
            VisitTabs(tabs->GetPage(i), walk, tab);
        }
        if (shown >= 0)
            tabs->ChangeSelection(size_t(shown));
        return;
    }
    for (wxWindow* child : window->GetChildren())
    {
        if (!child->IsTopLevel())
            VisitTabs(child, walk, where);
    }
}

class PageWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.library.ServePreferences();
        // The library makes an object for each workflow and tool that asks, and announces it.
        for (int32_t code : {MsgEditLinkCreate, MsgPrinterProfileCreate, MsgDeviceLinkCreate,
                             MsgDLIterationCreate, MsgSaveInkCreate, MsgLinearizeCreate, MsgProfileMgrCreate,
                             MsgBatchCreate, MsgDLUpdaterCreate, MsgColorMatchCreate})
            h.library.ReplyWith(code, VDCommMessage(code, 0, ObjectId(code)));
    }

    // What the library and the user do on a page before it is walked: the notices and states that
    // show the page's longest texts.
    void LibraryFillsPage(int page)
    {
        if (page == 5)
        {
            // The user opens the purify section.
            if (!frame->FindWindow(ELSettingsIds::PurifyNote)->IsShown())
                h.Click(ELSettingsIds::PurifyToggleButton);
            return;
        }
        if (page == 15)
        {
            h.Send(MsgUIError, frame->GetColorMatch().GetId(), -1,
                   "Only 8-bit gray, RGB and CMYK TIFF images in strips can be loaded.");
            LetTimersRun();
            return;
        }
        if (page != 20)
            return;
        h.Send(MsgStatusText, frame->GetProfileManager().GetId(), 0,
               "The profile has no way from device values to Lab and back for this intent.");
        const char* const entries[] = {"All", "Output", "Version 4"};
        for (int32_t code = MsgProfileMgrFilterRow1; code <= MsgProfileMgrFilterRow5; ++code)
        {
            for (int i = 0; i < 3; ++i)
            {
                h.Send(code, frame->GetProfileManager().GetId(), i, entries[i]);
                libraryWords.insert(entries[i]);
            }
            h.Send(code, frame->GetProfileManager().GetId(), 0);
        }
    }

    // Every key the program asked for has its text in the string files where the program relies
    // on it: a key that is its own default, a default that reads as a key or a layout stand-in, and
    // a key whose control keeps its layout text only because the string files lack the key.
    // Colours and tool tips without a default are settings the string files may leave out.
    void ExpectEveryKeyHasItsText() const
    {
        std::string missing;
        for (const auto& entry : MissedKeys())
        {
            if (libraryWords.count(entry.first))
                continue;
            const bool keyed = entry.second.count("") && entry.second.size() > 1;
            for (const std::string& shown : entry.second)
            {
                if (shown == entry.first || LooksLikeKey(shown) || IsPlaceholder(shown) ||
                    (keyed && !shown.empty()))
                    missing += entry.first + " (shows \"" + shown + "\")\n";
            }
        }
        EXPECT_EQ(missing, "") << "keys without a text in the string files";
    }

    // The id of the library's object that answers a creation request.
    static int64_t ObjectId(int32_t createCode) { return tavik_test::FakeObjectId(createCode); }

    VDwxTavik3Dlg* BuildMainWindow()
    {
        wxWindow* built = h.Build([](wxWindow*) { return new VDwxTavik3Dlg(nullptr, 0, "Tavik", true); });
        frame = dynamic_cast<VDwxTavik3Dlg*>(built);
        if (frame)
        {
            // The launcher slides away from the workflow pages.
            frame->ShowPage(1, 0);
            tavik_test::RunPendingEvents();
        }
        return frame;
    }

    // Lets the pages' timers fill in what they show a moment after the page appears.
    static void LetTimersRun()
    {
        tavik_test::WaitUntil([] { return false; }, 300);
    }

    void ShowPage(int page, int mode)
    {
        frame->ShowPage(page, mode);
        frame->Layout();
        tavik_test::RunPendingEvents();
        LetTimersRun();
    }

    // Every page with its tabs and, on the edit-link page, each first step's pane.
    void WalkAllPages(PageWalk& walk, const std::string& size)
    {
        walk.VisitMenus(frame->GetMenuBar());
        for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
        {
            for (int mode : {0, VDwxTavik3Dlg::kReprofilingMode})
            {
                if (mode && (page < 7 || page > 11))
                    continue;
                ShowPage(page, mode);
                LibraryFillsPage(page);
                const std::string where =
                    size + " page " + std::to_string(page) + (mode ? " reprofiling" : "");
                // A picture of the page, which also has the toolkit measure the fonts it drew.
                tavik_test::SaveScreenshot(frame, wxString::Format("%s/PageWalk%s%d%s.png",
                                                                   tavik_test::ScreenshotFolder(),
                                                                   size == "default size"    ? "Default"
                                                                   : size == "smallest size" ? "Smallest"
                                                                                             : "SmallScreen",
                                                                   page, mode ? "Reprofiling" : ""));
                walk.Visit(frame, where);
                VisitTabs(frame->GetBook()->GetPage(size_t(page)), walk, where);
                if (page == 4)
                {
                    for (int radio : {ELModeIds::CreateNewRadio, ELModeIds::ModifyExistingRadio,
                                      ELModeIds::FromImageRadio})
                    {
                        h.Click(radio);
                        LetTimersRun();
                        walk.Visit(frame, where + " first step " + std::to_string(radio));
                    }
                }
            }
        }
    }

    layout_test::InProgramFolder folder; // the pictures
    main_window_test::ProgramStrings strings;
    MissedKeyWatch missed;
    LayoutCaptions captions;
    tavik_test::PageHarness h;
    VDwxTavik3Dlg* frame = nullptr;
    // Texts the library sent, which the window looks up as keys: the library's own words, which
    // the string files may or may not translate.
    std::set<std::string> libraryWords;
};

// The words of every page at the default size, then the fit of every text at the default and
// at the smallest size the window allows.
TEST_F(PageWalkTest, EveryPageShowsWordsThatFit)
{
    ASSERT_NE(BuildMainWindow(), nullptr);
    PageWalk walk(captions);
    WalkAllPages(walk, "default size");
    EXPECT_TRUE(walk.Clean()) << walk.Report();

    // The bounds the window takes from its display when it is placed on one.
    frame->FitToMonitor(true);
    frame->SetSize(frame->GetMinSize());
    tavik_test::WaitUntil([this] { return frame->GetSize() == frame->GetMinSize(); });
    PageWalk small(captions);
    small.checkWords = false;
    WalkAllPages(small, "smallest size");
    EXPECT_TRUE(small.Clean()) << small.Report();

    // On a 1280 x 720 screen the window is lower than any page's layout: each page keeps its
    // own size and scrolls, no text squeezed below what it needs.
    {
        SmallDisplayInUse display;
        frame->FitToMonitor(true);
        frame->SetSize(frame->GetMinSize());
        tavik_test::WaitUntil([this] { return frame->GetSize() == frame->GetMinSize(); });
        ASSERT_LE(frame->GetSize().y, 720);
        PageWalk screen(captions);
        screen.checkWords = false;
        WalkAllPages(screen, "1280x720 screen");
        EXPECT_TRUE(screen.Clean()) << screen.Report();
    }
    frame->FitToMonitor(true);

    ExpectEveryKeyHasItsText();
}

// The dialogs of the menus, the pages and the tools, at the size they open with.
TEST_F(PageWalkTest, TheDialogsShowWordsThatFit)
{
    ASSERT_NE(BuildMainWindow(), nullptr);
    PageWalk walk(captions);
    // The gamut comparison of the profile manager, with the longest verdict.
    auto* compare = new VDwxProfileCompareDlg(frame);
    compare->SetComparison("Name1\tCoated press\tName2\tNewspaper\tVolume1\t50\tVolume2\t50\tIntersection\t"
                           "1\tUnion\t100");
    compare->Show();
    tavik_test::WaitUntil([compare] { return compare->IsShownOnScreen(); });
    // The toolkit measures a label's bold font once it has drawn it.
    tavik_test::SaveScreenshot(compare, tavik_test::ScreenshotFolder() + "/PageWalkCompare.png");
    walk.Visit(compare, "gamut comparison");
    compare->Destroy();
    tavik_test::RunPendingEvents();

    // The dialogs of the menus, the pages and the tools that open with their own texts, each as it
    // opens (the channel settings, diagnostics and profile viewer show the library's lists).
    VDString exceptions;
    const struct
    {
        const char* name;
        std::function<wxTopLevelWindow*()> make;
    } kDialogs[] = {
        {"preferences", [this] { return static_cast<wxTopLevelWindow*>(new VDwxTavik3PrefsDlg(frame)); }},
        {"custom exceptions",
         [&] {
             return static_cast<wxTopLevelWindow*>(
                 new VDwxTavik3CustomExceptionsDlg(frame, &exceptions, true));
         }},
        {"global settings", [this]
         { return static_cast<wxTopLevelWindow*>(new VDwxGlobalsDlg(frame, tavik_test::FakeObjectId(91))); }},
        {"naming templates",
         [this] {
             return static_cast<wxTopLevelWindow*>(
                 new VDwxFileSpecBuilderDlg(tavik_test::FakeObjectId(93), frame));
         }},
    };
    for (const auto& d : kDialogs)
    {
        wxWeakRef<wxTopLevelWindow> dialog(d.make());
        ASSERT_TRUE(dialog) << d.name;
        dialog->Show();
        tavik_test::WaitUntil([&dialog] { return !dialog || dialog->IsShownOnScreen(); });
        ASSERT_TRUE(dialog) << d.name;
        tavik_test::SaveScreenshot(dialog.get(), tavik_test::ScreenshotFolder() + "/PageWalkDialog" +
                                                     wxString(d.name).Capitalize() + ".png");
        walk.Visit(dialog.get(), d.name);
        dialog->Destroy();
        tavik_test::RunPendingEvents();
    }
    EXPECT_TRUE(walk.Clean()) << walk.Report();
    ExpectEveryKeyHasItsText();
}
} // namespace
