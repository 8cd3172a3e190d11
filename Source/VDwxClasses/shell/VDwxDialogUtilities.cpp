// Dialog utilities.
#include "shell/VDwxDialogUtilities.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDUtilities.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxOpenDocument.h"

// ---- Separators ----------------------------------------------------------

// ---- ChoiceControlAccessor -----------------------------------------------

ChoiceControlAccessor::ChoiceControlAccessor(wxWindow* parent, int id)
    : ControlAccessor(parent, id), mParent(parent), mId(id), mSelection(-1), mSelectionValid(false),
      mItems(nullptr)
{
    // The first control pointer that is set supplies the item list. With none set mItems stays
    // null, which the placeholder methods test before they touch an entry.
    if (Choice)
        mItems = Choice;
    else if (ComboBox)
        mItems = ComboBox;
    else if (FilteredCombo)
        mItems = FilteredCombo;
    else if (ChoiceControl)
        mItems = ChoiceControl;
    else if (OwnerDrawnCombo)
        mItems = OwnerDrawnCombo;
}

VDString ChoiceControlAccessor::GetPleaseSelectText()
{
    // Looked up on first use and then kept, so a later change of language does not reach an
    // accessor that has already fetched its text.
    if (mPleaseSelectText.IsEmpty())
        mPleaseSelectText = VDLanguage::Get()->GetText("Please select", "Please select", true);
    return mPleaseSelectText;
}

VDString ChoiceControlAccessor::GetInvalidSelectionText()
{
    if (mInvalidSelectionText.IsEmpty())
        mInvalidSelectionText =
            VDLanguage::Get()->GetText("[invalid selection]", "[invalid selection]", true);
    return mInvalidSelectionText;
}

bool ChoiceControlAccessor::IsPlaceholderItem(const VDString& text)
{
    if (!mItems)
        return false;
    // A blank entry counts too, because ShowPlaceholder writes a single space into a control that
    // is not enabled.
    if (text.IsEmpty() || text == " ")
        return true;
    const VDString invalid = GetInvalidSelectionText();
    // Containing the text is enough, since the requested value stands in front of it, as in "Red
    // [invalid selection]". An empty translation is not searched for.
    if (!invalid.IsEmpty() && text.Find(invalid, 0, false) >= 0)
        return true;
    const VDString pleaseSelect = GetPleaseSelectText();
    return !pleaseSelect.IsEmpty() && text.Find(pleaseSelect, 0, false) >= 0;
}

bool ChoiceControlAccessor::HasPlaceholderFirst()
{
    return mItems && GetCount() > 0 && IsPlaceholderItem(GetItemString(0));
}

void ChoiceControlAccessor::RemovePlaceholder()
{
    if (!HasPlaceholderFirst())
        return;
    mPlaceholderText = VDString();
    DeleteItem(0);
}

void ChoiceControlAccessor::ShowPlaceholder(const VDString& requested)
{
    if (!mItems)
        return;
    // With the untranslated texts, an empty request gives "Please select" and "Red" gives "Red
    // [invalid selection]".
    mPlaceholderText =
        requested.IsEmpty() ? GetPleaseSelectText() : requested + " " + GetInvalidSelectionText();
    // A control that is not enabled shows only a space, while mPlaceholderText keeps the full
    // wording.
    const VDString shown = IsEffectivelyEnabled() ? mPlaceholderText : VDString(" ");
    // A placeholder already there is reworded in place, so that a second one never pushes the real
    // entries further down.
    if (HasPlaceholderFirst())
        SetItemText(0, shown, VDString());
    else
    {
        SetItemString(0, shown);
        SetInt(-1);
    }
    SetInt(0);
}

int ChoiceControlAccessor::GetSelection()
{
    const int selection = GetInt();
    // With a placeholder at entry 0, control index 3 is reported as 2; without one the index is
    // returned as it is.
    return HasPlaceholderFirst() ? selection - 1 : selection;
}

bool ChoiceControlAccessor::SetStringSelection(const VDString& text, bool caseSensitive)
{
    // The placeholder goes first, so that the search cannot match it and the index found counts
    // real entries only. When nothing matches it comes back carrying the text that was asked for,
    // and mSelection and mSelectionValid keep their earlier values.
    RemovePlaceholder();
    if (SelectString(text, caseSensitive))
    {
        mSelection = GetSelection();
        mSelectionValid = true;
        return true;
    }
    ShowPlaceholder(text);
    return false;
}

// ---- Help topics ---------------------------------------------------------

namespace
{
VDwxHelpOpener& HelpOpener()
{
    // Made on first use and handed out by reference, which lets SetHelpTopicOpener replace it in
    // place.
    static VDwxHelpOpener opener;
    return opener;
}

// The text of a key, "%EMPTY%" counting as empty.
VDString AffixText(const char* key)
{
    const VDString text = VDLanguage::Get()->GetText(key, VDString(), true);
    return text == "%EMPTY%" ? VDString() : text;
}

VDString KeyText(const VDString& key)
{
    if (key.IsEmpty())
        return VDString();
    return VDLanguage::Get()->GetText(key, VDString(), false);
}
} // namespace

VDwxHelpOpener SetHelpTopicOpener(VDwxHelpOpener opener)
{
    VDwxHelpOpener previous = HelpOpener();
    HelpOpener() = std::move(opener);
    return previous;
}

VDString OpenHelpTopic(const VDString& helpKey, const VDString& fallbackKey, bool confirm, wxWindow* parent)
{
    // Only VDError is swallowed here; an exception of another type thrown by an opener reaches the
    // caller.
    try
    {
        VDString target = KeyText(helpKey);
        if (target.IsEmpty())
            target = KeyText(fallbackKey);
        // With "docs/" as prefix and ".html" as postfix, "intro" becomes "docs/intro.html". An
        // empty target gets neither, or the test for missing help further down would not recognise
        // it.
        if (!target.IsEmpty() && target.Find("://", 0, false) < 0)
            target = AffixText("HelpPrefix") + target + AffixText("HelpPostfix");

        // This comes before the test for an empty target, so the box also shows keys that have no
        // text.
        if (confirm && VDIsKeyDown(9))
        {
            VDString message = helpKey + "\n";
            if (!fallbackKey.IsEmpty())
                message += fallbackKey + "\n";
            message += target;
            if (ShowMessageBox(nullptr, message, VDString(), wxOK | wxCANCEL) == wxID_CANCEL)
                return VDString();
        }
        if (!parent)
            parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        if (target.IsEmpty())
        {
            // A help command that shows nothing looks broken: it says that there is none.
            if (!helpKey.IsEmpty() || !fallbackKey.IsEmpty())
                VDwxShowOpenFailure(parent, "There is no help for this topic (\"" +
                                                (helpKey.IsEmpty() ? fallbackKey : helpKey) + "\") yet.");
            return VDString();
        }
        // The desktop opener gets the target as one argument of its own
        // program, so a help text can never become a command line.
        if (HelpOpener())
            HelpOpener()(target);
        else
            VDwxOpenDocument(parent, target, "the help");
        // Returned whatever came of the opening, as long as no VDError was thrown.
        return target;
    }
    catch (const VDError&)
    {
        // Help that cannot be shown is not worth an error; the error logged itself.
        return VDString();
    }
}

// ---- Menus by path -------------------------------------------------------

wxMenu* FindOrCreateMenuByPath(wxMenuBar* menuBar, const VDString& menuPath)
{
    VDStringArray parts;
    menuPath.Split(parts, '/');
    // A null menu bar raises the same error as an empty path, before any menu is created.
    if (parts.GetCount() == 0 || !menuBar)
        VDTHROW(VDIndexError);

    const wxString title = ToWxString(parts.GetAt(0));
    wxMenu* menu = nullptr;
    // FindMenu ignores mnemonic marks, so "File" finds a menu titled "&File". The levels below
    // compare the whole item label, marks included.
    const int found = menuBar->FindMenu(title);
    if (found != wxNOT_FOUND)
        menu = menuBar->GetMenu(size_t(found));
    else
    {
        menu = new wxMenu();
        menuBar->Append(menu, title);
    }

    // A matching item without a submenu makes menu null, which ends the loop and is returned as
    // null.
    for (int i = 1; i < parts.GetCount() && menu; ++i)
    {
        const VDString& part = parts.GetAt(i);
        wxMenuItem* match = nullptr;
        for (wxMenuItem* item : menu->GetMenuItems())
        {
            if (FromWxString(item->GetItemLabel()) == part)
            {
                match = item;
                break;
            }
        }
        if (match)
            menu = match->GetSubMenu();
        else
        {
            wxMenu* submenu = new wxMenu();
            // The parent menu owns the new submenu from here on, as the menu bar owns a new top
            // menu.
            menu->Append(0, ToWxString(part), submenu);
            menu = submenu;
        }
    }
    return menu;
}

void AppendMenuItemByPath(wxMenuBar* menuBar, int commandId, const VDString& path, int64_t bitmapIndex,
                          const VDString& helpText)
{
    VDString menuPath = "Tools";
    VDString label = path;
    // "View/Curves/Show Grid" splits into the menu path "View/Curves" and the label "Show Grid". A
    // path ending in "/" leaves an empty label and so adds a separator.
    const int slash = path.ReverseFind('/');
    if (slash >= 0)
    {
        menuPath = path.Mid(0, slash);
        label = path.Mid(slash + 1, -1);
    }
    wxMenu* menu = FindOrCreateMenuByPath(menuBar, menuPath);
    // An item on the way is a plain command and not a menu, so nothing is added and the caller is
    // not told.
    if (!menu)
        return;
    if (label.IsEmpty() || label == "-")
    {
        menu->AppendSeparator();
        return;
    }
    wxMenuItem* item =
        new wxMenuItem(menu, commandId, ToWxString(label), ToWxString(helpText), wxITEM_NORMAL);
    // Index 0 is a real picture; only a negative index means none. The picture is set before the
    // append, so the menu receives a finished item, which it then owns.
    if (bitmapIndex >= 0)
        item->SetBitmap(VDwxClassesBitmapsFunc(bitmapIndex));
    menu->Append(item);
}
